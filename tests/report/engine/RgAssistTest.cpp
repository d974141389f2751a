// The generation context's services on the database and rows: id checks, batching of ids,
// the method set behind the data, peak rejection, row groups, messages and the progress dialog.
#include "platform/framework/types/Missing.h"
#include "tests/report/support/DbRows.h"
#include "tests/report/support/ReportTestSupport.h"
#include "tests/report/support/TestProject.h"

#include "platform/datamodel/methods/MethSet.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/RowArray.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/ui/MsgBoard.h"
#include "platform/win32/user/User.h"
#include "report/engine/RptMethod.h"
#include "report/items/GrpText.h"
#include "report/output/RgProgressDlg.h"
#include "report/output/RgRepGen.h"
#include "tests/platform/datamodel/support/DemoFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace zvr::test;

namespace {

// Keeps the order of the values, which the tests below rely on when they compare what is left of a
// list element by element.
Ids ToIds(const std::vector<UINT>& values) {
    Ids ids;
    for (UINT v : values)
        ids.Add(v);
    return ids;
}

// GoogleTest builds a new fixture object for each test, so SetUp opens the demo database again
// into a new db. Tests change rows through db, while IdsOf, DbQuery and ChromDB name no connection
// in their calls.
class DemoReport : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenDemo(db);
    }
    SqlConnection db;
};

} // namespace

// The check is driven through GenerateReport, which filters gen.m_ids in place and collects the
// messages in LastErrorLog. Results of type 1 pass with or without the project option; a result of
// type 3 needs option 1.
TEST_F(DemoReport, CheckIdsDropsMissingAndRefusedIdsAndLogsEachKindOnce) {
    const std::vector<UINT> plain = IdsOf("SELECT id FROM result WHERE type = 1 ORDER BY id LIMIT 3");
    const std::vector<UINT> pda = IdsOf("SELECT id FROM result WHERE type = 3 ORDER BY id LIMIT 1");
    // Later lines index plain[0] to plain[2] and pda[0], so the test must stop here if the demo
    // has too few results.
    ASSERT_EQ(plain.size(), 3u);
    ASSERT_EQ(pda.size(), 1u);
    // A result of type 0 goes without a word.
    ASSERT_EQ(db.ExecuteScript(("UPDATE result SET type = 0 WHERE id = " + std::to_string(plain[1])).c_str()),
              0);

    // One run: the options given to the project, the ids that must survive in their input order,
    // and the exact messages in their order.
    struct Case {
        std::initializer_list<int> options;
        std::vector<UINT> kept;
        std::vector<std::string> log;
    };
    const std::string refused = "Some objects were left out: project Lab may not report them";
    const std::string missing = "Some objects were left out: they are no longer in project Lab";
    RptMethod method{"Check"};
    method.Groups(RptMethod::Body).Add(TextGroup("body", CPoint(500, 0), CSize(7500, 500)));
    // Five ids go in. Without options the type 3 result is refused, 999999 has no row and plain[1]
    // drops out silently, so two ids and two messages remain. With option 1 the type 3 result
    // stays, which leaves three ids and only the message about objects no longer there.
    for (const Case& c : {Case{{}, {plain[0], plain[2]}, {refused, missing}},
                          Case{{1}, {plain[0], pda[0], plain[2]}, {missing}}}) {
        TestProject project(c.options, "Lab");
        RgRepGen gen;
        gen.SetUserNameTypeProj("ann", "chemist", &project, "");
        gen.m_dbClass = DbResult;
        // The ids to be dropped sit between ones that stay, so the comparison also shows that
        // removal does not disturb the order of the rest.
        gen.m_ids = ToIds({plain[0], pda[0], plain[1], 999999, plain[2]});
        ASSERT_EQ(gen.GenerateReport(&method), 0);
        EXPECT_EQ(Values(gen.m_ids), c.kept);
        std::vector<std::string> log;
        for (int i = 0; i < gen.LastErrorLog().GetSize(); ++i)
            log.emplace_back((LPCTSTR)gen.LastErrorLog()[i]);
        EXPECT_EQ(log, c.log);
    }

    // Nothing left: no report.
    TestProject project({}, "Lab");
    RgRepGen gen;
    gen.SetUserNameTypeProj("ann", "chemist", &project, "");
    gen.m_dbClass = DbResult;
    // Neither id has a row, so the filtered list is empty and GenerateReport must answer NoIds
    // instead of 0.
    gen.m_ids = ToIds({999998, 999999});
    EXPECT_EQ(gen.GenerateReport(&method), RgRepGen::NoIds);
}

