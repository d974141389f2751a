// The suitability summary pages: a field picked from the tree is copied into the definition and changes
// its data; a folder cannot be picked; no field, no leaving; filling the
// tree is no change; the x axis needs a field only when it shows one.
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/sheets/plot/support/PageDriver.h"

#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "platform/framework/fields/FieldCatalog.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/pages/plot/PgSSSumPlot.h"

#include <gtest/gtest.h>

using zvr::test::PageDriver;

namespace {

// Tests the suitability summary pages, whose fields are picked from a tree. OpenFields fills an
// empty project with a small catalog, and PageDriver receives it as a setup function so that the
// trees have something to list. Picking a field updates the definition and its change mark at
// once, whereas leaving through Apply is refused while a required field is missing. Selecting the
// stored field on opening must not count as an edit.
constexpr int kTree = 16597, kXTree = 19127;

// Fields that result reports may show: two numbers and a text of peaks (the tree leaves texts out).
void OpenFields(ProjectContext& project) {
    zvr::test::OpenEmpty(project);
    // Each entry gives id, type, text length, table, column and display name; the tests find tree
    // items by the display name.
    const FieldDef fields[] = {
        {31001, FieldDef::Double, 0, "Peak", "width", "Width"},
        {31002, FieldDef::Text, 32, "Peak", "label", "Label"},
        {31003, FieldDef::Double, 0, "Peak", "area", "Area"},
    };
    // ASSERT_EQ needs a function returning void, and a failure here leaves only this helper, not
    // the test that uses it.
    for (const FieldDef& field : fields)
        ASSERT_EQ(FieldCatalog::Store(&project, field, {1}), 0);
}

std::string Name(const std::unique_ptr<FieldDef>& field) {
    CString name;
    // A definition without a field gives an empty string, so a comparison fails cleanly and no
    // null pointer is followed.
    if (field)
        field->GetName(name);
    return static_cast<const char*>(name);
}

} // namespace

TEST(PgSSSumPlotTest, ANumberPickedFromTheTreeIsPlottedAndTheOthersCannotBePicked) {
    DefSSSumPlot def;
    PageDriver page(&def, RUNTIME_CLASS(PgSSSumPlot), 0, {}, &OpenFields);
    zvr::user::MessageBoxes().clear();
    // A new definition holds no field, so Apply must refuse it and show exactly one warning.
    EXPECT_FALSE(page.Apply()) << "no field yet";
    ASSERT_EQ(zvr::user::MessageBoxes().size(), 1u);
    EXPECT_TRUE(zvr::user::MessageBoxes()[0].type & MB_ICONEXCLAMATION);

    ASSERT_TRUE(page.SelectTreeItem(kTree, "Area"));
    // The field is in the definition before Apply is called.
    EXPECT_EQ(Name(def.m_field), "Area");
    EXPECT_EQ(def.m_changed, 1);
    EXPECT_EQ(page.Paints(), 0) << "a field is data, not looks";
    // A refused folder must not disturb the earlier pick, so both the tree's selection and the
    // stored field are checked again.
    EXPECT_FALSE(page.SelectTreeFolder(kTree));
    EXPECT_EQ(page.SelectedTreeItem(kTree), "Area");
    EXPECT_EQ(Name(def.m_field), "Area");
    ASSERT_TRUE(page.Apply());
}

TEST(PgSSSumPlotTest, TheStoredFieldIsSelectedAtStartWithoutAChange) {
    DefSSSumPlot def;
    // Set before the page opens, because the page selects the stored field while it fills the
    // tree.
    def.m_field = std::make_unique<FieldDef>(31001, FieldDef::Double, 0, "Peak", "width", "Width");
    PageDriver page(&def, RUNTIME_CLASS(PgSSSumPlot), 0, {}, &OpenFields);
    EXPECT_EQ(page.SelectedTreeItem(kTree), "Width");
    EXPECT_FALSE(page.Modified());
    EXPECT_EQ(def.m_changed, 0);
}

TEST(PgSSSumPlotTest, LimitLabelsAreEditedWhileTheirLinesAreDrawn) {
    DefSSSumPlot def;
    // A field is supplied because this page refuses to apply without one, which would hide what
    // the test is after.
    def.m_field = std::make_unique<FieldDef>(31001, FieldDef::Double, 0, "Peak", "width", "Width");
    def.m_limitLines[DefSSSumPlot::FifthLine] = 0;
    PageDriver page(&def, RUNTIME_CLASS(PgSSSumPlot), 0, {}, &OpenFields);
    EXPECT_FALSE(page.Enabled(16980));
    // Turning the line on repaints and enables its label box, which has to happen before the label
    // is typed.
    page.Click(16977);
    EXPECT_EQ(page.Paints(), 1);
    EXPECT_TRUE(page.Enabled(16980));
    page.Type(16980, "Target");
    page.Click(16974);
    EXPECT_EQ(def.m_changed, 1) << "a fit changes the data";
    ASSERT_TRUE(page.Apply());
    EXPECT_EQ(std::string(def.m_limitLabels[DefSSSumPlot::FifthLine]), "Target");
    EXPECT_EQ(def.m_fit, 1);
}

TEST(PgSSSumPlotTest, TheXAxisNeedsAFieldOnlyWhenItShowsOne) {
    DefSSSumPlot def;
    def.m_field = std::make_unique<FieldDef>(31001, FieldDef::Double, 0, "Peak", "width", "Width");
    // Starts with a field axis while no x field is set, the one combination that Apply must
    // refuse.
    def.m_indexAxis = 0;
    PageDriver page(&def, RUNTIME_CLASS(PgSSSumXAxis), 0, {}, &OpenFields);
    EXPECT_TRUE(page.Enabled(kXTree));
    EXPECT_FALSE(page.Apply()) << "a field axis without a field";
    // Switching to the index axis makes the missing x field irrelevant, so the same definition is
    // now accepted.
    page.Click(19128);
    EXPECT_FALSE(page.Enabled(kXTree));
    EXPECT_TRUE(page.Apply());
    EXPECT_EQ(def.m_indexAxis, 1);
}
