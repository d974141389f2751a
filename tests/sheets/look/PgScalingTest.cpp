// The axis scaling, rotation, 3-D scaling and chromatogram pages driven as a user would: limits checked
// unless automatic (-50000) or of an automatic axis, normalisation and its controls, the owner's current
// values and normalisation, calibration plots' scale choice, quarter turns and tick marks.
#include "platform/framework/types/Missing.h"
#include "support/LookSheet.h"

#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "sheets/pages/look/Pg2DScaling.h"
#include "sheets/pages/look/Pg3DScaling.h"
#include "sheets/pages/look/PgChrom.h"

using namespace looktest;
using namespace zvr::user;

namespace {
constexpr int kXAuto = 16240, kYAuto = 17026, kPlainY = 17067, kNormalisedY = 17047, kYAutoOption = 16905,
              kNormValue = 17048, kXMin = 16620, kXMax = 16626, kYMax = 16641, kCurrent = 17000,
              kPeak1 = 16903, kPeak2 = 16904, kPeak3 = 19171;

// The Apply button is enabled while a page is marked modified and greyed once the changes are
// applied, so its state tells whether anything is left to apply.
bool Modified(LookSheet& sheet) {
    return ::IsWindowEnabled(::GetDlgItem(sheet.Sheet().m_hWnd, ID_APPLY_NOW));
}

std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& box : MessageBoxes())
        texts.push_back(box.text);
    return texts;
}

// Limits as a definition of the older form holds them: an axis is automatic while both its limits are.
void SetLimits(DrawDef2D& plot, const FRect& limits) {
    plot.m_limits = limits;
    // Both ends must be missing: {kMissing, 10, 2, 0} leaves m_xAuto at 0 because the right end is
    // 2, and m_yAuto at 0 because neither 0 nor 10 is missing.
    plot.m_xAuto = limits.left == kMissing && limits.right == kMissing;
    plot.m_yAuto = limits.bottom == kMissing && limits.top == kMissing;
}

class PgScalingTest : public LookPageTest {};

// Each case applies a fresh sheet and reads the outcome from the recorded message boxes. Equal
// limits are refused as well as crossed ones: x from 5 to 5 and y from 2 to 1 both bring a
// message, while a missing end or a set automatic flag switches off the check of that axis.
TEST_F(PgScalingTest, LimitsAreCheckedUnlessAnAxisOrALimitIsAutomatic) {
    struct Case {
        const char* what;
        FRect limits; // x min, y max, x max, y min
        const char* message;
        int focus;
        bool xAuto = false; // the x axis automatic whatever its limits
    } cases[] = {
        {"equal x limits", {5, 10, 5, 0}, "x maximum", kXMax},
        {"equal x limits of an automatic axis", {5, 10, 5, 0}, nullptr, 0, true},
        {"crossed y limits", {0, 1, 10, 2}, "y maximum", kYMax},
        {"x limits automatic", {kMissing, 10, kMissing, 0}, nullptr, 0},
        {"one x limit automatic", {kMissing, 10, 2, 0}, nullptr, 0},
        {"y automatic", {0, kMissing, 10, kMissing}, nullptr, 0},
    };
    for (const Case& c : cases) {
        // The fixture resets only after the whole test, so each case clears the recorded boxes for
        // itself; otherwise the count of one below would include those of earlier cases.
        ResetForTest();
        DefChrom chrom;
        SetLimits(chrom, c.limits);
        chrom.m_xAuto |= c.xAuto;
        LookSheet sheet(chrom, RUNTIME_CLASS(Pg2DScaling));
        // No control is touched, so the page is marked modified by hand; this also enables the
        // Apply button whose state is checked after a refusal.
        sheet.Page()->SetModified(TRUE);
        sheet.Apply();
        if (!c.message) {
            EXPECT_TRUE(MessageBoxes().empty()) << c.what;
            continue;
        }
        ASSERT_EQ(MessageBoxes().size(), 1u) << c.what;
        EXPECT_NE(MessageBoxes()[0].text.find(c.message), std::string::npos) << c.what;
        EXPECT_EQ(::GetFocus(), sheet.Item(c.focus)) << c.what;
        EXPECT_TRUE(Modified(sheet)) << c.what << ": nothing was applied";
    }
}