// Batches are checked against owners looked up separately through ChromDB, so the test does not
// depend on the order in which SummarizeIds returns them.
TEST_F(DemoReport, SummarizeIdsBatchesByVialAndByInjection) {
    // Chromatograms in vial order; the demo gives each vial several channels.
    std::vector<UINT> chroms;
    std::map<UINT, UINT> vialOf, injectionOf;
    for (UINT id : IdsOf("SELECT c.id FROM chromatogram c JOIN injection i ON i.id = c.injection_id "
                         "ORDER BY i.vial_id, c.id LIMIT 12")) {
        chroms.push_back(id);
        vialOf[id] = ChromDB::GetVialId(id);
        injectionOf[id] = ChromDB::GetInjId(id);
    }
    ASSERT_GE(chroms.size(), 4u);
    const Ids ids = ToIds(chroms);
    // The same checks run twice: each batch type is paired with the map that tells which vial or
    // injection a chromatogram belongs to.
    for (auto [type, owner] :
         {std::pair{RgAssist::PerVial, &vialOf}, std::pair{RgAssist::PerInjection, &injectionOf}}) {
        std::vector<Ids> out;
        EXPECT_EQ(RgAssist::SummarizeIds(ids, DbChromatogram, type, out), 1);
        size_t total = 0;
        std::vector<UINT> owners;
        for (const Ids& batch : out) {
            // An empty batch would make the read of batch[0] below invalid, hence ASSERT and not
            // EXPECT.
            ASSERT_GT(batch.GetSize(), 0);
            owners.push_back((*owner)[batch[0]]);
            for (UINT id : Values(batch)) {
                // The first id sets the owner of the batch and the others must share it. Together
                // with the total below, this catches ids put in the wrong batch as well as ids
                // dropped on the way.
                EXPECT_EQ((*owner)[id], owners.back());
                ++total;
            }
        }
        EXPECT_EQ(total, chroms.size());
        // Each vial or injection gives exactly one batch.
        std::vector<UINT> unique = owners;
        // std::unique only notices equal neighbours, so the owners are sorted first; it returns
        // end() when there was nothing to remove.
        std::sort(unique.begin(), unique.end());
        EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end());
        // If the chosen chromatograms had a single owner, one batch of everything would pass the
        // checks above, so the data must give at least two.
        EXPECT_GT(out.size(), 1u);
    }

    std::vector<Ids> out;
    EXPECT_EQ(RgAssist::SummarizeIds(ids, DbChromatogram, RgAssist::PerId, out), 1);
    EXPECT_EQ(out.size(), chroms.size());
    // out has not been cleared since the PerId call, so only its last batch is looked at. That
    // batch must hold the whole list in input order.
    EXPECT_EQ(RgAssist::SummarizeIds(ids, DbChromatogram, RgAssist::AllIds, out), 1);
    EXPECT_EQ(Values(out.back()), chroms);
    // No rows for the ids: one batch of all of them, and 0.
    out.clear();
    EXPECT_EQ(RgAssist::SummarizeIds(ToIds({999998, 999999}), DbChromatogram, RgAssist::PerVial, out), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].GetSize(), 2);
}

