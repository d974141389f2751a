/*
 * Connects the table to OLE data transfer: the data source writes the table's data when a format
 * is asked for, and the drop target forwards drop, acceptance and scrolling to the interactor.
 * Both hold only a reference, so the interactor must outlive them.
 */
#include "table/windows/TableDataSource.h"

#include "platform/mfc/objects/CException.h"
#include "platform/mfc/objects/CFile.h"
#include "table/interaction/TableInteractor.h"

TableDataSource::TableDataSource(TableInteractor& table) : m_table(table) {
    m_table.RegisterDataFormats(this, TRUE);
}

BOOL TableDataSource::OnRenderData(LPFORMATETC formatEtc, LPSTGMEDIUM medium) {
    CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
    try {
        if (!m_table.RenderData(formatEtc, &file)) {
            return FALSE;
        }
    } catch (CException* e) {
        // A row the host refused to write: the format is not rendered.
        e->Delete();
        return FALSE;
    }
    medium->tymed = TYMED_HGLOBAL;
    // Detach hands the memory over to the medium, whose receiver frees it; otherwise the file
    // would release it on return.
    medium->hGlobal = file.Detach();
    return medium->hGlobal != nullptr;
}

BOOL TableDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) {
    return m_table.OnDrop(data, effect, point);
}

DROPEFFECT TableDropTarget::WillAccept(CWnd* wnd, COleDataObject* data, CPoint point) {
    return m_table.AcceptDrop(wnd, data, point);
}

int TableDropTarget::IsInScrollingArea(CWnd*, CPoint point) {
    return m_table.IsInScrollingArea(point);
}

// The code is compared as a whole: 1 and 4 scroll sideways, 2 and 8 vertically, and a sum such as
// 3 scrolls nothing.
void TableDropTarget::DoScroll(CWnd*, CPoint, int code) {
    switch (code) {
    case 1: m_table.HScroll(SB_LINEUP, 0, nullptr); break;
    case 2: m_table.VScroll(SB_LINEUP, 0, nullptr); break;
    case 4: m_table.HScroll(SB_LINEDOWN, 0, nullptr); break;
    case 8: m_table.VScroll(SB_LINEDOWN, 0, nullptr); break;
    }
}
