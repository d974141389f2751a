/*
 * Gives plots their shared handling of the definition, an off-screen picture and printing, while
 * the drawing functions here draw nothing and hand the context back. SaveBitmap runs the virtual
 * Draw into a memory bitmap that DrawSavedBitmap later copies out. Printing runs OnBeginPrinting,
 * OnPrint and OnEndPrinting in that order, since the first saves the rectangle and fill switches
 * that the last puts back.
 */
#include "graphics/drawing/PlotDrawable.h"

#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CPrintInfo.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/win32/gdi/SystemMetrics.h"

PlotDrawable::PlotDrawable(DrawDef2D* def) : m_def(def) {
    if (!m_def) {
        m_def = new DefChrom(0);
        m_ownsDef = 1;
    }
}

// m_ownsDef keeps its initial 0, so the shared pointer holds good only as long as the definition's
// owner keeps it.
PlotDrawable::PlotDrawable(const PlotDrawable& other)
    : MDrawable(other), m_savedRect(other.m_savedRect), m_reporting(other.m_reporting), m_def(other.m_def),
      m_printFill(other.m_printFill) {
    m_bitmap = nullptr;
}

PlotDrawable& PlotDrawable::operator=(const PlotDrawable& other) {
    if (this == &other)
        return *this;
    // Given back a copy of itself, the drawable keeps owning the definition they share.
    const int ownsDef = m_ownsDef && m_def == other.m_def;
    if (m_ownsDef && !ownsDef)
        delete m_def;
    delete m_bitmap;
    MDrawable::operator=(other);
    // Cleared after the base assignment, so that no pointer it may leave here is deleted by two
    // drawables.
    m_bitmap = nullptr;
    m_savedRect = other.m_savedRect;
    m_reporting = other.m_reporting;
    m_def = other.m_def;
    m_printFill = other.m_printFill;
    m_ownsDef = ownsDef;
    return *this;
}

PlotDrawable::~PlotDrawable() {
    if (m_ownsDef)
        delete m_def;
    delete m_bitmap;
}

CDC* PlotDrawable::Draw(CDC* dc, DrawDef*) {
    return dc;
}

CDC* PlotDrawable::Draw(CDC* dc) {
    return dc;
}

void PlotDrawable::DrawViewport(CDC*) {}

CRect PlotDrawable::GetBoundingRect() {
    return m_boundingRect;
}

void PlotDrawable::SetDrawDef(DrawDef2D* def, int deleteOld) {
    // With ownership or deleteOld set, going on would delete the very definition about to be
    // stored.
    if (def == m_def)
        return;
    if (m_ownsDef) {
        delete m_def;
        m_ownsDef = 0;
    } else if (deleteOld && m_def) {
        delete m_def;
    }
    m_def = def;
}

int PlotDrawable::SaveBitmap(CDC* dc) {
    // The result is 0 also when nothing needs redrawing; a failure further down leaves m_redraw
    // set, so the next call tries again.
    if (!m_redraw)
        return 0;
    delete m_bitmap;
    m_bitmap = nullptr;
    CRect bounds = GetBoundingRect();
    if (bounds.IsRectEmpty())
        return 0;

    auto* bitmap = new CBitmap;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    MDrawable::OnPrepareDC(&memory);
    // The bitmap is sized in device units, while the fill and the drawing use logical ones.
    CRect device = bounds;
    if (dc)
        dc->LPtoDP(&device);
    if (!bitmap->CreateCompatibleBitmap(dc, device.Width(), device.Height())) {
        delete bitmap;
        return 0;
    }
    m_bitmap = bitmap;
    DCScope scope(&memory);
    scope.Select(m_bitmap);
    CBrush brush(GetSysColor(COLOR_WINDOW));
    memory.FillRect(&bounds, &brush);
    m_redraw = 0;
    Draw(&memory);
    return 1;
}

int PlotDrawable::DrawSavedBitmap(CDC* dc) {
    if (!m_bitmap || !m_bitmap->GetSafeHandle())
        return 0;
    BITMAP info{};
    m_bitmap->GetBitmap(&info);
    if (info.bmWidth < 1 || info.bmHeight < 1)
        return 0;
    MDrawable::OnPrepareDC(dc);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    MDrawable::OnPrepareDC(&memory);
    DCScope scope(&memory);
    scope.Select(m_bitmap);
    // The bitmap's size is in pixels, but BitBlt takes logical units of the target.
    CSize size(info.bmWidth, info.bmHeight);
    dc->DPtoLP(&size);
    dc->BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
    return 1;
}

void PlotDrawable::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    m_savedRect = m_boundingRect;
    MDrawable::OnPrepareDC(dc);
    if (info) {
        info->SetMinPage(1);
        info->SetMaxPage(1);
    }
    // A print carries no background fills.
    if (m_def->m_printNoFill) {
        // Both switches are kept apart, so that the print gives each its own value back.
        m_printFill = (m_def->m_noBackFill ? 1 : 0) | (m_def->m_noAreaFill ? 2 : 0);
        m_def->m_noBackFill = 1;
        m_def->m_noAreaFill = 1;
    }
}

void PlotDrawable::OnPrint(CDC* dc, CPrintInfo* info) {
    MDrawable::OnPrepareDC(dc);
    SetBoundingRect(info->m_rectDraw, dc);
    Draw(dc);
}

void PlotDrawable::OnEndPrinting(CDC* dc, CPrintInfo*) {
    SetBoundingRect(m_savedRect, dc);
    if (m_def->m_printNoFill) {
        // A stored 2 puts back 0 for the background and 1 for the area.
        m_def->m_noBackFill = m_printFill & 1;
        m_def->m_noAreaFill = (m_printFill & 2) ? 1 : 0;
    }
}
