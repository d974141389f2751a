// Table export: tab-separated text of selected rows and of a cell range, WK1 records (whole
// small files byte for byte, value kinds, missing values, the 16-bit row limit) and the RTF
// text of a small table with its fonts, colours, alignment and borders.
#include "table/export/TableExport.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/objects/CFile.h"
#include "table/export/RtfFile.h"
#include "table/export/WK1File.h"
#include "tests/table/support/SampleRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace zvr::test;

namespace {

std::string Contents(CMemFile& file) {
    const DWORD length = file.GetLength();
    std::string bytes(length, '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), length);
    return bytes;
}

// One WK1 record as read back.
struct Wk1Record {
    int type;
    std::string body;
    int Word(size_t at) const {
        return static_cast<short>(static_cast<unsigned char>(body[at]) |
                                  static_cast<unsigned char>(body[at + 1]) << 8);
    }
    double Number() const {
        double d;
        std::memcpy(&d, body.data() + 5, sizeof d);
        return d;
    }
};

std::vector<Wk1Record> Records(const std::string& bytes) {
    std::vector<Wk1Record> out;
    for (size_t at = 0; at + 4 <= bytes.size();) {
        const auto u = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
        const int type = u(at) | u(at + 1) << 8;
        const size_t length = u(at + 2) | u(at + 3) << 8;
        out.push_back({type, bytes.substr(at + 4, length)});
        at += 4 + length;
    }
    return out;
}

enum : int { kRange = 6, kColumnWidth = 8, kInteger = 13, kNumber = 14, kLabel = 15, kEof = 1 };

std::vector<Wk1Record> OfType(const std::vector<Wk1Record>& records, int type) {
    std::vector<Wk1Record> out;
    for (const Wk1Record& r : records) {
        if (r.type == type) {
            out.push_back(r);
        }
    }
    return out;
}

// A host row with a value of every numeric kind and a text.
struct Item {
    short small = 0;
    int large = 0;
    double value = 0.0;
    CString name;
};

enum ItemField : UINT { IShort = 1, ILong = 2, IDouble = 3, IName = 4 };

class ItemTable {
public:
    explicit ItemTable(std::vector<Item> items) : m_items(std::move(items)) {
        FieldDefs fields;
        Item s;
        fields.AppendMember(IShort, FieldDef::Short, "Item", "small", "Small", &s, &s.small);
        fields.AppendMember(ILong, FieldDef::Long, "Item", "large", "Large", &s, &s.large);
        fields.AppendMember(IDouble, FieldDef::Double, "Item", "value", "Value", &s, &s.value);
        fields.AppendMember(IName, FieldDef::String, "Item", "name", "Name", &s, &s.name);
        fields.GetDef(IDouble)->SetFormat(8, 2);
        table.SetCols(&fields);
        CPtrArray objects;
        for (Item& item : m_items) {
            objects.Add(&item);
        }
        table.SetRows(&objects);
    }

    RowDefs Rows(std::initializer_list<int> indices) {
        RowDefs rows(0);
        for (int i : indices) {
            rows.Add(table.GetRows()[i]);
        }
        return rows;
    }

    TableDrawable table;

private:
    std::vector<Item> m_items;
};

class TextExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fill(table, rows);
        table.FindColDefFromFieldId(FName)->m_hidden = 1;
    }
    std::vector<SampleRow> rows = MakeRows(4);
    TableDrawable table;
    CMemFile file;
};

} // namespace

TEST_F(TextExportTest, SelectedRowsGiveHeadingsLabelsAndVisibleColumns) {
    RowDefs selected(0);
    selected.Add(table.GetRows()[2]);
    selected.Add(table.GetRows()[0]);
    table.GetRows()[0]->m_label = "First";
    TableExport(table, selected, CRect(-1, 0, 0, 0)).CopySelToTextFile(&file);
    const std::string expected = std::string("\tPeak\tRetention time\tArea\t% Area\r\n") +
                                 "3\t3\t1.000\t75000\t7.50\r\n" + "First\t1\t0.500\t1000\t0.10\r\n" + '\0';
    EXPECT_EQ(Contents(file), expected);
}

