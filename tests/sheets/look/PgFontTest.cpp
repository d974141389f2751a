// The fonts page driven as a user would: font buttons by the definition's names, fonts left out by class
// with the current font moved and shown, sizes from the list and typed, each font's own face, size,
// style and colour, the sample on the background behind the font, the faces the machine offers, and the
// font shown kept with the definition.
#include "support/LookSheet.h"

#include "platform/datamodel/definitions/DefText.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/samples/DefPlate.h"
#include "sheets/DefLook.h"
#include "sheets/pages/look/PgFont.h"

#include <array>
#include <cstring>
#include <memory>

using namespace looktest;
using namespace zvr::user;

namespace {

// The position is the font number: kFonts[i] is the button of font i. The ids are unevenly spaced,
// so a button can't be computed from the first id.
constexpr std::array<int, 8> kFonts = {16150, 16151, 16153, 16155, 16157, 16159, 16160, 16162};
constexpr int kStrikeOut = 16001, kBold = 16005, kItalic = 16006, kFontSize = 16011, kSample = 16013,
              kColor = 16015, kFace = 16017, kFrame = 17075;

// Hands out a reference, so a test can set the definition's current font by assignment before it
// opens the sheet.
int& CurrentFont(DrawDef& def) {
    return DefLook::Current(&def, DefLook::Font);
}

// Returns a copy. Changing it leaves the definition as it was until the copy is passed back
// through SetLogFont with the same number.
LOGFONT Font(const DrawDef& def, int i) {
    LOGFONT lf;
    def.GetLogFont(nullptr, lf, i);
    return lf;
}

class PgFontTest : public LookPageTest {};

// The frame and the first button appear or vanish together, depending on whether there is a choice
// to make. The button of font 5 stays hidden for all three definitions.
TEST_F(PgFontTest, ASingleFontNeedsNoChoiceExceptOnAPlate) {
    struct Case {
        const char* what;
        std::unique_ptr<DrawDef> def;
        bool choice;
    } cases[] = {{"text", std::make_unique<DefText>(), false},
                 {"plate", std::make_unique<DefPlate>(), true},
                 {"table", std::make_unique<DefTable>(), true}};
    for (Case& c : cases) {
        LookSheet sheet(*c.def, RUNTIME_CLASS(PgFont), 1);
        EXPECT_EQ(sheet.Visible(kFonts[0]), c.choice) << c.what;
        EXPECT_EQ(sheet.Visible(kFrame), c.choice) << c.what;
        EXPECT_FALSE(sheet.Visible(kFonts[5])) << c.what;
    }
}

// The font shown is kept with the definition; a number it names no font for shows the first.
TEST_F(PgFontTest, TheFontShownIsTheDefinitionsOwn) {
    // A table names fonts 0 to 4, so 3 is shown as stored, while 6, past the last, and -1, before
    // the first, both fall back to button 0.
    struct Case {
        int stored, shown;
    } cases[] = {{3, 3}, {6, 0}, {-1, 0}};
    for (const Case& c : cases) {
        DefTable table; // five fonts
        CurrentFont(table) = c.stored;
        {
            // The sheet lives in its own block and is gone before the stored number is read. No
            // Apply is called, so the click on font 1 has to reach the definition without it.
            LookSheet sheet(table, RUNTIME_CLASS(PgFont), 1);
            EXPECT_TRUE(sheet.Checked(kFonts[c.shown])) << c.stored;
            sheet.Click(kFonts[1]);
        }
        EXPECT_EQ(table.m_curFont, 1) << c.stored;
    }
}

TEST_F(PgFontTest, TheMachinesFacesAreOfferedAndTheFontsOwnFaceIsChosen) {
    DefTable table;
    // The controls show the current font, so it has to be the one whose face is replaced below.
    // Left at another number, the combo would show that font's face instead.
    CurrentFont(table) = 2;
    LOGFONT lf = Font(table, 2);
    // The name takes 16 characters and a terminator, which fits the 32 characters of lfFaceName.
    std::strcpy(lf.lfFaceName, "Liberation Serif");
    table.SetLogFont(lf, 2);
    LookSheet sheet(table, RUNTIME_CLASS(PgFont), 1);
    LRESULT faces = ::SendMessage(sheet.Item(kFace), CB_GETCOUNT, 0, 0);
    EXPECT_GT(faces, 1);
    EXPECT_EQ(sheet.Text(kFace), "Liberation Serif");
    sheet.Apply();
    EXPECT_STREQ(Font(table, 2).lfFaceName, "Liberation Serif");
}

TEST_F(PgFontTest, AFaceMissingFromTheMachineIsKept) {
    DefText text;
    CurrentFont(text) = 0;
    LOGFONT lf = Font(text, 0);
    lf.lfHeight = -11; // a character height: the size is its magnitude
    text.SetLogFont(lf, 0);
    LookSheet sheet(text, RUNTIME_CLASS(PgFont), 1);
    EXPECT_EQ(sheet.Text(kFontSize), "11");
    // A change to another attribute makes Apply write the font back, so the face is checked on a
    // font that was really rewritten and not merely left untouched.
    sheet.Click(kItalic);
    sheet.Apply();
    EXPECT_STREQ(Font(text, 0).lfFaceName, "Arial") << "the stored face stays though the list lacks it";
    EXPECT_EQ(Font(text, 0).lfItalic, 1);
}

TEST_F(PgFontTest, FontsTheClassDoesNotUseAreLeftOutAndTheMovedFontIsShown) {
    DefTable table;
    // Every font gets its own height, 20 plus its number, so a size on the page tells which font
    // it came from. Font 4 is disabled here and the selection moves to 3, hence the 23. Had the
    // controls kept font 4's values, Apply would have written 24 into font 3, which the last loop
    // would catch.
    for (int i = 0; i < DrawDef::FontCount; ++i) {
        LOGFONT lf = Font(table, i);
        lf.lfHeight = 20 + i;
        table.SetLogFont(lf, i);
    }
    CurrentFont(table) = 4;
    LookSheet sheet(table, RUNTIME_CLASS(PgFont), 0);
    EXPECT_FALSE(sheet.Enabled(kFonts[4]));
    EXPECT_TRUE(sheet.Checked(kFonts[3]));
    EXPECT_EQ(sheet.Text(kFontSize), "23") << "the controls show the font made current";
    sheet.Apply();
    for (int i = 0; i < DrawDef::FontCount; ++i)
        EXPECT_EQ(Font(table, i).lfHeight, 20 + i) << "font " << i;
}

// Edits to fonts 0 and 2 are interleaved through one set of controls. Each switch has to save the
// font being left and load the one selected, or a style or size would leak from one to the other.
TEST_F(PgFontTest, EachFontKeepsItsOwnSizeStyleAndColour) {
    DefChrom chrom;
    CurrentFont(chrom) = 0;
    LOGFONT semi = Font(chrom, 2);
    // 600 lies between normal, 400, and bold, 700, and the check box can show neither. Storing the
    // box's state without a user's change would turn 600 into 400.
    semi.lfWeight = 600;
    chrom.SetLogFont(semi, 2);
    // Answers the colour dialog in the user's place: a returned colour counts as OK.
    SetColorDialogHook([](const ColorDialogRecord&) -> std::optional<COLORREF> { return RGB(0, 160, 0); });
    LookSheet sheet(chrom, RUNTIME_CLASS(PgFont), 1);
    sheet.Choose(kFontSize, 6); // "12" in the template's list
    EXPECT_EQ(Font(chrom, 0).lfHeight, 12) << "a size picked from the list is stored at once";
    sheet.Click(kBold);
    sheet.Click(kColor);
    EXPECT_EQ(sheet.Pixel(kColor), RGB(0, 160, 0));
    sheet.Click(kFonts[2]);
    EXPECT_FALSE(sheet.Checked(kBold)) << "a weight of 600 is not bold";
    sheet.Type(kFontSize, "30");
    EXPECT_EQ(Font(chrom, 2).lfHeight, 8) << "typing takes effect at the next exchange";
    // Apply is enabled by the typing itself, although the font still holds its old height of 8.
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(sheet.Sheet().m_hWnd, ID_APPLY_NOW)));
    sheet.Click(kStrikeOut);
    // The typed 30 must be in font 2 before this switch reloads the size control with font 0's 12,
    // or it would be lost.
    sheet.Click(kFonts[0]);
    EXPECT_TRUE(sheet.Checked(kBold));
    EXPECT_EQ(sheet.Text(kFontSize), "12");
    sheet.Apply();
    EXPECT_EQ(Font(chrom, 0).lfWeight, 700);
    EXPECT_EQ(chrom.GetFontColor(0), RGB(0, 160, 0));
    EXPECT_EQ(Font(chrom, 2).lfHeight, 30);
    EXPECT_EQ(Font(chrom, 2).lfWeight, 600) << "bold left alone keeps the stored weight";
    EXPECT_EQ(Font(chrom, 2).lfStrikeOut, 1);
    EXPECT_EQ(Font(chrom, 0).lfStrikeOut, 0);
}

