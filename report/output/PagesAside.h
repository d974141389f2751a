// PagesAside: a report's finished pages kept in an unnamed temporary file instead of memory, each
// written as it is finished and read back when it is played; the one read back last stays until
// another is. A page the file cannot take stays with its caller.
#pragma once

#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/kernel/files/ScratchFile.h"

#include <cstddef>
#include <vector>

class PagesAside {
public:
    PagesAside() = default;
    ~PagesAside();
    PagesAside(const PagesAside&) = delete;
    PagesAside& operator=(const PagesAside&) = delete;

    // Whether the file could be made.
    bool IsOpen() const { return m_file.Error() == 0; }
    // Moves the page at `index` into the file, deleting it and setting it null; false, with the
    // page left as it was, when the file cannot take it.
    bool Put(size_t index, HENHMETAFILE& page);
    // Whether the page at `index` is kept here.
    bool Holds(size_t index) const { return index < m_spans.size() && m_spans[index].size > 0; }
    // The page at `index` read back; null when it cannot be read.
    HENHMETAFILE At(size_t index);

private:
    struct Span {
        size_t offset = 0;
        size_t size = 0;
    };
    void DropReadBack();

    zvr::win32::ScratchFile m_file;
    std::vector<Span> m_spans; // by page index
    HENHMETAFILE m_readBack = nullptr;
    size_t m_readBackIndex = 0;
};
