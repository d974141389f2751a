// What a print job tells a view about the page being printed.
#pragma once

#include "platform/mfc/objects/CRect.h"

struct CPrintInfo {
    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }

    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
    UINT m_nCurPage = 1;
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE; // cleared by the printing code after the last page
    CRect m_rectDraw;                // the page's printable rectangle, logical units
};
