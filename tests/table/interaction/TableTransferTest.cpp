// Table clipboard and drag data: the formats a selection offers, rows copied and pasted as "Row
// Contents" (appended, overwriting a selection, refused from elsewhere or of another class), tab-
// separated text pasted as rows, a one-cell cut, and rows dragged within a table and between tables.
#include "foundation/ClipboardFormats.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/ui/Environment.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/CException.h"
#include "platform/mfc/objects/CFile.h"
#include "platform/mfc/transfer/COleDataObject.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/user/UserHooks.h"
#include "table/windows/TableDataSource.h"
#include "tests/table/support/TestTableWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace zvr::test;

namespace table_transfer_test {

// A host row that writes and reads itself.
class Peak : public CObject {
    DECLARE_SERIAL(Peak)
public:
    Peak() = default;
    Peak(int n, const char* text) : number(n), name(text) {}
    // The two branches must keep the same order, number before name. The number travels as a LONG,
    // so it is read into a local of that type first.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << static_cast<LONG>(number) << name;
        } else {
            LONG n = 0;
            ar >> n >> name;
            number = n;
        }
    }
    int number = 0;
    CString name;
};
IMPLEMENT_SERIAL(Peak, CObject, 1)

class Other : public CObject {
    // Only the name of this class matters to the tests: the refusal test writes "Other" into a
    // record in place of "Peak".
    DECLARE_SERIAL(Other)
};
IMPLEMENT_SERIAL(Other, CObject, 1)

// A table of peaks whose host copies and pastes rows, makes rows for pasted text and allows moves.
class PeakTable {
public:
    // The host is the table's parent and gets its notices, answered by the rules set at the end.
    // It stands at rect's left edge with the table at its own origin, so two PeakTables given
    // different rects lie side by side on the screen and the mouse can go from one to the other.
    explicit PeakTable(int count, CRect rect = CRect(0, 0, 400, 300)) {
        host.CreateEx(0, AfxDefaultWindowClass(), "Host", WS_POPUP | WS_VISIBLE,
                      CRect(rect.left, 0, rect.right, 400), nullptr, 0);
        table.Create(AfxDefaultWindowClass(), "Table", WS_CHILD | WS_VISIBLE | WS_VSCROLL,
                     CRect(0, 0, rect.Width(), 300), &host, 1001);
        // Built once and shared by every PeakTable. The sample `s` is gone when the lambda
        // returns; its address and the member's serve just to tell where the field lies inside a
        // Peak.
        static FieldDefs fields = [] {
            FieldDefs f;
            Peak s;
            f.AppendMember(1, FieldDef::Long, "Peak", "number", "Number", &s, &s.number);
            f.AppendMember(2, FieldDef::String, "Peak", "name", "Name", &s, &s.name);
            return f;
        }();
        It().SetCols(&fields);
        for (int i = 0; i < count; ++i) {
            Append(new Peak(i, ("Peak " + std::to_string(i)).c_str()));
        }
        It().SetStyles(It().GetStyles() | TS_ROWCONTENTS | TS_INSERTROWS | TS_DELETEROWS);
        It().SetAllowedStates(It().GetAllowedStates() | StateCellRange | StateEditing | StateRowDrag);
        // The window got its size before the rows were there, so scrolling and layout are worked
        // out again before a test asks for cell positions.
        It().ForceScrollRecalc();
        It().Size(SIZE_RESTORED, rect.Width(), 300);
        table.UpdateWindow();
        host.rules[TN_CANCOPYROW] = [](TableNotifyInfo& info) {
            auto* row = reinterpret_cast<RowDef*>(info.words[TableNotifyInfo::W0C]);
            static_cast<Peak*>(row->m_data)
                ->Serialize(*reinterpret_cast<CArchive*>(info.words[TableNotifyInfo::W10]));
            info.words[TableNotifyInfo::W1C] = 1;
        };
        // A row in W0C is overwritten in place; a null one asks for a new row at index W18. The
        // new Peak enters the table empty and is filled from the archive afterwards. Returning
        // early leaves W1C as it came, which is the refusal.
        host.rules[TN_CANPASTEROW] = [this](TableNotifyInfo& info) {
            auto* row = reinterpret_cast<RowDef*>(info.words[TableNotifyInfo::W0C]);
            if (*reinterpret_cast<CString*>(info.words[TableNotifyInfo::W14]) != "Peak") {
                return; // refused
            }
            Peak* peak = row ? static_cast<Peak*>(row->m_data) : nullptr;
            if (!peak) {
                peak = new Peak;
                owned.emplace_back(peak);
                It().InsertRow(static_cast<int>(info.words[TableNotifyInfo::W18]), peak, 1, 0);
            }
            peak->Serialize(*reinterpret_cast<CArchive*>(info.words[TableNotifyInfo::W10]));
            info.words[TableNotifyInfo::W1C] = 1;
        };
        host.rules[TN_CREATENEWROWDATAOBJECT] = [](TableNotifyInfo& info) {
            info.words[TableNotifyInfo::W0C] = reinterpret_cast<LPARAM>(static_cast<CObject*>(new Peak));
        };
        host.rules[TN_OKTOMOVEROW] = [](TableNotifyInfo& info) { info.words[TableNotifyInfo::W10] = 1; };
        host.rules[TN_OKTODELETEROW] = [](TableNotifyInfo& info) { info.words[TableNotifyInfo::W1C] = 1; };
    }
    ~PeakTable() {
        // The child goes before its parent, and both before the members. `owned` is declared last
        // and so is destroyed first, by which time no window is left to draw its rows.
        table.DestroyWindow();
        host.DestroyWindow();
    }