TEST_F(TextExportTest, CellRangesHaveNoHeadingsAndNoLastLineEnd) {
    const RowDefs none(0);
    struct Case {
        CRect range;
        std::string expected;
    } cases[] = {
        {CRect(2, 1, 2, 1), std::string("0.750") + '\0'},
        // The hidden name column inside the range is left out.
        {CRect(0, 0, 2, 1), std::string("1\t0.500\r\n2\t0.750") + '\0'},
        // A range reaching past the table is cut at its edges.
        {CRect(3, 3, 9, 9), std::string("11000\t1.10") + '\0'},
    };
    for (const Case& c : cases) {
        CMemFile out;
        TableExport(table, none, c.range).CopySelToTextFile(&out);
        EXPECT_EQ(Contents(out), c.expected) << c.range.left << "," << c.range.top;
    }
    CMemFile nothing;
    TableExport(table, none, CRect(-1, 0, 0, 0)).CopySelToTextFile(&nothing);
    EXPECT_EQ(nothing.GetLength(), 0u);
}

TEST(Wk1ExportTest, ACellRangeMakesThisExactFile) {
    ItemTable items({{123, 40000, 1.5, "x"}});
    items.table.GetCol(0)->m_width = 1200; // 1.2 inches: 12 characters
    items.table.GetCol(1)->m_width = 640;  // rounded to 6
    CMemFile file;
    EXPECT_EQ(TableExport(items.table, RowDefs(0), CRect(0, 0, 1, 0)).CopySelToWk1File(&file), 0);
    const auto hex = [](std::initializer_list<int> bytes) {
        std::string s;
        for (int b : bytes) {
            s += static_cast<char>(b);
        }
        return s;
    };
    std::string expected;
    expected += hex({0, 0, 2, 0, 0x06, 0x04});             // BOF
    expected += hex({6, 0, 8, 0, 0, 0, 0, 0, 1, 0, 0, 0}); // RANGE: columns 0..1, row 0
    expected += hex({47, 0, 1, 0, 50});                    // CALCCOUNT
    expected += hex({2, 0, 1, 0, 0xFF});                   // CALCMODE
    expected += hex({4, 0, 1, 0, 0});                      // SPLIT
    expected += hex({5, 0, 1, 0, 0});                      // SYNC
    expected += hex({7, 0, 31, 0, 0, 0, 0, 0, 0xF1, 0, 8, 0, 8, 0, 20, 0}) + std::string(12, '\0') +
                hex({4, 0, 4, 0, 72, 0, 0});                              // WINDOW1
    expected += hex({100, 0, 32, 0}) + std::string(32, '\0');             // HIDVEC1
    expected += hex({49, 0, 1, 0, 1});                                    // CURSORW12
    expected += hex({8, 0, 3, 0, 0, 0, 12});                              // COLW1: column A, 12 characters
    expected += hex({8, 0, 3, 0, 1, 0, 6});                               // COLW1: column B, 6
    expected += hex({36, 0, 1, 0, 0});                                    // PROTEC
    expected += hex({38, 0, 4, 0, '|', '&', 'A', 0});                     // HEADER
    expected += hex({37, 0, 8, 0, '|', 'P', 'a', 'g', 'e', ' ', '#', 0}); // FOOTER
    expected += hex({42, 0, 16, 0}) + std::string(16, '\xFF');            // TITLES
    expected += hex({13, 0, 7, 0, 0xF1, 0, 0, 0, 0, 123, 0});             // INTEGER 123 at A1
    expected += hex({14, 0, 13, 0, 0xF1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0x88, 0xE3, 0x40}); // NUMBER 40000 at B1
    expected += hex({1, 0, 0, 0});                                                      // EOF
    EXPECT_EQ(Contents(file), expected);
}

