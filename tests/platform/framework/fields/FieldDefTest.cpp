/*
 * Checks how field definitions read, write, compare and format values that lie at a byte offset in
 * a plain record. The main fixture holds two records and a field for each member, so a test can
 * write through a field and look at the member, or the other way round. Column and sort-key
 * objects serve as records too, through field definitions of their own class. Further tests cover
 * the choice of decimals, blank columns, archiving and cloning, and the lists of enumeration
 * texts, which can also be loaded from a string resource.
 */
#include "platform/framework/fields/FieldDef.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldSum.h"

#include "platform/framework/types/Missing.h"
#include "platform/framework/types/NumberText.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/CFile.h"
#include "platform/win32/kernel/Resource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

// A row record as the row queries lay them out.
struct Row {
    UINT id;
    short count;
    int amount;
    float ratio;
    double area;
    // Holds seven characters and the terminator, so "abcdefgh" is refused.
    char name[8];
    int kind;
    BYTE when[12];
    int flag;
};

// Id, table and column name are the same for each field, as these tests tell fields apart by type
// and offset. The size is given for the text field alone.
FieldDef Field(int type, size_t offset, int size = 0) {
    return FieldDef(1, type, size, "Peak", "col", "Caption", static_cast<int>(offset));
}

// Google Test builds a new fixture for each test, so a format or range that one test sets on a
// field does not carry over to the next.
class FieldDefTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&a, 0, sizeof a);
        std::memset(&b, 0, sizeof b);
        EnumDefs kinds;
        kinds.Add(0, "Unknown");
        kinds.Add(1, "Main");
        kinds.Add(2, "Internal Standard");
        kindField.SetEnumDefs(kinds);
    }

    Row a{}, b{};
    FieldDef idField = Field(FieldDef::Id, offsetof(Row, id));
    FieldDef shortField = Field(FieldDef::Short, offsetof(Row, count));
    FieldDef longField = Field(FieldDef::Long, offsetof(Row, amount));
    FieldDef floatField = Field(FieldDef::Float, offsetof(Row, ratio));
    FieldDef doubleField = Field(FieldDef::Double, offsetof(Row, area));
    FieldDef textField = Field(FieldDef::Text, offsetof(Row, name), 8);
    FieldDef kindField = Field(FieldDef::Enumeration, offsetof(Row, kind));
    FieldDef dateField = Field(FieldDef::DateTime, offsetof(Row, when));
    FieldDef boolField = Field(FieldDef::Boolean, offsetof(Row, flag));
};

TEST_F(FieldDefTest, NullMarkersByType) {
    for (const FieldDef* f : {&shortField, &longField, &floatField, &doubleField, &textField, &kindField,
                              &dateField, &boolField, &idField}) {
        SCOPED_TRACE(f->Type());
        f->SetNull(&a);
        EXPECT_TRUE(f->IsNull(&a));
        // Starts as "x" so that a Get which leaves the text untouched fails the check for an empty
        // one.
        CString text = "x";
        EXPECT_EQ(f->Get(&a, text), 0);
        EXPECT_EQ(text, "");
    }
    EXPECT_EQ(a.count, -32768);
    // Written as a subtraction because 2147483648 does not fit an int, so its negative cannot be
    // written as an int literal.
    EXPECT_EQ(a.amount, -2147483647 - 1);
    EXPECT_EQ(a.area, kMissing);
    double d = 0.0;
    int i = 0;
    EXPECT_EQ(doubleField.Get(&a, d), 0);
    EXPECT_EQ(d, kMissing);
    // Reading a missing short as an int gives the int's own marker, not -32768. A plain widening
    // would turn the missing value into an ordinary number.
    EXPECT_EQ(shortField.Get(&a, i), 0);
    EXPECT_EQ(i, -2147483647 - 1);
    COleDateTime when;
    EXPECT_EQ(dateField.Get(&a, when), 0);
    EXPECT_EQ(when.GetStatus(), COleDateTime::null);
}