// The box is clicked while the limits are 1 to 8 and 2 to 9. On Apply only the x pair becomes
// kMissing; the y pair and its flag must come through untouched.
TEST_F(PgScalingTest, CheckingAnAxisAutomaticMakesItsLimitsAutomatic) {
    DefChrom chrom;
    SetLimits(chrom, {1, 9, 8, 2});
    LookSheet sheet(chrom, RUNTIME_CLASS(Pg2DScaling));
    EXPECT_TRUE(sheet.Enabled(kXMin));
    sheet.Click(kXAuto);
    EXPECT_FALSE(sheet.Enabled(kXMin));
    sheet.Apply();
    EXPECT_EQ(chrom.m_limits, (FRect{kMissing, 9, kMissing, 2}));
    EXPECT_EQ(chrom.m_xAuto, 1);
    EXPECT_EQ(chrom.m_yAuto, 0);
}

// The x limits 0 to 10 leave the automatic box unchecked from the start, so the click on
// normalised y must keep it unchecked and also lock it, while it opens the normalisation value.
TEST_F(PgScalingTest, NormalisingYForcesFixedXLimitsExceptWhereThereIsNoNormalisation) {
    DefChrom chrom;
    SetLimits(chrom, {0, kMissing, 10, kMissing});
    LookSheet sheet(chrom, RUNTIME_CLASS(Pg2DScaling));
    EXPECT_TRUE(sheet.Checked(kYAuto));
    EXPECT_FALSE(sheet.Enabled(kNormValue));
    sheet.Click(kNormalisedY);
    EXPECT_FALSE(sheet.Checked(kXAuto));
    EXPECT_FALSE(sheet.Enabled(kXAuto));
    EXPECT_TRUE(sheet.Enabled(kNormValue));
    EXPECT_FALSE(sheet.Enabled(kYAutoOption)) << "the option belongs to plain automatic y";
    sheet.Apply();
    EXPECT_EQ(chrom.m_yNormalize, 1);

    DefGPCDistPlot dist;
    SetLimits(dist, {0, kMissing, 10, kMissing});
    LookSheet distSheet(dist, RUNTIME_CLASS(Pg2DScaling));
    for (int id : {kPlainY, kNormalisedY, kYAutoOption, kNormValue})
        EXPECT_FALSE(distSheet.Enabled(id)) << id;
}

// The page reuses its option buttons for this kind of definition: the first two get other captions
// and the third is hidden. The choice is read without an Apply, so the click itself must write
// m_yScaling.
TEST_F(PgScalingTest, ACalibrationPlotChoosesBetweenTwoScales) {
    DefLCCalPlot cal;
    LookSheet sheet(cal, RUNTIME_CLASS(Pg2DScaling));
    EXPECT_EQ(sheet.Text(kPeak1), "&Linear scale");
    EXPECT_EQ(sheet.Text(kPeak2), "Lo&g scale");
    EXPECT_FALSE(sheet.Visible(kPeak3));
    sheet.Click(kPeak2);
    EXPECT_EQ(cal.m_yScaling, 1);
}

TEST_F(PgScalingTest, LeavingALimitUnchangedMarksNothingAndAChangeIsTaken) {
    DefChrom chrom;
    SetLimits(chrom, {1, 9, 8, 2});
    LookSheet sheet(chrom, RUNTIME_CLASS(Pg2DScaling));
    // Moving the focus into x min and out again, with its text untouched, must not count as an
    // edit.
    sheet.Click(kXMin);
    sheet.Click(kYMax);
    EXPECT_FALSE(Modified(sheet));
    // Type ends with a Tab, so the edit has already lost the focus, and the 3 been taken, before
    // the next click.
    sheet.Type(kXMin, "3");
    sheet.Click(kYMax);
    EXPECT_TRUE(Modified(sheet));
    EXPECT_EQ(chrom.m_limits.left, 3.0) << "leaving the edit takes the value";
}

TEST_F(PgScalingTest, TheOwnersCurrentValuesKeepAutomaticAxesAutomatic) {
    DefChrom chrom;
    SetLimits(chrom, {kMissing, 9, kMissing, 2});
    Owner owner;
    owner.answer = [](UINT message, DrawDef* def) {
        if (message == WM_USER + 3)
            static_cast<DrawDef2D*>(def)->m_limits = {1, 20, 5, 10};
    };
    LookSheet sheet(chrom, RUNTIME_CLASS(Pg2DScaling), 1, &owner);
    EXPECT_TRUE(sheet.Enabled(kCurrent));
    sheet.Click(kCurrent);
    EXPECT_EQ(owner.messages, (std::vector<UINT>{WM_USER + 3}));
    // The owner's x values 1 and 5 are dropped because x was automatic, while the fixed y pair
    // goes from 2 and 9 to 10 and 20.
    EXPECT_EQ(chrom.m_limits, (FRect{kMissing, 20, kMissing, 10}));
    EXPECT_EQ(sheet.Text(kYMax), "20");
    sheet.Click(kXAuto);
    EXPECT_EQ(owner.messages.back(), (UINT)(WM_USER + 2))
        << "a changed automatic flag is a new normalisation";

    DefChrom alone;
    LookSheet without(alone, RUNTIME_CLASS(Pg2DScaling), 1);
    without.Click(kCurrent); // no owner: nobody is asked, nothing breaks
    LookSheet host(alone, RUNTIME_CLASS(Pg2DScaling), 0);
    EXPECT_FALSE(host.Enabled(kCurrent)) << "the host's sheets have no view to ask";
}