    TableInteractor& It() { return table.interactor; }
    // The table gets a bare pointer, so `owned` has to keep the Peak alive as long as a row refers
    // to it. Growing the vector moves the unique_ptrs but not the Peaks.
    void Append(Peak* peak) {
        owned.emplace_back(peak);
        It().AppendRow(peak, 1, 0);
    }
    Peak& At(int i) { return *static_cast<Peak*>(table.drawable.GetRows()[i]->m_data); }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int i = 0; i < It().NumRows(); ++i) {
            names.emplace_back(At(i).name);
        }
        return names;
    }
    // Adds to what is selected already; a test that wants a fresh set calls ClearSelected first.
    void Select(std::initializer_list<int> rows) {
        CClientDC dc(&table);
        for (int i : rows) {
            It().SelectRow(&dc, table.drawable.GetRows()[i], FALSE, FALSE, RowSelToggle);
        }
    }
    CPoint Point(const CellDef& cell) {
        CClientDC dc(&table);
        CRect rect;
        It().CalcCellRect(&dc, cell, rect, nullptr, TRUE);
        return rect.CenterPoint();
    }

    HostWindow host;
    TestTableWindow table;
    std::vector<std::unique_ptr<Peak>> owned;
};

CLIPFORMAT Format(ClipboardFormats::Format format) {
    return static_cast<CLIPFORMAT>(ClipboardFormats::Id(format));
}

// GetGlobalData hands over a block that the caller frees, so the text is copied out before the
// block is unlocked and freed. A clipboard without CF_TEXT reads as an empty string, just like
// empty text.
std::string ClipboardText() {
    COleDataObject data;
    data.AttachClipboard();
    HGLOBAL block = data.GetGlobalData(CF_TEXT);
    std::string text = block ? static_cast<const char*>(::GlobalLock(block)) : "";
    if (block) {
        ::GlobalUnlock(block);
        ::GlobalFree(block);
    }
    return text;
}

