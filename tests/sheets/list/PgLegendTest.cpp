// The legend page: fields added, dragged, dropped, moved and removed on the page's copy, which leaving or
// applying writes back as copies and Cancel drops; lists that mix plain and summary fields or pair a
// function with a field type it does not suit are refused with the definition left as it was; functions
// shown and chosen in place by their texts, the function column's text, the number-only cells, what each
// kind of definition shows, and plain fields of a stored legend shown and applied as legend fields.
#include "tests/sheets/list/support/ListPageFixture.h"

#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/datamodel/definitions/tables/DefPatternResult.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/fields/SumDef.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/transfer/COleDataObject.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/fields/RptGrpList.h"
#include "sheets/pages/list/PgLegend.h"
#include "sheets/pages/list/common/PgTreePick.h"
#include "table/drawing/TableDrawable.h"
#include "table/drawing/TableNotifiable.h"

#include <filesystem>
#include <vector>

using namespace zvr::test;
using namespace zvr::user;

namespace {

// The tests work the legend page through its window: clicks, drags and table notifications go in,
// and the checks read the page's working list, the definition and the texts of the rows. NewEntry
// and Fill build legend entries, Open puts the page up on a definition, and Apply carries the
// working list over to it. Until then the two lists stay apart, which is why checks are made on
// both sides of Apply.
enum : int {
    kLegendTable = 16916,
    kTitle = 16906,
    kChoice = 16907,
    kChoice3 = 16909,
    kLegendAdd = 16937,
    kLegendRemove = 16938
};
// These ids name the columns of the legend table itself and are looked up with Find; they are not
// fields that a legend lists, such as kArea.
constexpr UINT kFunctionText = 29418, kFunction = 29419, kWidth = 29415;

// Function 0 is the plain value. Other numbers are summary functions, for example 2 for the
// maximum, 3 for Sum and 5 for Mean.
struct Entry {
    UINT id;
    int function;
};

class PgLegendTest : public ListPageFixture {
protected:
    // This hides the fixture's Open, so a test names no page class and gets the page back with its
    // own type.
    PgLegend& Open(DrawDef& def) {
        ListPageFixture::Open(def, RUNTIME_CLASS(PgLegend));
        return Page<PgLegend>();
    }
    // A legend entry of a catalogue field, or of an enumerated field (`kEnumerated`).
    static constexpr UINT kEnumerated = 31009;
    // The entry is newly allocated and belongs to the caller, which passes it on to a list.
    static FieldSum* NewEntry(Entry e) {
        FieldSum* entry = nullptr;
        if (e.id == kEnumerated) {
            entry = new FieldSum(kEnumerated, FieldDef::Enumeration, 0, "Peak", "kind");
        } else {
            const FieldCol field = Column(e.id);
            entry = new FieldSum(&field, 57);
        }
        entry->m_function = e.function;
        return entry;
    }
    static void Fill(FieldDefPtrs& list, const std::vector<Entry>& entries) {
        for (const Entry& e : entries)
            list.Add(NewEntry(e));
    }
    static std::vector<UINT> Ids(const FieldDefPtrs& list) {
        std::vector<UINT> ids;
        for (int i = 0; i < list.GetSize(); ++i)
            ids.push_back(list.GetAt(i)->GetId());
        return ids;
    }
    void Add(PgLegend& page, UINT id) {
        // A failed assertion returns from this helper alone: the click is skipped, but the calling
        // test goes on.
        ASSERT_TRUE(SelectField(page.Tree(), id));
        AdvanceClock(400);
        Pump();
        Click(kLegendAdd);
    }
    void SelectOnly(PgLegend& page, int row) {
        // The row is selected directly in the table, without a click. Moving the clock and pumping
        // messages then lets the page catch up before a test presses a button.
        TableControl& table = page.Fields().Control();
        CClientDC dc(&table);
        table.SelectRow(&dc, table.GetDrawable()->GetRows()[row], TRUE, FALSE);
        AdvanceClock(400);
        Pump();
    }
    // The table's notification `code` about the cell of column `field` in row `row`; the record as answered.
    TableNotifyInfo Notify(PgLegend& page, UINT code, UINT field, int row) {
        TableDrawable& drawable = page.Fields().Table().Drawable();
        TableNotifyInfo record{};
        record.hdr = {page.Fields().Control().m_hWnd, kLegendTable, code};
        record.words[TableNotifyInfo::W0C] = (LPARAM)drawable.GetDefTable()->GetColDefs().Find(field);
        record.words[TableNotifyInfo::W10] = (LPARAM)drawable.GetRows()[row];
        // The answer starts at 1, so a 0 found here afterwards was written by the page.
        record.words[TableNotifyInfo::W20] = 1;
        // SendMessage returns after the page has handled the message, so the page can answer in
        // this local record.
        page.SendMessage(WM_NOTIFY, kLegendTable, (LPARAM)&record);
        return record;
    }
    // The texts the rows show in the column of field `id`.
    static std::vector<std::string> Shown(PgLegend& page, UINT id) {
        const TableDrawable& drawable = page.Fields().Table().Drawable();
        // Find gives null for a column the table lacks, which Shows relies on, so the id passed
        // here must be that of a column the page has.
        const ColDef* column = drawable.GetDefTable()->GetColDefs().Find(id);
        std::vector<std::string> texts;
        for (int i = 0; i < drawable.GetRows().GetSize(); ++i) {
            CString text;
            column->Get(drawable.GetRows()[i]->m_data, text);
            texts.push_back(static_cast<LPCTSTR>(text));
        }
        return texts;
    }
    bool Shows(UINT field, PgLegend& page) {
        return page.Fields().Table().Drawable().GetDefTable()->GetColDefs().Find(field) != nullptr;
    }
    void Cancel() {
        // The command goes to the sheet and not to the active page, because the Cancel button is a
        // child of the sheet.
        m_sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             (LPARAM)::GetDlgItem(m_sheet->m_hWnd, IDCANCEL));
        Pump();
    }
};

