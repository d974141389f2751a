// PdfJoin: joins PDF documents written by the Cairo PDF surface ("parts") into one document.
//
// A part is read as Cairo writes it:
//
//   %PDF-1.x header, binary comment
//   N 0 obj ... endobj            every object 1 .. Size-1, in use, generation 0; a stream's
//                                 /Length is a number or a reference to an object holding one
//   xref / 0 Size / entries       one classic cross-reference table, 20 bytes an entry
//   trailer << /Size /Root /Info >> startxref offset %%EOF
//
// with a catalog whose /Pages is a flat page tree (every kid a /Page). Objects are found
// through the cross-reference table only; each object runs from its offset to the next one's,
// and stream data is stepped over by its /Length, never scanned.
//
// The first part is written as it stands, except its page-tree root, which takes every page.
// Each later part's objects follow, renumbered past those written before them, with every
// "N 0 R" outside stream data rewritten; its catalog, page-tree root and info are dropped and
// its pages point at the first part's root. The trailer keeps the first part's /Root and /Info.
//
// A page of the joined document may be made of several pages of the parts ("pieces"), laid one over
// another in order: each piece's content stream becomes a form XObject with the piece's resources, its
// page object is dropped, and a new page draws the forms ("/p0 Do /p1 Do ..."), each in its own saved
// graphics state. The dropped pages leave no gaps: the objects after them are numbered down (so the
// first part keeps its numbers only where it drops none). The new pages and their contents come last.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zvr::pdf {

class PdfJoin {
public:
    // A page of a part, by its place among that part's pages (from 0).
    struct Piece {
        int part;
        int page;
    };

    // Told now and then that the bytes of part `part` before `offset` may leave memory: the join
    // reads each part in its order, and again from where they lie what few of them it needs later.
    using Passed = std::function<void(std::size_t part, std::size_t offset)>;

    explicit PdfJoin(std::vector<std::string_view> parts, Passed passed = {})
        : m_parts(std::move(parts)), m_passed(std::move(passed)) {}

    // Writes the joined document to out, each page made of its pieces in the order given; every page
    // of every part must be taken exactly once. False, with an error text, when a part is not as
    // described above or a write fails: out then holds no usable document.
    bool Write(const std::vector<std::vector<Piece>>& pages, std::FILE* out);

    // Writes the joined document to out. partOfPage gives, for each page of the joined document
    // in order, the part it comes from; each part's pages are taken in their own order, and every
    // page of every part must be taken exactly once.
    bool Write(const std::vector<int>& partOfPage, std::FILE* out);
    const std::string& Error() const { return m_error; }
    // The system's error number of the write that failed, 0 when none did.
    int WriteError() const { return m_writeError; }

private:
    void Pass(std::size_t part, std::size_t offset) const;

    std::vector<std::string_view> m_parts;
    Passed m_passed;
    std::string m_error;
    int m_writeError = 0;
};

} // namespace zvr::pdf
