// The plate drawable: well layouts and labels of every plate type and start corner, the
// viewport and fitted view, zoom geometry, look-ups, label hiding, printing, and layouts or
// definitions it must refuse.
#include "views/plate/PlateDrawable.h"
#include "graphics/drawing/MDC.h"
#include "host/reportmethods/DemoPlates.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/samples/DefPlate.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/framework/ui/MsgBoard.h"
#include "platform/mfc/drawing/CPrintInfo.h"
#include "tests/graphics/support/RasterTarget.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

// A plate of 3 rows and 4 columns on a pitch of 10, its first well 5 in from the top left.
PlateDef Small(int corner, bool rowsFirst, bool serpentine) {
    PlateDef d("small");
    d.m_width = 40.0f;
    d.m_height = 30.0f;
    d.m_wellDiameter = 8.0f;
    d.m_rows = 3;
    d.m_columns = 4;
    d.m_rowPitch = d.m_colPitch = 10.0f;
    d.m_topOffset = d.m_leftOffset = 5.0f;
    d.m_startCorner = corner;
    d.m_rowsFirst = rowsFirst;
    d.m_serpentine = serpentine;
    return d;
}

// The labels as they lie on the plate, top row first, left to right.
std::string Grid(const PlateDrawable& plate) {
    std::string text;
    for (double y = 25.0; y > 0.0; y -= 10.0) {
        for (double x = 5.0; x < 40.0; x += 10.0) {
            for (int i = 0; i < plate.Wells().GetSize(); ++i) {
                const WellGrob& w = *plate.Wells()[i];
                if (std::fabs(w.m_x - x) < 1e-9 && std::fabs(w.m_y - y) < 1e-9) {
                    text += std::string(w.m_label) + " ";
                }
            }
        }
        text += "/ ";
    }
    return text;
}

TEST(PlateDrawableTest, RunningNumbersStartAtTheCornerAndMayTurnBack) {
    const struct {
        int corner;
        bool rowsFirst;
        bool serpentine;
        const char* grid;
    } cases[] = {
        {0, true, false, "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / "},
        {0, false, false, "1 4 7 10 / 2 5 8 11 / 3 6 9 12 / "},
        {1, true, false, "9 10 11 12 / 5 6 7 8 / 1 2 3 4 / "},
        // The second row from the bottom runs right to left.
        {1, true, true, "9 10 11 12 / 8 7 6 5 / 1 2 3 4 / "},
        {2, true, false, "4 3 2 1 / 8 7 6 5 / 12 11 10 9 / "},
        {3, true, false, "12 11 10 9 / 8 7 6 5 / 4 3 2 1 / "},
        {0, false, true, "1 6 7 12 / 2 5 8 11 / 3 4 9 10 / "},
        {3, false, true, "10 9 4 3 / 11 8 5 2 / 12 7 6 1 / "},
        {4, true, false, "/ / / "}, // no such corner: no wells
    };
    for (const auto& c : cases) {
        PlateDef def = Small(c.corner, c.rowsFirst, c.serpentine);
        PlateDrawable plate(nullptr);
        ASSERT_TRUE(plate.SetPlateDef(&def, 0));
        EXPECT_EQ(Grid(plate), c.grid) << c.corner << c.rowsFirst << c.serpentine;
    }
}

TEST(PlateDrawableTest, RowAndColumnNamesTakeLettersWhereAsked) {
    PlateDef def = Small(0, false, false);
    def.m_rowColNames = 1;
    def.m_rowLetters = 1;
    PlateDrawable plate(nullptr);
    plate.SetPlateDef(&def, 0);
    EXPECT_EQ(Grid(plate), "A,1 A,2 A,3 A,4 / B,1 B,2 B,3 B,4 / C,1 C,2 C,3 C,4 / ");
    def.m_rowsFirst = 1; // the column part first
    plate.SetPlateDef(&def, 0);
    EXPECT_EQ(Grid(plate), "1,A 2,A 3,A 4,A / 1,B 2,B 3,B 4,B / 1,C 2,C 3,C 4,C / ");
    def.m_rowsFirst = 0;
    def.m_rowLetters = 0;
    def.m_colLetters = 1;
    def.m_startCorner = 3;
    plate.SetPlateDef(&def, 0);
    EXPECT_EQ(Grid(plate), "3,D 3,C 3,B 3,A / 2,D 2,C 2,B 2,A / 1,D 1,C 1,B 1,A / ");
}