TEST(Wk1ExportTest, ValuesByFieldTypeAndMissingValuesWriteNoCell) {
    ItemTable items({{-32768, FieldDef::MissingLong, kMissing, ""}, {-5, -40000, 2.25, "a{b}"}});
    CMemFile file;
    TableExport(items.table, RowDefs(0), CRect(0, 0, 3, 1)).CopySelCellsToWk1File(&file);
    const std::vector<Wk1Record> records = Records(Contents(file));
    // Row 0 is all missing; the empty name has no text.
    for (int type : {kInteger, kNumber, kLabel}) {
        for (const Wk1Record& r : OfType(records, type)) {
            EXPECT_EQ(r.Word(3), 1) << "type " << type << " column " << r.Word(1);
        }
    }
    const auto integers = OfType(records, kInteger);
    ASSERT_EQ(integers.size(), 1u);
    EXPECT_EQ(integers[0].Word(1), 0);
    EXPECT_EQ(integers[0].Word(5), -5);
    const auto numbers = OfType(records, kNumber);
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[0].Word(1), 1);
    EXPECT_EQ(numbers[0].Number(), -40000.0);
    EXPECT_EQ(static_cast<unsigned char>(numbers[0].body[0]), 0xF1);
    EXPECT_EQ(numbers[1].Word(1), 2);
    EXPECT_EQ(numbers[1].Number(), 2.25);
    EXPECT_EQ(static_cast<unsigned char>(numbers[1].body[0]), 0x02); // fixed, two decimals
    const auto labels = OfType(records, kLabel);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].body.substr(5), std::string("'a{b}") + '\0');
    EXPECT_EQ(OfType(records, kRange)[0].Word(4), 3);
    EXPECT_EQ(OfType(records, kRange)[0].Word(6), 1);
}

TEST(Wk1ExportTest, SelectedRowsGoBelowTheHeadingsWithTheirLabels) {
    std::vector<SampleRow> rows = MakeRows(5);
    TableDrawable table;
    Fill(table, rows);
    table.FindColDefFromFieldId(FName)->m_hidden = 1;
    RowDefs selected(0);
    for (int i : {4, 1, 2}) {
        selected.Add(table.GetRows()[i]);
    }
    CMemFile file;
    TableExport(table, selected, CRect(-1, 0, 0, 0)).CopySelToWk1File(&file);
    const std::vector<Wk1Record> records = Records(Contents(file));
    const Wk1Record range = OfType(records, kRange)[0];
    EXPECT_EQ(range.Word(4), 4); // last column: the four visible columns after the labels
    EXPECT_EQ(range.Word(6), 3); // last row: three rows under the headings
    std::vector<std::string> labels;
    for (const Wk1Record& r : OfType(records, kLabel)) {
        labels.push_back(std::to_string(r.Word(1)) + "," + std::to_string(r.Word(3)) + " " +
                         r.body.substr(5, r.body.size() - 6));
    }
    const std::vector<std::string> expected = {
        "1,0 ^Peak", "2,0 ^Retention time", "3,0 ^Area", "4,0 ^% Area", "0,1 ^5", "0,2 ^2", "0,3 ^3"};
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(records.back().type, kEof);
    // A width for the labels' column and for each visible column, none of them empty.
    const std::vector<Wk1Record> widths = OfType(records, kColumnWidth);
    ASSERT_EQ(widths.size(), 5u);
    for (size_t c = 0; c < widths.size(); ++c) {
        EXPECT_EQ(widths[c].Word(0), static_cast<int>(c));
        EXPECT_GE(static_cast<unsigned char>(widths[c].body[2]), 1);
    }
}

// Labels are in the characters code pages 437 and 850 share, as readers take them in either; what
// they do not share is "?", and bytes that are not UTF-8 are read as Windows-1252 first.
TEST(Wk1ExportTest, LabelsAreInTheReadersCodePage) {
    ItemTable items({{1, 2, 3.0, "Biph\xC3\xA9nyl \xC2\xB5g/mL 2\xC2\xB0 \xCE\xA9"},
                     {1, 2, 3.0, "caf\xE9 \xE2\x82\xAC"}});
    CMemFile file;
    TableExport(items.table, RowDefs(0), CRect(3, 0, 3, 1)).CopySelCellsToWk1File(&file);
    std::vector<std::string> labels;
    for (const Wk1Record& r : OfType(Records(Contents(file)), kLabel))
        labels.push_back(r.body.substr(6, r.body.size() - 7));
    EXPECT_EQ(labels, (std::vector<std::string>{"Biph\x82nyl \xE6g/mL 2\xF8 ?", "caf\x82 ?"}));
}

