#include "report/output/PageSplit.h"

#include "platform/win32/gdi/Gdi.h"
#include "report/output/PageNumberComment.h"

#include <cstring>

namespace {

using zvr::win32::ArenaBytes;

const ENHMETARECORD* RecordAt(std::span<const BYTE> bytes, size_t at) {
    return reinterpret_cast<const ENHMETARECORD*>(bytes.data() + at);
}

// The text alignment in force, through saved and restored states as the player keeps them.
class Alignment {
public:
    explicit Alignment(DWORD value = 0) : m_value(value) {}
    DWORD Value() const { return m_value; }
    bool UpdatesPosition() const { return (m_value & TA_UPDATECP) != 0; }

    void Follow(const BYTE* record, DWORD type) {
        if (type == EMR_SETTEXTALIGN) {
            m_value = emfGet32(record + 8);
        } else if (type == EMR_SAVEDC) {
            m_saved.push_back(m_value);
        } else if (type == EMR_RESTOREDC) {
            const long long back = -static_cast<long long>(emfGetLong(record + 8));
            if (back > 0 && static_cast<size_t>(back) <= m_saved.size()) {
                m_value = m_saved[m_saved.size() - static_cast<size_t>(back)];
                m_saved.resize(m_saved.size() - static_cast<size_t>(back));
            }
        }
    }

private:
    DWORD m_value;
    std::vector<DWORD> m_saved;
};

// A metafile made of a page's header, chosen records and the page's end.
class PieceWriter {
public:
    explicit PieceWriter(std::span<const BYTE> page) : m_page(page) {
        m_out.reserve(page.size());
        Append(page.data(), emfGet32(page.data() + EmfHeaderAt::Size));
    }

    // `records` whole records.
    void Append(const BYTE* bytes, size_t size, DWORD records = 1) {
        const size_t at = m_out.size();
        m_out.resize(at + size);
        std::memcpy(m_out.data() + at, bytes, size);
        m_records += records;
    }

    // The records of [from, to) of the page as they stand, in one piece.
    void Copy(size_t from, size_t to) {
        DWORD records = 0;
        EmfForEachRecord(m_page.subspan(from, to - from), [&](size_t, DWORD, DWORD) { ++records; });
        Append(m_page.data() + from, to - from, records);
    }

    // The records of the header's end up to `to` that set state; a line only moves to its end.
    void Replay(size_t to) {
        const size_t from = emfGet32(m_page.data() + EmfHeaderAt::Size);
        EmfForEachRecord(m_page.subspan(from, to - from), [&](size_t at, DWORD type, DWORD size) {
            const EmfRole role = EmfRoleOf(type);
            if (role != EmfRole::State && role != EmfRole::LineTo)
                return;
            Append(m_page.data() + from + at, size);
            if (role == EmfRole::LineTo) // the same record but for its type
                emfPut32(m_out.data() + m_out.size() - size, EMR_MOVETOEX);
        });
    }

    ArenaBytes Finish() {
        size_t end = 0;
        EmfForEachRecord(m_page, [&](size_t at, DWORD, DWORD) { end = at; });
        Append(m_page.data() + end, m_page.size() - end);
        emfPut32(m_out.data() + EmfHeaderAt::Bytes, static_cast<DWORD>(m_out.size()));
        emfPut32(m_out.data() + EmfHeaderAt::Records, m_records);
        m_out.shrink_to_fit();
        return std::move(m_out);
    }

private:
    std::span<const BYTE> m_page;
    ArenaBytes m_out;
    DWORD m_records = 0;
};

} // namespace

std::optional<PageSplit> PageSplit::Of(std::span<const BYTE> page) {
    PageSplit split;
    std::vector<size_t> ends; // where each field's comment ends
    size_t eof = page.size();
    std::optional<size_t> unsafe; // the last record a replay cannot stand for
    Alignment alignment;
    EmfForEachRecord(page, [&](size_t at, DWORD type, DWORD size) {
        if (type == EMR_EOF)
            eof = at;
        if (type == EMR_HEADER || type == EMR_EOF)
            return;
        if (type == EMR_GDICOMMENT && PageNumberComment::FromRecord(RecordAt(page, at))) {
            split.comments.push_back(at);
            split.alignments.push_back(alignment.Value());
            ends.push_back(at + size);
            return;
        }
        const bool text = type == EMR_EXTTEXTOUTA || type == EMR_EXTTEXTOUTW;
        if (EmfRoleOf(type) == EmfRole::Other || (text && alignment.UpdatesPosition()))
            unsafe = at;
        alignment.Follow(page.data() + at, type);
    });
    if (split.comments.empty())
        return split;
    // What follows the last field is only copied, never replayed.
    if (unsafe && *unsafe < split.comments.back())
        return std::nullopt;
    const size_t first = emfGet32(page.data() + EmfHeaderAt::Size);
    for (size_t k = 0; k <= split.comments.size(); ++k) {
        PieceWriter piece(page);
        if (k > 0)
            piece.Replay(split.comments[k - 1]);
        piece.Copy(k > 0 ? ends[k - 1] : first, k < split.comments.size() ? split.comments[k] : eof);
        split.bodies.push_back(piece.Finish());
    }
    PieceWriter head(page);
    head.Copy(first, ends.back());
    const ArenaBytes bytes = head.Finish();
    split.head.assign(bytes.begin(), bytes.end());
    return split;
}

std::optional<ArenaBytes> PageSplit::NumberPiece(std::span<const BYTE> head, size_t comment, DWORD alignment,
                                                 std::span<const BYTE> drawing) {
    PieceWriter piece(head);
    piece.Replay(comment);
    Alignment after(alignment);
    bool moves = false;
    EmfForEachRecord(drawing, [&](size_t at, DWORD type, DWORD size) {
        moves = moves || ((type == EMR_EXTTEXTOUTA || type == EMR_EXTTEXTOUTW) && after.UpdatesPosition());
        after.Follow(drawing.data() + at, type);
        piece.Append(drawing.data() + at, size);
    });
    if (moves || after.Value() != alignment)
        return std::nullopt;
    return piece.Finish();
}
