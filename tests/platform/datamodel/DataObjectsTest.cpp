// Each kind of data object fetched from the small demo database.
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/methods/GradientCurves.h"
#include "platform/datamodel/results/CalCurveDb.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/results/SweepTool.h"
#include "platform/datamodel/samples/InjectionDB.h"
#include "platform/datamodel/samples/SampleSetDB.h"
#include "platform/datamodel/samples/VialDB.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/datamodel/signals/Library.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/fields/EnumDefs.h"
#include "platform/framework/types/Missing.h"
#include "platform/framework/ui/MsgBoard.h"
#include "tests/platform/datamodel/support/DemoFixture.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// The first id of `sql` (which selects one integer column), 0 without a row.
UINT FirstId(LPCTSTR sql) {
    // Set before the query, so that a query without a row leaves 0 to return.
    int id = 0;
    DbQuery query(sql);
    query.Out(id).First();
    return static_cast<UINT>(id);
}

// Opens the demo database before each test. The queries and fetches below name no connection, yet
// db.Rollback() is what takes their updates back, so they work on the one opened here. A test that
// alters rows with an UPDATE has to roll back, or the change outlives its purpose.
class DataObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { zvr::test::OpenDemo(db); }
    SqlConnection db;
};

TEST_F(DataObjectsTest, TwoDimensionalChromatogramAndItsCurve) {
    const UINT id = FirstId("SELECT id FROM chromatogram WHERE type = 2 ORDER BY id");
    // FetchPoly chooses the class from the stored row and hands over ownership, hence the
    // unique_ptr. The exact class is compared before the object is used as a Chrom2D.
    std::unique_ptr<ChromDB> chrom(ChromDB::FetchPoly(id));
    ASSERT_NE(chrom, nullptr);
    EXPECT_EQ(chrom->GetRuntimeClass(), RUNTIME_CLASS(Chrom2D));
    auto* c2 = static_cast<Chrom2D*>(chrom.get());
    EXPECT_EQ(c2->m_id, id);
    EXPECT_FALSE(c2->m_name.IsEmpty());
    EXPECT_EQ(c2->m_label, "mV");
    EXPECT_EQ(c2->m_startTime, 0.0f);
    EXPECT_EQ(c2->m_endTime, 30.0f);

    std::unique_ptr<Itr2D> all(c2->Read());
    EXPECT_EQ(all->Failed(), 0);
    ASSERT_EQ(all->Count(), 5000); // the small demo's chromatograms
    EXPECT_DOUBLE_EQ(all->XAt(0), 0.0);
    // The last of 5000 samples has index 4999 and lies at the end time, so the spacing is 30/4999
    // minutes, not 30/5000. The tolerance allows for rounding in that division.
    EXPECT_NEAR(all->XAt(4999), 30.0, 1e-9);

    // Reads only a time window. Its ends need not fall on samples, so the first and last are only
    // required to lie inside it.
    std::unique_ptr<Itr2D> part(c2->Read(10.0, 20.0));
    ASSERT_GT(part->Count(), 1);
    EXPECT_GE(part->XAt(0), 10.0);
    EXPECT_LE(part->XAt(part->Count() - 1), 20.0);
    // YAt takes an index, Y a time. Agreement at the window's first time shows that the window
    // hands out the values of the whole curve.
    EXPECT_EQ(part->YAt(0), all->Y(part->XAt(0)));
}

TEST_F(DataObjectsTest, ThreeDimensionalDataOfBothDetectors) {
    struct Case {
        int type;
        const CRuntimeClass* cls;
        int xCount, zCount;
        double zFirst, zLast;
    };
    // On an even axis, 41 values from 200 to 400 are steps of 5, and 151 values from 100 to 250
    // are steps of 1. The counts and both ends together catch an axis that is off by one.
    const Case cases[] = {{3, RUNTIME_CLASS(Chrom3DPDA), 200, 41, 200.0, 400.0},
                          {4, RUNTIME_CLASS(Chrom3DMS), 150, 151, 100.0, 250.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        int id = 0;
        DbQuery query("SELECT id FROM chromatogram WHERE type = :type");
        ASSERT_TRUE(query.In(":type", c.type).Out(id).First());
        EXPECT_EQ(ChromDB::TypeFromId(id), c.type);
        std::unique_ptr<ChromDB> chrom(ChromDB::FetchPoly(id));
        ASSERT_NE(chrom, nullptr);
        // An ASSERT, because the static_cast that follows is valid only for these classes.
        ASSERT_EQ(chrom->GetRuntimeClass(), c.cls);
        auto* c3 = static_cast<Chrom3D*>(chrom.get());
        EXPECT_EQ(c3->Type(), c.type);
        std::unique_ptr<Itr3D> grid(c3->Read());
        ASSERT_EQ(grid->XCount(), c.xCount);
        ASSERT_EQ(grid->ZCount(), c.zCount);
        EXPECT_DOUBLE_EQ(grid->ZAt(0), c.zFirst);
        EXPECT_DOUBLE_EQ(grid->ZAt(c.zCount - 1), c.zLast);
        Itr3D::MinMaxInfo info = Itr3D::SeededInfo();
        grid->GetMinMaxInfo(&info);
        EXPECT_GT(info.maxY, 0.0);
        // Limits both axes at once: 5 to 10 minutes and the first 20 units of z. The time axis
        // must come out shorter but not empty.
        std::unique_ptr<Itr3D> part(c3->Read(5.0, 10.0, c.zFirst, c.zFirst + 20.0));
        EXPECT_LT(part->XCount(), c.xCount);
        EXPECT_GT(part->XCount(), 0);
        // The channel of the detector is there too.
        std::unique_ptr<Itr2D> channel(static_cast<Chrom2D*>(c3)->Read());
        // Read called through Chrom2D gives the plain curve, through Chrom3D the grid. The curve
        // is sampled far more densely, 5000 points against 200 or 150 columns.
        EXPECT_EQ(channel->Count(), 5000);
    }
}

TEST_F(DataObjectsTest, ResultWithIntegratedPeaks) {
    const UINT id = FirstId("SELECT id FROM result WHERE type = 1 ORDER BY id");
    std::unique_ptr<Result> result(Result::FetchPoly(id));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->m_type, 1);
    // The static look-up by id and the fetched object must name the same chromatogram.
    EXPECT_EQ(result->m_chromId, Result::GetChromId(id));
    ASSERT_GE(result->m_peaks.GetSize(), 5);
    ASSERT_LE(result->m_peaks.GetSize(), 15);
    // Below any retention time, so the first peak passes the rising-order check without a special
    // case.
    double lastTime = -1.0;
    for (int i = 0; i < result->m_peaks.GetSize(); ++i) {
        const Peak* p = result->m_peaks.GetAt(i);
        // Compares the exact class: a result of type 1 holds plain peaks, none of the PDA, MS or
        // GPC kinds derived for the other types.
        EXPECT_EQ(p->GetRuntimeClass(), RUNTIME_CLASS(Peak));
        EXPECT_EQ(p->m_number, i + 1);
        EXPECT_EQ(p->m_tag, i + 1.0); // the demo tags peaks by number
        EXPECT_LT(p->m_startTime, p->m_apexTime);
        EXPECT_LT(p->m_apexTime, p->m_endTime);
        EXPECT_GT(p->m_area, 0.0);
        EXPECT_GT(p->m_height, 0.0);
        EXPECT_EQ(p->m_baselineCode.GetLength(), 2);
        EXPECT_GT(p->m_retTime, lastTime);
        lastTime = p->m_retTime;
        // The baseline is checked at both of its ends, where it must meet the stored start and end
        // heights of the peak.
        EXPECT_DOUBLE_EQ(p->BaselineValue(p->m_startTime), p->m_startY);
        EXPECT_DOUBLE_EQ(p->BaselineValue(p->m_endTime), p->m_endY);
        // With null as the second argument a search at the apex finds the peak itself.
        EXPECT_EQ(result->m_peaks.TimeInPeak(p->m_apexTime, nullptr), p);
        EXPECT_EQ(p->GetLibHit(0), nullptr);
    }
    const Peak* first = result->m_peaks.GetAt(0);
    // Just before the first peak starts there is no peak, so the search gives null.
    EXPECT_EQ(result->m_peaks.TimeInPeak(first->m_startTime - 0.001, nullptr), nullptr);
    // The same apex time finds nothing once the first peak is passed as the second argument: that
    // peak is left out of the search.
    EXPECT_EQ(result->m_peaks.TimeInPeak(first->m_apexTime, first), nullptr);
    // Eleven points have indices 0 to 10, so index 10 must land exactly on the peak's end time and
    // end height.
    std::unique_ptr<Itr2D> skim(first->ReadSkim(11));
    ASSERT_EQ(skim->Count(), 11);
    EXPECT_DOUBLE_EQ(skim->XAt(10), first->m_endTime);
    EXPECT_DOUBLE_EQ(skim->YAt(10), first->m_endY);
}

