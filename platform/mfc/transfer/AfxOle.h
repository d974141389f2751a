// The records of OLE data transfer as this in-process layer uses them: what a format is asked for with,
// what it comes back in, the drop effects, and the DROPFILES block that heads a CF_HDROP.
#pragma once

#include "platform/win32/WinTypes.h"

using CLIPFORMAT = WORD;
using DROPEFFECT = DWORD;

#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#define DROPEFFECT_SCROLL 0x80000000

#define DVASPECT_CONTENT 1
#define TYMED_NULL 0
#define TYMED_HGLOBAL 1
#define TYMED_FILE 2
#define TYMED_ISTREAM 4
#define TYMED_GDI 16
#define TYMED_MFPICT 32
#define TYMED_ENHMF 64

struct FORMATETC {
    CLIPFORMAT cfFormat = 0;
    void* ptd = nullptr;
    DWORD dwAspect = DVASPECT_CONTENT;
    LONG lindex = -1;
    DWORD tymed = TYMED_HGLOBAL;
};
using LPFORMATETC = FORMATETC*;

// tymed says which handle is set: a global block (also a metafile picture, which holds an old-style
// metafile) or an enhanced metafile.
struct STGMEDIUM {
    DWORD tymed = TYMED_NULL;
    union {
        HGLOBAL hGlobal = nullptr;
        HGLOBAL hMetaFilePict;
        HENHMETAFILE hEnhMetaFile;
    };
    void* pUnkForRelease = nullptr;
};
using LPSTGMEDIUM = STGMEDIUM*;

// 20 bytes, then the file names, each ending in a zero byte, and one more zero byte.
struct DROPFILES {
    DWORD pFiles; // offset of the first name from the start of the block
    POINT pt;
    BOOL fNC;
    BOOL fWide;
};
static_assert(sizeof(DROPFILES) == 20);

// Frees what a medium holds: the block, the enhanced metafile, or the picture with its metafile.
void ReleaseStgMedium(LPSTGMEDIUM medium);
