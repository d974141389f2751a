// The spectrum index page: its switches and mass settings stored, what the project's 3-D data shows, and
// the two ranges refused in order when empty or reversed but never when open.
#include "tests/sheets/plot/support/PageDriver.h"

#include "platform/datamodel/definitions/plots/DefSpecIndex.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/pages/plot/PgSpecIndex.h"

#include <gtest/gtest.h>

#include <string>

using zvr::test::PageDriver;

namespace {

// Tests the spectrum index page's stored settings, the controls that depend on the project's
// options, and the validation of its two ranges. Ordinary edits wait for Apply without repainting,
// while the ranges are checked through the driver's Leave. A refusal is judged by three things
// together: the page stays, one message with the expected text appears, and the focus lands on the
// end of the faulty range.
enum : int {
    kPeakNames = 16213,
    kPurity = 16228,
    kMassOffset = 17099,
    kMassLevel = 17104,
    kIndexLibrary = 19114,
    kWindowFrom = 17016,
    kWindowTo = 17017,
    kSpectraFrom = 16225,
    kSpectraTo = 16226,
    kTimeWindow = 17032,
};
// String resource ids, turned into text by LoadString before being compared with the message
// shown.
constexpr UINT kBadWindow = 16758, kBadSpectra = 16884;

} // namespace

TEST(PgSpecIndexTest, SwitchesAndMassSettingsAreStored) {
    DefSpecIndex def;
    PageDriver page(&def, RUNTIME_CLASS(PgSpecIndex), 0, {5});
    page.Click(kPeakNames);
    page.Click(kPurity);
    page.Type(kMassLevel, "7.5");
    EXPECT_TRUE(page.Modified());
    EXPECT_EQ(page.Paints(), 0) << "waits for Apply";
    ASSERT_TRUE(page.Apply());
    EXPECT_EQ(def.m_showPeakNames, 1);
    EXPECT_EQ(def.m_showPurity, 1);
    EXPECT_DOUBLE_EQ(def.m_massThreshold, 7.5);
}

TEST(PgSpecIndexTest, MassSettingsNeedTheProjects3DData) {
    for (bool with3D : {false, true}) {
        DefSpecIndex def;
        PageDriver page(&def, RUNTIME_CLASS(PgSpecIndex), 0,
                        with3D ? std::initializer_list<int>{5} : std::initializer_list<int>{});
        // All three values belong to one enum, so the list needs no casts.
        for (int id : {kMassOffset, kMassLevel, kIndexLibrary})
            EXPECT_EQ(page.Visible(id), with3D) << id;
    }
}

TEST(PgSpecIndexTest, AnEmptyOrReversedRangeIsRefusedTheWindowFirst) {
    struct Case {
        const char *windowFrom, *windowTo, *spectraFrom, *spectraTo;
        UINT message; // 0: the page lets go
        // Compared only when the page refuses, so rows that are accepted put 0 here.
        int focus;
    } cases[] = {
        {"2", "3", "200", "400", 0, 0},
        {"", "1", "400", "", 0, 0}, // an open end is never refused
        {"3", "3", "200", "400", kBadWindow, kWindowTo},
        {"2", "3", "400", "400", kBadSpectra, kSpectraTo},
        {"5", "1", "400", "200", kBadWindow, kWindowTo},
    };
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.windowFrom) + ".." + c.windowTo + ", " + c.spectraFrom + ".." + c.spectraTo;
        DefSpecIndex def;
        PageDriver page(&def, RUNTIME_CLASS(PgSpecIndex));
        page.Click(kTimeWindow);
        page.Type(kWindowFrom, c.windowFrom);
        page.Type(kWindowTo, c.windowTo);
        page.Type(kSpectraFrom, c.spectraFrom);
        page.Type(kSpectraTo, c.spectraTo);
        // Cleared after the typing, so the single message counted below can come only from the
        // attempt to leave.
        zvr::user::MessageBoxes().clear();
        EXPECT_EQ(page.Leave(), c.message == 0) << what;
        // Accepted rows have no message or focus to compare.
        if (c.message == 0)
            continue;
        ASSERT_EQ(zvr::user::MessageBoxes().size(), 1u) << what;
        CString text;
        text.LoadString(c.message);
        EXPECT_EQ(zvr::user::MessageBoxes()[0].text, (LPCTSTR)text) << what;
        EXPECT_EQ(page.FocusId(), c.focus) << what;
    }
}
