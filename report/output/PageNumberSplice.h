// PageNumberSplice: page numbers put into a recorded page without recording the page again. The
// text that draws each number is recorded apart, on a DC that holds the page's state where the
// number's comment stands, between two marks; a copy of the page's bytes then gets that text just
// before the comment.
#pragma once

#include "platform/win32/kernel/ByteArena.h"
#include "platform/win32/metafile/EmfRecord.h"

#include <optional>
#include <span>
#include <vector>

class PageNumberSplice {
public:
    // The offsets of the page-number comments among the records of checked metafile bytes.
    static std::vector<size_t> Comments(std::span<const BYTE> page);
    // Whether a record only draws: the state a later record works in is the same without it.
    static bool OnlyDraws(DWORD type);
    // Records the mark that opens or closes a page number's drawing.
    static void WriteMark(HDC hdc);
    // The records between each pair of marks of checked metafile bytes, `count` pairs; none when
    // the count differs or a drawing holds other records than text and its alignment (objects,
    // whose handles belong to the other metafile, or anything else).
    static std::optional<std::vector<std::vector<BYTE>>> Drawings(std::span<const BYTE> recorded,
                                                                  size_t count);
    // The page with each drawing before its comment, its header's size, count and bounds updated.
    static zvr::win32::ArenaBytes Splice(std::span<const BYTE> page, const std::vector<size_t>& comments,
                                         const std::vector<std::vector<BYTE>>& drawings);
};
