#include "report/output/PageSplit.h"

#include "platform/win32/gdi/Gdi.h"
#include "report/output/PageNumberComment.h"

#include <algorithm>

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

// Where the last record of a metafile begins.
size_t LastRecord(std::span<const BYTE> page) {
    size_t last = 0;
    EmfForEachRecord(page, [&](size_t at, DWORD, DWORD) { last = at; });
    return last;
}

// A metafile made of a page's header, chosen records and the page's end, its last record, which
// begins at `last`.
class PieceWriter {
public:
    PieceWriter(std::span<const BYTE> page, size_t last) : m_page(page), m_last(last) {
        m_out.reserve(page.size());
        Append(page.data(), emfGet32(page.data() + EmfHeaderAt::Size));
    }

    // `records` whole records.
    void Append(const BYTE* bytes, size_t size, DWORD records = 1) {
        m_out.append(bytes, size);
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
        Append(m_page.data() + m_last, m_page.size() - m_last);
        emfPut32(m_out.data() + EmfHeaderAt::Bytes, static_cast<DWORD>(m_out.size()));
        emfPut32(m_out.data() + EmfHeaderAt::Records, m_records);
        m_out.shrink_to_fit();
        return std::move(m_out);
    }

private:
    std::span<const BYTE> m_page;
    size_t m_last;
    ArenaBytes m_out;
    DWORD m_records = 0;
};

// Whether a number's drawing leaves the text alignment it found, and the current position.
bool LeavesAlignment(std::span<const BYTE> drawing, DWORD alignment) {
    Alignment after(alignment);
    bool moves = false;
    EmfForEachRecord(drawing, [&](size_t at, DWORD type, DWORD) {
        moves = moves || (EmfIsText(type) && after.UpdatesPosition());
        after.Follow(drawing.data() + at, type);
    });
    return !moves && after.Value() == alignment;
}

} // namespace

std::optional<PageSplit> PageSplit::Of(std::span<const BYTE> page) {
    PageSplit split;
    size_t eof = page.size();
    size_t last = 0;
    size_t drawn = emfGet32(page.data() + EmfHeaderAt::Size); // the end of the last drawing but text
    bool open = false;                                        // a stretch waits for its end
    std::optional<size_t> unsafe;                             // the last record a replay cannot stand for
    Alignment alignment;
    EmfForEachRecord(page, [&](size_t at, DWORD type, DWORD size) {
        last = at;
        if (type == EMR_EOF)
            eof = at;
        if (type == EMR_HEADER || type == EMR_EOF)
            return;
        if (type == EMR_GDICOMMENT && PageNumberComment::FromRecord(RecordAt(page, at))) {
            split.comments.push_back(at);
            split.alignments.push_back(alignment.Value());
            if (!open)
                split.stretches.push_back({drawn, 0});
            open = true;
            return;
        }
        const EmfRole role = EmfRoleOf(type);
        const bool text = EmfIsText(type);
        if ((role == EmfRole::Draws && !text) || role == EmfRole::LineTo) {
            if (open)
                split.stretches.back().to = at;
            open = false;
            drawn = at + size;
        }
        if (role == EmfRole::Other || (text && alignment.UpdatesPosition()))
            unsafe = at;
        alignment.Follow(page.data() + at, type);
    });
    if (split.comments.empty())
        return split;
    if (open)
        split.stretches.back().to = eof;
    // What follows the last stretch is only copied, never replayed.
    if (unsafe && *unsafe < split.stretches.back().to)
        return std::nullopt;
    const size_t first = emfGet32(page.data() + EmfHeaderAt::Size);
    for (size_t k = 0; k <= split.stretches.size(); ++k) {
        PieceWriter piece(page, last);
        const size_t from = k > 0 ? split.stretches[k - 1].to : first;
        if (k > 0)
            piece.Replay(from);
        piece.Copy(from, k < split.stretches.size() ? split.stretches[k].from : eof);
        split.bodies.push_back(piece.Finish());
    }
    PieceWriter head(page, last);
    head.Copy(first, split.stretches.back().to);
    const ArenaBytes bytes = head.Finish();
    split.head.assign(bytes.begin(), bytes.end());
    return split;
}

std::optional<ArenaBytes> PageSplit::NumberPiece(size_t stretch,
                                                 const std::vector<std::vector<BYTE>>& drawings) const {
    const size_t from = stretches[stretch].from;
    const size_t to = stretches[stretch].to;
    PieceWriter piece(head, LastRecord(head));
    piece.Replay(from);
    bool neutral = true;
    const std::span<const BYTE> records = std::span<const BYTE>(head).subspan(from, to - from);
    EmfForEachRecord(records, [&](size_t at, DWORD, DWORD size) {
        const auto field = std::find(comments.begin(), comments.end(), from + at);
        if (field == comments.end()) {
            piece.Append(records.data() + at, size);
            return;
        }
        const size_t k = static_cast<size_t>(field - comments.begin());
        neutral = neutral && k < drawings.size() && LeavesAlignment(drawings[k], alignments[k]);
        if (neutral)
            EmfForEachRecord(drawings[k], [&](size_t d, DWORD, DWORD length) {
                piece.Append(drawings[k].data() + d, length);
            });
    });
    if (!neutral)
        return std::nullopt;
    return piece.Finish();
}
