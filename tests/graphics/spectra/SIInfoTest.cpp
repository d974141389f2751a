// The spectrum index and its plot: the times at which a peak's spectra are taken (apex, the half-height
// points of both edges, the offsets), which peaks are indexed, and copies that own their
// spectra, and the plot's cells.
#include "graphics/spectra/SIInfo.h"
#include "graphics/spectra/SIDrawable.h"
#include "platform/datamodel/definitions/plots/DefSpecIndex.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "tests/graphics/support/MetafileRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// One point a minute: a triangle from 0 at minute 0 up to 5 at minute 5 and down to 0 at 10.
struct Triangle : Chrom3DPDA {
    Triangle() {
        SetCurve(0.0, 1.0, {0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0});
        std::vector<double> t, nm{200, 210, 220}, grid;
        for (int i = 0; i <= 10; ++i) {
            t.push_back(i);
            for (double w : nm)
                grid.push_back(w * i);
        }
        m_grid = Itr3D(new Data1DBuffer(t), new Data1DBuffer(nm), grid);
    }
};

Peak* NewPeak(double start, double apex, double end, int type = 0) {
    auto* p = new PeakPDA;
    p->m_startTime = start;
    p->m_apexTime = p->m_retTime = apex;
    p->m_endTime = end;
    p->m_type = type;
    return p;
}

struct Index : SIInfo {
    using SIInfo::SIInfo;
};

TEST(SIInfoTest, SpectraOfASyntheticPeakAtItsCharacteristicTimes) {
    Triangle data;
    Result result;
    result.m_type = Result::TypePDA;
    result.m_peaks.Add(NewPeak(0, 5, 10));
    DefSpecIndex def;
    def.m_inflection = def.m_boundary = def.m_offset = 1;
    def.m_offsetPct = 50;
    SIInfo index(&def);
    index.SetData(&data, &data, &result);
    EXPECT_EQ(index.m_firstTime, 0.0);
    EXPECT_EQ(index.m_lastTime, 10.0);
    EXPECT_EQ(index.m_lastWavelength, 220.0);
    index.UpdateSpectra();
    ASSERT_EQ(index.m_peaks.GetSize(), 1);
    const SIPeak& row = *index.m_peaks.GetAt(0);
    const double times[] = {5, 3, 7, 0, 10, 2.5, 7.5}; // apex, up, down, start, end, offsets
    const int kinds[] = {4, 5, 5, 6, 6, 7, 7};
    for (int slot = 0; slot < 7; ++slot) {
        ASSERT_NE(row.m_spectra[slot], nullptr) << slot;
        EXPECT_DOUBLE_EQ(row.m_spectra[slot]->m_time, times[slot]) << slot;
        EXPECT_EQ(row.m_spectra[slot]->m_kind, kinds[slot]) << slot;
    }
    for (int slot = 7; slot < SIPeak::SlotCount; ++slot)
        EXPECT_EQ(row.m_spectra[slot], nullptr) << slot;

    // A copy owns plain spectra of its own.
    SIInfo copy(index);
    const Spectrum* copied = copy.m_peaks.GetAt(0)->m_spectra[0];
    EXPECT_NE(copied, row.m_spectra[0]);
    EXPECT_EQ(copied->GetRuntimeClass(), RUNTIME_CLASS(Spectrum));
}

TEST(SIInfoTest, EdgesAndOffsetsAtTheirLimits) {
    Triangle data;
    DefSpecIndex def;
    SIInfo index(&def);
    index.SetData(&data, &data, nullptr);
    std::unique_ptr<Peak> peak(NewPeak(0, 5, 10));
    EXPECT_DOUBLE_EQ(index.CalcOffset1(peak.get(), 0), 5.0);
    EXPECT_DOUBLE_EQ(index.CalcOffset2(peak.get(), 100), 10.0);
    EXPECT_DOUBLE_EQ(index.CalcOffset2(peak.get(), 150), 10.0); // held at the data's end

    // A rising edge above the level everywhere but its start gives point 1; a falling edge
    // whose apex is not above the level gives the apex.
    std::unique_ptr<Peak> steep(NewPeak(4, 6, 10)); // 4, 5, 4: level 4
    EXPECT_DOUBLE_EQ(index.CalcInflection1(steep.get(), &data), 5.0);
    std::unique_ptr<Peak> valley(NewPeak(0, 10, 10));
    EXPECT_DOUBLE_EQ(index.CalcInflection2(valley.get(), &data), 10.0);
    // An edge of one point or none is not read before its first point.
    std::unique_ptr<Peak> narrow(NewPeak(5, 5, 5.2));
    EXPECT_DOUBLE_EQ(index.CalcInflection1(narrow.get(), &data), 5.0);
    EXPECT_DOUBLE_EQ(index.CalcInflection2(narrow.get(), &data), 5.0);
}