// A new name is stored and read back as it was typed; a peak that is not stored keeps its name.
TEST_F(DataObjectsTest, APeaksNameIsStoredOrKept) {
    const UINT id = FirstId("SELECT id FROM result WHERE type = 1 ORDER BY id");
    std::unique_ptr<Result> result(Result::FetchPoly(id));
    ASSERT_NE(result, nullptr);
    ASSERT_GE(result->m_peaks.GetSize(), 2);
    // The second peak is renamed so that the first can serve as a control: its name must be
    // unchanged after the second fetch.
    Peak* peak = result->m_peaks.GetAt(1);
    const CString old = peak->m_name;
    // C3 A9 is the UTF-8 form of an e with an acute accent. The hex escape ends at the t only
    // because t is not a hex digit; a letter from a to f there would be swallowed by it.
    ASSERT_TRUE(peak->Rename("Ac\xC3\xA9tone"));
    EXPECT_EQ(peak->m_name, "Ac\xC3\xA9tone");
    // A fresh object shows that the name reached the database and not just the peak in memory.
    std::unique_ptr<Result> again(Result::FetchPoly(id));
    EXPECT_EQ(again->m_peaks.GetAt(1)->m_name, "Ac\xC3\xA9tone");
    EXPECT_EQ(again->m_peaks.GetAt(0)->m_name, result->m_peaks.GetAt(0)->m_name);
    // Puts the demo's name back by a second rename rather than a rollback.
    EXPECT_TRUE(peak->Rename(old));

    // A peak built here has no row to update. Rename must return false and leave m_name alone, so
    // the name in memory never gets ahead of the stored one.
    Peak unstored;
    unstored.m_name = "Kept";
    EXPECT_FALSE(unstored.Rename("Lost"));
    EXPECT_EQ(unstored.m_name, "Kept");
}

TEST_F(DataObjectsTest, PhotodiodeArrayPeaksCarryPurityHitsAndSpectra) {
    const UINT id = FirstId("SELECT id FROM result WHERE type = 3");
    std::unique_ptr<Result> result(Result::FetchPoly(id));
    ASSERT_NE(result, nullptr);
    std::unique_ptr<ChromDB> chrom(ChromDB::FetchPoly(result->m_chromId));
    auto* data = dynamic_cast<Chrom3D*>(chrom.get());
    ASSERT_NE(data, nullptr);
    // Counts the peaks that have a library hit. A peak without one is allowed and skips the checks
    // in the if, so the count is tested after the loop to prove that they ran at least once.
    int withHits = 0;
    for (int i = 0; i < result->m_peaks.GetSize(); ++i) {
        auto* p = dynamic_cast<PeakPDA*>(result->m_peaks.GetAt(i));
        ASSERT_NE(p, nullptr);
        // Asserted before the passes are indexed. One curve of each pass is sampled, the purity of
        // the first and the threshold of the second.
        ASSERT_EQ(p->m_passes.size(), 2u);
        EXPECT_EQ(p->m_passes[0].purityCurve->Count(), 40);
        EXPECT_EQ(p->m_passes[1].thresholdCurve->Count(), 40);
        EXPECT_EQ(p->m_pdaTimes[0], p->m_apexTime);
        EXPECT_EQ(p->m_purityMode, 1);
        if (LibMatch* hit = p->GetLibHit(0)) {
            ++withHits;
            EXPECT_EQ(hit->GetRuntimeClass(), RUNTIME_CLASS(UVMatch));
            EXPECT_EQ(hit->m_name, p->m_name); // the demo's best hit is the compound itself
            EXPECT_EQ(p->m_altName, p->m_name);
            // Index 2 gives a hit and index 3 gives null, so a matched peak has three hits and
            // asking past the last one is answered with null.
            ASSERT_NE(p->GetLibHit(2), nullptr);
            EXPECT_EQ(p->GetLibHit(3), nullptr);
            UVSpectrum library;
            // Fetch returns 0 for success. The hit's m_ident is the key that leads from the match
            // to the library's own spectrum.
            ASSERT_EQ(library.Fetch(hit->m_ident), 0);
            EXPECT_EQ(library.m_name, hit->m_name);
            EXPECT_EQ(library.Data()->Count(), 101);
        }
    }
    EXPECT_GT(withHits, 0);

    const Peak* p = result->m_peaks.GetAt(0);
    UVSpectrum atApex(data, result.get(), p->m_apexTime);
    // One point for each of the 41 z values of the photodiode array grid, starting at the same
    // 200.
    ASSERT_EQ(atApex.Data()->Count(), 41);
    EXPECT_DOUBLE_EQ(atApex.Data()->XAt(0), 200.0);
    // The diode array reads absorbance: a peak's spectrum stays below a few absorbance units.
    EXPECT_GT(atApex.LargestY(), 0.0);
    EXPECT_LT(atApex.LargestY(), 5.0);
    // A library spectrum scaled to it peaks where it does, its shape kept; one of zeros stays.
    if (LibMatch* hit = result->m_peaks.GetAt(0)->GetLibHit(0)) {
        UVSpectrum library;
        ASSERT_EQ(library.Fetch(hit->m_ident), 0);
        // Taken before ScaleTo, which changes the spectrum in place. The ratio of the middle
        // point, 50 of 101, to the largest value stands for the shape that scaling must keep.
        const double before = library.LargestY(), ratio = library.Data()->YAt(50) / before;
        library.ScaleTo(atApex);
        EXPECT_DOUBLE_EQ(library.LargestY(), atApex.LargestY());
        EXPECT_NEAR(library.Data()->YAt(50) / library.LargestY(), ratio, 1e-12);
        EXPECT_EQ(library.Data()->Count(), 101);
    }
    UVSpectrum flat;
    // The largest value is 0, so a plain scale factor would divide by zero. The check for exactly
    // 0.0 would also fail on a NaN.
    flat.m_data = Itr2D({1.0, 2.0}, {0.0, 0.0});
    flat.ScaleTo(atApex);
    EXPECT_EQ(flat.Data()->YAt(1), 0.0);
    // The same data and apex as atApex but with processing arguments. The class and the 41 points
    // must stay as they were while the values change.
    std::unique_ptr<Spectrum> made(Spectrum::Make(data, result.get(), p->m_apexTime, 0, 0.0, 5, 1, 0, 0, 0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(UVSpectrum));
    EXPECT_EQ(made->Data()->Count(), 41);
    EXPECT_NE(made->Data()->YAt(10), atApex.Data()->YAt(10)); // smoothed and derived

    // The stored apex spectrum of the first peak, by its identity.
    UINT spectrumId = 0;
    // A spectrum is identified by its id together with its date, so both columns are read before
    // the IdentDate is built.
    OraDate dated;
    DbQuery query("SELECT id, dated FROM spectrum WHERE peak_id = :id");
    ASSERT_TRUE(query.In(":id", p->m_id).Out(spectrumId).Out(dated).First());
    IdentDate ident(spectrumId, dated);
    std::unique_ptr<Spectrum> stored(Spectrum::MakeFetchPoly(ident));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetRuntimeClass(), RUNTIME_CLASS(UVSpectrum));
    EXPECT_EQ(stored->m_peakId, p->m_id);
    EXPECT_EQ(stored->Data()->Count(), 41);
    EXPECT_EQ(stored->m_values.Count(), 0); // UV spectra carry no values beside the curve
}