TEST_F(PgLegendTest, FieldsChangeOnTheCopyUntilAppliedAndCancelDropsThem) {
    DefChrom def;
    Fill(def.m_legendFields, {{kArea, 0}});
    PgLegend& page = Open(def);
    Add(page, kHeight);
    TableControl& table = page.Fields().Control();
    ASSERT_TRUE(SelectField(page.Tree(), kResultName));
    // The list is kArea, kHeight at this point, so a drop on row 1 lands on kHeight and the new
    // field goes in front of it.
    DragSelected(page.Tree(), table.m_hWnd, RowCell(table, 1));
    EXPECT_EQ(Ids(page.WorkingList()), (std::vector<UINT>{kArea, kResultName, kHeight})) << "before the row";
    // With null in place of a row to follow, row 2, which is kHeight, moves to the front.
    ASSERT_TRUE(page.Fields().Table().MoveRow(table.GetDrawable()->GetRows()[2], nullptr));
    EXPECT_EQ(Ids(page.WorkingList()), (std::vector<UINT>{kHeight, kArea, kResultName})) << "to the top";
    SelectOnly(page, 1);
    Click(kLegendRemove);
    EXPECT_EQ(Ids(page.WorkingList()), (std::vector<UINT>{kHeight, kResultName}));
    ASSERT_EQ(table.GetDrawable()->NumRows(), 2);
    // A row points at the list's own object. After a removal the pointers must still match
    // position by position, or a cell would edit the wrong field.
    EXPECT_EQ(table.GetDrawable()->GetRows()[1]->m_data, page.WorkingList().GetAt(1));
    EXPECT_EQ(Ids(def.m_legendFields), (std::vector<UINT>{kArea})) << "the definition waits";

    Apply();
    ASSERT_EQ(Ids(def.m_legendFields), (std::vector<UINT>{kHeight, kResultName}));
    EXPECT_NE(def.m_legendFields.GetAt(0), page.WorkingList().GetAt(0)) << "copies, not the page's own";
    EXPECT_EQ(def.m_changed, 1);

    // This addition comes after Apply, so Cancel must drop it and still leave the two fields
    // already applied.
    Add(page, kLabel);
    Cancel();
    EXPECT_EQ(Ids(def.m_legendFields), (std::vector<UINT>{kHeight, kResultName}));
}