TEST(PlateDrawableTest, StaggeredRowsAndColumnsMove) {
    PlateDef def = Small(0, true, false);
    def.m_rowShift = 2.0f;
    def.m_rowShiftMode = PlateDef::EvenShifted;
    def.m_colShift = 3.0f;
    def.m_colShiftMode = PlateDef::OddShifted;
    PlateDrawable plate(nullptr);
    plate.SetPlateDef(&def, 0);
    const WellGrob& first = *plate.GetWellGrob(CString("1")); // row 1, column 1: column shifted down
    const WellGrob& sixth = *plate.GetWellGrob(CString("6")); // row 2, column 2: row shifted right
    const WellGrob& fifth = *plate.GetWellGrob(CString("5")); // row 2, column 1: both
    EXPECT_DOUBLE_EQ(first.m_x, 5.0);
    EXPECT_DOUBLE_EQ(first.m_y, 22.0);
    EXPECT_DOUBLE_EQ(sixth.m_x, 17.0);
    EXPECT_DOUBLE_EQ(sixth.m_y, 15.0);
    EXPECT_DOUBLE_EQ(fifth.m_x, 7.0);
    EXPECT_DOUBLE_EQ(fifth.m_y, 12.0);
    EXPECT_EQ(first.m_bounds, FRect(1.0, 26.0, 9.0, 18.0));
}

TEST(PlateDrawableTest, TraysLieOnTheirCircles) {
    const double deg = std::numbers::pi / 180.0;
    const struct {
        int type;
        int count;
        const char* label;
        double x, y, r, extent;
    } cases[] = {
        {PlateDef::MdlB, 120, "1", 7.0, 7.0 + 4.155 + 2.135, 0.235, 14.0},
        // Carousel 1 lies at 18 degrees, its first position straight above its centre.
        {PlateDef::MdlB, 120, "25", 7.0 + 4.155 * std::cos(18 * deg),
         7.0 + 4.155 * std::sin(18 * deg) + 2.135, 0.235, 14.0},
        {PlateDef::MdlN, 48, "13", 6.0 + 5.09375, 6.0, 0.28125, 12.0}, // a quarter turn clockwise
        {PlateDef::MdlP, 96, "25", 6.0 + 5.09375, 6.0, 0.15625, 12.0},
        {PlateDef::HP100, 100, "1", 6.5 + 3.125 * std::cos(-81 * deg), 6.5 + 3.125 * std::sin(-81 * deg),
         0.21875, 13.0},
        // Label 2 is the first position of the second ring, 6 the second of the first.
        {PlateDef::HP100, 100, "2", 6.5 + 3.71875 * std::cos(-81 * deg), 6.5 + 3.71875 * std::sin(-81 * deg),
         0.21875, 13.0},
        {PlateDef::HP100, 100, "6", 6.5 + 3.125 * std::cos(-63 * deg), 6.5 + 3.125 * std::sin(-63 * deg),
         0.21875, 13.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " of type " + std::to_string(c.type));
        PlateDef def = zvr::host::Tray(c.type);
        PlateDrawable plate(nullptr);
        ASSERT_TRUE(plate.SetPlateDef(&def, 0));
        EXPECT_EQ(plate.Wells().GetSize(), c.count);
        EXPECT_EQ(plate.GetFullView(), FRect(0.0, c.extent, c.extent, 0.0));
        const WellGrob* w = plate.GetWellGrob(CString(c.label));
        ASSERT_NE(w, nullptr);
        EXPECT_NEAR(w->m_x, c.x, 1e-9);
        EXPECT_NEAR(w->m_y, c.y, 1e-9);
        EXPECT_NEAR(w->m_bounds.right - w->m_x, c.r, 1e-9);
    }
}