// The curve gives the points to draw, m_values the accurate mass behind each of them. The two run
// in parallel, index by index, so equal counts are asserted before the loop.
TEST_F(DataObjectsTest, StoredMassSpectrumKeepsItsAccurateMasses) {
    UINT id = 0;
    OraDate dated;
    DbQuery query("SELECT id, dated FROM spectrum WHERE type = 4 ORDER BY id");
    ASSERT_TRUE(query.Out(id).Out(dated).First());
    IdentDate ident(id, dated);
    std::unique_ptr<Spectrum> stored(Spectrum::MakeFetchPoly(ident));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetRuntimeClass(), RUNTIME_CLASS(MSSpectrum));
    const Itr2D* curve = stored->Data();
    ASSERT_GT(curve->Count(), 3);
    ASSERT_EQ(stored->m_values.Count(), curve->Count());
    for (int i = 0; i < curve->Count(); ++i) {
        // Half a unit admits a curve drawn at whole masses: 128.4 passes beside 128 but not beside
        // 129, which is 0.6 away.
        EXPECT_NEAR(stored->m_values.Value(i), curve->XAt(i), 0.5);
    }
    // A value buffer that does not fit the points refuses the spectrum.
    DbQuery damage("UPDATE spectrum SET v_data = :values WHERE id = :id");
    ASSERT_TRUE(damage.In(":values", std::vector<BYTE>{0, 1, 2, 3}).In(":id", id).Run());
    // Fetched while the change still stands. The rollback comes before the check, so the demo data
    // is whole again whatever the outcome.
    std::unique_ptr<Spectrum> damaged(Spectrum::MakeFetchPoly(ident));
    db.Rollback();
    EXPECT_EQ(damaged, nullptr);
}

TEST_F(DataObjectsTest, MassSpectralPeaksAndLibrarySpectra) {
    const UINT id = FirstId("SELECT id FROM result WHERE type = 4");
    std::unique_ptr<Result> result(Result::FetchPoly(id));
    ASSERT_NE(result, nullptr);
    const LibMatch* hit = nullptr;
    // Stops at the first peak with a hit. The hit is reached through its peak, so the result has
    // to stay alive while the pointer is in use.
    for (int i = 0; i < result->m_peaks.GetSize() && !hit; ++i) {
        auto* p = dynamic_cast<PeakMS*>(result->m_peaks.GetAt(i));
        ASSERT_NE(p, nullptr);
        EXPECT_GE(p->m_baseMass, 100);
        hit = p->GetLibHit(0);
    }
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetRuntimeClass(), RUNTIME_CLASS(MSMatch));
    EXPECT_GT(static_cast<const MSMatch*>(hit)->Quality(), 900);
    IdentDate ident = hit->m_ident;
    // Filled in by MakeAndFetch, which is why it is checked only after the spectrum is known to
    // exist.
    unsigned number = 0;
    std::unique_ptr<MSSpectrum> spectrum(MSSpectrum::MakeAndFetch(ident, number));
    ASSERT_NE(spectrum, nullptr);
    EXPECT_EQ(spectrum->GetRuntimeClass(), RUNTIME_CLASS(MSSpectrumWiley)); // the demo stores structures
    EXPECT_EQ(number, 2u);
    EXPECT_GE(spectrum->Data()->Count(), 2); // at least the molecular ion and its isotope

    // A library entry with a stored structure comes as the structure-carrying class.
    DbQuery structure(
        "UPDATE zelvar.msulibspectrum SET structure = :structure, formula = 'C8H10' WHERE id = :id");
    // The update and the fetch use the same identity, so the library row changed here is the one
    // read back.
    ASSERT_TRUE(structure.In(":structure", std::vector<BYTE>{0x0A, 0x0B, 0x0C}).In(":id", ident.id).Run());
    std::unique_ptr<MSSpectrum> wiley(MSSpectrum::MakeAndFetch(ident, number));
    // Done before the asserts, since a failing ASSERT leaves the test at once and would skip a
    // later rollback.
    db.Rollback();
    ASSERT_NE(wiley, nullptr);
    ASSERT_EQ(wiley->GetRuntimeClass(), RUNTIME_CLASS(MSSpectrumWiley));
    const auto* w = static_cast<const MSSpectrumWiley*>(wiley.get());
    EXPECT_EQ(w->m_structure, (std::vector<BYTE>{0x0A, 0x0B, 0x0C}));
    EXPECT_EQ(w->m_formula, "C8H10");
    // Storing a structure and a formula must not disturb the points of the spectrum.
    EXPECT_EQ(w->Data()->Count(), spectrum->Data()->Count());

    EXPECT_EQ(Library::GetType(1), Library::TypeUV);
    EXPECT_EQ(Library::GetType(2), Library::TypeMS);
    IdentDates all;
    ASSERT_TRUE(Library::FetchAllSpectraIDs(2, all));
    EXPECT_EQ(all.GetSize(), 16);
}