class TableTransferTest : public ::testing::Test {
protected:
    // A temporary folder of the test's own: dropped files have fixed names, and other tests (the copy
    // benchmark among them) drop theirs at the same time.
    void SetUp() override {
        ClipboardFormats::Register();
        // mkdtemp replaces the X's in place, hence a writable string. The old temporary folder is
        // asked for before TMPDIR is changed.
        std::string made = (std::filesystem::temp_directory_path() / "zvr-transfer-XXXXXX").string();
        ASSERT_NE(mkdtemp(made.data()), nullptr);
        m_temp = made;
        // The value is copied, since the setenv below may invalidate the pointer getenv gave.
        if (const char* before = std::getenv("TMPDIR"))
            m_before = before;
        setenv("TMPDIR", m_temp.c_str(), 1);
    }
    void TearDown() override {
        zvr::user::ResetForTest();
        if (m_before)
            setenv("TMPDIR", m_before->c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::error_code ignored;
        std::filesystem::remove_all(m_temp, ignored);
    }

    std::string m_temp;
    // Empty if TMPDIR was not set at all, in which case TearDown removes it again instead of
    // setting it to an empty text.
    std::optional<std::string> m_before;
};

using Names = std::vector<std::string>;

} // namespace table_transfer_test

using namespace table_transfer_test;

TEST_F(TableTransferTest, CopiedRowsOfferEveryFormatAndPasteAsNewRows) {
    PeakTable t(3);
    t.Select({0, 2});
    ASSERT_TRUE(t.It().CanCopyToClipboard());
    t.It().CopyToClipboard(0);

    COleDataObject data;
    data.AttachClipboard();
    std::vector<CLIPFORMAT> formats;
    FORMATETC format;
    for (data.BeginEnumFormats(); data.GetNextFormat(&format);) {
        formats.push_back(format.cfFormat);
    }
    EXPECT_EQ(formats, (std::vector<CLIPFORMAT>{CF_HDROP, Format(ClipboardFormats::Wk1),
                                                Format(ClipboardFormats::RichTextFormat), CF_TEXT,
                                                Format(ClipboardFormats::RowContents)}));
    // Rows are headed by their position counted from 1, so indexes 0 and 2 give 1 and 3, while the
    // Number column holds the Peaks' own 0 and 2.
    EXPECT_EQ(ClipboardText(), "\tNumber\tName\r\n1\t0\tPeak 0\r\n3\t2\tPeak 2\r\n");
    // The dropped file names the text in the temporary folder.
    HGLOBAL drop = data.GetGlobalData(CF_HDROP);
    ASSERT_NE(drop, nullptr);
    const auto* bytes = static_cast<const BYTE*>(::GlobalLock(drop));
    DROPFILES files;
    std::memcpy(&files, bytes, sizeof files);
    // The path begins right behind the 20 bytes of DROPFILES, and fWide 0 means its characters are
    // single bytes; the cast below rests on both.
    EXPECT_EQ(files.pFiles, 20u);
    EXPECT_EQ(files.fWide, 0);
    const std::string path = reinterpret_cast<const char*>(bytes + 20);
    ::GlobalUnlock(drop);
    ::GlobalFree(drop);
    EXPECT_EQ(std::filesystem::path(path).filename(), "Table.txt");
    std::ifstream file(path, std::ios::binary);
    // The heading line is 14 characters and each row 12, 38 in all. Length 39 takes in the
    // literal's closing zero, which the file holds too.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}),
              std::string("\tNumber\tName\r\n1\t0\tPeak 0\r\n3\t2\tPeak 2\r\n", 39));

    // With rows still selected the paste would overwrite them, as the next test shows; with none
    // it appends.
    t.It().ClearSelected(TRUE, RowSelClick);
    t.It().SetState(StateNone, TRUE);
    ASSERT_TRUE(t.It().CanPasteFromClipboard());
    t.It().PasteFromClipboard();
    EXPECT_EQ(t.Names(), (Names{"Peak 0", "Peak 1", "Peak 2", "Peak 0", "Peak 2"}));
}

