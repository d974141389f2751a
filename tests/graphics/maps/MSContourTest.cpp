// MSContour: the raster's cell colours, colour changes where the interpolated intensity crosses
// a cut-off, the merge of z points on one device row, and copies.
#include "graphics/maps/MSContour.h"
#include "platform/datamodel/definitions/plots/DefContour.h"
#include "platform/framework/types/Missing.h"
#include "tests/graphics/support/AutoRange.h"
#include "tests/graphics/support/Grid3D.h"
#include "tests/graphics/support/RasterTarget.h"

#include <gtest/gtest.h>

using zvr::test::Grid;
using zvr::test::GridChrom;
using zvr::test::RasterTarget;

namespace {

using zvr::test::kAuto;
constexpr uint32_t kWhite = 0xFFFFFF;

// Cut-offs 0, 10, 20, ..., 80: levels 1 to 7 from 10 up, nothing drawn below 10.
DefContour Levels() {
    return zvr::test::LevelDef<DefContour>({0, 10, 20, 30, 40, 50, 60, 70, 80});
}

// The raster pixel of a level's colour.
uint32_t Pixel(const DefContour& def, int level) {
    const COLORREF c = def.m_levelPens[level % 8].lopnColor;
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

// Draws the raster of `grid` over `world` into the device rectangle (0, 0, 100, 30) of a
// 101 x 31 raster: x 0..10 maps onto 0..100, z 0..2 onto rows 30 (z 0) to 0 (z 2).
class Raster {
public:
    Raster(const Itr3D& grid, DefContour& def, const FRect& world = FRect(0, 2, 10, 0))
        : chrom(grid), target(101, 31) {
        contour.SetChrom(&chrom, &def);
        const CRect all(0, 0, 101, 31);
        CBrush white(RGB(255, 255, 255));
        target.dc().FillRect(&all, &white);
        MDC dc(&target.dc(), CRect(0, 0, 100, 30), world, Rotate0, MDC::OriginLeft);
        contour.Draw(&dc, &def, 0);
    }
    uint32_t At(int x, int y) const { return target.Pixels()[y * 101 + x] & 0xFFFFFF; }

    GridChrom<Chrom3DMS> chrom;
    RasterTarget target;
    MSContour contour;
};

TEST(MSContourTest, RunsChangeColourWhereTheIntensityCrossesACutoff) {
    // Two columns (x 0 and 10) over z 0, 1, 2: rising 12 to 28, falling 28 to 12, and 5 to 25.
    const double rows[3][2] = {{12, 28}, {28, 12}, {5, 25}};
    DefContour def = Levels();
    Raster r(Grid(
                 2, 3, [&](int c, int z) { return rows[z][c]; }, 0.0, 10.0),
             def);
    // z 0 on device row 30: level 1 up to the middle, level 2 from there to the last column
    EXPECT_EQ(r.At(0, 30), Pixel(def, 1));
    EXPECT_EQ(r.At(49, 30), Pixel(def, 1));
    EXPECT_EQ(r.At(50, 30), Pixel(def, 2)); // the pieces overlap by one pixel, the later wins
    EXPECT_EQ(r.At(100, 30), Pixel(def, 2));
    // z 1 on row 15: falling, level 2 then level 1
    EXPECT_EQ(r.At(49, 15), Pixel(def, 2));
    EXPECT_EQ(r.At(51, 15), Pixel(def, 1));
    EXPECT_EQ(r.At(100, 15), Pixel(def, 1));
    // z 2 on row 0: the first column lies below the threshold; the last is one pixel
    EXPECT_EQ(r.At(0, 0), kWhite);
    EXPECT_EQ(r.At(50, 0), kWhite);
    EXPECT_EQ(r.At(100, 0), Pixel(def, 2));
    // rows that no z point reaches stay empty
    EXPECT_EQ(r.At(50, 20), kWhite);
}

TEST(MSContourTest, ZPointsOnOneDeviceRowKeepTheLargestIntensity) {
    // z 1 and 1.01 both fall on device row 15
    std::vector<double> x = {0, 10}, z = {0, 1, 1.01, 2};
    std::vector<double> values = {0, 40, 70, 0, 0, 70, 40, 0};
    DefContour def = Levels();
    Raster r(Itr3D(new Data1DBuffer(x), new Data1DBuffer(z), values), def);
    EXPECT_EQ(r.At(0, 15), Pixel(def, 7));
    EXPECT_EQ(r.At(100, 15), Pixel(def, 7));
}

TEST(MSContourTest, LevelsOfIntensities) {
    DefContour def = Levels();
    Raster r(Grid(2, 3, [](int, int) { return 0.0; }), def);
    const std::pair<double, int> cases[] = {{9.99, 0}, {10, 1}, {19.9, 1}, {20, 2}, {80, 7}, {1000, 7}};
    for (auto [v, level] : cases)
        EXPECT_EQ(r.contour.IntensityToLevel(v), level) << v;
    DefContour none;
    none.SetLevelCount(0); // every drawn intensity has level 0
    none.SetLimits(0, 10);
    Raster r0(Grid(
                  2, 3, [](int, int) { return 20.0; }, 0.0, 10.0),
              none);
    EXPECT_EQ(r0.contour.IntensityToLevel(20), 0);
    EXPECT_EQ(r0.At(50, 30), Pixel(none, 0));
}

TEST(MSContourTest, CopiesOwnTheirDataAndDefinition) {
    DefContour def = Levels();
    auto* r = new Raster(Grid(
                             2, 3, [](int, int) { return 15.0; }, 0.0, 10.0),
                         def);
    MSContour copy(r->contour);
    MSContour assigned;
    assigned = copy;
    assigned = assigned;
    delete r;
    EXPECT_EQ(copy.GetPenColor(1), def.m_levelPens[1].lopnColor);
    EXPECT_EQ(assigned.GetMinMax(&def, kAuto), FRect(0, 2, 10, 0));
}

} // namespace