TEST(PlateDrawableTest, AnUnknownTypeKeepsTheWellsAndTakesWidthAndHeight) {
    PlateDef def = Small(0, true, false);
    PlateDrawable plate(nullptr);
    plate.SetPlateDef(&def, 0);
    plate.SetWellData("3", &def);
    PlateDef odd = Small(0, true, false);
    odd.m_type = 5;
    odd.m_width = 50.0f;
    ASSERT_TRUE(plate.SetPlateDef(&odd, 0));
    EXPECT_EQ(plate.Wells().GetSize(), 12);
    EXPECT_EQ(plate.GetWellGrob(&def)->m_label, "3");
    EXPECT_EQ(plate.GetFullView(), FRect(0.0, 30.0, 50.0, 0.0));
    // A new layout makes new, empty wells.
    plate.SetPlateDef(&def, 0);
    EXPECT_EQ(plate.GetWellGrob(&def), nullptr);
}

TEST(PlateDrawableTest, LookUpsAnswerTheFirstMatch) {
    PlateDef def = Small(0, true, false);
    PlateDrawable plate(nullptr);
    plate.SetPlateDef(&def, 0);
    int marker = 0;
    EXPECT_EQ(plate.SetWellData("no such well", &marker), nullptr);
    WellGrob* seven = plate.SetWellData("7", &marker);
    ASSERT_NE(seven, nullptr);
    plate.SetWellData("9", &marker);
    EXPECT_EQ(plate.GetWellGrob(&marker), seven);
    int index = 99;
    EXPECT_TRUE(plate.Wells().Find(seven, &index));
    EXPECT_EQ(index, 6);
    EXPECT_FALSE(plate.Wells().Find(CString("7 "), &index));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(plate.Wells().FindData(&index, &index), nullptr);
    EXPECT_EQ(index, -1);
    // A copy of the wells owns clones.
    WellGrobs copy(plate.Wells());
    EXPECT_EQ(copy.GetSize(), 12);
    EXPECT_NE(copy[6], seven);
    EXPECT_EQ(copy[6]->m_data, &marker);
}

TEST(PlateDrawableTest, TheViewportKeepsItsMarginsAndTheViewItsAspect) {
    PlateDef def = Small(0, true, false); // 40 x 30
    PlateDrawable plate(nullptr);
    plate.SetPlateDef(&def, 0);
    plate.SetBoundingRect(CRect(0, 0, 150, 150), nullptr); // grown to 200 x 200 first
    EXPECT_EQ(plate.GetViewport(), CRect(50, 50, 150, 150));
    // 100 x 100 for a plate of 40 x 30: the height is widened to 40 below the top.
    EXPECT_EQ(plate.GetFittedView(), FRect(0.0, 30.0, 40.0, -10.0));
    plate.SetBoundingRect(CRect(0, 0, 1100, 400), nullptr); // 1000 x 300
    // Full height 300 needs a width of 400; the right edge moves out to 100.
    EXPECT_EQ(plate.GetFittedView(), FRect(0.0, 30.0, 100.0, 0.0));
    EXPECT_EQ(plate.FitViewToViewport(FRect(5.0, 5.0, 5.0, 0.0)), FRect());
    // The part of the viewport the plate covers.
    EXPECT_EQ(plate.VisiblePlate(), CRect(50, 50, 450, 350));
}