TEST_F(PgScalingTest, RotationTurnsThePlot) {
    DefChrom chrom;
    LookSheet sheet(chrom, RUNTIME_CLASS(PgRotation));
    sheet.Click(17066);
    EXPECT_EQ(chrom.m_rotation, 2);
    EXPECT_TRUE(Modified(sheet));
}

TEST_F(PgScalingTest, ThreeDLimitsAreCheckedAndTheViewGivesItsOwn) {
    Def3D plot;
    // The last two numbers are the z pair, minimum then maximum, so 1.0 above 0.5 is the only pair
    // out of order.
    plot.m_limits3D = {0, 10, 10, 0, 1.0, 0.5};
    Owner owner;
    owner.answer = [](UINT message, DrawDef* def) {
        if (message == WM_USER + 4)
            static_cast<Def3D*>(def)->m_limits3D = {0, 4, 3, 1, 2, 6};
    };
    LookSheet sheet(plot, RUNTIME_CLASS(Pg3DScaling), 1, &owner);
    sheet.Page()->SetModified(TRUE);
    sheet.Apply();
    ASSERT_EQ(Messages(), (std::vector<std::string>{"The z maximum must be greater than the z minimum."}));
    EXPECT_EQ(::GetFocus(), sheet.Item(16221));
    sheet.Click(kCurrent);
    EXPECT_EQ(owner.messages, (std::vector<UINT>{WM_USER + 4}));
    EXPECT_EQ(sheet.Text(16221), "6");
    // The view's z pair is 2 to 6, so this second Apply passes, and the box count stays at the one
    // from the first.
    sheet.Apply();
    EXPECT_EQ(MessageBoxes().size(), 1u);

    Def3D automatic;
    automatic.m_limits3D = {kMissing, kMissing, kMissing, kMissing, kMissing, kMissing};
    LookSheet host(automatic, RUNTIME_CLASS(Pg3DScaling), 0);
    EXPECT_FALSE(host.Enabled(kCurrent));
    host.Page()->SetModified(TRUE);
    host.Apply();
    EXPECT_EQ(MessageBoxes().size(), 1u) << "automatic limits are not checked";
}

// Equal ends count as out of order, so 10 to 10 is refused; a missing start or m_fractions at 0
// switches the check off, which is why 0 to 0 passes in the last case.
TEST_F(PgScalingTest, TickMarksMustStartBeforeTheyEndWhileTheyAreDrawn) {
    struct Case {
        const char* what;
        int ticks;
        double start, end;
        bool refused;
    } cases[] = {
        {"equal", 1, 10, 10, true},
        {"automatic start", 1, kMissing, 5, false},
        {"ordered", 1, 1, 5, false},
        {"equal but not drawn", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        ResetForTest();
        DefChrom chrom;
        chrom.m_fractions = c.ticks;
        chrom.m_fractionStart = c.start;
        chrom.m_fractionEnd = c.end;
        LookSheet sheet(chrom, RUNTIME_CLASS(PgChrom));
        sheet.Page()->SetModified(TRUE);
        sheet.Apply();
        EXPECT_EQ(MessageBoxes().size(), c.refused ? 1u : 0u) << c.what;
    }
    DefChrom chrom;
    chrom.m_fractions = 1;
    LookSheet sheet(chrom, RUNTIME_CLASS(PgChrom));
    // m_fractions is 1, so this click turns the marks off: the five controls in the loop go grey
    // while the two after it stay usable, and Apply stores 0.
    sheet.Click(16242);
    for (int id : {16243, 16244, 16245, 16251, 16983})
        EXPECT_FALSE(sheet.Enabled(id)) << id;
    EXPECT_TRUE(sheet.Enabled(19141));
    EXPECT_TRUE(sheet.Enabled(19170));
    sheet.Apply();
    EXPECT_EQ(chrom.m_fractions, 0);
}

} // namespace