// Four classes of id all lead to one injection, whose methset_name is set to a method set stored
// by the test. GetMethods has to follow each class to that injection, then return the name and the
// text lines of the set.
TEST_F(DemoReport, GetMethodsFindsTheMethodSetOfTheFirstIdsInjection) {
    const UINT chrom = IdsOf("SELECT id FROM chromatogram ORDER BY id LIMIT 1").at(0);
    const UINT injection = ChromDB::GetInjId(chrom);
    // at(0) throws when the chromatogram has no result, which fails the test instead of reading
    // past the end.
    const UINT result =
        IdsOf(("SELECT id FROM result WHERE chrom_id = " + std::to_string(chrom)).c_str()).at(0);
    const UINT sampleSet = ChromDB::GetSampleSetId(chrom);
    ASSERT_EQ(
        db.ExecuteScript(
            ("UPDATE injection SET methset_name = 'Set A' WHERE id = " + std::to_string(injection)).c_str()),
        0);
    MethSet set("Set A");
    set.m_textLines.Add("Column C18");
    set.m_textLines.Add("Detector 254 nm");
    // Store gives a nonzero value on success, unlike ExecuteScript, where 0 is success.
    ASSERT_NE(set.Store(), 0);

    for (auto [cls, id] : {std::pair{DbChromatogram, chrom}, std::pair{DbResult, result},
                           std::pair{DbInjection, injection}, std::pair{DbSampleSet, sampleSet}}) {
        CString name, text;
        EXPECT_EQ(RgAssist::GetMethods(ToIds({id}), cls, name, text), 1) << cls;
        EXPECT_EQ(name, "Set A");
        // The two lines are joined by a carriage return and line feed, with none after the last
        // line.
        EXPECT_EQ(text, "Column C18\r\nDetector 254 nm");
    }

    // An injection that cannot be read, an unknown class and an empty list give 0 and leave
    // both texts as they were.
    for (auto [cls, ids] : {std::pair{DbInjection, ToIds({999999})}, std::pair{DbVial, ToIds({chrom})},
                            std::pair{DbChromatogram, Ids()}}) {
        CString name = "before", text = "before";
        EXPECT_EQ(RgAssist::GetMethods(ids, cls, name, text), 0) << cls;
        EXPECT_EQ(name, "before");
        EXPECT_EQ(text, "before");
    }
}

namespace {

// Rows of three peak fields: area (30631), height (30637) and peak type (30639).
class PeakRows : public ::testing::Test {
protected:
    void SetUp() override {
        fields.Add(new FieldDef(30631, FieldDef::Double, 0, "peak", "area"));
        fields.Add(new FieldDef(30637, FieldDef::Double, 0, "peak", "height"));
        fields.Add(new FieldDef(30639, FieldDef::Long, 0, "peak", "peak_type"));
        // Must come after the three Add calls: it places the fields within a row, and the size it
        // returns is what NewRow needs in Add below.
        size = SqlHelper::FigureOffsets(fields);
    }
    // Writes the values through the field definitions, so it works only once SetUp has laid out
    // the offsets. The row then belongs to rows.
    void Add(double area, double height, int type) {
        void* row = RowArray::NewRow(size);
        fields.GetAt(0)->Set(row, area);
        fields.GetAt(1)->Set(row, height);
        fields.GetAt(2)->Set(row, type);
        rows.Add(row);
    }
    // The area serves as the name of a row: the limit tests give each row a different area, so the
    // list shows which rows are left and in what order.
    std::vector<double> Areas() const {
        std::vector<double> out;
        for (int i = 0; i < rows.GetSize(); ++i) {
            double v = 0;
            fields.GetAt(0)->Get(rows.GetAt(i), v);
            out.push_back(v);
        }
        return out;
    }
    FieldDefPtrs fields{1};
    int size = 0;
    RowArray rows;
    GrpText group{nullptr};
};

} // namespace