TEST_F(TableTransferTest, PastedRowsOverwriteTheSelectedRows) {
    PeakTable t(5);
    t.Select({0, 1});
    t.It().CopyToClipboard(0);
    t.It().ClearSelected(TRUE, RowSelClick);
    t.Select({3, 4});
    ASSERT_TRUE(t.It().CanPasteFromClipboard());
    t.It().PasteFromClipboard();
    // Indexes 3 and 4 take the contents of 0 and 1. The table stays at five rows, as the host is
    // handed existing rows and inserts none.
    EXPECT_EQ(t.Names(), (Names{"Peak 0", "Peak 1", "Peak 2", "Peak 0", "Peak 1"}));
    EXPECT_EQ(t.It().SelectedRows().GetSize(), 0) << "overwritten rows leave the selection";
}

TEST_F(TableTransferTest, RowsFromElsewhereOrOfAnotherClassAreRefused) {
    PeakTable t(2);
    // A record as another process writes it.
    auto record = [&](DWORD process, const char* className) {
        auto file = std::make_unique<CMemFile>();
        CArchive ar(file.get(), CArchive::store);
        // The fields go in the order the paste reads them: computer name, process id, the table's
        // address cut to 32 bits, a count of 1, the class name, then the row as Peak writes it.
        // Computer and table are the real ones, so only the process or the class can be the reason
        // for a refusal.
        CString computer;
        Environment::ComputerName(computer);
        ar << computer << static_cast<DWORD>(process)
           << static_cast<DWORD>(reinterpret_cast<uintptr_t>(&t.It()));
        ar << static_cast<LONG>(1) << CString(className);
        Peak(9, "Foreign").Serialize(ar);
        // Closing flushes what the archive still buffers and lets go of the file; without it the
        // rewound file could be short.
        ar.Close();
        file->SeekToBegin();
        return file;
    };
    auto cause = [&](CFile* file) {
        try {
            t.It().PastecfRowContentsFile(file);
        } catch (CArchiveException* e) {
            // The exception is thrown by pointer and freed by Delete, so the cause is read first.
            // A result of 0 means the paste went through.
            const int c = e->m_cause;
            EXPECT_STREQ(e->m_strFileName, "Table Row Contents");
            e->Delete();
            return c;
        }
        return 0;
    };
    EXPECT_EQ(cause(record(::GetCurrentProcessId() + 1, "Peak").get()), CArchiveException::badSchema);
    EXPECT_EQ(t.It().NumRows(), 2);
    t.It().SetStyles(t.It().GetStyles() | TS_FOREIGNROWS);
    EXPECT_EQ(cause(record(::GetCurrentProcessId() + 1, "Peak").get()), 0);
    EXPECT_EQ(t.It().NumRows(), 3);
    EXPECT_EQ(cause(record(::GetCurrentProcessId(), "Other").get()), CArchiveException::badSchema)
        << "another class is refused whatever the style";
    EXPECT_EQ(t.It().NumRows(), 3);
}

TEST_F(TableTransferTest, TabSeparatedTextBecomesRowsByItsHeadings) {
    PeakTable t(1);
    // The headings decide which field goes where. In the first row, 1 is the row heading, "Bogus"
    // matches no column so x is dropped, and 7 reaches Number. The blank line makes no row, and
    // the last line may end in a bare newline, so two rows join the one already there.
    PutClipboardText("\tName\tBogus\tNumber\r\n1\tSeven\tx\t7\r\n\r\n2\tEight\t\t8\n");
    ASSERT_TRUE(t.It().CanPasteFromClipboard());
    t.It().PasteFromClipboard();
    ASSERT_EQ(t.It().NumRows(), 3);
    EXPECT_EQ(t.At(1).number, 7);
    EXPECT_EQ(t.At(2).name, "Eight");

    PutClipboardText("\tName\tNumber\r\n"); // headings only
    t.It().PasteFromClipboard();
    PutClipboardText("Name\r\nSeven\r\n"); // no tab: no rows
    t.It().PasteFromClipboard();
    EXPECT_EQ(t.It().NumRows(), 3);
    t.It().SetStyles(t.It().GetStyles() & ~TS_INSERTROWS);
    PutClipboardText("\tName\r\n1\tx\r\n");
    EXPECT_FALSE(t.It().CanPasteFromClipboard());
}