TEST_F(PgLegendTest, ARefusedListLeavesTheDefinitionAsItWas) {
    // The mix of plain and summary fields is judged before the field types: {kLabel, 3}, {kArea,
    // 0} breaks both rules and gets 16725, not 16071. An enumeration may have its maximum taken
    // (2) but may not be summed (3).
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        UINT message; // 0: accepted
    } cases[] = {
        {"plain fields only", {{kLabel, 0}, {kArea, 0}}, 0},
        {"summaries of numbers", {{kArea, 3}, {kHeight, 6}}, 0},
        {"a summary field, then a plain one", {{kArea, 3}, {kLabel, 0}}, 16725},
        {"a text summed", {{kLabel, 3}}, 16071},
        {"a text summed, then a plain field", {{kLabel, 3}, {kArea, 0}}, 16725},
        {"an enumeration's maximum", {{kEnumerated, 2}}, 0},
        {"an enumeration summed", {{kEnumerated, 3}}, 16071},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBoxes().clear();
        DefChrom def;
        def.m_legendTitle = "Before";
        PgLegend& page = Open(def);
        // The entries go straight into the working list, past the page's own ways of adding, and
        // SetList then makes the table show them.
        Fill(page.WorkingList(), c.entries);
        page.Fields().SetList(&page.WorkingList());
        ::SetWindowText(Item(kTitle), "After");
        // The third button stands for choice 2. A refused list must hold back the title and the
        // choice as well, though neither is at fault, so that nothing is half applied.
        Click(kChoice3);
        Apply();
        if (c.message == 0) {
            EXPECT_TRUE(MessageBoxes().empty());
            EXPECT_EQ(def.m_legendFields.GetSize(), (int)c.entries.size());
            EXPECT_EQ(def.m_legendTitle, "After");
            EXPECT_EQ(def.m_legendChoice, 2);
        } else {
            ASSERT_EQ(MessageBoxes().size(), 1u);
            // Searching backwards from position 0 can match at the very start alone, so 0 means
            // that the message begins with the expected string, whatever text follows.
            EXPECT_EQ(MessageBoxes()[0].text.rfind(Text(c.message), 0), 0u) << MessageBoxes()[0].text;
            EXPECT_EQ(def.m_legendFields.GetSize(), 0);
            EXPECT_EQ(def.m_legendTitle, "Before");
            EXPECT_EQ(def.m_legendChoice, 0);
            Cancel();
            EXPECT_EQ(def.m_legendFields.GetSize(), 0) << "nor after Cancel";
        }
        // The sheet is destroyed here, before the definition it was opened on goes out of scope at
        // the end of the pass.
        m_sheet.reset();
    }

    // The joined message is the five strings in their order.
    DefChrom def;
    Fill(def.m_legendFields, {{kArea, 5}, {kLabel, 0}});
    // Boxes recorded in the loop are dropped, so that the count of one below belongs to this
    // Apply.
    MessageBoxes().clear();
    Open(def);
    Apply();
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, Text(16725) + Text(16727) + Text(16728) + Text(16730) + Text(16732));
}

