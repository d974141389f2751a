#include "report/output/PageSplit.h"

#include "platform/win32/gdi/Gdi.h"
#include "report/output/PageNumberComment.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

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

// A run of state records with no drawing between them, given in order, less those whose effect no
// later record sees: a value or a pen, brush or font selection set again at the same saved level, one
// set inside a saved state that is restored, and a save and its restore with nothing kept between them. A
// page's table sets a cell's alignment and colour for each cell inside a state saved for its row, which would
// otherwise be replayed a thousand times a page.
class StateRun {
public:
    struct Entry {
        const BYTE* record;
        DWORD type;
        DWORD size;
        bool kept;
    };

    void Add(const BYTE* record, DWORD type, DWORD size) {
        const size_t index = m_entries.size();
        m_entries.push_back({record, type, size, true});
        if (type == EMR_SAVEDC) {
            m_levels.push_back(Level{index});
        } else if (type == EMR_RESTOREDC) {
            Restore(index, emfGetLong(record + 8));
        } else if (const int kind =
                       type == EMR_SELECTOBJECT ? SelectedKind(emfGet32(record + 8)) : ValueKind(type);
                   kind >= 0) {
            Set(index, kind);
        } else {
            Follow(record, type);
            m_levels.back().holds = true;
        }
    }

    template <class Visit> void ForEachKept(Visit visit) const {
        for (const Entry& entry : m_entries)
            if (entry.kept)
                visit(entry);
    }

private:
    // The kinds of value a record sets: each replaces the last of its kind, and a restore of a state
    // saved before it undoes it.
    enum Kind {
        TextAlign,
        TextColor,
        BkColor,
        BkMode,
        PolyFillMode,
        Rop2,
        StretchMode,
        Position,
        Pen,
        Brush,
        Font,
        Kinds
    };
    static constexpr size_t kNone = SIZE_MAX;

    // The kind of value a record sets; -1 for any other record. A line's end stands for the position
    // it moves to.
    static int ValueKind(DWORD type) {
        switch (type) {
        case EMR_SETTEXTALIGN: return TextAlign;
        case EMR_SETTEXTCOLOR: return TextColor;
        case EMR_SETBKCOLOR: return BkColor;
        case EMR_SETBKMODE: return BkMode;
        case EMR_SETPOLYFILLMODE: return PolyFillMode;
        case EMR_SETROP2: return Rop2;
        case EMR_SETSTRETCHBLTMODE: return StretchMode;
        case EMR_MOVETOEX:
        case EMR_LINETO: return Position;
        default: return -1;
        }
    }

    // The pen, brush or font a selection replaces; -1 where the run cannot tell.
    int SelectedKind(DWORD handle) const {
        if (handle & ENHMETA_STOCK_OBJECT) {
            const DWORD stock = handle & ~ENHMETA_STOCK_OBJECT;
            if (stock <= NULL_BRUSH)
                return Brush;
            if (stock >= WHITE_PEN && stock <= NULL_PEN)
                return Pen;
            return stock >= OEM_FIXED_FONT && stock <= DEFAULT_GUI_FONT && stock != DEFAULT_PALETTE ? Font
                                                                                                    : -1;
        }
        const auto made =
            std::find_if(m_made.begin(), m_made.end(), [handle](const auto& m) { return m.first == handle; });
        return made != m_made.end() ? made->second : -1;
    }

    // The objects made in this run, by their handles.
    void Follow(const BYTE* record, DWORD type) {
        int kind = -1;
        switch (type) {
        case EMR_CREATEPEN:
        case EMR_EXTCREATEPEN: kind = Pen; break;
        case EMR_CREATEBRUSHINDIRECT: kind = Brush; break;
        case EMR_EXTCREATEFONTINDIRECTW: kind = Font; break;
        case EMR_DELETEOBJECT: break;
        default: return;
        }
        const DWORD handle = emfGet32(record + 8);
        std::erase_if(m_made, [handle](const auto& m) { return m.first == handle; });
        if (kind >= 0)
            m_made.emplace_back(handle, kind);
    }