TEST_F(DataObjectsTest, GpcPeaksWithDistributions) {
    const UINT id = FirstId("SELECT id FROM result WHERE type = 2");
    std::unique_ptr<Result> result(Result::FetchPoly(id));
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->m_peaks.GetSize(), 1);
    auto* p = dynamic_cast<PeakGPC*>(result->m_peaks.GetAt(0));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(PeakGPC::GetResultId(p->m_gpcId), id);
    // For a polymer of mixed chain lengths the averages rise in this order, as Mw and Mz give the
    // heavier chains more weight.
    EXPECT_LT(p->m_mn, p->m_mw);
    EXPECT_LT(p->m_mw, p->m_mz);
    EXPECT_DOUBLE_EQ(p->m_markers[0], p->m_mn);
    // A marker that is not set reads as kMissing and not as 0, which could pass for a real value.
    EXPECT_EQ(p->m_markers[11], kMissing);
    EXPECT_EQ(p->m_distListCalc, 1);
    EXPECT_DOUBLE_EQ(p->m_tag, p->m_mp); // a GPC peak is labelled by its Mp
    ASSERT_GT(p->m_dists.GetSize(), 10);

    // Read2D takes its axes as field definitions, so the two fields are looked up here by their
    // ids and must exist before they are dereferenced below.
    const FieldDef* logMw = Dist::m_fields.GetCurrent(1)->GetDef(Dist::FieldLogMw);
    const FieldDef* dwdlogm = Dist::m_fields.GetCurrent(1)->GetDef(Dist::FieldDwdlogM);
    ASSERT_NE(logMw, nullptr);
    ASSERT_NE(dwdlogm, nullptr);
    // kMissing as both limits leaves the range open, so each distribution row gives a point.
    std::unique_ptr<Itr2D> curve(p->m_dists.Read2D(*logMw, *dwdlogm, true, kMissing, kMissing));
    ASSERT_EQ(curve->Count(), p->m_dists.GetSize());
    for (int i = 1; i < curve->Count(); ++i) {
        // The points must come ordered by x, though equal neighbours are allowed. Reading by a
        // limit below depends on sensible end values.
        EXPECT_LE(curve->XAt(i - 1), curve->XAt(i));
    }
    // Halfway between the first and last x: for ends at 3 and 5 it is 4. Given as the lower limit
    // alone, it must drop the points below it and keep the upper end open.
    const double mid = 0.5 * (curve->XAt(0) + curve->XAt(curve->Count() - 1));
    std::unique_ptr<Itr2D> upper(p->m_dists.Read2D(*logMw, *dwdlogm, true, mid, kMissing));
    EXPECT_LT(upper->Count(), curve->Count());
    EXPECT_GE(upper->XAt(0), mid);

    EnumDefs fields;
    Dist::GetRealFieldEnums(fields, true);
    EXPECT_EQ(fields.GetValue(""), 0);
    EXPECT_EQ(fields.GetValue("dW/dlogM"), static_cast<int>(Dist::FieldDwdlogM));
    // A new distribution plot's first curve names a field that exists.
    EXPECT_EQ(fields.GetValue(DefGPCDistPlot().m_yFields[0]), static_cast<int>(Dist::FieldDwdlogM));
}

TEST_F(DataObjectsTest, PeakWithoutTagOrMassReadsAsNone) {
    const UINT id = FirstId("SELECT id FROM result WHERE type = 4");
    // Clears the columns of the first peak only, so that the second can show that stored values
    // still come through.
    DbQuery clear("UPDATE peak SET tag = NULL, base_mass = NULL WHERE result_id = :id AND peak_no = 1");
    ASSERT_TRUE(clear.In(":id", id).Run());
    std::unique_ptr<Result> result(Result::FetchPoly(id));
    db.Rollback();
    ASSERT_NE(result, nullptr);
    auto* first = dynamic_cast<PeakMS*>(result->m_peaks.GetAt(0));
    ASSERT_NE(first, nullptr);
    // A NULL tag and a NULL mass each read as their own marker for "none", not as 0.
    EXPECT_EQ(first->m_tag, kMissing);
    EXPECT_EQ(first->m_baseMass, PeakMS::NoMass);
    auto* second = static_cast<PeakMS*>(result->m_peaks.GetAt(1));
    // The untouched peak keeps the tag 2, its number.
    EXPECT_EQ(second->m_tag, 2.0);
    EXPECT_GE(second->m_baseMass, 100);
}

TEST_F(DataObjectsTest, LcCalibrationWithPointsAndLevelAverages) {
    const UINT id = FirstId("SELECT id FROM calcurve WHERE type = 1");
    EXPECT_EQ(CalCurveDb::TypeFromId(id), CalCurveDb::TypeLC);
    std::unique_ptr<CalCurveDb> curve(CalCurveDb::FetchPoly(id));
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->GetRuntimeClass(), RUNTIME_CLASS(CalCurveLC));
    auto* lc = static_cast<CalCurveLC*>(curve.get());
    EXPECT_EQ(lc->GetFitType(), CalCurve::Linear);
    ASSERT_TRUE(lc->IsFitted());
    ASSERT_EQ(lc->m_calPoints.GetSize(), 2); // two levels, one injection each
    ASSERT_EQ(lc->m_averages.GetSize(), 2);
    const auto* p = static_cast<const CalPointLC*>(lc->m_calPoints.GetAt(1));
    EXPECT_EQ(p->m_x, 10.0);
    EXPECT_EQ(p->m_mark, 0);                              // a curve of two points keeps both
    // The tolerance is relative, a millionth of the point's own y, because responses can be large
    // numbers.
    EXPECT_NEAR(lc->Calc(p->m_x), p->m_y, 1e-6 * p->m_y); // two points: the line runs through both
    const auto* avg = static_cast<const CalAvg*>(lc->m_averages.GetAt(1));
    EXPECT_EQ(avg->m_level, 2);
    // The level has a single injection, so its average is that point itself and the deviation is
    // exactly 0.
    EXPECT_EQ(avg->m_y, p->m_y);
    EXPECT_EQ(avg->m_deviation, 0.0);
    FRect extent;
    // MinMaxPoints reports success and fills the rectangle. Its left and right are the x of the
    // two levels, 1 and 10.
    ASSERT_TRUE(lc->MinMaxPoints(extent));
    EXPECT_EQ(extent.left, 1.0);
    EXPECT_EQ(extent.right, 10.0);
    std::unique_ptr<Itr2D> line(lc->Read(100));
    EXPECT_EQ(line->Count(), 100);
    Ids curves, results;
    curves.Add(id);
    // Goes from the curves back to the results behind them. Two come back for the one curve,
    // matching its two points.
    CalCurveDb::GetResultOfCurves(curves, results);
    EXPECT_EQ(results.GetSize(), 2);
}

