// The field object page: format controls by the field's type, the summary function naming the label and
// marking the data changed, functions that do not suit the field's type refused when the page is left,
// and the width's range.
#include "sheets/pages/list/PgField.h"
#include "platform/datamodel/definitions/DefField.h"
#include "platform/win32/user/UserHooks.h"
#include "support/PageSheet.h"

#include <gtest/gtest.h>

using namespace zvr::test;
using zvr::user::MessageBoxes;

namespace {

constexpr int kFieldWidth = 16530;
constexpr int kDecimals = 16534;
constexpr int kShowSuffix = 16538;
constexpr int kShowTrailing = 16546;
constexpr int kFunction = 16540;
constexpr int kSuffix = 16542;
constexpr int kLabel = 16524;

// The destructor body runs before the members are destroyed, so the reset takes place while both
// resource sets are still there.
class PgFieldTest : public testing::Test {
protected:
    PgFieldTest()
        : sheets(ZVR_TEST_DATA "/../../../host/zvr2-sheet-resources.txt"),
          report(ZVR_TEST_DATA "/../../../host/zvr2-report-resources.txt") {}
    ~PgFieldTest() override { zvr::user::ResetForTest(); }

    // Builds a fresh definition for one field type. Text alone gets a size, 40, and the other
    // types pass 0. The same format of 10 and 2 is set whatever the type, so a difference between
    // cases comes from the type alone.
    static DefField Of(int type) {
        DefField def(FieldDef(1201, type, type == FieldDef::Text ? 40 : 0, "Peak", "value", "Area"));
        def.m_field->SetFormat(10, 2);
        return def;
    }

    SheetResources sheets;
    SheetResources report; // the summary functions' names
};

// Decimals and trailing share one expectation, so a Long or Short field loses both but keeps its
// suffix box, while Text and Date keep just the width.
TEST_F(PgFieldTest, TheFormatControlsFollowTheFieldsType) {
    struct Case {
        int type;
        bool decimals, suffix;
    };
    const Case cases[] = {
        {FieldDef::Double, true, true}, {FieldDef::Float, true, true},  {FieldDef::Long, false, true},
        {FieldDef::Short, false, true}, {FieldDef::Text, false, false}, {FieldDef::Date, false, false},
    };
    for (const Case& c : cases) {
        DefField def = Of(c.type);
        PageSheet sheet(&def, RUNTIME_CLASS(PgField));
        EXPECT_EQ(sheet.Enabled(kDecimals), c.decimals) << c.type;
        EXPECT_EQ(sheet.Enabled(kShowTrailing), c.decimals) << c.type;
        EXPECT_EQ(sheet.Enabled(kShowSuffix), c.suffix) << c.type;
        EXPECT_TRUE(sheet.Enabled(kFieldWidth)) << c.type;
    }
}

TEST_F(PgFieldTest, ChoosingAFunctionNamesTheLabelAfterItAndMarksTheDataChanged) {
    DefField def = Of(FieldDef::Double);
    PageSheet sheet(&def, RUNTIME_CLASS(PgField));
    EXPECT_FALSE(sheet.Enabled(kSuffix)) << "no function yet";
    // The entry chosen is also the number stored: entry 5 becomes m_function 5, and its name
    // replaces the label in the definition and in the edit control alike.
    sheet.Choose(kFunction, 5);
    EXPECT_EQ(def.m_function, 5);
    EXPECT_EQ(def.m_label, "Mean");
    EXPECT_EQ(sheet.Text(kLabel), "Mean");
    EXPECT_EQ(def.m_changed, 1);
    EXPECT_TRUE(sheet.Enabled(kSuffix));
    EXPECT_TRUE(sheet.Modified());
    sheet.Save("field");

    // Entry 0 stands for no function, so the suffix has nothing to describe and is disabled again.
    sheet.Choose(kFunction, 0);

    EXPECT_FALSE(sheet.Enabled(kSuffix));
}

// Whether a function suits depends on the pair, not on its number: 4 passes for Text but is
// refused for Enumeration and Bytes. The choice itself goes through, and the refusal comes when
// the page is left.
TEST_F(PgFieldTest, AFunctionThatDoesNotSuitTheFieldsTypeKeepsThePage) {
    struct Case {
        int type, function;
        bool accepted;
    };
    const Case cases[] = {
        {FieldDef::Double, 7, true},       {FieldDef::Text, 0, true},     {FieldDef::Text, 4, true},
        {FieldDef::Text, 3, false},        {FieldDef::Date, 6, false},    {FieldDef::Enumeration, 2, true},
        {FieldDef::Enumeration, 4, false}, {FieldDef::Boolean, 7, false}, {FieldDef::Id, 1, false},
        {FieldDef::Bytes, 4, false},
    };
    for (const Case& c : cases) {
        DefField def = Of(c.type);
        PageSheet sheet(&def, RUNTIME_CLASS(PgField));
        sheet.Choose(kFunction, c.function);
        // Emptied after the choice, so that the single box counted below is the one Leave raised.
        MessageBoxes().clear();
        EXPECT_EQ(sheet.Leave(), c.accepted) << "type " << c.type << ", function " << c.function;
        if (!c.accepted) {
            // An assertion that ends the test, because the next line reads element 0 and must not
            // do so on an empty list.
            ASSERT_EQ(MessageBoxes().size(), 1u);
            EXPECT_EQ(MessageBoxes()[0].text, "This summary function does not suit the field's type.");
        }
    }
}

TEST_F(PgFieldTest, TheWidthAndDecimalsAreCheckedAgainstTheirRanges) {
    struct Case {
        const char* width;
        const char* decimals;
        bool accepted;
    };
    // Each refused case breaks one limit and keeps the other value valid: 501 fails on the width
    // beside 2 decimals, 21 fails on the decimals beside a width of 12. The accepted cases are the
    // ends, 500 with 20 and 0 with 0.
    for (const Case& c :
         {Case{"500", "20", true}, Case{"501", "2", false}, Case{"12", "21", false}, Case{"0", "0", true}}) {
        DefField def = Of(FieldDef::Double);
        PageSheet sheet(&def, RUNTIME_CLASS(PgField));
        sheet.Type(kFieldWidth, c.width);
        sheet.Type(kDecimals, c.decimals);
        EXPECT_EQ(sheet.Leave(), c.accepted) << c.width << ", " << c.decimals;
        if (c.accepted) {
            EXPECT_EQ(def.m_field->GetWidth(), std::atoi(c.width));
            EXPECT_EQ(def.m_field->GetPrecision(), std::atoi(c.decimals));
        }
    }
}

} // namespace