// Midnight on 30 December 1899 counts as missing, but 13:05 on that same day is a value and reads
// as a time alone. A midnight on another day reads as a date alone.
TEST_F(FieldDefTest, TheNullDateIsMissingToo) {
    struct Case {
        COleDateTime when;
        bool missing;
        const char* text;
    };
    const Case cases[] = {
        {COleDateTime(1899, 12, 30, 0, 0, 0), true, ""}, // the system's empty date
        {COleDateTime(1899, 12, 30, 13, 5, 0), false, "1:05:00 PM"},
        {COleDateTime(2020, 1, 2, 0, 0, 0), false, "1/2/2020"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(dateField.Set(&a, c.when), 0);
        EXPECT_EQ(dateField.IsNull(&a) != FALSE, c.missing);
        CString text = "x";
        EXPECT_EQ(dateField.Get(&a, text), 0);
        EXPECT_EQ(text, c.text);
    }
    // Record a still holds 2 January 2020 from the last case of the loop, so this compares the
    // empty date with a real one.
    ASSERT_EQ(dateField.Set(&b, COleDateTime(1899, 12, 30, 0, 0, 0)), 0);
    EXPECT_LT(dateField.Compare(&b, &a), 0); // missing first
}

TEST_F(FieldDefTest, SetAndGetThroughText) {
    struct Case {
        const FieldDef* field;
        const char* in;
        const char* out;
    };
    doubleField.SetFormat(10, 3);
    // A null third member marks a text that must be refused. An enumeration takes a listed text or
    // the number of a listed value, so "2" reads back as "Internal Standard" while "7" is refused.
    // 40000 is past a short's 32767, "1.5" and "12abc" are not whole numbers from end to end, and
    // 2023 has no 29 February.
    const Case cases[] = {
        {&shortField, "-12", "-12"},
        {&longField, "2000000000", "2000000000"},
        {&doubleField, "1.23456", "1.235"},
        {&textField, "abc", "abc"},
        {&textField, "abcdefgh", nullptr}, // 8 bytes do not fit with the terminator
        {&kindField, "Internal Standard", "Internal Standard"},
        {&kindField, "2", "Internal Standard"},
        {&kindField, "Other", nullptr},
        {&kindField, "7", nullptr},
        {&shortField, "40000", nullptr},
        {&longField, "1.5", nullptr},
        {&longField, "12abc", nullptr},
        {&dateField, "2024-02-29 13:45:00", "2/29/2024 1:45:00 PM"},
        {&dateField, "3/1/2023 9:05 PM", "3/1/2023 9:05:00 PM"},
        {&dateField, "2023-02-29", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        CString error;
        const int status = c.field->Set(&a, c.in, 1, &error);
        // A refusal must show in three ways: a nonzero status, a message in error, and the same
        // verdict from Validate, which needs no record.
        if (!c.out) {
            EXPECT_NE(status, 0);
            EXPECT_FALSE(error.IsEmpty());
            EXPECT_NE(c.field->Validate(c.in), 0);
            continue;
        }
        ASSERT_EQ(status, 0) << error.str();
        CString text;
        EXPECT_EQ(c.field->Get(&a, text), 0);
        EXPECT_EQ(text, c.out);
    }
    // An empty text is the missing value.
    EXPECT_EQ(longField.Set(&a, "", 1), 0);
    EXPECT_TRUE(longField.IsNull(&a));
}

TEST_F(FieldDefTest, NumbersConvertBetweenTypesAndHonourTheRange) {
    EXPECT_EQ(floatField.Set(&a, 2.75), 0);
    int i = 0;
    EXPECT_EQ(floatField.Get(&a, i), 0);
    EXPECT_EQ(i, 2); // truncated
    // 70000 does not fit a short and -1 does not fit the unsigned id, so both are refused although
    // no range was set.
    EXPECT_EQ(shortField.Set(&a, 70000), 1);
    EXPECT_EQ(idField.Set(&a, -1), 1);
    longField.SetRange(0.0, 100.0);
    EXPECT_EQ(longField.Set(&a, 101, 1), 1);
    // The upper bound belongs to the range: 100 is accepted where 101 was not.
    EXPECT_EQ(longField.Set(&a, 100, 1), 0);
    longField.SetRange(kMissing, 10.0); // open below
    EXPECT_EQ(longField.Validate("-99999"), 0);

    // Built without an offset, so there is no address to read or write: the data pointer is null
    // and both Get and Set report an error.
    FieldDef nowhere(2, FieldDef::Double, 0, "Peak", "area", "Area");
    double d = 0.0;
    EXPECT_EQ(nowhere.GetDataPtr(&a), nullptr);
    EXPECT_NE(nowhere.Get(&a, d), 0);
    EXPECT_NE(nowhere.Set(&a, 1.0), 0);
    // A null record is an error as well, even for a field that has an offset.
    EXPECT_NE(doubleField.Get(static_cast<const void*>(nullptr), d), 0);
}

TEST_F(FieldDefTest, CompareOrdersValuesWithMissingFirst) {
    struct Case {
        const FieldDef* field;
        const char* left;
        const char* right;
        int order;
    };
    // Several pairs would come out the other way if compared as text: "5" sorts after "12", and
    // "Main" before "Unknown". They are ordered by value instead, 5 before 12 and Main (1) after
    // Unknown (0). An empty text stores the missing value, which sorts before -5 and equals
    // another missing value.
    const Case cases[] = {
        {&longField, "5", "12", -1},        {&longField, "12", "5", 1},
        {&longField, "", "-5", -1},         {&longField, "", "", 0},
        {&textField, "abc", "abd", -1},     {&textField, "b", "B", 1},
        {&doubleField, "0.5", "0.5", 0},    {&dateField, "2020-01-02", "2020-01-01", 1},
        {&kindField, "Main", "Unknown", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
        ASSERT_EQ(c.field->Set(&a, c.left, 0), 0);
        ASSERT_EQ(c.field->Set(&b, c.right, 0), 0);
        const int order = c.field->Compare(&a, &b);
        // Reduces the result to -1, 0 or 1, so the test depends on the sign of Compare and not on
        // its size.
        EXPECT_EQ((order > 0) - (order < 0), c.order);
    }
}

TEST_F(FieldDefTest, MembersOfAHostObject) {
    // The column is itself the record here: the definitions from GetFieldDefs carry offsets into a
    // FieldCol, so Get and Set work on its members as they do on a Row.
    FieldCol column(&doubleField, 7);
    column.m_heading = "Area";
    const FieldDefs& fields = FieldCol::GetFieldDefs();
    const FieldDef* heading = fields.GetDef(29577);
    const FieldDef* width = fields.GetDef(29579);
    ASSERT_TRUE(heading && width);
    CString text;
    EXPECT_EQ(heading->Get(&column, text), 0);
    EXPECT_EQ(text, "Area");
    EXPECT_EQ(width->Set(&column, "14"), 0);
    EXPECT_EQ(column.GetWidth(), 14);
    EXPECT_EQ(heading->Set(&column, "Peak Area"), 0);
    EXPECT_EQ(column.m_heading, "Peak Area");

    FieldOrder key(&textField, 3);
    EXPECT_EQ(FieldOrder::GetFieldDefs().GetDef(29422)->Set(&key, 1), 0);
    EXPECT_EQ(key.m_descending, 1);
}

// A number's text is the C library's own "%.*f", digit for digit: halves that are not exact in
// binary, ties, the non-finite values, and texts too long for the quick path; but a value that
// rounds to zero reads without a sign.
// Numbers from 1 up, zero and rounding noise; trace levels below 1 are the next test's.
TEST_F(FieldDefTest, NumberTextsAreWhatPrintfWrites) {
    const double values[] = {0.0,      -0.0, 2.675, 1.005,  123456.789, 1e15,
                             9.999999, 1.5,  2.5,   1e-300, -1e-300,    1.7e308,
                             -1.7e308, 1e22, NAN,   -NAN,   INFINITY,   -INFINITY};
    for (const double value : values)
        for (const int decimals : {0, 1, 2, 3, 6, 17, 30}) {
            // The longest text is that of -1.7e308 with 30 decimals: a sign, 309 digits, the point
            // and 30 more digits, 341 characters in all, which fits.
            char expected[512];
            std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
            // True when the text consists of nothing but signs, zeros and points. With two
            // decimals -1e-300 prints as "-0.00", and the expected text then starts one character
            // later, at "0.00".
            const bool zero = std::strspn(expected, "-0.") == std::strlen(expected);
            const char* wanted = zero && expected[0] == '-' ? expected + 1 : expected;
            doubleField.SetFormat(12, decimals);
            a.area = value;
            CString text("old");
            ASSERT_EQ(doubleField.Get(&a, text), 0);
            EXPECT_STREQ(text, wanted) << value << " with " << decimals << " decimals";
        }
}

TEST_F(FieldDefTest, ATraceLevelKeepsThreeSignificantDigits) {
    // Below 1, a value whose digits the column's decimals would cut off is shown with three
    // significant digits: 0.00319 at three decimals would read 0.003. This stops at a tenth of the
    // last decimal. With five decimals that is 0.000001, so 7.09e-6 still shows its digits and
    // 5.79e-7 reads as zero.
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.00319, 3, "0.00319"},
        {0.00913, 3, "0.00913"},
        {0.0031, 3, "0.00310"},
        {-0.0004, 3, "-0.000400"},
        {0.125, 0, "0.125"},
        {0.5, 0, "0.500"},
        {0.003, 3, "0.003"},   // nothing hidden: the decimals stay
        {0.1, 2, "0.10"},      // likewise
        {1.00319, 3, "1.003"}, // from 1 up the column's decimals hold
        {60.4, 0, "60"},
        {1e-20, 3, "0.000"},        // rounding noise
        {7.09e-6, 5, "0.00000709"}, // a tenth of the last digit still shows
        {5.79e-7, 5, "0.00000"},
        {3.05e-10, 5, "0.00000"}, // a spectrum's tail is noise
    };
    for (const auto& c : cases) {
        doubleField.SetFormat(12, c.decimals);
        a.area = c.value;
        CString text;
        ASSERT_EQ(doubleField.Get(&a, text), 0);
        EXPECT_STREQ(text, c.text) << c.value << " with " << c.decimals << " decimals";
    }
}

// A column of a quantity whose size depends on its unit shows its largest value with four digits.
TEST(MagnitudeDecimalsTest, TheLargestValueShowsFourDigitsAndTheColumnsOwnDecimalsAtLeast) {
    // The decimals fill up four digits: 1.746 has one before the point and gets three, 999.9 has
    // three and gets one, 1000 needs none. 0.0009 would take seven and is held at six. The
    // column's own number wins when it is larger, and stands alone when the largest value is zero,
    // negative or not finite.
    const struct {
        double largest;
        int least;
        int decimals;
    } cases[] = {
        {1.746, 0, 3},  {0.1838, 0, 4}, {9.999, 0, 3},        {10.0, 0, 2},
        {999.9, 0, 1},  {1000.0, 0, 0}, {50000.0, 0, 0},      {50000.0, 3, 3},  // the column's decimals stay
        {0.0009, 0, 6},                                                         // at most six
        {0.0, 2, 2},    {-1.0, 2, 2},   {std::nan(""), 2, 2}, {HUGE_VAL, 2, 2}, // no size to go by
    };
    for (const auto& c : cases)
        EXPECT_EQ(MagnitudeDecimals(c.largest, c.least), c.decimals) << c.largest << ", " << c.least;
}

TEST(BlankFieldTest, ABlankColumnHasTypeZeroAndNoPlace) {
    const FieldCol blank; // what a folder of the field tree gives
    EXPECT_EQ(blank.Type(), 0);
    EXPECT_EQ(blank.GetId(), 0u);
    EXPECT_EQ(blank.GetOffset(), FieldDef::NoStorage);
}

TEST_F(FieldDefTest, ColumnsSurviveTheArchiveAndClone) {
    FieldCol column(&kindField, 4);
    column.m_heading = "Kind";
    column.m_sums.Add(new SumDef(3));
    CMemFile file;
    {
        // The archive buffers what it writes, so it is closed before the file is rewound and read.
        CArchive ar(&file, CArchive::store);
        // Stored through a CObject pointer, so the class is written along with the data and the
        // load can create a FieldCol without being told what to expect.
        ar << static_cast<CObject*>(&column);
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CObject* read = nullptr;
    ar >> read;
    // Takes ownership before the first assertion that can leave the test, so the loaded object is
    // deleted on that path too.
    std::unique_ptr<CObject> owner(read);
    auto* back = dynamic_cast<FieldCol*>(read);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetRuntimeClass(), RUNTIME_CLASS(FieldCol));
    EXPECT_EQ(back->m_heading, "Kind");
    EXPECT_EQ(back->m_dbClass, 4);
    EXPECT_EQ(back->GetOffset(), kindField.GetOffset());
    ASSERT_NE(back->GetEnumDefs(), nullptr);
    EXPECT_EQ(back->GetEnumDefs()->GetText(2), "Internal Standard");
    ASSERT_EQ(back->m_sums.GetSize(), 1);
    EXPECT_EQ(back->m_sums.GetAt(0)->GetType(), 3);

    // Clone returns a FieldDef pointer, but the copy has to be a full FieldCol: one cut down to
    // the base class would lose its sums.
    std::unique_ptr<FieldDef> clone(back->Clone());
    EXPECT_EQ(clone->GetRuntimeClass(), RUNTIME_CLASS(FieldCol));
    EXPECT_EQ(static_cast<FieldCol*>(clone.get())->m_sums.GetSize(), 1);
}

TEST(EnumDefsTest, LookUpsBothWays) {
    EnumDefs list;
    list.Add(31773, "Slice Mw");
    list.Add(31774, "Slice Area");
    EXPECT_EQ(list.GetValue("Slice Area"), 31774);
    // An unknown text gives -1 and an unknown value gives an empty text, so a caller must not use
    // -1 as the value of an entry it wants to look up by text.
    EXPECT_EQ(list.GetValue("Nothing"), -1);
    EXPECT_EQ(list.GetText(31773), "Slice Mw");
    EXPECT_EQ(list.GetText(5), "");
    // Find gives the position in the list, here 1, where GetValue gives the stored value, 31774.
    EXPECT_EQ(list.Find("Slice Area"), 1);
    int index = -1;
    ASSERT_NE(list.Find(31774, &index), nullptr);
    EXPECT_EQ(index, 1);
}

TEST(EnumDefsTest, TextsFromAStringResource) {
    HINSTANCE module = ResourceCreateModule("enum-test");
    // Newlines separate the texts and values count up from 0, so "Sum" is 1 and "Mean" is 2. The
    // newline at the end adds no fourth entry.
    ResourceGetModule(module)->AddString(1374, "None\nSum\nMean\n");
    EnumDefs direct;
    ASSERT_TRUE(direct.LoadFromResource(1374, module));
    EXPECT_EQ(direct.GetSize(), 3);
    EXPECT_EQ(direct.GetText(2), "Mean");
    EnumDefs chained;
    // Without a module the string is looked up along the resource chain, so the same call fails
    // here and succeeds once the module has been added.
    EXPECT_FALSE(chained.LoadFromResource(1374)); // not in the chain yet
    ResourceAddToChain(module);
    ASSERT_TRUE(chained.LoadFromResource(1374));
    EXPECT_EQ(chained.GetValue("Sum"), 1);
    // A load that finds no string leaves the list as it was, with the three entries from before.
    EXPECT_FALSE(chained.LoadFromResource(999));
    EXPECT_EQ(chained.GetSize(), 3);
    ResourceFreeModule(module);
}

} // namespace