TEST_F(DataObjectsTest, GpcCalibrationAndItsViscosityLawView) {
    const UINT id = FirstId("SELECT id FROM calcurve WHERE type = 2");
    std::unique_ptr<CalCurveDb> curve(CalCurveDb::FetchPoly(id));
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->GetRuntimeClass(), RUNTIME_CLASS(CalCurveGPC));
    auto* gpc = static_cast<CalCurveGPC*>(curve.get());
    EXPECT_EQ(gpc->GetFitType(), CalCurve::Cubic);
    ASSERT_EQ(gpc->m_calPoints.GetSize(), 5);
    for (int i = 0; i < 5; ++i) {
        const auto* p = static_cast<const CalPointGPC*>(gpc->m_calPoints.GetAt(i));
        EXPECT_EQ(p->RtOrVe(), p->m_vlX);
        EXPECT_GT(p->LogMwOrLogHv(), 2.0);
        // The third of the five standards is marked, and a marked point is left out of the fit.
        // Four remain, and a cubic has four coefficients, so it passes through all of them; that
        // is why the residual below can be held to 1e-6.
        EXPECT_EQ(p->m_mark, i == 2 ? 1 : 0);
        if (!p->m_mark) { // the fit runs through the unmarked standards
            EXPECT_NEAR(gpc->Calc(p->RtOrVe()), p->LogMwOrLogHv(), 1e-6);
        }
    }
    FRect vl;
    // The extent of the viscosity-law points, which the curve from ReadVL must span exactly, from
    // index 0 to index 99.
    ASSERT_TRUE(gpc->MinMaxVLPoints(vl));
    std::unique_ptr<Itr2D> view(gpc->ReadVL(100));
    ASSERT_EQ(view->Count(), 100);
    EXPECT_EQ(view->XAt(0), vl.left);
    EXPECT_EQ(view->XAt(99), vl.right);
    const auto* first = static_cast<const CalPointGPC*>(gpc->m_calPoints.GetAt(0));
    // The view is logarithmic in y while m_vlY is stored plain, so the expected value is its
    // log10.
    EXPECT_NEAR(view->YAt(0), std::log10(first->m_vlY), 1e-6);

    // An id without a row gives null from the factory and type 0 from the look-up.
    EXPECT_EQ(CalCurveDb::FetchPoly(999999), nullptr);
    EXPECT_EQ(CalCurveDb::TypeFromId(999999), 0);
}

TEST_F(DataObjectsTest, SweepToolAndGradientCurves) {
    SweepTool sweep;
    ASSERT_TRUE(sweep.Fetch(FirstId("SELECT id FROM sweep")));
    EXPECT_EQ(sweep.m_status, 0);
    // Walks the curve kinds by their enum values, so the order of the enum matters here: kinds
    // before Normalized cover the whole run with 1000 points, while Normalized and those after it
    // have fewer certain lengths.
    EXPECT_EQ(sweep.m_unit, "mV"); // the sample's channel
    // The curves along the run; the normalised sample and its offset where the pattern has signal.
    for (int kind = 0; kind < SweepTool::CurveCount; ++kind) {
        ASSERT_NE(sweep.GetCurve(static_cast<SweepTool::Curve>(kind)), nullptr) << kind;
        const int count = sweep.GetCurve(static_cast<SweepTool::Curve>(kind))->Count();
        if (kind < SweepTool::Normalized)
            EXPECT_EQ(count, 1000) << kind;
        else
            EXPECT_GT(count, 10) << kind;
    }
    // These two belong together point by point, so their lengths must match even though the length
    // itself is not fixed by the demo.
    EXPECT_EQ(sweep.GetCurve(SweepTool::Normalized)->Count(), sweep.GetCurve(SweepTool::Offset)->Count());
    EXPECT_FALSE(sweep.m_markAX.empty());
    // Parallel arrays: each mark's x needs its y, and each normalised limit x its counterpart in
    // the chromatogram.
    EXPECT_EQ(sweep.m_markAX.size(), sweep.m_markAY1.size());
    EXPECT_EQ(sweep.m_lowerNormX.size(), sweep.m_lowerChromX.size());
    EXPECT_EQ(sweep.m_upperNormX.size(), sweep.m_upperChromX.size());
    // The regions outside the limits, numbered in time order, and the reference matched against.
    ASSERT_GT(sweep.m_regions.GetSize(), 0);
    for (int i = 0; i < sweep.m_regions.GetSize(); ++i) {
        const PatMatchRegionResult* region = sweep.m_regions.GetAt(i);
        // Regions are numbered from 1 in time order. Each must start strictly after the one before
        // it has ended, so none overlap or touch.
        EXPECT_EQ(region->m_region, i + 1);
        EXPECT_LE(region->m_start, region->m_end);
        EXPECT_TRUE(region->m_limit == "Lower" || region->m_limit == "Upper");
        if (i > 0) {
            EXPECT_GT(region->m_start, sweep.m_regions.GetAt(i - 1)->m_end);
        }
    }
    EXPECT_NE(sweep.m_refChromId, 0u);
    EXPECT_EQ(sweep.m_label, "Last standard of the set");

    // The gradient method of the assay set: 95 % A at 0 to 2 minutes, 5 % at 20.
    UINT chrom = FirstId("SELECT c.id FROM chromatogram c JOIN injection i ON i.id = c.injection_id "
                         "JOIN method m ON m.id = i.instmeth_id WHERE m.name LIKE 'Gradient%'");
    // Goes from the chromatogram to its instrument method, which is what the gradient curves are
    // built from.
    unsigned method = ChromDB::GetInstMethId(chrom);
    std::unique_ptr<GradientCurves> gradient(GradientCurves::FakePoly(method));
    ASSERT_NE(gradient, nullptr);
    std::unique_ptr<Itr2D> a(gradient->GradientA(0.0, 30.0, 100));
    ASSERT_EQ(a->Count(), 100);
    EXPECT_DOUBLE_EQ(a->Y(1.0), 95.0);
    // From 2 to 20 minutes A falls from 95 to 5, which is 5 a minute. At 11 minutes that makes 95
    // - 9 * 5 = 50. Minute 1 lies in the hold before the ramp, and by minute 30 the method is back
    // at 95.
    EXPECT_NEAR(a->Y(11.0), 50.0, 1e-9);
    EXPECT_DOUBLE_EQ(a->Y(30.0), 95.0);
    // Six points from 20 to 25 minutes stand one minute apart. The flow rises from 1.0 to 1.2 over
    // those five minutes, 0.04 a minute, so the point at 21 minutes is 1.04.
    std::unique_ptr<Itr2D> flow(gradient->GradientFlow(20.0, 25.0, 6));
    ASSERT_EQ(flow->Count(), 6);
    EXPECT_DOUBLE_EQ(flow->YAt(0), 1.0);
    EXPECT_NEAR(flow->YAt(1), 1.04, 1e-12);
    EXPECT_DOUBLE_EQ(flow->YAt(5), 1.2);
}

// Each look-up that starts from a result must agree with the one that starts from its
// chromatogram.
TEST_F(DataObjectsTest, LookUpsFollowTheRowsAbove) {
    const UINT result = FirstId("SELECT id FROM result ORDER BY id");
    const UINT chrom = Result::GetChromId(result);
    EXPECT_EQ(Result::GetInjId(result), ChromDB::GetInjId(chrom));
    EXPECT_EQ(Result::GetVialId(result), ChromDB::GetVialId(chrom));
    EXPECT_EQ(Result::GetSampleSetId(result), ChromDB::GetSampleSetId(chrom));
    // Two look-ups that both failed would agree on 0, so the shared answer must also differ from
    // 0.
    EXPECT_NE(Result::GetSampleSetId(result), 0u);
    EXPECT_EQ(Result::GetInstMethId(result), ChromDB::GetInstMethId(chrom));
    EXPECT_EQ(Result::GetSampleSetMethodId(result), ChromDB::GetSampleSetMethodId(chrom));
    EXPECT_NE(Result::GetSampleSetMethodId(result), 0u);
    EXPECT_EQ(Result::GetChromSysConfigId(result), 1u);
    EXPECT_EQ(Result::GetResultType(result), 1);
}

