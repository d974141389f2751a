// Test helpers for tables in windows: a host window that logs the table's notifications and
// answers them by rules a test sets, and a table window that forwards its messages to its
// interactor as the table control and view do.
#pragma once

#include "platform/mfc/windows/CWnd.h"
#include "table/drawing/TableDrawable.h"
#include "table/interaction/TableInteractor.h"
#include "tests/table/support/SampleRows.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zvr::test {

// One notification as the host saw it.
struct Notice {
    UINT code;
    LPARAM w0C, w10, w18;
};

// The dialog that holds a table: logs every WM_NOTIFY and lets a rule per code answer it.
class HostWindow : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The notices of one code, in order.
    std::vector<Notice> Of(UINT code) const;
    int Count(UINT code) const { return static_cast<int>(Of(code).size()); }

    std::vector<Notice> log;
    std::map<UINT, std::function<void(TableNotifyInfo&)>> rules;
};

// Puts `text` on the clipboard, as another program's copy does.
void PutClipboardText(const std::string& text);

// The table window: owns the drawable and the interactor and forwards its messages.
class TestTableWindow : public CWnd {
public:
    TestTableWindow() : interactor(*this, drawable, nullptr) {}
    ~TestTableWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    TableDrawable drawable;
    TableInteractor interactor;
};

// A host with a table of sample rows, shown and sized, with its notifications logged.
class TableFixture {
public:
    explicit TableFixture(int rows, CRect rect = CRect(0, 0, 400, 200), bool withBoolean = false);
    ~TableFixture();

    // The client point in the middle of a cell (row and column from 0; -1 for the headings).
    CPoint CellPoint(int row, int column);
    // Plays the input script to its end.
    static void Pump();
    // The left button pressed, moved with and released at client points, as a user drags.
    void Press(CPoint client);
    void MoveTo(CPoint client);
    void Release(CPoint client);
    void Drag(CPoint from, CPoint to);
    // Lets the host edit every cell.
    void AllowEditing();
    // The host hands out new rows from a pool when asked to append or insert one.
    void SupplyRows(int count);
    std::vector<SampleRow> spare;
    RowDef* Row(int i) { return table.drawable.GetRows()[i]; }
    ColDef* Col(int i) { return table.drawable.GetCol(i); }
    TableInteractor& It() { return table.interactor; }
    // The rows selected, by index, in the order they were selected.
    std::vector<int> Selected();

    std::vector<SampleRow> rows;
    HostWindow host;
    TestTableWindow table;
};

} // namespace zvr::test