TEST_F(PeakRows, RemoveBogusRowsAppliesTheLimitsAndTypeSwitches) {
    struct Case {
        double minArea, minHeight;
        int accept[6]; // types 2, 3, 1, 4, 5, 6
        std::vector<double> kept;
    };
    // Every case starts from the same four rows, as area, height, type: (10, 5, 2), (20, 2, 1),
    // (30, 3, 3) and (40, 9, 6). A limit of kMissing switches that test off. In the third case the
    // height limit 3 removes only area 20, whose height is 2, while height 3 stays. In the last
    // case types 2 and 1 are off, so areas 10 and 20 go.
    const Case cases[] = {
        {kMissing, kMissing, {1, 1, 1, 1, 1, 1}, {10, 20, 30, 40}},
        {20.0, kMissing, {1, 1, 1, 1, 1, 1}, {20, 30, 40}},     // area at the limit stays
        {kMissing, 3.0, {1, 1, 1, 1, 1, 1}, {10, 30, 40}},      // height below the limit goes
        {kMissing, kMissing, {1, 0, 1, 1, 1, 1}, {10, 20, 40}}, // the second switch is type 3
        {kMissing, kMissing, {0, 1, 0, 1, 1, 1}, {30, 40}},
    };
    for (const Case& c : cases) {
        // RemoveBogusRows changes rows in place, so each case has to build them again.
        rows.DeleteAll();
        Add(10, 5, 2);
        Add(20, 2, 1);
        Add(30, 3, 3);
        Add(40, 9, 6);
        PeakReject reject;
        reject.minimum1 = c.minArea;
        reject.minimum2 = c.minHeight;
        std::copy(std::begin(c.accept), std::end(c.accept), std::begin(reject.accept));
        group.RemoveBogusRows(reject, fields, rows, nullptr);
        EXPECT_EQ(Areas(), c.kept);
    }

    // With a blank list the rejected rows stay, their fields emptied.
    rows.DeleteAll();
    Add(10, 5, 2);
    Add(30, 3, 3);
    PeakReject reject;
    // Only the area limit is set; the other members keep their defaults. Area 10 falls below 20
    // and is rejected, area 30 is not.
    reject.minimum1 = 20.0;
    // Built with 0 because the field it lists still belongs to fields; an owning list would delete
    // it a second time.
    FieldDefPtrs blank(0);
    blank.Add(fields.GetAt(1));
    group.RemoveBogusRows(reject, fields, rows, &blank);
    ASSERT_EQ(rows.GetSize(), 2);
    // Only the height is listed in blank, so the height is what is emptied in the rejected row,
    // while the accepted row keeps its own.
    EXPECT_TRUE(fields.GetAt(1)->IsNull(rows.GetAt(0)));
    EXPECT_FALSE(fields.GetAt(1)->IsNull(rows.GetAt(1)));

    // Without the columns a test needs, nothing is removed.
    FieldDefPtrs other(1);
    other.Add(new FieldDef(30566, FieldDef::Long, 0, "result", "id"));
    // The area of the first row is still 10 and the limit still 20, but this field list has no
    // area column to test, so both rows stay.
    group.RemoveBogusRows(reject, other, rows, nullptr);
    EXPECT_EQ(rows.GetSize(), 2);
}

