#include "platform/mfc/windows/CRectTracker.h"

#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CGdiObject.h"

void CRectTracker::Draw(CDC* dc) const {
    if (!dc || !dc->GetSafeHdc() || !(m_nStyle & (solidLine | dottedLine)))
        return;
    // The frame is drawn in device units, whatever the mapping.
    const int saved = dc->SaveDC();
    dc->SetMapMode(MM_TEXT);
    dc->SetWindowOrg(0, 0);
    dc->SetViewportOrg(0, 0);
    CPen pen;
    pen.CreatePen((m_nStyle & dottedLine) ? PS_DOT : PS_SOLID, 0, RGB(0, 0, 0));
    dc->SelectObject(&pen);
    dc->SelectStockObject(NULL_BRUSH);
    CRect r = m_rect;
    r.NormalizeRect();
    dc->Rectangle(&r);
    if (m_nStyle & (resizeInside | resizeOutside)) {
        dc->SelectStockObject(BLACK_BRUSH);
        const int h = m_nHandleSize;
        const int xs[] = {r.left, r.CenterPoint().x - h / 2, r.right - h};
        const int ys[] = {r.top, r.CenterPoint().y - h / 2, r.bottom - h};
        for (int x : xs)
            for (int y : ys)
                if (x != xs[1] || y != ys[1])
                    dc->PatBlt(x, y, h, h, BLACKNESS);
    }
    dc->RestoreDC(saved);
}