TEST(PlateDrawableTest, ZoomGeometryRefusesWhatWouldDegenerate) {
    PlateDef def = Small(0, true, false);
    PlateDrawable plate(nullptr);
    plate.SetPlateDef(&def, 0);
    plate.SetBoundingRect(CRect(0, 0, 500, 400), nullptr); // viewport 400 x 300, the plate's aspect
    EXPECT_EQ(plate.PercentCurrView(100.0), FRect());
    EXPECT_EQ(plate.PercentCurrView(50.0), FRect(10.0, 22.5, 30.0, 7.5));
    EXPECT_EQ(plate.PercentCurrView(200.0), FRect(0.0, 30.0, 40.0, 0.0)); // held to the plate
    EXPECT_EQ(plate.PercentCurrView(0.05), FRect());

    FRect thin(10.0, 20.0, 10.03, 10.0); // narrower than 1/1000 of the plate
    EXPECT_EQ(plate.NewView(thin), 0);
    EXPECT_EQ(plate.GetView(), plate.GetFullView());
    EXPECT_EQ(plate.FullView(), 0);

    FRect part(10.0, 20.0, 30.0, 5.0);
    ASSERT_EQ(plate.NewView(part), 1);
    EXPECT_EQ(plate.GetView(), FRect(10.0, 20.0, 30.0, 5.0));
    // The same rectangle given inverted, as a band dragged up and left gives it.
    ASSERT_EQ(plate.FullView(), 1);
    FRect inverted(30.0, 5.0, 10.0, 20.0);
    ASSERT_EQ(plate.NewView(inverted), 1);
    EXPECT_EQ(plate.GetView(), FRect(10.0, 20.0, 30.0, 5.0));

    // The zoom stack, newest last.
    EXPECT_EQ(plate.PushZoom(), 1);
    FRect smaller(15.0, 15.0, 25.0, 7.5);
    plate.NewView(smaller);
    EXPECT_EQ(plate.GetZoomStackSize(), 1);
    EXPECT_TRUE(plate.IsZoomed());
    EXPECT_EQ(plate.PopZoom(), 1);
    EXPECT_EQ(plate.GetView(), FRect(10.0, 20.0, 30.0, 5.0));
    EXPECT_EQ(plate.PopZoom(), 0);
    EXPECT_EQ(plate.FullView(), 1);
    EXPECT_EQ(plate.FullView(), 0);
}

TEST(PlateDrawableTest, ImpossibleLayoutsAreRefusedAndForeignDefinitionsIgnored) {
    PlateDef good = Small(0, true, false);
    PlateDrawable plate(nullptr);
    plate.SetPlateDef(&good, 0);
    MsgBoard::Clear();
    PlateDef huge = Small(0, true, false);
    huge.m_rows = 100000;
    huge.m_columns = 100000;
    PlateDef nan = Small(0, true, false);
    nan.m_colPitch = std::numeric_limits<float>::quiet_NaN();
    PlateDef negative = Small(0, true, false);
    negative.m_wellDiameter = -3.0f;
    for (PlateDef* bad : {&huge, &nan, &negative}) {
        EXPECT_EQ(plate.SetPlateDef(bad, 1), 0);
        EXPECT_EQ(plate.GetPlateDef(), &good);
        EXPECT_EQ(plate.Wells().GetSize(), 12);
    }
    ASSERT_EQ(MsgBoard::Messages().size(), 3u);
    EXPECT_NE(MsgBoard::Messages()[0].text.Find("more wells than any plate holds"), -1);

    // A chromatogram definition is no plate display: the plate keeps its own.
    DefPlate* own = plate.GetDrawDef();
    DefChrom chrom;
    zvr::test::RasterTarget target(100, 100);
    plate.Draw(&target.dc(), &chrom);
    EXPECT_EQ(plate.GetDrawDef(), own);
}