TEST_F(TableTransferTest, CuttingOneCellEmptiesItAndTwoCellsCannotBeCut) {
    PeakTable t(3);
    CClientDC dc(&t.table);
    CellDef a(t.table.drawable.GetRows()[1], t.table.drawable.GetCol(1), CellDef::Data, 0);
    CellDef b(t.table.drawable.GetRows()[2], t.table.drawable.GetCol(1), CellDef::Data, 0);
    ASSERT_TRUE(t.It().SelectCellRange(&dc, &a, &b));
    EXPECT_TRUE(t.It().CanCopyToClipboard());
    EXPECT_FALSE(t.It().CanCutToClipboard());
    // A range from a cell to itself is one cell, which can be cut. Its text is copied bare, with
    // no heading and no line end, and only the name is emptied: the row stays.
    ASSERT_TRUE(t.It().SelectCellRange(&dc, &a, &a));
    ASSERT_TRUE(t.It().CanCutToClipboard());
    t.It().CutToClipboard();
    EXPECT_EQ(t.At(1).name, "");
    EXPECT_EQ(ClipboardText(), "Peak 1");
}

TEST_F(TableTransferTest, DraggedRowsDroppedOnAHeadingGoToTheTop) {
    PeakTable t(5);
    t.Select({2, 3});
    // No mouse is involved: the drag state is set by hand, the data source is attached directly,
    // and the test calls AcceptDrop and OnDrop itself.
    ASSERT_TRUE(t.It().SetState(StateRowDrag, TRUE));
    TableDataSource source(t.It());
    COleDataObject data;
    data.Attach(&source);
    EXPECT_TRUE(data.IsDataAvailable(Format(ClipboardFormats::TableRows)));
    CellDef heading;
    heading.Set(t.table.drawable.GetCol(1), 0);
    const CPoint point = t.Point(heading);
    EXPECT_EQ(t.It().AcceptDrop(&t.table, &data, point), static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    EXPECT_TRUE(t.It().OnDrop(&data, DROPEFFECT_COPY, point));
    // The rows keep their order and still number five: though the effect is copy, a drop within
    // the table moves them.
    EXPECT_EQ(t.Names(), (Names{"Peak 2", "Peak 3", "Peak 0", "Peak 1", "Peak 4"}));
}

TEST_F(TableTransferTest, RowsAreDraggedToAnotherTableThatAcceptsThem) {
    PeakTable from(3, CRect(0, 0, 300, 300));
    PeakTable to(1, CRect(300, 0, 600, 300));
    TableDropTarget target(to.It());
    ASSERT_TRUE(target.Register(&to.table));
    to.host.rules[TN_WILLACCEPT] = [](TableNotifyInfo& info) {
        info.words[TableNotifyInfo::W14] = DROPEFFECT_COPY;
    };
    std::string dropped;
    to.host.rules[TN_ONDROP] = [&dropped](TableNotifyInfo& info) {
        auto* data = reinterpret_cast<COleDataObject*>(info.words[TableNotifyInfo::W10]);
        HGLOBAL block = data->GetGlobalData(CF_TEXT);
        dropped = static_cast<const char*>(::GlobalLock(block));
        ::GlobalUnlock(block);
        ::GlobalFree(block);
        info.words[TableNotifyInfo::W2C] = 1;
    };
    from.Select({1});
    TableDataSource source(from.It());
    // The input has to be queued first, since DoDragDrop returns only when the drag has ended,
    // here with the release over `to`.
    zvr::user::Script().MouseMove(from.table.m_hWnd, {100, 100}).Release(to.table.m_hWnd, {100, 100});
    EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY), static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    EXPECT_EQ(dropped, "\tNumber\tName\r\n2\t1\tPeak 1\r\n");
    target.Revoke();
}

