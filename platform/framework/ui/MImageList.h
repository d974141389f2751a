// MImageList: the framework's shared image lists, made once and kept for the process. List 1
// holds the small pictures of database classes, report objects and summary functions (16 by
// 16 pixels) that trees of fields and definitions show by index; the host adds the pictures.
#pragma once

class CImageList;

class MImageList {
public:
    enum { Small = 1 };
    // The shared list of that number; null for a number without one.
    static CImageList* GetList(int which);
};