TEST_F(PgFontTest, TheSampleStandsOnTheBackgroundBehindItsFont) {
    DefTable table;
    // With both flags at 0 the table's own two colours count, and they differ, so the pixel tells
    // which background the sample was drawn on.
    table.m_sysBkColor = 0;
    table.m_sysHeadColor = 0;
    table.m_bkColor = RGB(250, 240, 200);
    table.m_headColor = RGB(200, 220, 250);
    CurrentFont(table) = 1;
    LookSheet sheet(table, RUNTIME_CLASS(PgFont), 1);
    EXPECT_EQ(sheet.Pixel(kSample, 4, 4), RGB(200, 220, 250)) << "the headings font on the headings";
    sheet.Click(kFonts[2]);
    EXPECT_EQ(sheet.Pixel(kSample, 4, 4), RGB(250, 240, 200));
    // Set behind the open sheet. The switch to font 3 makes the sample follow the definition as it
    // is now.
    table.m_sysBkColor = 1;
    sheet.Click(kFonts[3]);
    EXPECT_EQ(sheet.Pixel(kSample, 4, 4), GetSysColor(COLOR_WINDOW) & 0xFFFFFF) << "transparent: the window";
}

// Calls the enumeration callback directly with made-up fonts, so the result doesn't hang on what
// the machine has installed. The @ alone doesn't rule a face out: the same name is refused under
// language 0x411 and offered under 0x409.
TEST_F(PgFontTest, VerticalAndRasterFacesAreNotOffered) {
    Owner parent;
    CComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &parent, 1));
    struct Case {
        const char* face;
        int type;
        LANGID language;
        bool offered;
    } cases[] = {{"@MS Gothic", TRUETYPE_FONTTYPE, 0x411, false},
                 {"@MS Gothic", TRUETYPE_FONTTYPE, 0x409, true},
                 {"MS Gothic", TRUETYPE_FONTTYPE, 0x411, true},
                 {"Fixedsys", RASTER_FONTTYPE, 0x409, false}};
    for (const Case& c : cases) {
        // Starts each case from an empty list, so a count of 1 means that this face was added.
        box.ResetContent();
        ZvrSetUserDefaultLangID(c.language);
        ENUMLOGFONTEX font{};
        // A font enumeration stops when its callback returns 0, so a face that is turned down must
        // return 1 as well, or the faces after it would never be seen.
        std::strcpy(reinterpret_cast<char*>(font.elfLogFont.lfFaceName), c.face);
        EXPECT_EQ(PgFont::LoadFontNames(&font, nullptr, c.type, (LPARAM)box.m_hWnd), 1)
            << "enumeration goes on";
        EXPECT_EQ(box.GetCount() == 1, c.offered) << c.face << " " << c.language;
    }
    // The last case leaves the same language, but setting it here keeps later tests independent of
    // the order of the cases.
    ZvrSetUserDefaultLangID(0x409);
    box.DestroyWindow();
}

} // namespace