namespace {

// Keys go to the window with the focus, so that is set first. The whole chord, modifier down to
// modifier up, is queued and then handled in one pump.
void PressKeys(CWnd& window, int modifier, int key) {
    window.SetFocus();
    zvr::user::Script().KeyDown(modifier).Key(key).KeyUp(modifier);
    TableFixture::Pump();
}

CPoint RowHeading(PeakTable& t, int row) {
    CellDef cell;
    cell.Set(t.table.drawable.GetRows()[row], 0);
    return t.Point(cell);
}

CPoint ColumnHeading(PeakTable& t, int column) {
    CellDef cell;
    cell.Set(t.table.drawable.GetCol(column), 0);
    return t.Point(cell);
}

} // namespace

TEST_F(TableTransferTest, TheClipboardKeysCopyCutAndPasteRows) {
    PeakTable from(4, CRect(0, 0, 300, 300));
    PeakTable to(1, CRect(300, 0, 600, 300));
    to.It().SetStyles(to.It().GetStyles() | TS_FOREIGNROWS);
    from.host.rules[TN_OKTODELETEROW] = [](TableNotifyInfo& info) { info.words[TableNotifyInfo::W10] = 1; };
    from.Select({1, 2});
    PressKeys(from.table, VK_CONTROL, 'C');
    PressKeys(to.table, VK_CONTROL, 'V');
    EXPECT_EQ(to.Names(), (Names{"Peak 0", "Peak 1", "Peak 2"}));

    PressKeys(from.table, VK_SHIFT, VK_DELETE);
    EXPECT_EQ(from.Names(), (Names{"Peak 0", "Peak 3"})) << "Shift+Delete cuts the selected rows";
    PressKeys(from.table, VK_SHIFT, VK_INSERT);
    // Nothing is selected after the cut, so the rows go to the end rather than to their old
    // places.
    EXPECT_EQ(from.Names(), (Names{"Peak 0", "Peak 3", "Peak 1", "Peak 2"}))
        << "Shift+Insert pastes them back";
    from.Select({0});
    PressKeys(from.table, VK_CONTROL, VK_INSERT);
    PressKeys(to.table, VK_CONTROL, 'V');
    EXPECT_EQ(to.Names().back(), "Peak 0") << "Ctrl+Insert copies";
}

TEST_F(TableTransferTest, RowsAreDraggedByMouseWithinATableAndToAnother) {
    PeakTable from(4, CRect(0, 0, 300, 300));
    PeakTable to(1, CRect(300, 0, 600, 300));
    from.It().SetStyles(from.It().GetStyles() | TS_DROPTARGET);
    to.It().SetStyles(to.It().GetStyles() | TS_DROPTARGET | TS_FOREIGNROWS);

    // Row 3, selected, dropped on a column heading goes to the top.
    from.Select({3});
    const CPoint row3 = RowHeading(from, 3);
    const CPoint heading = ColumnHeading(from, 1);
    zvr::user::Script()
        .Press(from.table.m_hWnd, row3)
        .MouseMove(from.table.m_hWnd, {row3.x, row3.y - 20})
        .MouseMove(from.table.m_hWnd, heading)
        .Release(from.table.m_hWnd, heading);
    TableFixture::Pump();
    EXPECT_EQ(from.Names(), (Names{"Peak 3", "Peak 0", "Peak 1", "Peak 2"}));
    EXPECT_EQ(from.It().GetState(), StateRowSelect);

    // To another table, whose host takes the rows as "Row Contents".
    to.host.rules[TN_WILLACCEPT] = [](TableNotifyInfo& info) {
        info.words[TableNotifyInfo::W14] = DROPEFFECT_COPY;
    };
    to.host.rules[TN_ONDROP] = [&to](TableNotifyInfo& info) {
        auto* data = reinterpret_cast<COleDataObject*>(info.words[TableNotifyInfo::W10]);
        // The file GetFileData returns belongs to the caller, hence the unique_ptr. If it is
        // missing, ASSERT_TRUE leaves just this rule, before W2C is set.
        std::unique_ptr<CFile> file(data->GetFileData(Format(ClipboardFormats::RowContents)));
        ASSERT_TRUE(file);
        to.It().PastecfRowContentsFile(file.get());
        info.words[TableNotifyInfo::W2C] = 1;
    };
    from.Select({3}); // "Peak 2" joins "Peak 3", still selected after its move
    const CPoint row2 = RowHeading(from, 3);
    zvr::user::Script()
        .Press(from.table.m_hWnd, row2)
        .MouseMove(from.table.m_hWnd, {row2.x + 20, row2.y})
        .MouseMove(to.table.m_hWnd, {100, 100})
        .Release(to.table.m_hWnd, {100, 100});
    TableFixture::Pump();
    // The press was on "Peak 2", yet both selected rows travel, "Peak 3" from index 0 first.
    EXPECT_EQ(to.Names(), (Names{"Peak 0", "Peak 3", "Peak 2"}));
    EXPECT_EQ(from.It().NumRows(), 4) << "the rows were copied, not moved";
    EXPECT_EQ(from.It().GetState(), StateRowSelect);
}