TEST_F(PgLegendTest, FunctionsAreShownByNameAndChosenInPlaceByName) {
    DefChrom def;
    Fill(def.m_legendFields, {{kArea, 5}, {kHeight, 7}});
    PgLegend& page = Open(def);
    EXPECT_EQ(Shown(page, kFunction), (std::vector<std::string>{"Mean", "Std. deviation"}));

    // A click on the second field's function drops the functions' texts as the summary tree shows them;
    // the fourth (Sum) is taken, and the field's function text follows it.
    TableControl& table = page.Fields().Control();
    int column = -1;
    // Find also reports the column's index through its second argument, and Heading needs that
    // index.
    ColDef* function = table.GetDrawable()->GetDefTable()->GetColDefs().Find(kFunction, &column);
    {
        CClientDC dc(&table); // the last column, scrolled to
        page.Fields().Table().MakeColVisible(&dc, function);
    }
    // The heading supplies the x of the function column and RowCell the y of the second row. Both
    // are window positions, so the column has to be in view before they are combined.
    Script().Click(table.m_hWnd, {Heading(table, column).x, RowCell(table, 1).y});
    Pump();
    const EnumDefs& functions = PgTreePick::SumFunctions();
    EXPECT_EQ(DroppedChoices(), Texts(functions));
    // Choices count from 0, and in this list the position equals the function's number: choice 3
    // is stored as m_function 3.
    ClickDroppedChoice(3);
    Script().Click(table.m_hWnd, RowCell(table, 0)); // leaving the cell stores the choice
    Pump();
    // The function texts are shared, and PgColumnTest renames number 3 to "Total". A literal "Sum"
    // would make the result depend on which tests ran earlier in the same process.
    const std::string sum = static_cast<LPCTSTR>(functions.GetText(3)); // as named this session
    EXPECT_EQ(Shown(page, kFunction), (std::vector<std::string>{"Mean", sum}));
    EXPECT_EQ(Shown(page, kFunctionText)[1], sum);
    Apply();
    const auto& height = static_cast<const FieldSum&>(*def.m_legendFields.GetAt(1));
    EXPECT_EQ(height.m_function, 3);
    EXPECT_EQ(height.m_functionText, sum.c_str());
}

TEST_F(PgLegendTest, TheFunctionCellGivesItsTextAndOnlyNumbersHaveWidths) {
    DefChrom def;
    Fill(def.m_legendFields, {{kArea, 5}, {kLabel, 0}});
    PgLegend& page = Open(def);
    auto& area = static_cast<FieldSum&>(*page.WorkingList().GetAt(0));
    Notify(page, TN_CELLCHANGEDUPDATE, kFunction, 0);
    EXPECT_EQ(area.m_functionText, "Mean") << "as the cell shows it";
    // The number is changed behind the table's back, so the page learns of it from the
    // notification alone and must clear the "Mean" left from before.
    area.m_function = 0;
    Notify(page, TN_CELLCHANGEDUPDATE, kFunction, 0);
    EXPECT_TRUE(area.m_functionText.IsEmpty()) << "the plain value has no function text";

    // The answer depends on column and row together: the text field in row 1 has no width cell,
    // yet its function cell stays available.
    EXPECT_EQ(Notify(page, TN_CELLHASDATA, kWidth, 0).words[TableNotifyInfo::W20], 1) << "a number";
    EXPECT_EQ(Notify(page, TN_CELLHASDATA, kWidth, 1).words[TableNotifyInfo::W20], 0) << "a text";
    EXPECT_EQ(Notify(page, TN_CELLHASDATA, kFunction, 1).words[TableNotifyInfo::W20], 1);
}

TEST_F(PgLegendTest, EachKindShowsItsOwnPartsAndCaption) {
    DefChrom chrom;
    PgLegend& plot = Open(chrom);
    EXPECT_TRUE(::IsWindowVisible(Item(kTitle)));
    EXPECT_TRUE(Shows(kFunction, plot) && Shows(kFunctionText, plot));
    EXPECT_FALSE(Shows(29420, plot) || Shows(29421, plot)) << "the qualifier is never shown";
    EXPECT_EQ(plot.m_nTabCaptionId, 0u);
    // The page reference belongs to the open sheet, so it must not be used once the sheet is
    // reset.
    m_sheet.reset();

    DefSSRSDPlot rsd;
    PgLegend& summary = Open(rsd);
    EXPECT_FALSE(Shows(kFunction, summary) || Shows(kFunctionText, summary));
    EXPECT_EQ(summary.m_nTabCaptionId, 16601u);
    m_sheet.reset();

    DefPatternResult result;
    Fill(result.m_legendFields, {{kArea, 0}});
    PgLegend& pattern = Open(result);
    EXPECT_EQ(pattern.m_nTabCaptionId, 16599u);
    for (int id : {kTitle, kChoice, kChoice3})
        EXPECT_FALSE(::IsWindowVisible(Item(id))) << id;
    // Though the title and choice controls are hidden for this kind, its field list can still be
    // changed and applied.
    pattern.Fields().Append(NewEntry({kHeight, 0}));
    Apply();
    EXPECT_EQ(Ids(result.m_legendFields), (std::vector<UINT>{kArea, kHeight})) << "its own list";
}