TEST(PlateDrawableTest, OneLabelThatDoesNotFitHidesThemAll) {
    PlateDef def = Small(0, true, false);
    PlateDrawable plate(nullptr);
    plate.SetPlateDef(&def, 0);
    plate.SetBoundingRect(CRect(0, 0, 500, 400), nullptr);
    zvr::test::RasterTarget wide(500, 400);
    MDC mdc(&wide.dc(), plate.GetViewport(), plate.GetFittedView(), Rotate0, MDC::OriginLeft);
    WellGrob* w = plate.GetWellGrob(CString("5"));
    EXPECT_TRUE(w->WellLabelTextFits(&mdc));
    w->m_displayLabel = "a label far too long for its well";
    EXPECT_FALSE(w->WellLabelTextFits(&mdc));

    // Drawn: with the long label no text is written at all, without it the labels show.
    auto inked = [&] {
        zvr::test::RasterTarget target(500, 400);
        plate.GetDrawDef()->m_plateColor = RGB(255, 255, 255); // only outlines and labels ink
        plate.Draw(&target.dc());
        return target.CountNonWhite();
    };
    const int hidden = inked();
    w->m_displayLabel = "";
    EXPECT_GT(inked(), hidden);
}

TEST(PlateDrawableTest, PrintingGivesTheScreenBackAllItsMapping) {
    PlateDef def = Small(0, true, false);
    PlateDrawable plate(nullptr);
    plate.SetPlateDef(&def, 0);
    plate.SetBoundingRect(CRect(0, 0, 500, 400), nullptr);
    FRect part(10.0, 20.0, 30.0, 5.0);
    plate.NewView(part);
    plate.SetScrolledView(FRect(12.0, 20.0, 32.0, 5.0));
    const CRect viewport = plate.GetViewport();
    const FRect fitted = plate.GetFittedView();
    const FRect view = plate.GetView();
    plate.GetDrawDef()->m_transparent = 0;

    zvr::test::RasterTarget page(850, 1100);
    CPrintInfo info;
    info.m_rectDraw = CRect(0, 0, 8500, 11000);
    plate.OnBeginPrinting(&page.dc(), &info);
    EXPECT_EQ(info.GetMaxPage(), 1u);
    EXPECT_EQ(plate.GetDrawDef()->m_transparent, 1); // printed without background
    plate.OnPrint(&page.dc(), &info);
    EXPECT_NE(plate.GetViewport(), viewport);
    plate.OnEndPrinting(&page.dc(), &info);
    EXPECT_EQ(plate.GetBoundingRect(), CRect(0, 0, 500, 400));
    EXPECT_EQ(plate.GetViewport(), viewport);
    EXPECT_EQ(plate.GetFittedView(), fitted);
    EXPECT_EQ(plate.GetView(), view);
    EXPECT_EQ(plate.GetDrawDef()->m_transparent, 0);
}

// The screen's plate as the viewer shows it (logical units of its client area), zoomed in by the menu's
// Zoom In `steps` times.
void ZoomedIn(PlateDrawable& plate, int steps) {
    plate.SetBoundingRect(CRect(0, 0, 8000, 4700), nullptr);
    for (int i = 0; i < steps; ++i) {
        FRect smaller = plate.PercentCurrView(90.0);
        ASSERT_EQ(plate.NewView(smaller), 1);
    }
}

