// The list table of the list pages: rows and list kept in step, and removal that takes the rows out
// first, so that a row the host keeps selected keeps a live element and only the elements of rows that
// went are freed.
#include "sheets/pages/list/common/PgListTable.h"

#include "platform/framework/fields/SumDef.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/win32/user/UserHooks.h"
#include "table/drawing/TableDrawable.h"
#include "table/drawing/TableNotifiable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kTableId = 16917;

// The page: it refuses to let the row of one element leave the selection.
class Host : public CWnd {
public:
    Host() { CreateEx(0, "Static", "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr); }
    ~Host() override { DestroyWindow(); }
    const void* kept = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        auto* record = reinterpret_cast<TableNotifyInfo*>(lParam);
        if (message == WM_NOTIFY && record->hdr.code == TN_OKTOSELECTROW &&
            reinterpret_cast<RowDef*>(record->words[TableNotifyInfo::W0C])->m_data == kept &&
            record->words[TableNotifyInfo::W10] == 0)
            record->words[TableNotifyInfo::W10] = 1; // stays selected
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

std::vector<int> Functions(const SumDefs& sums) {
    std::vector<int> types;
    for (int i = 0; i < sums.GetSize(); ++i)
        types.push_back(sums.GetAt(i)->GetType());
    return types;
}

TEST(PgListTableTest, RowsGoBeforeWhatTheyHoldAndARowKeptKeepsItsElement) {
    Host host;
    ::CreateWindowEx(0, "MTableControl", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, host.m_hWnd,
                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kTableId)), nullptr, nullptr);
    SumDefs sums;
    for (int f : {3, 5, 7})
        sums.Add(new SumDef(f));
    PgListTable table(RptGrpList::ColumnSummaries);
    ASSERT_TRUE(table.Attach(host, kTableId, SumDef::GetFieldDefs(), 0x8A40, 0xD6, FALSE));
    table.SetList(&sums);
    table.Append(new SumDef(1));
    table.Insert(0, new SumDef(2));
    EXPECT_EQ(Functions(sums), (std::vector<int>{2, 3, 5, 7, 1}));
    ASSERT_EQ(table.Table().NumRows(), 5);
    EXPECT_EQ(table.Table().Drawable().GetRows()[4]->m_data, sums.GetAt(4));

    host.kept = sums.GetAt(1);
    table.Control().UpdateWindow();
    {
        CClientDC dc(&table.Control());
        for (int row : {1, 2})
            table.Control().SelectRow(&dc, table.Table().Drawable().GetRows()[row], FALSE, FALSE);
    }
    ASSERT_EQ(table.SelectedCount(), 2);
    table.RemoveSelected();
    // The table stops at the row it keeps; the row kept holds a live element, still in the list.
    ASSERT_EQ(table.Table().NumRows(), (int)sums.GetSize());
    for (int i = 0; i < sums.GetSize(); ++i)
        EXPECT_EQ(table.Table().Drawable().GetRows()[i]->m_data, sums.GetAt(i)) << i;
    EXPECT_EQ(Functions(sums)[1], 3);
    table.SetList(nullptr);
    zvr::user::ResetForTest();
}

} // namespace