// Grouping compares neighbours and does not sort: types 1, 1, 2, 1 give groups of 2, 1 and 1, the
// last 1 starting a group of its own. Rows must therefore be sorted beforehand if equal values are
// to come together.
TEST_F(PeakRows, GroupRowsCutsAtEachChangeOfText) {
    for (int type : {1, 1, 2, 1})
        Add(type, 0, type);
    auto sizes = [](const RowArrays& groups) {
        std::vector<int> out;
        for (int i = 0; i < groups.GetSize(); ++i)
            out.push_back(groups.GetAt(i)->GetSize());
        return out;
    };
    RowArrays byType;
    RptGrp::GroupRows(fields.GetAt(2), rows, byType);
    EXPECT_EQ(sizes(byType), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(byType.GetAt(2)->GetAt(0), rows.GetAt(3)); // the groups refer to the same rows
    RowArrays whole;
    // Without a field there is nothing to cut at, so all four rows form one group.
    RptGrp::GroupRows(nullptr, rows, whole);
    EXPECT_EQ(sizes(whole), std::vector<int>{4});
    RowArray none;
    RowArrays empty;
    RptGrp::GroupRows(fields.GetAt(2), none, empty);
    // No rows still give one group, an empty one, so a caller finds a group to work with and not
    // an empty list.
    EXPECT_EQ(sizes(empty), std::vector<int>{0});
    // The groups point to rows that the fixture's rows array deletes. Ownership must be switched
    // off before the groups are destroyed at the end of the test, or the same rows would be freed
    // more than once. The group in empty holds no rows and needs nothing.
    for (int i = 0; i < byType.GetSize(); ++i)
        byType.GetAt(i)->SetOwnsElements(0);
    for (int i = 0; i < whole.GetSize(); ++i)
        whole.GetAt(i)->SetOwnsElements(0);
}

// A name wins whether or not there is a time. Without a name the time is shown with three
// decimals, and with neither the result is empty, so the number that marks a missing value does
// not reach the report.
TEST(RptGrpPeakName, IsTheNameOrTheTimeAndNeverTheMissingValue) {
    UseHostStrings();
    const struct {
        const char* name;
        double time;
        const char* shown;
    } cases[] = {{"Caffeine", 4.444, "Caffeine"},
                 {"Caffeine", kMissing, "Caffeine"},
                 {"", 4.444, "at 4.444 min"},
                 {"", kMissing, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(RptGrp::PeakName(c.name, c.time), c.shown) << c.name << " " << c.time;
}

TEST(RgAssistMessages, LongMessagesAreKeptWhole) {
    UseHostStrings();
    const std::string text(300, 'x');
    MsgBoard::Clear();
    RgAssist assist;
    // The format ends in two blanks, and the expected text does not: trailing blanks are cut,
    // while the 300 characters before them must all arrive.
    assist.Debug("%s end  ", text.c_str());
    const auto messages = MsgBoard::Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(std::string((LPCTSTR)messages.back().text), text + " end");

    // Raises its message from within Print, so that it passes through the generator's own m_assist
    // during a real run and ends up in LastErrorLog.
    class LongMessage : public GrpText {
    public:
        using GrpText::GrpText;
        CDC* Print(CDC* dc, DrawDef* def) override {
            m_assist->General(MsgBoard::Error, 16880, std::string(300, 'y').c_str());
            // The normal printing still runs, so the report finishes and GenerateReport returns 0
            // although an error was logged.
            return GrpText::Print(dc, def);
        }
    };
    RptMethod method{"Long"};
    method.Groups(RptMethod::Body).Add(new LongMessage(TextDef("body", CSize(7500, 500))));
    RgRepGen gen;
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    ASSERT_EQ(gen.LastErrorLog().GetSize(), 1);
    EXPECT_EQ(std::string((LPCTSTR)gen.LastErrorLog()[0]), "Export failed: " + std::string(300, 'y'));
}

namespace {

// A window that counts the cancel requests it receives.
int g_cancels = 0;
LRESULT CancelCounter(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RG_CANCEL)
        ++g_cancels;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Builds the dialog in memory, with the control ids RgProgressDlg looks for. Passing false leaves
// out the report bar, for the test of an incomplete template.
ResDialogTemplate ProgressTemplate(bool withReportBar) {
    ResDialogTemplate t;
    t.style = WS_POPUP;
    t.cx = 240;
    t.cy = 90;
    t.items.push_back({"STATIC", RgProgressDlg::IdGroupName, WS_CHILD | WS_VISIBLE, 0, 7, 7, 226, 10, ""});
    t.items.push_back({"STATIC", RgProgressDlg::IdGroupAction, WS_CHILD | WS_VISIBLE, 0, 7, 20, 226, 10, ""});
    t.items.push_back(
        {PROGRESS_CLASS, RgProgressDlg::IdGroupBar, WS_CHILD | WS_VISIBLE, 0, 7, 34, 226, 10, ""});
    if (withReportBar)
        t.items.push_back(
            {PROGRESS_CLASS, RgProgressDlg::IdReportBar, WS_CHILD | WS_VISIBLE, 0, 7, 50, 226, 10, ""});
    t.items.push_back({"BUTTON", IDCANCEL, WS_CHILD | WS_VISIBLE, 0, 95, 68, 50, 14, "Cancel"});
    return t;
}

// Owns a bare popup window for the dialog to send its cancel request to. Both progress tests
// create one; the window class stays registered for the process, so a second RegisterClass finds
// the name taken and the first registration serves again.
class ProgressParent {
public:
    ProgressParent() {
        WNDCLASS wc{};
        wc.lpfnWndProc = CancelCounter;
        wc.lpszClassName = "ZvrTestProgressParent";
        RegisterClass(&wc);
        m_wnd.Attach(CreateWindowEx(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                    nullptr));
    }
    // Detach comes first so that the CWnd no longer holds the handle when its own destructor runs,
    // and the window is destroyed once.
    ~ProgressParent() { ::DestroyWindow(m_wnd.Detach()); }
    CWnd* Wnd() { return &m_wnd; }

private:
    CWnd m_wnd;
};

int Pos(HWND dialog, int id) {
    return static_cast<int>(::SendDlgItemMessage(dialog, id, PBM_GETPOS, 0, 0));
}

// With FALSE as its first parameter PBM_GETRANGE returns the upper limit, and the null second
// parameter means no structure is filled in.
int High(HWND dialog, int id) {
    return static_cast<int>(::SendDlgItemMessage(dialog, id, PBM_GETRANGE, FALSE, 0));
}

} // namespace

// The values go the way they do in a report: the assist's setters pass them to the progress
// window, and the test reads them back from the controls. Both 100000 and 70000 exceed 65535, so a
// range or step cut to 16 bits would show.
TEST(RgProgressDlg, ShowsTheGeneratorsProgressWithRangesWiderThanSixteenBits) {
    UseHostStrings();
    ProgressParent parent;
    const ResDialogTemplate full = ProgressTemplate(true);
    RgProgressDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&full, parent.Wnd()));
    EXPECT_EQ(dlg.m_groupBar.GetSafeHwnd(), ::GetDlgItem(dlg.GetSafeHwnd(), RgProgressDlg::IdGroupBar));
    EXPECT_EQ(dlg.m_reportBar.GetSafeHwnd(), ::GetDlgItem(dlg.GetSafeHwnd(), RgProgressDlg::IdReportBar));

    RgAssist assist;
    assist.SetProgressWnd(&dlg);
    assist.SetGrpName("Peaks");
    assist.SetGrpAction("Loading");
    // The ranges are set before the bars are moved, since a progress bar limits its position to
    // its range.
    assist.SetRptRange(100000);
    assist.SetGrpRange(0);
    assist.IncRptBar(70000);
    assist.IncGrpBar(5);
    const HWND hwnd = dlg.GetSafeHwnd();
    CString name, action;
    dlg.GetDlgItemText(RgProgressDlg::IdGroupName, name);
    dlg.GetDlgItemText(RgProgressDlg::IdGroupAction, action);
    EXPECT_EQ(name, "Group: Peaks");
    EXPECT_EQ(action, "Loading");
    EXPECT_EQ(High(hwnd, RgProgressDlg::IdReportBar), 100000);
    // A step of the group bar moves the report bar too: 70000 from IncRptBar and 5 from IncGrpBar
    // make 70005.
    EXPECT_EQ(Pos(hwnd, RgProgressDlg::IdReportBar), 70005);
    EXPECT_EQ(High(hwnd, RgProgressDlg::IdGroupBar), 0); // an empty bar stays at 0
    EXPECT_EQ(Pos(hwnd, RgProgressDlg::IdGroupBar), 0);
    // An empty name clears the line altogether, without leaving the "Group: " prefix behind.
    assist.SetGrpName("");
    dlg.GetDlgItemText(RgProgressDlg::IdGroupName, name);
    EXPECT_EQ(name, "");

    // Cancel asks the parent, once, and closes the dialog.
    g_cancels = 0;
    // SendMessage returns after the command has been handled, so the count can be read at once.
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(g_cancels, 1);
    // The assist lets go of the dialog before its window is destroyed, so it keeps no pointer to a
    // window that is gone.
    assist.SetProgressWnd(nullptr);
    dlg.DestroyWindow();
}

// The template lacks the report bar, and then the group bar member stays unbound as well, although
// its control exists. Progress messages must still reach that control: range 10, step 4, position
// 4.
TEST(RgProgressDlg, ATemplateWithoutAControlLeavesTheBarsUnboundButStillMovesThoseThereAre) {
    ProgressParent parent;
    const ResDialogTemplate partial = ProgressTemplate(false);
    RgProgressDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&partial, parent.Wnd()));
    EXPECT_EQ(dlg.m_groupBar.GetSafeHwnd(), nullptr);
    dlg.SendMessage(WM_RG_SETGRPRANGE, 0, 10);
    dlg.SendMessage(WM_RG_INCGRPBAR, 0, 4);
    // There is no report bar to receive this step; it must pass without effect on the group bar,
    // which is still expected at 4.
    dlg.SendMessage(WM_RG_INCRPTBAR, 0, 4);
    EXPECT_EQ(Pos(dlg.GetSafeHwnd(), RgProgressDlg::IdGroupBar), 4);
    dlg.DestroyWindow();
}