TEST(Wk1ExportTest, RowsPastTheSheetsLastRowAreLeftOutAndCounted) {
    std::vector<SampleRow> rows = MakeRows(40000);
    TableDrawable table;
    Fill(table, rows);
    RowDefs selected(0);
    for (int i = 0; i < table.NumRows(); ++i) {
        selected.Add(table.GetRows()[i]);
    }
    CMemFile file;
    EXPECT_EQ(TableExport(table, selected, CRect(-1, 0, 0, 0)).CopySelRowsToWk1File(&file), 40000 - 32767);
    const std::vector<Wk1Record> records = Records(Contents(file));
    EXPECT_EQ(OfType(records, kRange)[0].Word(6), 32767);
    // Each row label appears once: no row wrapped onto an earlier one.
    int lastRow = 0, labelsInColumn0 = 0;
    for (const Wk1Record& r : OfType(records, kLabel)) {
        if (r.Word(1) == 0) {
            ++labelsInColumn0;
            EXPECT_GT(r.Word(3), lastRow);
            lastRow = r.Word(3);
        }
    }
    EXPECT_EQ(labelsInColumn0, 32767);

    // The same limit for a cell range, which has no heading row.
    CMemFile cells;
    EXPECT_EQ(TableExport(table, RowDefs(0), CRect(0, 0, 0, 39999)).CopySelToWk1File(&cells), 40000 - 32768);
    EXPECT_EQ(OfType(Records(Contents(cells)), kRange)[0].Word(6), 32767);
}

TEST(Wk1ExportTest, WriterRefusesWhatItCannotWrite) {
    CWK1File wk1;
    EXPECT_FALSE(wk1.Begin(nullptr));
    EXPECT_FALSE(wk1.End());
    CMemFile file;
    ASSERT_TRUE(wk1.Begin(&file));
    EXPECT_FALSE(wk1.WriteLabel(0, 0, nullptr, CWK1File::Left));
    EXPECT_FALSE(wk1.WriteInteger(32768, 0, 1));
    EXPECT_FALSE(wk1.WriteNumber(0, -1, 1.0, 0));
    EXPECT_EQ(wk1.CellsLeftOut(), 2);
    EXPECT_TRUE(wk1.WriteValue(32767, 2, 70000));
    ASSERT_TRUE(wk1.End());
    const std::vector<Wk1Record> records = Records(Contents(file));
    EXPECT_EQ(OfType(records, kNumber).size(), 1u);
    EXPECT_EQ(OfType(records, kRange)[0].Word(4), 2);
    EXPECT_EQ(OfType(records, kRange)[0].Word(6), 32767);
    // The settings came before the first cell even though a refused cell came first.
    EXPECT_EQ(records[9].type, 36);
}

