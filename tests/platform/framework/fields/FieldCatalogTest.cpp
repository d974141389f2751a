/*
 * Writes field definitions to an in-memory database and checks what comes back, by table name and
 * by view number. The fixture opens a new database for each test and runs the framework's schema
 * script on it, so the catalogue's tables exist before the first store. The test outside the
 * fixture opens a database without that script, to see the load fail.
 */
#include "platform/framework/fields/FieldCatalog.h"
#include "platform/framework/ui/MsgBoard.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

class FieldCatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(db.Open(":memory:"), 0);
        std::ifstream file(ZVR_TEST_DATA "/../../../../platform/datamodel/storage/schema/001_framework.sql");
        std::stringstream script;
        script << file.rdbuf();
        // A script file that did not open reads as an empty text, so a wrong path stops the test
        // here.
        ASSERT_FALSE(script.str().empty());
        ASSERT_EQ(db.ExecuteScript(script.str().c_str()), 0);
    }
    SqlConnection db;
};

TEST_F(FieldCatalogTest, StoredFieldsComeBackWithEnumerationsAndViews) {
    FieldDef type(30639, FieldDef::Enumeration, 0, "Peak", "peaktype", "Peak Type");
    EnumDefs types;
    types.Add(1, "Unknown");
    types.Add(2, "Main");
    type.SetEnumDefs(types);
    FieldDef name(30623, FieldDef::Text, 32, "Peak", "name", "Name");
    FieldDef area(30631, FieldDef::Double, 0, "Peak", "area", "Area");
    area.SetUnit("uV*sec");
    area.SetFormat(12, 3);
    ASSERT_EQ(FieldCatalog::Store(&db, type, {7, 4}), 0);
    ASSERT_EQ(FieldCatalog::Store(&db, name, {7}), 0);
    ASSERT_EQ(FieldCatalog::Store(&db, area, {7}), 0);
    // The second store replaces the views too: {7, 4} becomes {4}. So view 4 holds this field
    // below, and view 7 is left with the name and the area.
    ASSERT_EQ(FieldCatalog::Store(&db, type, {4}), 0); // replaced, not doubled
    ASSERT_EQ(db.Commit(), 0);

    FieldDefs peak;
    ASSERT_EQ(FieldCatalog::Load(&db, "Peak", peak), 0);
    ASSERT_EQ(peak.GetSize(), 3);
    EXPECT_EQ(peak.GetAt(0)->GetId(), 30623u); // in id order
    const FieldDef* back = peak.GetDef(30631);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetUnit(), "uV*sec");
    EXPECT_EQ(back->GetWidth(), 12);
    EXPECT_EQ(back->GetPrecision(), 3);
    EXPECT_EQ(back->GetOffset(), FieldDef::NoStorage);
    EXPECT_EQ(peak.GetDef(30623)->Size(), 32);
    ASSERT_NE(peak.GetDef(30639)->GetEnumDefs(), nullptr);
    EXPECT_EQ(peak.GetDef(30639)->GetEnumDefs()->GetText(2), "Main");
    EXPECT_EQ(peak.GetDef(30623)->GetEnumDefs(), nullptr);

    FieldDefs results;
    ASSERT_EQ(FieldCatalog::LoadViewable(&db, 4, results), 0);
    ASSERT_EQ(results.GetSize(), 1);
    EXPECT_EQ(results.GetAt(0)->GetId(), 30639u);
    FieldDefs peaks;
    ASSERT_EQ(FieldCatalog::LoadViewable(&db, 7, peaks), 0);
    EXPECT_EQ(peaks.GetSize(), 2);
    FieldDefs all;
    ASSERT_EQ(FieldCatalog::Load(&db, nullptr, all), 0);
    EXPECT_EQ(all.GetSize(), 3);
}

TEST(FieldCatalogMissingTest, AMissingCatalogueIsAnError) {
    SqlConnection db;
    ASSERT_EQ(db.Open(":memory:"), 0);
    FieldDefs fields;
    // Messages left by earlier tests would satisfy the last check, so the board is emptied before
    // the load.
    MsgBoard::Clear();
    EXPECT_NE(FieldCatalog::Load(&db, "Peak", fields), 0);
    EXPECT_EQ(fields.GetSize(), 0);
    EXPECT_FALSE(MsgBoard::Messages().empty());
}

} // namespace