// The count covers the gpc peaks with distlistcalc = 1 among the generator's results. It uses the
// table viewtempids on the way, which must be empty again afterwards, and the transaction state
// must be the same before and after the call.
TEST_F(DemoReport, NumGPCDistsCountsThroughItsOwnIdListAndLeavesTheHostsTransactionAlone) {
    // DISTINCT gives one entry for each result, however many peaks it has, and the list covers all
    // results in peakgpc, so the expected number is a plain count over the table.
    const std::vector<UINT> results = IdsOf("SELECT DISTINCT res_id FROM peakgpc ORDER BY res_id");
    ASSERT_FALSE(results.empty());
    int expected = 0;
    DbQuery("SELECT count(*) FROM peakgpc WHERE distlistcalc = 1").Out(expected).First();
    ASSERT_GT(expected, 0);
    RgRepGen gen;
    GrpText group{nullptr};
    group.SetAssist(&gen);
    gen.m_dbClass = DbResult;
    gen.m_ids = ToIds(results);
    gen.m_ids.Add(999999); // an id without peaks counts nothing
    // The first pass has no open transaction and the call must leave none behind. The second
    // starts with an uncommitted UPDATE, and the call must neither commit nor roll it back.
    for (bool hostTransaction : {false, true}) {
        if (hostTransaction) {
            ASSERT_EQ(db.ExecuteScript("UPDATE project SET description = 'held' WHERE id = 1"), 0);
        }
        EXPECT_EQ(group.NumGPCDists(), expected);
        EXPECT_EQ(db.InTransaction(), hostTransaction);
        int left = -1;
        DbQuery("SELECT count(*) FROM viewtempids").Out(left).First();
        EXPECT_EQ(left, 0);
    }
    // The host's change is still there to commit or roll back.
    int held = 0;
    DbQuery("SELECT count(*) FROM project WHERE description = 'held'").Out(held).First();
    EXPECT_EQ(held, 1);

    // For ids of gpc peaks the answer is the length of the list, so the added 999999 counts here;
    // for chromatograms it is 0.
    gen.m_dbClass = DbPeakGPC;
    EXPECT_EQ(group.NumGPCDists(), gen.m_ids.GetSize());
    gen.m_dbClass = DbChromatogram;
    EXPECT_EQ(group.NumGPCDists(), 0);
}

