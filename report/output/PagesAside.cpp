/*
 * Appends each page's metafile bytes to one scratch file and rebuilds a metafile from them on
 * request, holding at most one rebuilt page at a time. A span per page index tells where the bytes
 * lie. The handle At gives out stays owned here and dies when another page is read or its own
 * index is put again.
 */
#include "report/output/PagesAside.h"

#include "platform/win32/kernel/ByteArena.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "platform/win32/metafile/EnhMetaFileBytes.h"

#include <utility>

PagesAside::~PagesAside() {
    DropReadBack();
}

bool PagesAside::Put(size_t index, HENHMETAFILE& page) {
    const auto bytes = EnhMetaFileBytes(page);
    const size_t offset = m_file.Size();
    if (!bytes || bytes->empty() || m_file.Error() != 0 ||
        !m_file.Write({reinterpret_cast<const char*>(bytes->data()), bytes->size()}) || !m_file.Flush())
        return false;
    // An index skipped so far gets a span of size zero, which Holds reports as absent.
    if (m_spans.size() <= index)
        m_spans.resize(index + 1);
    m_spans[index] = {offset, bytes->size()};
    if (m_readBackIndex == index)
        DropReadBack(); // of an earlier report
    DeleteEnhMetaFile(page);
    page = nullptr;
    return true;
}

HENHMETAFILE PagesAside::At(size_t index) {
    if (!Holds(index))
        return nullptr;
    if (m_readBack && m_readBackIndex == index)
        return m_readBack;
    DropReadBack();
    const Span& span = m_spans[index];
    zvr::win32::ArenaBytes bytes;
    bytes.resize(span.size);
    if (!m_file.ReadAt(span.offset, span.size, bytes.data()))
        return nullptr;
    m_readBack = AdoptEnhMetaFileBits(std::move(bytes));
    m_readBackIndex = index;
    return m_readBack;
}

void PagesAside::DropReadBack() {
    if (m_readBack)
        DeleteEnhMetaFile(m_readBack);
    m_readBack = nullptr;
}