namespace {

// A two-column table with every font, colour and pen set, so that the RTF text is known.
class RtfExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        DefTable& def = *items.table.GetDefTable();
        for (int font = 0; font < 5; ++font) {
            LOGFONT lf{};
            lf.lfHeight = font == DefTable::FontData ? -9 : 10; // a negative height is still a size
            lf.lfPitchAndFamily = 0x22;
            std::strcpy(lf.lfFaceName, "Arial");
            def.SetLogFont(lf, font);
            def.SetFontColor(font, RGB(font + 1, 0, 0));
        }
        def.m_sysBkColor = 0;
        def.m_bkColor = RGB(255, 255, 255);
        def.m_sysHeadColor = 0;
        def.m_headColor = RGB(200, 200, 200);
        const int widths[3] = {100, 5, 0};
        for (int pen = 0; pen < 3; ++pen) {
            def.PenAt(pen) = LOGPEN{PS_SOLID, {widths[pen], 0}, RGB(0, 0, 10 + pen)};
        }
        items.table.GetCol(0)->m_hidden = 1;
        items.table.GetCol(1)->m_hidden = 1;
        items.table.GetCol(2)->m_width = 1000;
        items.table.GetCol(3)->m_width = 500;
    }

    static std::string Header() {
        std::string s = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl";
        for (int font = 0; font < 5; ++font) {
            s += "{\\f" + std::to_string(font) + "\\fswiss\\fcharset0\\fprq2 Arial;}";
        }
        s += "}\\sectd{\\colortbl;";
        for (int font = 0; font < 5; ++font) {
            s += "\\red" + std::to_string(font + 1) + "\\green0\\blue0;";
        }
        s += "\\red255\\green255\\blue255;\\red200\\green200\\blue200;";
        s += "\\red0\\green0\\blue10;\\red0\\green0\\blue11;\\red0\\green0\\blue12;}";
        return s;
    }

    ItemTable items{{{1, 2, 1.5, "a{b}\\c"}, {3, 4, 22.25, "z"}}};
};

} // namespace

TEST_F(RtfExportTest, ACellRangeIsOneTableWithBordersColoursAndAlignment) {
    CMemFile file;
    TableExport(items.table, RowDefs(0), CRect(0, 0, 3, 1)).CopySelToRtfFile(&file);
    // Pens: 0 is 100 wide (thick, 144 / 2 twips), 1 is 5 and 2 is 0 wide (both raised to
    // 10, 14 twips). Colour numbers are one more than the colour's index.
    const std::string thin = "\\brdrs\\brdrw14 ";
    const std::string thick = "\\brdrth\\brdrw72 ";
    const std::string first =
        "\\trowd \\trgaph75 \\trleft-75 "
        "\\clcbpat6 \\clbrdrl" +
        thin + "\\brdrcf9 \\clbrdrt" + thin + "\\brdrcf9 \\clbrdrr" + thin + "\\brdrcf10 \\clbrdrb" + thin +
        "\\brdrcf10 \\cellx1548"
        "\\clcbpat6 \\clbrdrl" +
        thin + "\\brdrcf10 \\clbrdrt" + thin + "\\brdrcf9 \\clbrdrr" + thick + "\\brdrcf8 \\clbrdrb" + thin +
        "\\brdrcf10 \\cellx2484"
        " \\pard\\plain\\intbl "
        "\\pard\\intbl\\f2\\fs18 \\qr{\\cf3 1.50}\\cell "
        "\\pard\\intbl\\f2\\fs18 \\ql{\\cf3 a\\{b\\}\\\\c}\\cell "
        "\\pard\\intbl \\row";
    const std::string last = "\\trowd \\trgaph75 \\trleft-75 "
                             "\\clcbpat6 \\clbrdrl" +
                             thin + "\\brdrcf9 \\clbrdrt" + thin + "\\brdrcf10 \\clbrdrr" + thin +
                             "\\brdrcf10 \\clbrdrb" + thick +
                             "\\brdrcf8 \\cellx1548"
                             "\\clcbpat6 \\clbrdrl" +
                             thin + "\\brdrcf10 \\clbrdrt" + thin + "\\brdrcf10 \\clbrdrr" + thick +
                             "\\brdrcf8 \\clbrdrb" + thick +
                             "\\brdrcf8 \\cellx2484"
                             "\\intbl "
                             "\\pard\\intbl\\f2\\fs18 \\qr{\\cf3 22.25}\\cell "
                             "\\pard\\intbl\\f2\\fs18 \\ql{\\cf3 z}\\cell "
                             "\\pard\\intbl \\row";
    EXPECT_EQ(Contents(file), Header() + first + last + "\\pard\\par}");
}

