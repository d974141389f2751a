// TableDataSource and TableDropTarget: a table's side of OLE data transfer. The data source offers
// the formats of the table's selection when it is made (for the clipboard and for dragging alike) and
// renders each one only when asked; the drop target answers drags over the table window through its
// interactor and scrolls the window one line while a drag rests near an edge.
#pragma once

#include "platform/framework/ui/MDropTarget.h"
#include "platform/mfc/transfer/COleDataSource.h"

class TableInteractor;

class TableDataSource : public COleDataSource {
public:
    explicit TableDataSource(TableInteractor& table);

protected:
    // A shared memory file filled by the table; nothing when the table renders nothing.
    BOOL OnRenderData(LPFORMATETC formatEtc, LPSTGMEDIUM medium) override;

private:
    TableInteractor& m_table;
};

class TableDropTarget : public MDropTarget {
public:
    explicit TableDropTarget(TableInteractor& table) : m_table(table) {}

    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    DROPEFFECT WillAccept(CWnd* wnd, COleDataObject* data, CPoint point) override;
    int IsInScrollingArea(CWnd* wnd, CPoint point) override;
    // One line: 1 left, 2 up, 4 right, 8 down.
    void DoScroll(CWnd* wnd, CPoint point, int code) override;

private:
    TableInteractor& m_table; // not owned
};
