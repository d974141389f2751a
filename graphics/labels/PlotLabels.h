// PlotLabels: the labels of one plot, written after everything else the plot draws, each where no
// curve, bar, marker, frame or other label is. A label is taken as a device context would write it
// (its font, colour and alignment at the time) and may move along its leader, a given number of
// steps away from what it names; one that finds no room is left out. A leader is a thin grey dotted
// line that crosses no curve, so that it never reads as data. Figures that go with the data (a
// library hit's structure) take their room the same way, after the data and before the labels.
#pragma once

#include "graphics/labels/LabelRoom.h"
#include "platform/mfc/drawing/CDC.h"

#include <functional>
#include <optional>
#include <vector>

// How a label may move: up to `steps` times `step` device units away from what it names; failing
// that, also aside by up to kAsides times its breadth. A label with a leader is joined to it from
// `tip`, where the leader meets the label at its wanted place.
struct LabelMove {
    CPoint step;
    int steps = 0;
    std::optional<CPoint> tip;
    // A leading label is placed before the others, as a line's own label is.
    bool leading = false;
};

class PlotLabels {
public:
    explicit PlotLabels(const CRect& frame) : m_room(frame) {}

    LabelRoom& Room() { return m_room; }
    // Keeps the label that `dc` would write at `at` now.
    void Add(CDC* dc, CPoint at, const CString& text, const LabelMove& move);
    // Draws a figure into the box it is given.
    using Figure = std::function<void(CDC* dc, const CRect& box)>;
    // Keeps a figure that wants `box` and may move as `move` says (without a leader).
    void AddFigure(const CRect& box, const LabelMove& move, Figure draw);
    // Places the leading labels, then the figures, then the other labels, each in the order added,
    // marking each one's room, and writes them on `dc`.
    void Write(CDC* dc);

    // The box that `text` covers when `dc` writes it at `at`, by its font's turn and its alignment.
    static CRect TextBox(CDC* dc, CPoint at, const CString& text);

    // When set, called with the context, the box and the text of each label just before the label
    // is written, so that a check can look at what the plot drew there before it.
    using Watcher = void (*)(CDC* dc, const CRect& box, const CString& text);
    static inline Watcher s_watcher = nullptr;
    // Likewise for each leader, from its tip to its end, and for each figure's box.
    using LeaderWatcher = void (*)(CDC* dc, CPoint tip, CPoint end);
    using FigureWatcher = void (*)(CDC* dc, const CRect& box);
    static inline LeaderWatcher s_leaderWatcher = nullptr;
    static inline FigureWatcher s_figureWatcher = nullptr;

    // How many times its breadth a label may move aside.
    static constexpr int kAsides = 2;
    // Leaders are grey, whatever the colour of their label.
    static constexpr COLORREF kLeaderColour = RGB(128, 128, 128);

private:
    struct Pending;
    struct PendingFigure;
    void Place(CDC* dc, const Pending& label);
    void Place(CDC* dc, const PendingFigure& figure);

    struct Pending {
        CString text;
        LOGFONT font{};
        COLORREF colour = 0;
        UINT align = 0;
        CPoint at;
        CRect box;
        LabelMove move;
    };
    struct PendingFigure {
        CRect box;
        LabelMove move;
        Figure draw;
    };
    LabelRoom m_room;
    std::vector<Pending> m_pending;
    std::vector<PendingFigure> m_figures;
};