TEST_F(PgLegendTest, ADroppedListGivesOnlyItsLegendFields) {
    DefChrom def;
    PgLegend& page = Open(def);
    const FieldCol height = Column(kHeight), label = Column(kLabel);
    FieldSum first(&height, 57), second(&label, 57);
    FieldOrder key(&height, 57); // a kind of legend field, but not one
    SumDef sum(3);
    CObArray mixed;
    // The wanted fields stand first and last with the two others between them, so a reader that
    // stopped at the first mismatch would lose kLabel.
    for (CObject* item : std::initializer_list<CObject*>{&first, &key, &sum, &second})
        mixed.Add(item);
    ASSERT_TRUE(RptGrpList::Copy(mixed, RptGrpList::Legend));
    // The clipboard's data object takes the place of a dragged one; its address travels in the
    // notification.
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    TableNotifyInfo record{};
    record.hdr = {page.Fields().Control().m_hWnd, kLegendTable, TN_WILLACCEPT};
    record.words[TableNotifyInfo::W10] = (LPARAM)&data;
    page.SendMessage(WM_NOTIFY, kLegendTable, (LPARAM)&record);
    EXPECT_EQ(record.words[TableNotifyInfo::W14], DROPEFFECT_COPY);
    // The same record serves for the drop with just its code changed, so the data object is still
    // in it.
    record.hdr.code = TN_ONDROP;
    page.SendMessage(WM_NOTIFY, kLegendTable, (LPARAM)&record);
    EXPECT_EQ(Ids(page.WorkingList()), (std::vector<UINT>{kHeight, kLabel}));
    for (int i = 0; i < page.WorkingList().GetSize(); ++i)
        EXPECT_EQ(page.WorkingList().GetAt(i)->GetRuntimeClass(), RUNTIME_CLASS(FieldSum));
    // The record was zeroed at the start and the test never sets this word, so the 1 is the page's
    // answer.
    EXPECT_EQ(record.words[TableNotifyInfo::W2C], 1);
}

TEST_F(PgLegendTest, PlainFieldsOfAStoredLegendAreShownAndAppliedAsLegendFields) {
    DefChrom def;
    const FieldCol area = Column(kArea);
    // The list holds pointers to the base class, so a plain FieldDef can sit beside a FieldSum.
    def.m_legendFields.Add(new FieldDef(area));
    Fill(def.m_legendFields, {{kHeight, 0}});
    Open(def);
    EXPECT_TRUE(SaveWindowPng(m_sheet->m_hWnd, "legend-plain.png")) << "its rows drawn";
    Apply();
    ASSERT_EQ(Ids(def.m_legendFields), (std::vector<UINT>{kArea, kHeight}));
    // The class is compared exactly because GetAt returns the base type: a cast to FieldSum, as
    // other tests here make, is valid only if the plain field was really replaced.
    for (int i = 0; i < def.m_legendFields.GetSize(); ++i)
        EXPECT_EQ(def.m_legendFields.GetAt(i)->GetRuntimeClass(), RUNTIME_CLASS(FieldSum));
    EXPECT_EQ(def.m_legendFields.GetAt(0)->GetCaption(), area.GetCaption());
}

TEST_F(PgLegendTest, AFilledPageIsDrawn) {
    DefChrom def;
    def.m_legendTitle = "Injections";
    def.m_legendChoice = 1;
    Fill(def.m_legendFields, {{kResultName, 0}, {kArea, 0}, {kHeight, 0}});
    PgLegend& page = Open(def);
    ASSERT_TRUE(SelectField(page.Tree(), kLabel));
    Pump();
    const std::filesystem::path folder = "sheets-png";
    // The path is relative to the working directory, and a folder that already exists is no error.
    std::filesystem::create_directories(folder);
    // The check covers the saving of the picture, not how it looks.
    EXPECT_TRUE(SaveWindowPng(m_sheet->m_hWnd, (folder / "legend.png").string()));
}

} // namespace