TEST_F(DataObjectsTest, SampleSetsVialsAndInjections) {
    // Joins down to the vial to find a result whose vial belongs to a named vessel. That leads to
    // the dissolution samples, the ones with a vessel, a vessel number and a sampling time.
    const UINT result = FirstId("SELECT r.id FROM result r JOIN chromatogram c ON c.id = r.chrom_id "
                                "JOIN injection i ON i.id = c.injection_id JOIN vial v ON v.id = i.vial_id "
                                "WHERE v.vessel <> '' ORDER BY r.id");
    const UINT injectionId = Result::GetInjId(result);
    InjectionDB injection;
    ASSERT_EQ(injection.Fetch(injectionId), 0);
    EXPECT_EQ(injection.m_injNo, 1);
    EXPECT_EQ(injection.m_volume, 10.0);
    EXPECT_EQ(injection.m_runTime, 10.0);
    EXPECT_EQ(injection.m_injected.GetYear(), 2026);
    // The static look-ups by injection id are held against the fetched object and against the
    // look-ups by result.
    EXPECT_EQ(InjectionDB::GetVialId(injectionId), injection.m_vialId);
    EXPECT_EQ(InjectionDB::GetSampleSetId(injectionId), Result::GetSampleSetId(result));
    EXPECT_EQ(InjectionDB::GetSampleSetMethodId(injectionId), Result::GetSampleSetMethodId(result));
    EXPECT_EQ(InjectionDB::GetChromSysConfigId(injectionId), 1u);

    // One cursor serves the vial and the sample set fetches in turn, the failing ones at the end
    // included.
    SqlCursor cursor;
    VialDB vial;
    // These fetches return an error code: 0 is success, anything else a failure.
    ASSERT_EQ(vial.Fetch(injection.m_vialId, cursor), 0);
    EXPECT_EQ(vial.m_vessel, "A");
    EXPECT_EQ(vial.m_vesselNo, 1);
    EXPECT_EQ(vial.m_samplingTime, 15.0);
    EXPECT_EQ(vial.m_amount, 0.0);
    EXPECT_EQ(vial.m_vial, "1");

    SampleSetDB set;
    ASSERT_EQ(set.Fetch(vial.m_sampleSetId, cursor), 0);
    EXPECT_EQ(set.m_name, "Dissolution");
    EXPECT_EQ(SampleSetDB::GetChromSysConfigId(set.m_id), 1u);
    Ids chroms;
    // Collects the chromatograms of the set. There is exactly one, and it must be the one that the
    // result was made from.
    ChromDB::GetSampleSetOfChroms(set.m_id, chroms);
    ASSERT_EQ(chroms.GetSize(), 1);
    EXPECT_EQ(chroms.GetAt(0), Result::GetChromId(result));

    CString sample, channel;
    int vialNo = 0, injNo = 0;
    ASSERT_TRUE(Result::GetSampleNameVialInjChanOfResult(result, sample, vialNo, injNo, channel));
    EXPECT_EQ(sample, "Bath A vessel 1 at 15 min");
    EXPECT_EQ(vialNo, 1);
    EXPECT_EQ(injNo, 1);
    EXPECT_EQ(channel, "UV 254 nm");
    // A failed look-up returns false and leaves the output arguments untouched, so the sample name
    // is still the one from the call before.
    EXPECT_FALSE(Result::GetSampleNameVialInjChanOfResult(999999, sample, vialNo, injNo, channel));
    EXPECT_EQ(sample, "Bath A vessel 1 at 15 min");
    EXPECT_NE(vial.Fetch(999999, cursor), 0);
    EXPECT_NE(set.Fetch(999999, cursor), 0);
    EXPECT_NE(injection.Fetch(999999), 0);
}

TEST_F(DataObjectsTest, MissingObjectsGiveNullOrZero) {
    // An id that the demo database does not use. Object factories answer it with null, id and type
    // look-ups with 0, and Fetch calls with false or a code other than 0.
    const UINT missing = 999999;
    EXPECT_EQ(ChromDB::FetchPoly(missing), nullptr);
    EXPECT_EQ(ChromDB::TypeFromId(missing), 0);
    EXPECT_EQ(ChromDB::GetInstMethId(missing), 0u);
    EXPECT_EQ(Result::FetchPoly(missing), nullptr);
    EXPECT_EQ(Result::GetResultType(missing), 0);
    EXPECT_EQ(Result::GetSampleSetId(missing), 0u);
    EXPECT_EQ(PeakGPC::GetResultId(missing), 0u);
    IdentDate ident(missing, OraDate(2020, 1, 1));
    EXPECT_EQ(Spectrum::MakeFetchPoly(ident), nullptr);
    unsigned number = 7;
    EXPECT_EQ(MSSpectrum::MakeAndFetch(ident, number), nullptr);
    UVSpectrum uv;
    EXPECT_NE(uv.Fetch(ident), 0);
    // After a failed fetch Data() still gives a usable curve, just one without points.
    EXPECT_EQ(uv.Data()->Count(), 0);
    unsigned method = missing;
    EXPECT_EQ(GradientCurves::FakePoly(method), nullptr);
    SweepTool sweep;
    EXPECT_FALSE(sweep.Fetch(missing));
    EXPECT_EQ(Library::GetType(missing), 0);
    // Without a chromatogram and a result there is nothing to make a spectrum from, and the answer
    // is null.
    EXPECT_EQ(Spectrum::Make(nullptr, nullptr, 1.0, 0, 0.0, 0, 0, 0, 0, 0), nullptr);
}

TEST_F(DataObjectsTest, SkimmedPeaksKnowThePeakTheyRideOn) {
    const UINT id = FirstId("SELECT id FROM result WHERE type = 1 ORDER BY id");
    // Both peak 2 and peak 3 name peak 2 as their parent. Peak 3 is the ordinary case; peak 2
    // pointing at itself must not become a link.
    DbQuery skim("UPDATE peak SET skim = 1, skim_parent = 2 WHERE result_id = :id AND peak_no IN (2, 3)");
    ASSERT_TRUE(skim.In(":id", id).Run());
    std::unique_ptr<Result> result(Result::FetchPoly(id));
    db.Rollback();
    ASSERT_NE(result, nullptr);
    Peak* second = result->m_peaks.GetAt(1);
    Peak* third = result->m_peaks.GetAt(2);
    EXPECT_EQ(third->m_skim, 1);
    // The parent number is turned into a pointer to the peak in the same result. The link goes
    // both ways: the child knows its parent, and the parent lists the child once.
    EXPECT_EQ(third->m_skimUnder, second);
    EXPECT_EQ(second->m_skimUnder, nullptr); // not under itself
    ASSERT_EQ(second->m_subPeaks.size(), 1u);
    EXPECT_EQ(second->m_subPeaks[0], third);
    // The first peak was not updated and stays unskimmed.
    EXPECT_EQ(result->m_peaks.GetAt(0)->m_skim, 0);
}

TEST_F(DataObjectsTest, DamagedCurveReadsAsFailedNotPastItsEnd) {
    const UINT id = FirstId("SELECT id FROM chromatogram WHERE type = 2 ORDER BY id");
    DbQuery damage("UPDATE chromatogram SET y_data = :samples WHERE id = :id");
    // Five bytes are no whole number of four-byte samples, and the row's point count still speaks
    // of the full curve.
    ASSERT_TRUE(damage.In(":samples", std::vector<BYTE>{1, 2, 3, 4, 5}).In(":id", id).Run());
    std::unique_ptr<ChromDB> chrom(ChromDB::FetchPoly(id));
    db.Rollback();
    // The chromatogram itself is still fetched. The damage shows only in its curve, which reports
    // a failure and has no points.
    ASSERT_NE(chrom, nullptr);
    std::unique_ptr<Itr2D> curve(static_cast<Chrom2D*>(chrom.get())->Read());
    EXPECT_NE(curve->Failed(), 0);
    EXPECT_EQ(curve->Count(), 0);
}