// Prints the plate on a letter page with every well filled black: the labels of the wells printed, each
// checked to be printed whole, not cut at the page's edge or at its drawing area's.
std::vector<std::string> PrintedWholeWells(PlateDrawable& plate) {
    for (int i = 0; i < plate.Wells().GetSize(); ++i) {
        plate.Wells()[i]->m_data = &plate;
        plate.Wells()[i]->m_selected = 1;
    }
    plate.GetDrawDef()->m_labelsShown = 0;
    zvr::test::RasterTarget page(850, 1100);
    page.dc().PatBlt(0, 0, page.Width(), page.Height(), WHITENESS);
    CPrintInfo info;
    info.m_rectDraw = CRect(500, 500, 8000, 10500);
    plate.OnBeginPrinting(&page.dc(), &info);
    plate.OnPrint(&page.dc(), &info);
    const MDC mdc(nullptr, plate.GetViewport(), plate.GetFittedView(), Rotate0, MDC::OriginLeft);
    CRect drawArea = info.m_rectDraw;
    page.dc().LPtoDP(&drawArea);
    std::vector<std::string> printed;
    for (int i = 0; i < plate.Wells().GetSize(); ++i) {
        const WellGrob& well = *plate.Wells()[i];
        CRect r = mdc.WPtoLP(well.m_bounds);
        r.NormalizeRect();
        page.dc().LPtoDP(&r);
        CRect inked(r.right, r.bottom, r.left, r.top);
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, page.Height()); ++y) {
            for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, page.Width()); ++x) {
                if ((page.Pixels()[y * page.Width() + x] & 0xFFFFFF) == 0) {
                    inked = CRect(std::min<int>(inked.left, x), std::min<int>(inked.top, y),
                                  std::max<int>(inked.right, x + 1), std::max<int>(inked.bottom, y + 1));
                }
            }
        }
        if (inked.IsRectEmpty()) {
            continue;
        }
        printed.push_back(std::string(well.m_label));
        EXPECT_GE(inked.Width(), r.Width() - 4) << well.m_label << " is cut";
        EXPECT_GE(inked.Height(), r.Height() - 4) << well.m_label << " is cut";
        EXPECT_EQ(r & drawArea, r) << well.m_label << " crosses the drawing area's edge";
    }
    plate.OnEndPrinting(&page.dc(), &info);
    return printed;
}

// The wells of rows `first` to `last` and columns `left` to `right` of a plate named by row and column.
std::vector<std::string> Block(char first, char last, int left, int right) {
    std::vector<std::string> wells;
    for (char row = first; row <= last; ++row) {
        for (int column = left; column <= right; ++column) {
            wells.push_back(std::string(1, row) + "," + std::to_string(column));
        }
    }
    return wells;
}

// A zoomed plate prints the part the screen shows, only the wells it shows whole, under a heading that
// names them; a plate that shows every well whole prints whole.
TEST(PlateDrawableTest, APrintShowsTheWholePlateOrThePartShownWithoutACutWell) {
    PlateDef micro = zvr::host::MicroPlate(96);
    PlateDrawable plate(nullptr);
    plate.SetPlateDef(&micro, 0);
    ZoomedIn(plate, 0);
    EXPECT_EQ(plate.PrintedWells(), "");
    EXPECT_EQ(PrintedWholeWells(plate), Block('A', 'H', 1, 12));
    ZoomedIn(plate, 4);
    EXPECT_EQ(plate.PrintedWells(), "wells B,3 to G,12");
    const FRect shown = plate.GetFittedView();
    EXPECT_EQ(PrintedWholeWells(plate), Block('B', 'G', 3, 12));
    EXPECT_EQ(plate.GetFittedView(), shown) << "the screen's view is given back";

    // Trays are numbered: the heading gives the numbers printed by their runs.
    struct Case {
        PlateDef def;
        int steps;
        FRect view; // instead of steps when valid
        const char* wells;
    } cases[] = {
        {zvr::host::Tray(PlateDef::MdlN), 1, {}, ""},
        {zvr::host::Tray(PlateDef::MdlN), 4, {}, "wells 7 to 19"},
        {zvr::host::Tray(PlateDef::MdlB), 4, {}, "76 of the 120 wells"},
        {zvr::host::Tray(PlateDef::HP100), 4, {}, "68 of the 100 wells"},
        {zvr::host::MicroPlate(96), 0, {16.0, 70.0, 17.0, 69.0}, "no whole well"},
        {zvr::host::MicroPlate(96), 0, {46.0, 61.0, 55.0, 52.0}, "well C,5"},
    };
    for (Case& c : cases) {
        PlateDrawable tray(nullptr);
        tray.SetPlateDef(&c.def, 0);
        ZoomedIn(tray, c.steps);
        if (c.view.IsValid()) {
            tray.NewView(c.view);
        }
        EXPECT_EQ(tray.PrintedWells(), c.wells) << c.def.m_type << " zoomed " << c.steps << " times";
    }
}

} // namespace
