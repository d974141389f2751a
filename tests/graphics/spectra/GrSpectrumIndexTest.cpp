// The spectrum-index marks on the chromatogram: a line from 50 units above the curve down to
// the plot's bottom at each spectrum's time inside the plot, under every rotation; no mark
// for the library hit or outside the time range; a number for the peaks left unnamed; and
// nothing at all for a definition of another class.
#include "graphics/spectra/GrSpectrumIndex.h"
#include "graphics/spectra/SIInfo.h"
#include "platform/datamodel/definitions/plots/DefSpecIndex.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "tests/graphics/support/MetafileRecords.h"

#include <gtest/gtest.h>

using zvr::test::AsMovesAndLines;
using zvr::test::EmfRec;
using zvr::test::HostStrings;
using zvr::test::MetafileCapture;
using zvr::test::OfType;

namespace {

Spectrum* At(double time, int kind) {
    auto* s = new Spectrum;
    s->m_time = time;
    s->m_kind = kind;
    return s;
}

struct Curve : Chrom2D {
    using Chrom2D::SetCurve;
};

// A triangle from 0 at minute 0 up to 5 at minute 5 and down to 0 at 10; peak "A" at 5 with its
// apex spectrum, its library hit and a start spectrum beyond the plot; an unnamed peak at 2.
struct Scene {
    Scene() : info(&def) {
        chrom.SetCurve(0.0, 1.0, {0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0});
        named.m_name = "A";
        named.m_retTime = 5.0;
        unnamed.m_retTime = 2.0;
        auto* a = new SIPeak(&named, 0);
        a->m_spectra[0] = At(5.0, 4);
        a->m_spectra[SIPeak::LibraryHitSlot] = At(5.0, 3);
        a->m_spectra[3] = At(12.0, 6);
        auto* b = new SIPeak(&unnamed, 3);
        b->m_spectra[0] = At(2.0, 4);
        info.m_peaks.Add(a);
        info.m_peaks.Add(b);
        info.m_chrom = &chrom;
        def.m_chromDef.m_names = 1;
        def.m_chromDef.m_times = 0;
        def.m_chromDef.m_labelTick = 0;
        marks.SetSIInfo(&info);
    }
    std::vector<EmfRec> Draw(DrawDef2D& with, RotationAngle rotation) {
        MetafileCapture capture;
        {
            MDC dc(&capture.dc(), CRect(0, 0, 1000, 1000), FRect(0, 10, 10, 0), rotation, MDC::OriginLeft);
            marks.Draw(&dc, &with, 0);
        }
        return AsMovesAndLines(capture.Finish());
    }
    Curve chrom;
    PeakPDA named, unnamed;
    DefSpecIndex def;
    SIInfo info;
    GrSpectrumIndex marks;
};

TEST(GrSpectrumIndexTest, MarksRunFromAboveTheCurveToTheBottomUnderEveryRotation) {
    HostStrings strings{{{5039, "%d"}}};
    Scene scene;
    // The start of the mark moves 50 units towards the plot's top, whichever side that is.
    const struct {
        RotationAngle rotation;
        int dx, dy;
    } cases[] = {{Rotate0, 0, -50}, {Rotate90, -50, 0}, {Rotate180, 0, 50}, {Rotate270, 50, 0}};
    for (const auto& c : cases) {
        const std::vector<EmfRec> r = scene.Draw(scene.def, c.rotation);
        const MDC map(nullptr, CRect(0, 0, 1000, 1000), FRect(0, 10, 10, 0), c.rotation, MDC::OriginLeft);
        const std::vector<EmfRec> moves = OfType(r, EMR_MOVETOEX), lines = OfType(r, EMR_LINETO);
        // Two marks: at 5 (not the library hit, not the start at 12) and at 2, then the
        // number's tick of no length.
        ASSERT_EQ(moves.size(), 3u) << c.rotation;
        ASSERT_EQ(lines.size(), 3u) << c.rotation;
        EXPECT_EQ(moves[2].Point().x, lines[2].Point().x);
        EXPECT_EQ(moves[2].Point().y, lines[2].Point().y);
        const double times[] = {5.0, 2.0};
        for (int i = 0; i < 2; ++i) {
            const CPoint onCurve = map.WPtoLP(FPoint(times[i], times[i]));
            const CPoint bottom = map.WPtoLP(FPoint(times[i], 0.0));
            EXPECT_EQ(moves[i].Point().x, onCurve.x + c.dx) << c.rotation << " " << i;
            EXPECT_EQ(moves[i].Point().y, onCurve.y + c.dy) << c.rotation << " " << i;
            EXPECT_EQ(lines[i].Point().x, bottom.x) << c.rotation << " " << i;
            EXPECT_EQ(lines[i].Point().y, bottom.y) << c.rotation << " " << i;
        }
        // Only the unnamed peak is numbered, by its place in the index.
        const std::vector<EmfRec> texts = OfType(r, EMR_EXTTEXTOUTW);
        ASSERT_EQ(texts.size(), 1u) << c.rotation;
        EXPECT_EQ(texts[0].Text(), "2");
    }
}

TEST(GrSpectrumIndexTest, ADefinitionOfAnotherClassOrNoIndexDrawsNothing) {
    Scene scene;
    DefChrom other;
    EXPECT_TRUE(OfType(scene.Draw(other, Rotate0), EMR_LINETO).empty());
    scene.marks.SetSIInfo(nullptr);
    EXPECT_TRUE(OfType(scene.Draw(scene.def, Rotate0), EMR_LINETO).empty());
}

TEST(GrSpectrumIndexTest, AStartAboveThePlotIsHeldAtItsEdge) {
    Scene scene;
    scene.chrom.SetCurve(0.0, 1.0, {0, 1, 2, 3, 4, 10, 4, 3, 2, 1, 0}); // the apex at the top
    const std::vector<EmfRec> moves = OfType(scene.Draw(scene.def, Rotate0), EMR_MOVETOEX);
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].Point().y, 0);
}

} // namespace