// The stored samples reach the curve bit for bit, whatever they hold; a value that is not
// `points` floats reads as a failed curve.
TEST_F(DataObjectsTest, StoredSamplesReadExactlyOrFail) {
    const UINT id = FirstId("SELECT id FROM chromatogram WHERE type = 2 ORDER BY id");
    // Values that a conversion or a comparison is apt to lose: the sign of zero, the limits of the
    // range, a denormal, infinity and NaN.
    const float special[] = {0.0f,
                             -0.0f,
                             1.5f,
                             -3.25e-3f,
                             FLT_MAX,
                             -FLT_MAX,
                             FLT_MIN,
                             std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::infinity(),
                             std::nanf("")};
    std::vector<BYTE> bytes;
    for (float v : special) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        // Writes each float lowest byte first, whatever the host's order: 1.5f is 0x3FC00000 and
        // becomes 00 00 C0 3F.
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<BYTE>(bits >> (8 * b)));
    }
    // 41 bytes, one more than ten floats need.
    std::vector<BYTE> longer = bytes;
    longer.push_back(0);
    struct Case {
        const char* what;
        const char* value; // SQL of the stored value; :blob is `blob`
        std::vector<BYTE> blob;
        int points;
        int count;     // -1: a failed curve
        bool fileOnly; // a value only SQLite stores in a column of bytes
    };
    // The ten floats take 40 bytes, while 9 points call for 36 and 11 for 44, so both are refused.
    // An empty value is a good curve of 0 points, but NULL fails even for 0 points. Text of eight
    // bytes is taken as two floats.
    const Case cases[] = {{"floats", ":blob", bytes, 10, 10, false},
                          {"fewer points than stored", ":blob", bytes, 9, -1, false},
                          {"more points than stored", ":blob", bytes, 11, -1, false},
                          {"a byte too many", ":blob", longer, 10, -1, false},
                          {"empty", ":blob", {}, 0, 0, false},
                          {"null", "NULL", {}, 0, -1, false},
                          {"a number", "42", {}, 1, -1, true},
                          {"text of the right length", "'abcdefgh'", {}, 2, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Other engines would refuse the statement itself, so there would be no stored value to
        // read.
        if (c.fileOnly && db.GetEngine() != SqlConnection::Engine::SQLite)
            continue;
        // The value is spliced in as SQL text, since NULL and the literals cannot stand for a
        // bound parameter here. Hence :blob is bound only when the text names it.
        DbQuery store(CString("UPDATE chromatogram SET points = :points, y_data = ") + c.value +
                      " WHERE id = :id");
        store.In(":points", c.points).In(":id", id);
        if (std::strstr(c.value, ":blob"))
            store.In(":blob", c.blob);
        ASSERT_TRUE(store.Run());
        std::unique_ptr<ChromDB> chrom(ChromDB::FetchPoly(id));
        db.Rollback();
        ASSERT_NE(chrom, nullptr);
        std::unique_ptr<Itr2D> curve(static_cast<Chrom2D*>(chrom.get())->Read());
        EXPECT_EQ(curve->Failed() != 0, c.count < 0);
        // A failed curve must be empty too: -1 becomes a count of 0.
        ASSERT_EQ(curve->Count(), std::max(c.count, 0));
        // The cases with ten points are the only ones whose samples come from the list above.
        for (int i = 0; i < curve->Count() && c.points == 10; ++i) {
            // Compared as bytes, because NaN is unequal to itself and -0.0 equals 0.0 under ==.
            // Widening the expected float to double gives the value that YAt should return.
            const double y = curve->YAt(i), want = special[i];
            EXPECT_EQ(std::memcmp(&y, &want, sizeof y), 0) << i;
        }
    }
}

} // namespace

// Samples no scale can hold are told wherever they lie in a short or a long curve (one looked at
// piece by piece while it is read): an infinite one anywhere, or none that is a number, which a
// single number anywhere makes drawable.
TEST_F(DataObjectsTest, UndrawableSamplesAreToldWhereverTheyLie) {
    const UINT id = FirstId("SELECT id FROM chromatogram WHERE type = 2 ORDER BY id");
    constexpr int kShort = 130;           // not indexed: a few steps of a vector scan and a few more
    constexpr int kLong = (1 << 20) + 70; // read in several pieces, the last block short
    constexpr int kPiece = 1 << 18;       // samples of a piece read
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    const struct {
        int points;
        float fill;       // every sample but the one at `at`
        int at;           // -1: none
        float value;      // the sample at `at`
        const char* said; // the damage said, "" for none
    } cases[] = {{kShort, 1.0f, -1, 0.0f, ""},
                 {kShort, 1.0f, 0, inf, "infinite values"},
                 {kShort, 1.0f, 63, -inf, "infinite values"},
                 {kShort, 1.0f, 64, inf, "infinite values"},
                 {kShort, 1.0f, 129, inf, "infinite values"},
                 {kShort, nan, -1, 0.0f, "no values that are numbers"},
                 {kShort, nan, 64, 2.5f, ""},
                 {kShort, nan, 129, -0.0f, ""},
                 {kShort, 1.0f, 70, nan, ""},
                 {kLong, 1.0f, kLong - 1, -inf, "infinite values"},
                 {kLong, 1.0f, kPiece - 1, inf, "infinite values"},
                 {kLong, nan, kPiece, 2.0f, ""},
                 {kLong, nan, kLong - 1, 3.0f, ""},
                 {kLong, nan, -1, 0.0f, "no values that are numbers"}};
    for (const auto& c : cases) {
        std::vector<BYTE> bytes;
        // The long curve takes about 4 MB, so the space is set aside at once.
        bytes.reserve(static_cast<size_t>(c.points) * 4);
        for (int i = 0; i < c.points; ++i) {
            // Copies the bits unchanged, so infinities and NaN are stored as they are.
            const auto bits = std::bit_cast<uint32_t>(i == c.at ? c.value : c.fill);
            for (int b = 0; b < 4; ++b)
                bytes.push_back(static_cast<BYTE>(bits >> (8 * b)));
        }
        DbQuery store("UPDATE chromatogram SET points = :points, y_data = :bytes WHERE id = :id");
        ASSERT_TRUE(store.In(":points", c.points).In(":bytes", bytes).In(":id", id).Run());
        // Emptied just before the fetch, so the messages counted below come from this case alone.
        MsgBoard::Clear();
        std::unique_ptr<ChromDB> chrom(ChromDB::FetchPoly(id));
        const std::vector<MsgBoard::Message> messages = MsgBoard::Messages();
        // The first character of `said` tells whether a message is expected: an empty text starts
        // with its end mark, and then the board must stay silent.
        ASSERT_EQ(messages.size(), *c.said ? 1u : 0u) << c.points << " " << c.at;
        if (*c.said) {
            EXPECT_NE(std::string(messages[0].text).find(c.said), std::string::npos) << messages[0].text;
        }
    }
    // Once is enough after the loop, since each case overwrites both columns of the same row.
    db.Rollback();
}

