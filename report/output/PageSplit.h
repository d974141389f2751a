// PageSplit: a recorded page cut at its page-number fields into pieces that can be played before the
// report's page count is known. Each piece is a metafile of its own that starts from a fresh device
// context: it first replays the records before it that set state (objects, colours, mapping, clipping,
// saved states, the current position), then plays its own records. Played one over another in order,
// the pieces draw what the page draws, with each number drawn in between.
#pragma once

#include "platform/win32/kernel/ByteArena.h"
#include "platform/win32/metafile/EmfRecord.h"

#include <optional>
#include <span>
#include <vector>

class PageSplit {
public:
    // Splits checked metafile bytes around their page-number comments; none when the page cannot be
    // split exactly: a record before the end of its last stretch whose effect on later records is not
    // known, or that moves the current position in a way a replay cannot (curves, text that updates it).
    static std::optional<PageSplit> Of(std::span<const BYTE> page);

    // Where numbers are drawn: each field with the texts just before and after it, back to the last
    // drawing that is not text and on to the next (the PDF device runs texts on from one another, so
    // such texts are kept together), [from, to) in `head`; fields with no such drawing between them
    // share one stretch.
    struct Stretch {
        size_t from;
        size_t to;
    };
    std::vector<Stretch> stretches;
    // The pieces that do not depend on the page count, in drawing order: the records before the first
    // stretch, then after each stretch up to the next one. None for a page without fields, which is
    // played as it stands.
    std::vector<zvr::win32::ArenaBytes> bodies;
    // A metafile of all that drawing the page's numbers needs: each stretch, after the records before
    // it that set state. Small, and kept until the report's end: on the ordinary heap rather than among
    // the pages, where it would hold a whole block of them.
    std::vector<BYTE> head;
    // The offsets of the fields in `head`, and the text alignment in force at each.
    std::vector<size_t> comments;
    std::vector<DWORD> alignments;

    // The piece of a stretch, given the records that draw each field's number (text records and their
    // alignment): the state `head` holds where it starts, then its records with each field's drawing
    // in place of its comment. None when a drawing leaves another alignment in force than the one the
    // pieces after it were cut with, or a position moved.
    std::optional<zvr::win32::ArenaBytes> NumberPiece(size_t stretch,
                                                      const std::vector<std::vector<BYTE>>& drawings) const;

private:
    // `head` of a page whose last record begins at `last`; moves the stretches and comments given in
    // the page to their places in it.
    static std::vector<BYTE> Head(std::span<const BYTE> page, size_t last, std::vector<Stretch>& stretches,
                                  std::vector<size_t>& comments);
};