// A table whose clicks edit cells, as a result's peaks are shown: a person copies one cell, a range swept or
// Shift-clicked, or whole columns with their headings, with Ctrl+C; and after an edit left with Escape a row
// heading still selects its row.
TEST_F(TableTransferTest, ACellARangeAndColumnsAreCopiedAsText) {
    PeakTable t(4);
    // This replaces the allowed states instead of adding to them, so row dragging, which the
    // constructor allowed, is off here.
    t.It().SetAllowedStates(StateColSelect | StateRowSelect | StateEditing | StateCellRange);
    t.table.drawable.GetCol(0)->m_editable = 0; // numbers are read, names edited
    const HWND w = t.table.m_hWnd;
    auto at = [&t](int row, int column) {
        return t.Point(
            CellDef(t.table.drawable.GetRows()[row], t.table.drawable.GetCol(column), CellDef::Data, 0));
    };
    auto copied = [&t] {
        PressKeys(t.table, VK_CONTROL, 'C');
        return ClipboardText();
    };
    // Each step played to its end before the next, as a person's input comes: an editor that a press opens
    // takes the release.
    auto play = [](zvr::user::InputScript&) { TableFixture::Pump(); };
    // Building the script queues its input, so by the time `play` runs it has only to pump. A
    // modifier of 0 sends no key.
    auto click = [&](CPoint point, int modifier = 0) {
        if (modifier)
            play(zvr::user::Script().KeyDown(modifier));
        play(zvr::user::Script().Press(w, point));
        play(zvr::user::Script().Release(w, point));
        if (modifier)
            play(zvr::user::Script().KeyUp(modifier));
    };
    click(at(1, 0));
    EXPECT_EQ(copied(), "1");

    play(zvr::user::Script().Press(w, at(0, 0)).MouseMove(w, at(1, 1)).MouseMove(w, at(2, 1)));
    play(zvr::user::Script().Release(w, at(2, 1)));
    EXPECT_EQ(copied(), "0\tPeak 0\r\n1\tPeak 1\r\n2\tPeak 2");

    click(at(3, 1));
    // The range starts from the cell clicked before, at row 3, column 1, and this click is above
    // and left of it. The text still begins at the top left corner: rows 2 to 3, both columns.
    click(at(2, 0), VK_SHIFT);
    EXPECT_EQ(copied(), "2\tPeak 2\r\n3\tPeak 3");

    click(ColumnHeading(t, 1));
    ASSERT_TRUE(t.It().CanCopyToClipboard());
    // Whole columns bring their heading and end in a line break, unlike the ranges above, and have
    // no row headings.
    EXPECT_EQ(copied(), "Name\r\nPeak 0\r\nPeak 1\r\nPeak 2\r\nPeak 3\r\n");

    click(at(2, 1));
    ASSERT_EQ(t.It().EditorMode(), 1);
    play(zvr::user::Script().Key(VK_ESCAPE));
    click(RowHeading(t, 3));
    EXPECT_EQ(t.It().GetState(), StateRowSelect);
    EXPECT_EQ(copied(), "\tNumber\tName\r\n4\t3\tPeak 3\r\n");
}