// A printed run is fetched without its curve, which is read when its page is drawn: the row is
// there at once, the samples (and any damage to them, said once) only when read.
TEST_F(DataObjectsTest, ACurveLeftUnreadIsReadWhenAskedForAndDamageSaidThen) {
    const UINT id = FirstId("SELECT id FROM chromatogram WHERE type = 2 ORDER BY id");
    // Fetched complete and before any damage, as the reference for the name and the samples.
    std::unique_ptr<ChromDB> whole(ChromDB::FetchPoly(id));
    ASSERT_NE(whole, nullptr);
    // The sound case runs first, because the damage stays in the row until the rollback at the
    // end.
    for (const bool damaged : {false, true}) {
        if (damaged) {
            DbQuery damage("UPDATE chromatogram SET y_data = :bytes WHERE id = :id");
            ASSERT_TRUE(damage.In(":bytes", std::vector<BYTE>{1, 2, 3, 4, 5}).In(":id", id).Run());
        }
        MsgBoard::Clear();
        // The second argument false leaves the samples unread; the rest of the row is there.
        std::unique_ptr<ChromDB> chrom(ChromDB::FetchPoly(id, false));
        auto* c2 = dynamic_cast<Chrom2D*>(chrom.get());
        ASSERT_NE(c2, nullptr) << damaged;
        EXPECT_EQ(c2->m_name, whole->m_name);
        EXPECT_EQ(std::unique_ptr<Itr2D>(c2->Read())->Count(), 0) << damaged;
        // Even the damaged curve gives no message yet, since nobody has looked at its samples.
        EXPECT_TRUE(MsgBoard::Messages().empty()) << damaged;
        c2->ReadCurve();
        // Freeing and reading again must not report the same damage a second time: the board is
        // checked for one message, not two.
        c2->FreeCurve();
        c2->ReadCurve();
        std::unique_ptr<Itr2D> read(c2->Read());
        EXPECT_EQ(MsgBoard::Messages().size(), damaged ? 1u : 0u);
        // The comparison works for both passes: failed when damaged, sound when not.
        EXPECT_EQ(read->Failed() != 0, damaged);
        if (!damaged) {
            ASSERT_EQ(read->Count(), 5000);
            EXPECT_EQ(read->YAt(1234),
                      std::unique_ptr<Itr2D>(static_cast<Chrom2D*>(whole.get())->Read())->YAt(1234));
        }
    }
    db.Rollback();
}

// A curve left unread is read later as its row said it is stored: samples changed since to another
// length are refused whole, never read past their end.
TEST_F(DataObjectsTest, ACurveChangedSinceItsRowWasReadIsRefusedWhenRead) {
    const UINT id = FirstId("SELECT id FROM chromatogram WHERE type = 2 ORDER BY id");
    // One sample less and one more than the 5000 stored. Both are whole numbers of floats, 19996
    // and 20004 bytes, so only the comparison with the row's point count can refuse them.
    for (const size_t points : {4999u, 5001u}) {
        // Fetched before the update, so the object holds the row as it was while the samples
        // behind it change.
        std::unique_ptr<ChromDB> chrom(ChromDB::FetchPoly(id, false));
        auto* c2 = dynamic_cast<Chrom2D*>(chrom.get());
        ASSERT_NE(c2, nullptr);
        DbQuery change("UPDATE chromatogram SET y_data = :bytes WHERE id = :id");
        ASSERT_TRUE(change.In(":bytes", std::vector<BYTE>(4 * points)).In(":id", id).Run());
        MsgBoard::Clear();
        c2->ReadCurve();
        EXPECT_TRUE(c2->IsDamaged()) << points;
        EXPECT_NE(std::unique_ptr<Itr2D>(c2->Read())->Failed(), 0) << points;
        EXPECT_FALSE(MsgBoard::Messages().empty()) << points;
        // Restores the samples, so the second length also starts from an undamaged row.
        db.Rollback();
    }
}

// A report of many runs holds each curve only while it draws it: a freed curve is read again
// whole, a reduced one keeps each bin's extremes, and a damaged one is reported once and kept.
TEST_F(DataObjectsTest, CurvesAreFreedReadAgainAndReduced) {
    const UINT id = FirstId("SELECT id FROM chromatogram WHERE type = 2 ORDER BY id");
    std::unique_ptr<ChromDB> chrom(ChromDB::FetchPoly(id));
    ASSERT_NE(chrom, nullptr);
    auto* c2 = static_cast<Chrom2D*>(chrom.get());
    // This reader is still used after the chromatogram's curve has been freed, so its samples must
    // stay valid on their own.
    std::unique_ptr<Itr2D> whole(c2->Read());
    ASSERT_EQ(whole->Count(), 5000);
    Itr2D::MinMaxInfo wholeRange = Itr2D::SeededInfo();
    whole->GetMinMaxInfo(&wholeRange);

    c2->FreeCurve();
    // Reading a freed curve gives an empty one rather than null. The temporary unique_ptr releases
    // the reader at the end of the statement.
    EXPECT_EQ(std::unique_ptr<Itr2D>(c2->Read())->Count(), 0);
    c2->ReadCurve();
    std::unique_ptr<Itr2D> again(c2->Read());
    ASSERT_EQ(again->Count(), 5000);
    EXPECT_EQ(again->YAt(1234), whole->YAt(1234));

    c2->ReduceCurve(1000);
    std::unique_ptr<Itr2D> reduced(c2->Read());
    // The argument is an upper bound, not an exact count. More than 500 points must remain, so the
    // curve is not thinned far below what was allowed.
    EXPECT_LE(reduced->Count(), 1000);
    EXPECT_GT(reduced->Count(), 500);
    Itr2D::MinMaxInfo reducedRange = Itr2D::SeededInfo();
    reduced->GetMinMaxInfo(&reducedRange);
    // Compared exactly, as the extremes are kept samples: an average over a bin would miss the tip
    // of a peak.
    EXPECT_EQ(reducedRange.maxY, wholeRange.maxY);
    EXPECT_EQ(reducedRange.minY, wholeRange.minY);

    // Reported damaged: the message board hears of it once, and the curve stays as read.
    DbQuery damage("UPDATE chromatogram SET y_data = :bytes WHERE id = :id");
    ASSERT_TRUE(damage.In(":bytes", std::vector<BYTE>{1, 2, 3, 4, 5}).In(":id", id).Run());
    MsgBoard::Clear();
    // This fetch reads the curve and reports the damage.
    std::unique_ptr<ChromDB> damaged(ChromDB::FetchPoly(id));
    // The stored samples are sound again from here on. A real second read would therefore succeed,
    // and the failure checked at the end shows that the damaged curve was kept instead.
    db.Rollback();
    auto* d2 = static_cast<Chrom2D*>(damaged.get());
    d2->FreeCurve();
    d2->ReadCurve();
    const std::vector<MsgBoard::Message> messages = MsgBoard::Messages();
    // One message in all, although ReadCurve was called after the fetch had already reported.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].severity, MsgBoard::Error);
    EXPECT_NE(std::string(messages[0].text).find("its curve is damaged"), std::string::npos);
    EXPECT_NE(std::unique_ptr<Itr2D>(d2->Read())->Failed(), 0);
}
