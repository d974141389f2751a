// The contour levels page: level counts by spacing, typed counts applied at once or not at all, automatic
// cut-offs filled from the data, crossed cut-offs refused, the 3-D plot's own controls, the level legend
// of a view's sheet, and archives of the former schema.
#include "sheets/pages/look/PgContour.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/CFile.h"
#include "platform/win32/user/UserHooks.h"
#include "support/PageSheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace zvr::test;
using zvr::user::MessageBoxes;

namespace {

constexpr int kLevels = 16185;
constexpr int kAutoLow = 16137;
constexpr int kAutoHigh = 16138;
constexpr int kLow = 16188;
constexpr int kHigh = 16187;
constexpr int kLowSpin = 16462;
constexpr int kEvenSteps = 17001;
constexpr int kLogSteps = 17002;
constexpr int kLegend = 17003;
constexpr int kLegendBars = 17004;
constexpr int kAngle = 16176;
constexpr int kReverse = 16126;
constexpr int kMassLines = 16448;

class PgContourTest : public testing::Test {
protected:
    PgContourTest() : resources(ZVR_TEST_DATA "/../../../host/zvr2-sheet-resources.txt") {
        def.SetLimits(10.0, 50.0); // the data's range: the automatic cut-offs
    }
    ~PgContourTest() override { zvr::user::ResetForTest(); }