// The keys after a press on an editable cell: once a sweep or a Shift+click from it shows a range selected,
// Ctrl+C, as the keyboard gives it to whichever window has the focus, copies the range.
TEST_F(TableTransferTest, CtrlCCopiesARangeStartedOnAnEditedCell) {
    PeakTable t(4);
    t.It().SetAllowedStates(StateColSelect | StateRowSelect | StateEditing | StateCellRange);
    t.table.drawable.GetCol(0)->m_editable = 0;
    const HWND w = t.table.m_hWnd;
    auto at = [&t](int row, int column) {
        return t.Point(
            CellDef(t.table.drawable.GetRows()[row], t.table.drawable.GetCol(column), CellDef::Data, 0));
    };
    // Unlike PressKeys this sets no focus: the keys go wherever the clicks before left it, which
    // is the point under test.
    auto copied = [] {
        zvr::user::Script().KeyDown(VK_CONTROL).Key('C').KeyUp(VK_CONTROL);
        TableFixture::Pump();
        return ClipboardText();
    };
    t.table.SetFocus();
    zvr::user::Script().Click(w, at(0, 0));
    TableFixture::Pump();
    ASSERT_EQ(copied(), "0");

    // A press on a name opens its editor, which the drag leaves for the cells.
    zvr::user::Script().Press(w, at(1, 1));
    // Pumped here so that the editor is open before the moves arrive; the loop further down queues
    // them without that wait.
    TableFixture::Pump();
    ASSERT_EQ(t.It().EditorMode(), 1);
    zvr::user::Script().MouseMove(w, at(2, 0)).MouseMove(w, at(3, 0)).Release(w, at(3, 0));
    TableFixture::Pump();
    ASSERT_EQ(t.It().GetState(), StateCellRange);
    EXPECT_EQ(copied(), "1\tPeak 1\r\n2\tPeak 2\r\n3\tPeak 3");

    // The same, quicker than the table handles it: the input queued at once, or the press and the first
    // move before the rest.
    for (size_t firstPart : {5u, 3u}) {
        SCOPED_TRACE(firstPart);
        const std::pair<UINT, CPoint> drag[] = {{WM_MOUSEMOVE, at(0, 1)},
                                                {WM_LBUTTONDOWN, at(0, 1)},
                                                {WM_MOUSEMOVE, at(1, 0)},
                                                {WM_MOUSEMOVE, at(1, 0)},
                                                {WM_LBUTTONUP, at(1, 0)}};
        for (size_t i = 0; i < std::size(drag); ++i) {
            // With 5 the index, at most 4, never matches and the whole drag waits for the pump
            // after the loop. With 3 the pump comes after the hover, the press and the first move
            // of the drag, before the second move and the release.
            if (i == firstPart)
                TableFixture::Pump();
            CPoint point = drag[i].second;
            // InjectMouse takes screen coordinates, unlike the scripts, which are given a window
            // and client ones.
            t.table.ClientToScreen(&point);
            zvr::user::InjectMouse(drag[i].first, point);
        }
        TableFixture::Pump();
        EXPECT_EQ(copied(), "0\tPeak 0\r\n1\tPeak 1");
        // A finished drag must give the mouse back, or later clicks would still go to the window
        // that held it.
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    }

    // A click on a name, then Shift+click on another row.
    zvr::user::Script().Click(w, at(2, 1));
    TableFixture::Pump();
    ASSERT_EQ(t.It().EditorMode(), 1);
    zvr::user::Script().KeyDown(VK_SHIFT).Click(w, at(0, 0)).KeyUp(VK_SHIFT);
    TableFixture::Pump();
    EXPECT_EQ(copied(), "0\tPeak 0\r\n1\tPeak 1\r\n2\tPeak 2");
    EXPECT_EQ(t.Names(), (Names{"Peak 0", "Peak 1", "Peak 2", "Peak 3"}));
}