// A library spectrum is identified by id and date together. Of the four entries only the two
// stored pairs may survive, and only when the project has option 1.
TEST_F(DemoReport, LibrarySpectraThatAreGoneOrNotAllowedAreLeftOut) {
    std::vector<IdentDate> stored;
    {
        int id = 0;
        OraDate dated;
        DbQuery query("SELECT id, dated FROM zelvar.uvlibspectrum ORDER BY id LIMIT 2");
        query.Out(id).Out(dated).Run();
        while (query.Next())
            stored.emplace_back(static_cast<UINT>(id), dated);
    }
    ASSERT_EQ(stored.size(), 2u);
    // An existing id with another date, and below it an unknown id with an existing date: each
    // matches a stored spectrum by half and must be dropped.
    const IdentDate otherDate(stored[0].id, OraDate(1990, 1, 1));
    const IdentDate gone(999999, stored[0].date);
    for (bool allowed : {true, false}) {
        TestProject project = allowed ? TestProject({1}, "Lab") : TestProject({}, "Lab");
        RgRepGen gen;
        gen.SetUserNameTypeProj("ann", "chemist", &project, "");
        IdentDates ids;
        for (const IdentDate& ident : {stored[0], otherDate, gone, stored[1]})
            ids.Append(ident);
        gen.CheckIds(ids, DbUVLibSpectrum, 0);
        // Copies the elements into a vector so that the remaining list can be compared whole,
        // order included.
        std::vector<IdentDate> kept(ids.GetData(), ids.GetData() + ids.GetSize());
        const std::vector<IdentDate> expected =
            allowed ? std::vector<IdentDate>{stored[0], stored[1]} : std::vector<IdentDate>{};
        EXPECT_EQ(kept, expected);
    }
}

// A group that only takes up room, so that the engine's placing is all that runs.
class RoomOnly : public RptGrp {
public:
    CDC* Draw(CDC* dc, DrawDef*) override { return dc; }
};

TEST(RgAssistExport, GroupsGoSideBySideUpToAnExportsUnboundedWidth) {
    RgRepGen gen;
    // Must be set before the group is drawn, because the placing in DrawAndMove is what depends on
    // it.
    gen.IsExporting(1);
    RoomOnly group;
    group.SetAssist(&gen);
    group.Origin(CPoint(0, 0));
    CDC dc;
    CPoint start(0, 0);
    // Draw above only hands back the device context, so the origin read afterwards comes from
    // DrawAndMove alone: it places the group itself, here at x 150 from a start of 0.
    group.DrawAndMove(&dc, nullptr, start);
    EXPECT_EQ(group.Origin().x, 150);
}