    struct Level {
        explicit Level(size_t saving) : save(saving) { last.fill(kNone); }
        size_t save;                    // the level's saving record
        std::array<size_t, Kinds> last; // the last record of each kind set at this level
        bool holds = false;             // whether a record at this level is kept whatever follows
    };

    void Set(size_t index, int kind) {
        size_t& last = m_levels.back().last[static_cast<size_t>(kind)];
        if (last != kNone)
            m_entries[last].kept = false;
        last = index;
    }

    void Restore(size_t index, LONG level) {
        // Only the last saved state of this run is followed; any other restore keeps all before it.
        if (level != -1 || m_levels.size() < 2) {
            m_levels.assign(1, Base());
            return;
        }
        const Level top = m_levels.back();
        m_levels.pop_back();
        for (const size_t at : top.last)
            if (at != kNone)
                m_entries[at].kept = false;
        if (top.holds) {
            m_levels.back().holds = true;
        } else {
            m_entries[top.save].kept = false;
            m_entries[index].kept = false;
        }
    }

    // The state the run starts in, which no restore of the run undoes.
    static Level Base() {
        Level base(0);
        base.holds = true;
        return base;
    }

    std::vector<Entry> m_entries;
    std::vector<Level> m_levels{Base()};
    std::vector<std::pair<DWORD, int>> m_made; // handle, kind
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

    // The records of `source`'s header's end up to `to` that set state, less those whose effect no
    // later one sees; a line only moves to its end.
    void Replay(std::span<const BYTE> source, size_t to) {
        Replay(source, emfGet32(source.data() + EmfHeaderAt::Size), to);
    }
    void Replay(size_t to) { Replay(m_page, to); }

    // The records of [from, to) of `source` that set state, less those whose effect no later one sees.
    void Replay(std::span<const BYTE> source, size_t from, size_t to) {
        StateRun run;
        EmfForEachRecord(source.subspan(from, to - from), [&](size_t at, DWORD type, DWORD size) {
            const EmfRole role = EmfRoleOf(type);
            if (role == EmfRole::State || role == EmfRole::LineTo)
                run.Add(source.data() + from + at, type, size);
        });
        run.ForEachKept([this](const StateRun::Entry& entry) {
            Append(entry.record, entry.size);
            if (entry.type == EMR_LINETO) // the same record but for its type
                emfPut32(m_out.data() + m_out.size() - entry.size, EMR_MOVETOEX);
        });
    }

    // Where the next record goes.
    size_t Size() const { return m_out.size(); }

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
    const std::vector<Stretch> inPage = split.stretches;
    split.head = Head(page, last, split.stretches, split.comments);
    // A body after a stretch starts from the state the page leaves at the stretch's end, which the
    // head leaves there too in a fraction of the records.
    const size_t first = emfGet32(page.data() + EmfHeaderAt::Size);
    for (size_t k = 0; k <= inPage.size(); ++k) {
        PieceWriter piece(page, last);
        if (k > 0)
            piece.Replay(split.head, split.stretches[k - 1].to);
        piece.Copy(k > 0 ? inPage[k - 1].to : first, k < inPage.size() ? inPage[k].from : eof);
        split.bodies.push_back(piece.Finish());
    }
    return split;
}

// The stretches whole, each after the state that the records before it leave, with their places and
// the comments' moved to where they stand in it. The page's other drawings stay out: a page's footer
// comes last, so its stretch ends near the page's end, and a head holding every drawing before it
// would keep every page of a report whole until its end.
std::vector<BYTE> PageSplit::Head(std::span<const BYTE> page, size_t last, std::vector<Stretch>& stretches,
                                  std::vector<size_t>& comments) {
    PieceWriter head(page, last);
    size_t from = emfGet32(page.data() + EmfHeaderAt::Size);
    auto comment = comments.begin();
    for (Stretch& stretch : stretches) {
        head.Replay(page, from, stretch.from);
        from = stretch.to;
        const size_t at = head.Size();
        head.Copy(stretch.from, stretch.to);
        for (; comment != comments.end() && *comment < stretch.to; ++comment)
            *comment = *comment - stretch.from + at;
        stretch = {at, head.Size()};
    }
    const ArenaBytes bytes = head.Finish();
    return std::vector<BYTE>(bytes.begin(), bytes.end());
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