TEST(SIInfoTest, OnlyIntegratedPeaksAreIndexedByTheirPlaceInTheResult) {
    Triangle data;
    Result result;
    result.m_type = Result::TypePDA;
    result.m_peaks.Add(NewPeak(0, 1, 2, Peak::TypeLabelOnly));
    result.m_peaks.Add(NewPeak(2, 5, 8));
    result.m_peaks.Add(NewPeak(8, 9, 10, Peak::TypeHidden));
    DefSpecIndex def;
    SIInfo index(&def);
    index.SetData(&data, &data, &result);
    ASSERT_EQ(index.m_peaks.GetSize(), 1);
    EXPECT_EQ(index.m_peaks.GetAt(0)->m_peakIndex, 1);

    // Without a result the list stays; unusable data empties it.
    index.SetData(&data, &data, nullptr);
    EXPECT_EQ(index.m_peaks.GetSize(), 1);
    Chrom3DPDA empty;
    index.SetData(&empty, &data, &result);
    EXPECT_EQ(index.m_peaks.GetSize(), 0);
}

} // namespace

// ---- The spectrum-index plot's cells

namespace {

using zvr::test::EmfRec;
using zvr::test::MetafileCapture;
using zvr::test::OfType;

TEST(SIDrawableTest, CellsShareThePlotAreaAndAnEdgeBelongsToTheNextCell) {
    Triangle data;
    Result result;
    result.m_type = Result::TypePDA;
    for (double rt : {2.0, 5.0, 8.0, 9.5})
        result.m_peaks.Add(NewPeak(rt - 0.5, rt, rt + 0.5));
    DefSpecIndex def;
    SIInfo index(&def);
    index.SetData(&data, &data, &result);
    SIDrawable plot;
    plot.SetDrawDef(&def, 0);
    plot.SetInfo(&index);
    EXPECT_EQ(plot.m_indexRange.top, 220.0);
    plot.m_indexRange.left = 5.0; // the window's ends are inside
    plot.m_indexRange.right = 9.5;
    plot.m_plotArea = CRect(100, 0, 110, 50);
    plot.DivideViewport();
    ASSERT_EQ(plot.m_cells.size(), 3u);
    EXPECT_EQ(plot.m_cells[0], CRect(100, 0, 103, 50));
    EXPECT_EQ(plot.m_cells[1], CRect(103, 0, 106, 50));
    EXPECT_EQ(plot.m_cells[2], CRect(106, 0, 110, 50));
    EXPECT_EQ(plot.FindPeakIndex(CPoint(103, 10)), 2);
    EXPECT_EQ(plot.FindPeakIndex(CPoint(110, 10)), -1);
    EXPECT_EQ(plot.FindPeakIndex(CPoint(100, 0)), 1);
}

// The selected peak's cell is framed with the definition's first pen, 30 units wider; a stored
// width near the top of the range saturates instead of wrapping (recorded as a hairline).
TEST(SIDrawableTest, TheSelectedCellsWidenedFrameSaturates) {
    const struct { LONG stored, framed; } cases[] = {{5, 35}, {INT_MAX - 10, INT_MAX}, {INT_MAX, INT_MAX}};
    for (const auto& c : cases) {
        Triangle data;
        Result result;
        result.m_type = Result::TypePDA;
        for (double rt : {2.0, 5.0, 8.0})
            result.m_peaks.Add(NewPeak(rt - 0.5, rt, rt + 0.5));
        DefSpecIndex def;
        def.m_pens[0].lopnWidth.x = def.m_pens[0].lopnWidth.y = c.stored;
        SIInfo index(&def);
        index.SetData(&data, &data, &result);
        SIDrawable plot;
        plot.SetDrawDef(&def, 0);
        plot.SetInfo(&index);
        plot.m_indexRange.left = 0.0; // every peak's cell
        plot.m_indexRange.right = 10.0;
        plot.SetSelectedPeakIndex(1);
        MetafileCapture capture;
        plot.SetBoundingRect(CRect(0, 0, 4000, 3000), &capture.dc());
        plot.Draw(&capture.dc());
        std::vector<LONG> widths;
        for (const EmfRec& pen : Pens(capture.Finish()))
            widths.push_back(pen.PenWidth());
        EXPECT_NE(std::find(widths.begin(), widths.end(), c.framed), widths.end())
            << c.stored << ": " << ::testing::PrintToString(widths);
    }
}

// Each caption stands over its own cell and inside the plot's frame; captions wider than their
// cells take turns on more lines, so that none meets another, and narrow ones keep to one line.
TEST(SIDrawableTest, CaptionsStandOverTheirCellsInsideTheFrame) {
    const struct {
        std::vector<std::string> names;
        int width; // of the plot
        bool oneLine;
    } cases[] = {
        {{"Acetophenone", "Propiophenone", "Butyrophenone", "Valerophenone", "Hexanophenone", "Benzophenone"},
         700,
         false},
        {{"A", "B", "C", "D", "E", "F"}, 1400, true},
    };
    for (const auto& c : cases) {
        const auto& names = c.names;
        Triangle data;
        Result result;
        result.m_type = Result::TypePDA;
        for (size_t i = 0; i < names.size(); ++i) {
            Peak* peak = NewPeak(1.0 + i, 1.5 + i, 2.0 + i);
            peak->m_name = names[i].c_str();
            result.m_peaks.Add(peak);
        }
        DefSpecIndex def;
        SIInfo index(&def);
        index.SetData(&data, &data, &result);
        SIDrawable plot;
        plot.SetDrawDef(&def, 0);
        plot.SetInfo(&index);
        plot.m_indexRange.left = 0.0;
        plot.m_indexRange.right = 10.0;
        MetafileCapture capture;
        plot.SetBoundingRect(CRect(0, 0, c.width, 500), &capture.dc());
        plot.Draw(&capture.dc());
        ASSERT_EQ(plot.m_cells.size(), names.size());
        std::vector<RECT> boxes;
        for (const EmfRec& t : OfType(capture.Finish(), EMR_EXTTEXTOUTW))
            if (std::find(names.begin(), names.end(), t.Text().substr(0, t.Text().find(" - "))) !=
                names.end())
                boxes.push_back(RECT{t.I32(8), t.I32(12), t.I32(16), t.I32(20)});
        ASSERT_EQ(boxes.size(), names.size());
        const LONG frameLeft = plot.m_cells.front().left, frameRight = plot.m_cells.back().right;
        bool oneLine = true;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const CRect& cell = plot.m_cells[i];
            const LONG middle = cell.left + cell.Width() / 2;
            EXPECT_LE(boxes[i].left, middle) << names[i];
            EXPECT_GE(boxes[i].right, middle) << names[i];
            EXPECT_GE(boxes[i].left, frameLeft) << names[i];
            EXPECT_LE(boxes[i].right, frameRight) << names[i];
            oneLine = oneLine && boxes[i].top == boxes[0].top;
            for (size_t j = 0; j < i; ++j)
                EXPECT_TRUE(boxes[i].left > boxes[j].right || boxes[j].left > boxes[i].right ||
                            boxes[i].top > boxes[j].bottom || boxes[j].top > boxes[i].bottom)
                    << names[j] << " and " << names[i];
        }
        EXPECT_EQ(oneLine, c.oneLine) << names[0];
    }
}

} // namespace
