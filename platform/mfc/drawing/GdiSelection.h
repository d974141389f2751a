// GdiSelection: pens and brushes made for one drawing step and selected into a device context for
// the lifetime of the helper, which puts the previous object back; and DCScope, which does the same
// for every attribute a drawing step changes.
#pragma once

#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CGdiObject.h"

#include <functional>
#include <memory>
#include <vector>

// A pen made from a LOGPEN.
class SelectedPen {
public:
    SelectedPen(CDC* dc, const LOGPEN& lp) : m_dc(dc) {
        m_pen.CreatePenIndirect(&lp);
        m_old = dc->SelectObject(&m_pen);
    }
    // A solid pen of width 1.
    SelectedPen(CDC* dc, COLORREF color) : SelectedPen(dc, LOGPEN{PS_SOLID, {1, 0}, color}) {}
    ~SelectedPen() { m_dc->SelectObject(m_old); }
    SelectedPen(const SelectedPen&) = delete;
    SelectedPen& operator=(const SelectedPen&) = delete;
    void Select() { m_dc->SelectObject(&m_pen); }

private:
    CDC* m_dc;
    CPen m_pen;
    CPen* m_old = nullptr;
};

// Pens kept for reuse, one a slot: a drawing that switches among a few pens many times makes each
// once. A slot asked for a different pen makes it anew. A copy starts empty.
class PenCache {
public:
    PenCache() = default;
    PenCache(const PenCache&) {}
    PenCache& operator=(const PenCache&) { return *this; }

    CPen* Get(size_t slot, const LOGPEN& lp) {
        if (slot >= m_slots.size())
            m_slots.resize(slot + 1);
        Slot& s = m_slots[slot];
        if (!s.pen || s.made.lopnStyle != lp.lopnStyle || s.made.lopnWidth.x != lp.lopnWidth.x ||
            s.made.lopnWidth.y != lp.lopnWidth.y || s.made.lopnColor != lp.lopnColor) {
            s.pen = std::make_unique<CPen>();
            s.pen->CreatePenIndirect(&lp);
            s.made = lp;
        }
        return s.pen.get();
    }

private:
    struct Slot {
        LOGPEN made{};
        std::unique_ptr<CPen> pen;
    };
    std::vector<Slot> m_slots;
};

// A pen that exists already, selected for the lifetime of the helper.
class ScopedPen {
public:
    ScopedPen(CDC* dc, CPen* pen) : m_dc(dc), m_old(dc->SelectObject(pen)) {}
    ~ScopedPen() { m_dc->SelectObject(m_old); }
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

private:
    CDC* m_dc;
    CPen* m_old;
};

// A solid brush.
class SelectedBrush {
public:
    SelectedBrush(CDC* dc, COLORREF color) : m_dc(dc) {
        m_brush.CreateSolidBrush(color);
        m_old = dc->SelectObject(&m_brush);
    }
    ~SelectedBrush() { m_dc->SelectObject(m_old); }
    SelectedBrush(const SelectedBrush&) = delete;
    SelectedBrush& operator=(const SelectedBrush&) = delete;

private:
    CDC* m_dc;
    CBrush m_brush;
    CBrush* m_old = nullptr;
};

// The attributes a drawing step changes on a device context: each change records what it replaces,
// and the scope puts everything back in reverse order when it ends, or at an explicit Restore(), so
// that no return leaves a pen or a mode behind. Objects the scope makes live as long as it does.
class DCScope {
public:
    explicit DCScope(CDC* dc) : m_dc(dc) {}
    ~DCScope() { Restore(); }
    DCScope(const DCScope&) = delete;
    DCScope& operator=(const DCScope&) = delete;

    // A pen, brush or font that exists already.
    template <class T> void Select(T* object) {
        T* previous = m_dc->SelectObject(object);
        m_undo.emplace_back([dc = m_dc, previous] { dc->SelectObject(previous); });
    }
    // A stock pen, brush or font.
    void SelectStock(int index) {
        CGdiObject* previous = m_dc->SelectStockObject(index);
        m_undo.emplace_back([dc = m_dc, previous] { dc->SelectObject(previous); });
    }
    // A pen or font made here.
    void Select(const LOGPEN& lp) {
        auto pen = std::make_unique<CPen>();
        pen->CreatePenIndirect(&lp);
        Select(Keep(std::move(pen)));
    }
    void Select(const LOGFONT& lf) {
        auto font = std::make_unique<CFont>();
        font->CreateFontIndirect(&lf);
        Select(Keep(std::move(font)));
    }
    void TextColor(COLORREF colour) { Set(&CDC::SetTextColor, colour); }
    void BkColor(COLORREF colour) { Set(&CDC::SetBkColor, colour); }
    void BkMode(int mode) { Set(&CDC::SetBkMode, mode); }
    void TextAlign(UINT align) { Set(&CDC::SetTextAlign, align); }
    void ROP2(int mode) { Set(&CDC::SetROP2, mode); }
    void WindowOrg(POINT origin) {
        const CPoint previous = m_dc->SetWindowOrg(origin);
        m_undo.emplace_back([dc = m_dc, previous] { dc->SetWindowOrg(previous); });
    }
    // The whole state as it stands, given back whole where the scope restores.
    void Save() {
        const int saved = m_dc->SaveDC();
        m_undo.emplace_back([dc = m_dc, saved] { dc->RestoreDC(saved); });
    }
    // Save(), then drawing in device units from the window's or the page's top left, whatever mapping and
    // origins the DC had.
    void SaveInDeviceUnits() {
        Save();
        m_dc->SetMapMode(MM_TEXT);
        m_dc->SetWindowOrg(0, 0);
        m_dc->SetViewportOrg(0, 0);
    }

    // Puts back all that was changed so far; the scope then has nothing left to restore.
    void Restore() {
        for (auto undo = m_undo.rbegin(); undo != m_undo.rend(); ++undo)
            (*undo)();
        m_undo.clear();
    }
    // Leaves all that was changed so far as it is: a finished page has nothing to put back.
    void Forget() { m_undo.clear(); }

private:
    template <class V> void Set(V (CDC::*setter)(V), V value) {
        const V previous = (m_dc->*setter)(value);
        m_undo.emplace_back([dc = m_dc, setter, previous] { (dc->*setter)(previous); });
    }
    template <class T> T* Keep(std::unique_ptr<T> object) {
        T* kept = object.get();
        m_made.push_back(std::move(object));
        return kept;
    }

    CDC* m_dc;
    std::vector<std::function<void()>> m_undo;
    std::vector<std::unique_ptr<CGdiObject>> m_made;
};