    SheetResources resources;
    DefContour def;
};

TEST_F(PgContourTest, TheLevelCountIsLimitedBySpacingWhenThePageIsLeft) {
    struct Case {
        int spacingButton;
        const char* levels;
        bool accepted;
    };
    const Case cases[] = {
        {kEvenSteps, "2", true},    {kEvenSteps, "1", false}, {kEvenSteps, "200", true},
        {kEvenSteps, "201", false}, {kLogSteps, "15", true},  {kLogSteps, "16", false},
        {kLogSteps, "20", false}, // even steps allow 20, logarithmic ones not
    };
    for (const Case& c : cases) {
        DefContour levels;
        PageSheet sheet(&levels, RUNTIME_CLASS(PgContour));
        sheet.Click(c.spacingButton);
        sheet.Type(kLevels, c.levels);
        MessageBoxes().clear();
        EXPECT_EQ(sheet.Leave(), c.accepted) << c.levels << " levels, spacing " << c.spacingButton;
        EXPECT_EQ(MessageBoxes().size(), c.accepted ? 0u : 1u) << c.levels;
    }
}

TEST_F(PgContourTest, ATypedCountInRangeRecomputesTheCutoffsAtOnceAndOneOutOfRangeChangesNothing) {
    PageSheet sheet(&def, RUNTIME_CLASS(PgContour));
    sheet.Type(kLevels, "3");
    EXPECT_EQ(def.m_levelCount, 3);
    EXPECT_EQ(def.m_cutoffs, (std::vector<double>{10.0, 20.0, 30.0, 40.0, 50.0}));
    EXPECT_TRUE(sheet.Modified());

    sheet.Type(kLevels, "1");
    EXPECT_EQ(def.m_levelCount, 3) << "a count below 2 is not stored";
    EXPECT_EQ(def.m_cutoffs.size(), 5u) << "nor are the cut-offs recomputed";

    sheet.Click(kLogSteps);
    EXPECT_EQ(def.m_levelSpacing, 0) << "the spacing goes with a count that can be applied";
    sheet.Type(kLevels, "3"); // logarithmic steps from 10 to 50
    EXPECT_EQ(def.m_levelSpacing, 1);
    ASSERT_EQ(def.m_cutoffs.size(), 5u);
    EXPECT_DOUBLE_EQ(def.m_cutoffs[2] * def.m_cutoffs[2], def.m_cutoffs[1] * def.m_cutoffs[3])
        << "even ratios";
    EXPECT_DOUBLE_EQ(def.m_cutoffs.back(), 50.0);
}

TEST_F(PgContourTest, CheckingAnAutomaticCutoffFillsItFromTheDataAndDisablesIt) {
    def.m_autoLow = def.m_autoHigh = 0;
    def.m_lowCutoff = 20.0;
    def.m_highCutoff = 30.0;
    PageSheet sheet(&def, RUNTIME_CLASS(PgContour));
    EXPECT_TRUE(sheet.Enabled(kLow));
    EXPECT_TRUE(sheet.Enabled(kLowSpin));

    sheet.Click(kAutoLow);
    EXPECT_EQ(def.m_autoLow, 1);
    EXPECT_EQ(def.m_lowCutoff, 10.0) << "the data's low end";
    EXPECT_EQ(sheet.Text(kLow), "10.0000");
    EXPECT_FALSE(sheet.Enabled(kLow));
    EXPECT_FALSE(sheet.Enabled(kLowSpin));
    EXPECT_TRUE(sheet.Enabled(kHigh)) << "the high cut-off stays fixed";
    EXPECT_EQ(def.m_cutoffs.front(), 10.0);
    EXPECT_EQ(def.m_cutoffs.back(), 30.0);

    sheet.Click(kAutoHigh);
    EXPECT_EQ(def.m_highCutoff, 50.0);
    EXPECT_EQ(def.m_autoLevels, 1) << "both automatic: the levels follow the data";
    sheet.Save("contour");
}

TEST_F(PgContourTest, CrossedCutoffsKeepThePageWithItsMessageAndEqualOnesPass) {
    struct Case {
        const char* low;
        const char* high;
        bool accepted;
    };
    for (const Case& c : {Case{"10", "10", true}, Case{"10", "5", false}, Case{"10", "12.5", true}}) {
        DefContour cut;
        cut.m_autoLow = cut.m_autoHigh = 0;
        PageSheet sheet(&cut, RUNTIME_CLASS(PgContour));
        sheet.Type(kLow, c.low);
        sheet.Type(kHigh, c.high);
        MessageBoxes().clear();
        EXPECT_EQ(sheet.Leave(), c.accepted) << c.low << " to " << c.high;
        if (c.accepted)
            continue;
        ASSERT_EQ(MessageBoxes().size(), 1u);
        EXPECT_EQ(MessageBoxes()[0].text, "The upper end of the range must not lie below its lower end.");
        zvr::test::PumpScript();
        EXPECT_EQ(::GetFocus(), sheet.Item(kHigh));
    }
}

TEST_F(PgContourTest, ApplyRecomputesTheCutoffsFromWhatThePageHolds) {
    def.m_autoLow = def.m_autoHigh = 0;
    PageSheet sheet(&def, RUNTIME_CLASS(PgContour));
    sheet.Type(kLevels, "4");
    sheet.Type(kLow, "0");
    sheet.Type(kHigh, "100");
    sheet.Apply();
    EXPECT_EQ(def.m_cutoffs, (std::vector<double>{0.0, 20.0, 40.0, 60.0, 80.0, 100.0}));
}

TEST_F(PgContourTest, OnlyThe3DPlotShowsItsOwnControlsAndItsCaption) {
    Def3D d3;
    PageSheet plot3D(&d3, RUNTIME_CLASS(PgContour));
    EXPECT_EQ(plot3D.Get<PgContour>().m_nTabCaptionId, 16771u);
    EXPECT_TRUE(plot3D.Visible(kAngle));
    EXPECT_TRUE(plot3D.Visible(kReverse));
    EXPECT_EQ(plot3D.Text(kReverse), "&Reverse wavelengths") << "no project: no mass spectra";
    EXPECT_FALSE(plot3D.Visible(kMassLines)) << "only projects with mass spectra";
    plot3D.Type(kAngle, "-20");
    plot3D.Click(kReverse);
    ASSERT_TRUE(plot3D.Leave());
    EXPECT_EQ(d3.m_viewAngle, -20.0);
    EXPECT_EQ(d3.m_zDirection, 1);
    plot3D.Save("contour-3d");

    PageSheet contour(&def, RUNTIME_CLASS(PgContour));
    EXPECT_EQ(contour.Get<PgContour>().m_nTabCaptionId, 0u);
    for (int id : {kAngle, kReverse, kMassLines})
        EXPECT_FALSE(contour.Visible(id)) << id;
}

TEST_F(PgContourTest, AViewsSheetShowsTheLevelLegendAndKeepsItOn) {
    def.m_levelLegend = 0;
    PageSheet sheet(&def, RUNTIME_CLASS(PgContour), 1);
    EXPECT_TRUE(sheet.Checked(kLegend));
    EXPECT_FALSE(sheet.Enabled(kLegend));
    EXPECT_TRUE(sheet.Enabled(kLegendBars));
    EXPECT_EQ(def.m_levelLegend, 1);
}

// What an archive writes: the definition as an object with its class record, or only its plot part.
std::vector<BYTE> Written(DefContour& def, bool plotPart) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        if (plotPart)
            def.DrawDef2D::Serialize(ar);
        else
            ar << static_cast<const CObject*>(&def);
    }
    std::vector<BYTE> bytes(file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// A definition archived as the former schema wrote it: the same bytes without the cut-off fields and
// without the plot's axis flags and legend title and choice, which end the plot part.
std::vector<BYTE> FormerArchive(DefContour& def) {
    std::vector<BYTE> bytes = Written(def, false);
    constexpr size_t kCutoffFields = 4 + 4 + 8 + 8 + 4; // two flags, two cut-offs, the spacing
    bytes.resize(bytes.size() - kCutoffFields);
    constexpr size_t kClassRecord = 2 + 2 + 2 + 10; // tag, schema, name length, "DefContour"
    constexpr size_t kLegendFields = 4 + 4 + 1 + 4; // two flags, an empty title, the choice
    const size_t plotEnd = kClassRecord + Written(def, true).size();
    bytes.erase(bytes.begin() + (std::ptrdiff_t)(plotEnd - kLegendFields),
                bytes.begin() + (std::ptrdiff_t)plotEnd);
    // Nor did it hold the pen, font and point the pages show, after the base's name, size and fonts: the
    // class record (tag, schema, the name's length and text), the name (one length byte for a short one),
    // the size, and the two tables of eight fonts and colours with their counts.
    const size_t choices = 2 + 2 + 2 + 10 + 1 + def.m_name.GetLength() + 8 + 2 + 8 * 60 + 2 + 8 * 4;
    bytes.erase(bytes.begin() + static_cast<long>(choices), bytes.begin() + static_cast<long>(choices) + 12);
    bytes[2] = 1; // the schema word follows the new-class tag
    return bytes;
}

TEST_F(PgContourTest, AnArchiveOfTheFormerSchemaTakesItsCutoffsFromItsSingleAutomaticFlag) {
    for (int automatic : {0, 1}) {
        DefContour old;
        old.SetLevelCount(2);
        old.m_autoLevels = automatic;
        old.m_cutoffs = {1.0, 2.0, 3.0, 4.0};
        std::vector<BYTE> bytes = FormerArchive(old);
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        CObject* object = nullptr;
        ASSERT_NO_THROW(ar >> object);
        std::unique_ptr<CObject> owned(object);
        auto* back = dynamic_cast<DefContour*>(object);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->m_autoLow, automatic);
        EXPECT_EQ(back->m_autoHigh, automatic);
        EXPECT_EQ(back->m_lowCutoff, automatic ? kMissing : 1.0);
        EXPECT_EQ(back->m_highCutoff, automatic ? kMissing : 4.0);
        EXPECT_EQ(back->m_levelSpacing, 0);
    }
}

} // namespace