TEST_F(RtfExportTest, SelectedRowsComeWithAHeadingRowAndRowHeadings) {
    CMemFile file;
    const RowDefs selected = items.Rows({1});
    TableExport(items.table, selected, CRect(-1, 0, 0, 0)).CopySelToRtfFile(&file);
    const std::string rtf = Contents(file);
    const auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = rtf.find(what); at != std::string::npos; at = rtf.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count("\\row"), 2u);
    EXPECT_EQ(count("\\cellx"), 6u); // corner or row heading, then the two visible columns
    // Headings: centred, font 1, text colour 2, heading background (colour 7).
    EXPECT_NE(
        rtf.find("\\pard\\intbl\\f1\\fs20 \\qc{\\cf2 Value}\\cell \\pard\\intbl\\f1\\fs20 \\qc{\\cf2 Name}"),
        std::string::npos);
    EXPECT_EQ(count("\\clcbpat7"), 4u);
    // The row heading is the row's number, in the data font and the heading colour.
    EXPECT_NE(rtf.find("\\pard\\intbl\\f2\\fs18 \\ql{\\cf2 2}\\cell "), std::string::npos);
    // A single row is first and last: the separator above it, the frame below it.
    EXPECT_NE(
        rtf.find(
            "\\clbrdrt\\brdrs\\brdrw14 \\brdrcf9 \\clbrdrr\\brdrth\\brdrw72 \\brdrcf8 \\clbrdrb\\brdrth"),
        std::string::npos);
    EXPECT_EQ(rtf.substr(rtf.size() - 10), "\\pard\\par}");
}

// The file declares Windows-1252: what it holds goes as \'hh, any other character as its UTF-16
// units in \uN? (signed), and a byte that is not UTF-8 is read as Windows-1252.
TEST(RtfFileTest, TextsAreWrittenInTheCodePageTheFileDeclares) {
    struct Case {
        const char* utf8;
        const char* rtf;
    };
    for (const Case& c : {
             Case{"Biph\xC3\xA9nyl \xC2\xB5g/mL 2\xC2\xB0 \xCE\xA9", "Biph\\'e9nyl \\'b5g/mL 2\\'b0 \\u937?"},
             Case{"\xE2\x82\xAC \xE2\x80\x93 {x}", "\\'80 \\'96 \\{x\\}"},
             Case{"\xE6\xB0\xB4 \xF0\x9F\x98\x80", "\\u27700? \\u-10179?\\u-8704?"},
             Case{"caf\xE9", "caf\\'e9"},
         }) {
        EXPECT_EQ(std::string(CRtfFile::Escape(c.utf8)), c.rtf) << c.utf8;
    }
    // A cell's text and a font's name alike.
    ItemTable items({{1, 2, 3.0, "\xCE\xA9"}});
    LOGFONT lf{};
    std::strcpy(lf.lfFaceName, "Fr\xC3\xBCh");
    items.table.GetDefTable()->SetLogFont(lf, DefTable::FontData);
    CMemFile file;
    TableExport(items.table, RowDefs(0), CRect(3, 0, 3, 0)).CopySelToRtfFile(&file);
    const std::string rtf = Contents(file);
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252{", 0), 0u);
    EXPECT_NE(rtf.find(" Fr\\'fch;}"), std::string::npos);
    EXPECT_NE(rtf.find("\\u937?}\\cell"), std::string::npos);
    for (const char c : rtf)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80); // nothing but seven-bit text
}

TEST(RtfFileTest, NothingIsWrittenWithoutAFileAndAnEmptySelectionKeepsTheFrame) {
    CRtfFile rtf;
    EXPECT_FALSE(rtf.Open(nullptr));
    EXPECT_FALSE(rtf.Close());
    EXPECT_EQ(CRtfFile::Escape("a{b}\\c"), "a\\{b\\}\\\\c");
    EXPECT_EQ(CRtfFile::Escape(nullptr), "");

    ItemTable items({{1, 2, 3.0, "n"}});
    CMemFile file;
    TableExport(items.table, RowDefs(0), CRect(-1, 0, 0, 0)).CopySelToRtfFile(&file);
    const std::string text = Contents(file);
    EXPECT_EQ(text.find("\\row"), std::string::npos);
    EXPECT_EQ(text.rfind("}\\pard\\par}"), text.size() - 11);
}
