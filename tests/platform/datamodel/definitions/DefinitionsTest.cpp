// Plot definitions: defaults, the pen pool, contour levels, and storage in the method
// table (round trips, archives of the older form, damaged archives, missing rows).
#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/definitions/DefShape.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/definitions/plots/DefManTune.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/definitions/plots/DefPatternChrom.h"
#include "platform/datamodel/definitions/plots/DefPatternPlot.h"
#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/methods/Method.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/types/Missing.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/framework/ui/MsgBoard.h"
#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "tests/platform/datamodel/support/DemoFixture.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

namespace {

// Gives each test an empty message board and an empty database. The board is shared by the whole
// process, so messages left by one test would upset another that counts them. The connection is a
// member so that it stays open for the length of the test, although Store and Fetch are never
// handed it.
class DefinitionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MsgBoard::Clear();
        zvr::test::OpenEmpty(db);
    }
    SqlConnection db;
};

std::vector<BYTE> Bytes(const CObject& o) {
    // Two definitions count as equal when their archives are. A setting that is never archived
    // goes unnoticed in such a comparison.
    return MethodStore::ToArchive(o);
}

TEST_F(DefinitionsTest, DefaultsMakeAUsablePlot) {
    DrawDef2D def("Plot");
    EXPECT_EQ(def.m_name, "Plot");
    // Limits start out missing in all four places, which is distinct from a real limit of 0.
    EXPECT_EQ(def.m_limits, FRect(kMissing, kMissing, kMissing, kMissing));
    EXPECT_EQ(def.m_rotation, 0);
    for (int i = 0; i < DrawDef::FontCount; ++i) {
        LOGFONT lf;
        def.GetLogFont(nullptr, lf, i);
        EXPECT_GT(lf.lfHeight, 0) << i; // points without a device context
        EXPECT_STREQ(lf.lfFaceName, "Arial");
    }
    LOGFONT outside, first;
    def.GetLogFont(nullptr, outside, 99);
    def.GetLogFont(nullptr, first, 0);
    // A font number out of range falls back to font 0. The whole structure is compared, so the
    // bytes behind the end of the face name have to agree as well.
    EXPECT_EQ(std::memcmp(&outside, &first, sizeof(LOGFONT)), 0);
    EXPECT_EQ(def.GetFontColor(6), RGB(192, 0, 0));
    EXPECT_NE(def.Pen(1).lopnColor, def.Pen(0).lopnColor);
    // Pen 8 draws chromatograms: solid in any plot, dotted only for a pattern plot's zero line.
    EXPECT_EQ(def.Pen(8).lopnStyle, static_cast<UINT>(PS_SOLID));
    EXPECT_EQ(DefPatternPlot().Pen(DefPatternPlot::ZeroPen).lopnStyle, static_cast<UINT>(PS_DOT));
    // Pens follow the same rule as fonts: a number below the range gives pen 0.
    EXPECT_EQ(def.Pen(-1).lopnColor, def.Pen(0).lopnColor);
}

TEST_F(DefinitionsTest, FontsTakeTheDeviceContextsUnits) {
    DrawDef def;
    CDC dc;
    LOGFONT lf;
    def.GetLogFont(&dc, lf, 0); // no handle yet: the stored font
    EXPECT_EQ(lf.lfHeight, 10);
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr)); // the screen: 96 pixels to the inch
    def.GetLogFont(&dc, lf, 0);                  // 10 points
    // 10 points x 96 / 72 = 13.3 pixels, rounded to 13. The minus sign is the Windows convention
    // for a character height without the internal leading.
    EXPECT_EQ(lf.lfHeight, -13);
    MDrawable::OnPrepareDC(&dc); // a thousand units to the inch
    def.GetLogFont(&dc, lf, 0);
    // The same font at 1000 units to the inch: 10 x 1000 / 72 = 138.9, rounded to 139. The stored
    // size stays in points and is converted anew for each device context.
    EXPECT_EQ(lf.lfHeight, -139);
    def.GetLogFont(&dc, lf, 5); // 12 points, bold
    EXPECT_EQ(lf.lfHeight, -167);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    CFont font;
    ASSERT_TRUE(def.CreateFont(&dc, font, 2));
    LOGFONT made;
    // Read back from the created font, so the conversion is shown to reach the font object and not
    // just the structure: 8 x 1000 / 72 = 111.1.
    ASSERT_NE(font.GetLogFont(&made), 0);
    EXPECT_EQ(made.lfHeight, -111); // 8 points
    lf.lfHeight = INT_MIN;          // a damaged definition's height
    def.SetLogFont(lf, 0);
    def.GetLogFont(&dc, lf, 0);
    // INT_MIN has no positive counterpart in an int, so it can be neither negated nor scaled like
    // other heights; it must not come through as it is.
    EXPECT_NE(lf.lfHeight, INT_MIN);
}

TEST_F(DefinitionsTest, BuiltFromANullNameAsTheDrawablesDo) {
    // The literal 0 arrives as a null name pointer, which has to give an empty name.
    DefChrom fromZero(0);
    DrawDef2D fromNull(nullptr);
    EXPECT_TRUE(fromZero.m_name.IsEmpty());
    EXPECT_EQ(fromZero.m_overlay, 1);
    EXPECT_EQ(Bytes(fromNull), Bytes(DrawDef2D()));
}

TEST_F(DefinitionsTest, PenPoolHandsOutFreeNumbersFirst) {
    DrawDef2D def;
    EXPECT_EQ(def.GetPen(), 0);
    EXPECT_EQ(def.GetPen(), 1);
    EXPECT_EQ(def.GetPen(), 2);
    // Numbers 0 and 2 are still out, so 1 is the lowest free one and goes out again before the
    // unused 3.
    def.ReturnPen(1);
    def.ReturnPen(42); // ignored
    EXPECT_EQ(def.GetPen(), 1);
    // After 1 has gone out a second time, 0 to 2 are in use, and the rest of the pool follows in
    // order.
    for (int i = 3; i < DrawDef2D::PenCount; ++i) {
        EXPECT_EQ(def.GetPen(), i);
    }
    // All out: numbers repeat in turn.
    EXPECT_EQ(def.GetPen(), 0);
    EXPECT_EQ(def.GetPen(), 1);
}

TEST_F(DefinitionsTest, ContourLevelsFollowTheDataLimits) {
    DefContour def;
    def.SetLevelCount(4);
    def.SetLimits(10.0, 20.0);
    // Four levels need six cut-offs, as the two data limits are included: the step is (20 - 10) /
    // (4 + 1) = 2.
    EXPECT_EQ(def.m_cutoffs, (std::vector<double>{10.0, 12.0, 14.0, 16.0, 18.0, 20.0}));
    def.m_autoLevels = 0;
    def.m_cutoffs = {0.0, 2.0, 4.0, 6.0, 8.0, 10.0};
    def.SetLimits(-1.0, 5.0); // fixed levels only widen to enclose the data
    // The new low of -1 lies under the first cut-off, 0, which moves down to it. The new high of 5
    // lies under the last, 10, which therefore stays.
    EXPECT_EQ(def.m_cutoffs, (std::vector<double>{-1.0, 2.0, 4.0, 6.0, 8.0, 10.0}));
    EXPECT_EQ(def.m_lowLimit, -1.0);
    // The limits record the data's own range even where the cut-offs reach further.
    EXPECT_EQ(def.m_highLimit, 5.0);
}

// Sets settings of every level of the hierarchy away from their defaults.
void Customise(DrawDef2D& def) {
    def.m_name = "Custom";
    def.m_size = SIZE{1200, 800};
    def.m_limits = FRect(1.0, 100.0, 9.0, -5.0);
    def.m_rotation = 2;
    def.m_multiCurve = 1;
    def.m_yTitle = "Absorbance";
    def.m_normFactor = 2.5;
    def.m_pens[3] = LOGPEN{PS_DASH, {3, 0}, RGB(1, 2, 3)};
    def.m_gridPen.lopnColor = RGB(4, 5, 6);
    def.m_markerSizes[7] = 11;
    LOGFONT lf;
    // The font is read first and then changed, so the fields not set here keep valid values when
    // it is written back.
    def.GetLogFont(nullptr, lf, 5);
    std::strcpy(lf.lfFaceName, "Courier New");
    lf.lfHeight = 14;
    def.SetLogFont(lf, 5);
    def.SetFontColor(2, RGB(9, 8, 7));
    // Three different values, none of them 0, so that a choice which is lost or swapped with
    // another shows after reading.
    def.m_curPen = 5;
    def.m_curFont = 3;
    def.m_curPoint = 2;
    // The casts are separate tests and not a chain of else branches, because a class can match
    // several. A Def3D, for example, takes the contour settings as well as its own.
    if (auto* chrom = dynamic_cast<DefChrom*>(&def)) {
        chrom->m_showGradB = 1;
        chrom->m_fractionInterval = 12.5;
        chrom->m_labelPlacement = 4;
    }
    if (auto* contour = dynamic_cast<DefContour*>(&def)) {
        contour->SetLevelCount(3);
        contour->SetLimits(0.0, 8.0);
        contour->m_levelPens[7].lopnColor = RGB(5, 5, 5);
    }
    if (auto* d3 = dynamic_cast<Def3D*>(&def)) {
        d3->m_viewAngle = -25.0;
        d3->m_limits3D.z1 = 300.0;
        d3->m_msLinePlot = 1;
    }
    if (auto* dist = dynamic_cast<DefGPCDistPlot*>(&def)) {
        dist->m_overlay = 1;
        dist->m_legendTexts[7] = "Mz";
    }
    if (auto* dist = dynamic_cast<DefGPCGenDistPlot*>(&def)) {
        dist->m_xField = "Retention volume";
        dist->m_yFields[7] = "Cumulative %";
    }
    if (auto* spectra = dynamic_cast<DefSpectraPlot*>(&def)) {
        spectra->m_msLabelParam = 7.5;
        spectra->m_msLabelContent = 7; // the value buffer: contents past 5 are stored too
        spectra->m_showStructure = 0;
        spectra->m_splineBase = 1;
        spectra->m_smoothing = 7;
        spectra->m_derivative = 2;
        spectra->m_autoSmoothing = 1;
        spectra->m_msThreshold = 3.5;
    }
    if (auto* purity = dynamic_cast<DefPurity*>(&def))
        purity->m_showThreshold = 0;
    if (auto* rayleigh = dynamic_cast<DefGPCLSRayPlot*>(&def))
        rayleigh->m_xField = "Mw";
    if (auto* match = dynamic_cast<DefMatchPlot*>(&def)) {
        match->m_showStructure = 0;
    }
    if (auto* triple = dynamic_cast<DefTriplePlot*>(&def)) {
        triple->m_showStructure = 0;
    }
    if (auto* index = dynamic_cast<DefSpecIndex*>(&def)) {
        index->m_offsetPct = 35;
        index->m_maxLabels = 1;
        index->m_showStructure = 0;
        index->m_pdaTimes[3] = 1;
        index->m_spectrum.derivative = 2;
        // Set on the chromatogram held inside the index. Its own pen choice is left alone, so a
        // mix-up between holder and held object can be seen later.
        index->m_chromDef.m_names = 0;
        index->m_showPurity = 1;
        index->m_massThreshold = 2.5;
    }
    if (auto* pattern = dynamic_cast<DefPatternPlot*>(&def)) {
        pattern->m_styleSizes[2] = 77;
        pattern->m_listB = 0;
    }
    if (auto* lc = dynamic_cast<DefLCCalPlot*>(&def)) {
        lc->m_showErrorBars = 0;
    }
}

TEST_F(DefinitionsTest, EveryDefinitionClassSurvivesStorage) {
    // A class must be listed here to be covered by the test. Each one has to derive from
    // DrawDef2D, since the objects are cast to it without a check, and has to be creatable from
    // its runtime class.
    const CRuntimeClass* classes[] = {RUNTIME_CLASS(DrawDef2D),           RUNTIME_CLASS(DefChrom),
                                      RUNTIME_CLASS(DefContour),          RUNTIME_CLASS(Def3D),
                                      RUNTIME_CLASS(DefSpectraPlot),      RUNTIME_CLASS(DefExtractPlot),
                                      RUNTIME_CLASS(DefSpecIndex),        RUNTIME_CLASS(DefPatternPlot),
                                      RUNTIME_CLASS(DefMatchPlot),        RUNTIME_CLASS(DefTriplePlot),
                                      RUNTIME_CLASS(DefPurity),           RUNTIME_CLASS(DefLCCalPlot),
                                      RUNTIME_CLASS(DefGPCCalPlot),       RUNTIME_CLASS(DefGPCViscCalPlot),
                                      RUNTIME_CLASS(DefGPCDistPlot),      RUNTIME_CLASS(DefGPCGenDistPlot),
                                      RUNTIME_CLASS(DefGPCLSConformPlot), RUNTIME_CLASS(DefGPCLSRayPlot),
                                      RUNTIME_CLASS(DefGPCVLawPlot),      RUNTIME_CLASS(DefGPCLSDebeyePlot),
                                      RUNTIME_CLASS(DefPatternChrom),     RUNTIME_CLASS(DefPdaCalPlot),
                                      RUNTIME_CLASS(DefManTune)};
    for (const CRuntimeClass* cls : classes) {
        SCOPED_TRACE(cls->m_lpszClassName);
        std::unique_ptr<DrawDef2D> def(static_cast<DrawDef2D*>(cls->CreateObject()));
        // CreateObject gives null for a class that cannot be created dynamically, so this must
        // come before the object is used.
        ASSERT_NE(def, nullptr);
        Customise(*def);
        // Store returns the row's id, with 0 for failure, and notes the same id in the object.
        const int id = def->Store(0);
        ASSERT_NE(id, 0);
        EXPECT_EQ(def->m_id, id);

        // Fetch creates the object from the class named in the archive, and the caller owns it.
        std::unique_ptr<DrawDef> back(DrawDef::Fetch(id));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetRuntimeClass(), cls);
        EXPECT_EQ(back->m_id, id);
        EXPECT_EQ(Bytes(*back), Bytes(*def));
        auto* d2 = static_cast<DrawDef2D*>(back.get());
        // Read field by field as well: if a setting were left out of the archive, both archives
        // would still be equal although the setting was lost.
        EXPECT_EQ(d2->m_name, "Custom");
        EXPECT_EQ(d2->m_size.cx, 1200);
        EXPECT_EQ(d2->m_limits, FRect(1.0, 100.0, 9.0, -5.0));
        EXPECT_EQ(d2->m_rotation, 2);
        EXPECT_EQ(d2->m_yTitle, "Absorbance");
        EXPECT_EQ(d2->m_pens[3].lopnColor, RGB(1, 2, 3));
        EXPECT_EQ(d2->m_pens[3].lopnWidth.x, 3);
        EXPECT_EQ(d2->m_markerSizes[7], 11);
        EXPECT_EQ(d2->m_gridPen.lopnColor, RGB(4, 5, 6));
        LOGFONT lf;
        d2->GetLogFont(nullptr, lf, 5);
        EXPECT_STREQ(lf.lfFaceName, "Courier New");
        EXPECT_EQ(lf.lfHeight, 14);
        EXPECT_EQ(d2->GetFontColor(2), RGB(9, 8, 7));
        // A plain plot follows its own archive steps; every kind of plot keeps the pages' choices.
        if (cls != RUNTIME_CLASS(DrawDef2D)) {
            EXPECT_EQ(std::vector<int>({d2->m_curPen, d2->m_curFont, d2->m_curPoint}),
                      std::vector<int>({5, 3, 2}));
        }
    }
    // A few settings of the subclasses, read back.
    DefChrom chrom;
    Customise(chrom);
    std::unique_ptr<DefChrom> chromBack(static_cast<DefChrom*>(DrawDef::Fetch(chrom.Store())));
    ASSERT_NE(chromBack, nullptr);
    EXPECT_EQ(chromBack->m_showGradB, 1);
    EXPECT_EQ(chromBack->m_fractionInterval, 12.5);
    Def3D d3;
    Customise(d3);
    std::unique_ptr<Def3D> d3Back(static_cast<Def3D*>(DrawDef::Fetch(d3.Store())));
    ASSERT_NE(d3Back, nullptr);
    // Customise asked for 3 levels between 0 and 8, which makes 5 cut-offs with a step of 8 / 4 =
    // 2. They come back through a Def3D, so the contour part is archived with it.
    EXPECT_EQ(d3Back->m_cutoffs, (std::vector<double>{0.0, 2.0, 4.0, 6.0, 8.0}));
    EXPECT_EQ(d3Back->m_viewAngle, -25.0);
    EXPECT_EQ(d3Back->m_limits3D.z1, 300.0);
    EXPECT_EQ(d3Back->m_msLinePlot, 1);
    DefSpecIndex index;
    Customise(index);
    std::unique_ptr<DefSpecIndex> indexBack(static_cast<DefSpecIndex*>(DrawDef::Fetch(index.Store())));
    ASSERT_NE(indexBack, nullptr);
    EXPECT_EQ(indexBack->m_chromDef.m_names, 0);
    EXPECT_EQ(indexBack->m_spectrum.derivative, 2);
    EXPECT_EQ(indexBack->m_offsetPct, 35);
    EXPECT_EQ(indexBack->m_maxLabels, 1);
    EXPECT_EQ(indexBack->m_showStructure, 0);
    EXPECT_EQ(indexBack->m_showPurity, 1);
    EXPECT_EQ(indexBack->m_massThreshold, 2.5);
    EXPECT_EQ(indexBack->m_chromDef.m_curPen, 0); // the held chromatogram's own choice
    DefExtractPlot extract;
    Customise(extract);
    std::unique_ptr<DefExtractPlot> extractBack(
        static_cast<DefExtractPlot*>(DrawDef::Fetch(extract.Store())));
    ASSERT_NE(extractBack, nullptr);
    // These values were set through the spectra part of Customise, so the extract plot has to
    // store what it inherits.
    EXPECT_EQ(extractBack->m_msLabelContent, 7);
    EXPECT_EQ(extractBack->m_showStructure, 0);
    EXPECT_EQ(std::vector<int>({extractBack->m_splineBase, extractBack->m_smoothing,
                                extractBack->m_derivative, extractBack->m_autoSmoothing}),
              std::vector<int>({1, 7, 2, 1}));
    EXPECT_EQ(extractBack->m_msThreshold, 3.5);
    DefPatternPlot pattern;
    Customise(pattern);
    std::unique_ptr<DefPatternPlot> patternBack(
        static_cast<DefPatternPlot*>(DrawDef::Fetch(pattern.Store())));
    ASSERT_NE(patternBack, nullptr);
    EXPECT_EQ(patternBack->m_listB, 0);
}

// The object listings carry only the base part; they come back as their own class with it.
TEST_F(DefinitionsTest, ObjectListingsSurviveStorage) {
    for (const CRuntimeClass* cls :
         {RUNTIME_CLASS(DefSysInfo), RUNTIME_CLASS(DefSampleSet), RUNTIME_CLASS(DefErrorLog)}) {
        SCOPED_TRACE(cls->m_lpszClassName);
        // Held as the base class DrawDef, which Customise does not accept, so a few base settings
        // are changed by hand.
        std::unique_ptr<DrawDef> def(static_cast<DrawDef*>(cls->CreateObject()));
        ASSERT_NE(def, nullptr);
        def->m_name = "Listing";
        def->m_size = CSize(7000, 300);
        def->SetFontColor(1, RGB(1, 2, 3));
        std::unique_ptr<DrawDef> back(DrawDef::Fetch(def->Store(0)));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetRuntimeClass(), cls);
        EXPECT_EQ(Bytes(*back), Bytes(*def));
    }
    DefManTune tune("Tune");
    // The tuning listing also has a setting of its own, which the base part alone would not bring
    // back.
    tune.m_allSettings = 0;
    std::unique_ptr<DrawDef> back(DrawDef::Fetch(tune.Store(0)));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetRuntimeClass(), RUNTIME_CLASS(DefManTune));
    EXPECT_EQ(static_cast<DefManTune*>(back.get())->m_allSettings, 0);
}

// Named report groups: saving tells the database's status, removal goes by name, and every
// saved definition comes back by name.
TEST_F(DefinitionsTest, NamedGroupsAreSavedRemovedByNameAndFetchedAll) {
    // Two definitions share a name on purpose: saving does not make names unique, and each new
    // object gets its own row.
    DefChrom zeta("Zeta"), alpha("Alpha"), again("Zeta");
    // Save and Store report in opposite ways: Save returns a status where 0 is success, Store
    // returns an id where 0 is failure.
    ASSERT_EQ(zeta.Save(), 0);
    ASSERT_EQ(alpha.Save(), 0);
    ASSERT_EQ(again.Save(), 0);
    EXPECT_NE(zeta.m_id, 0);
    DrawDefs all;
    ASSERT_TRUE(DrawDef::FetchAll(all));
    ASSERT_EQ(all.GetSize(), 3);
    // Alpha was saved second but comes first, so the list is ordered by name and not by id.
    EXPECT_EQ(all.GetAt(0)->m_name, "Alpha");
    EXPECT_EQ(all.GetAt(0)->GetRuntimeClass(), RUNTIME_CLASS(DefChrom));

    EXPECT_EQ(DrawDef::Remove("Zeta"), 0); // both of that name
    EXPECT_FALSE(DrawDef::Exists("Zeta"));
    // Removing a name that nobody has is no error; the status only tells whether the database did
    // its work.
    EXPECT_EQ(DrawDef::Remove("Nothing"), 0);
    DrawDefs left;
    DrawDef::FetchAll(left);
    EXPECT_EQ(left.GetSize(), 1);

    DefChrom missing("Missing");
    // An id that is already set makes saving replace that row. With no such row, both calls must
    // report failure and not insert a new one.
    missing.m_id = 999999; // a row that is not there
    EXPECT_NE(missing.Save(), 0);
    EXPECT_EQ(missing.Store(), 0);
}

TEST_F(DefinitionsTest, StoringAgainReplacesTheRowAndCloneCopies) {
    DefChrom def("Chromatograms");
    def.m_changed = 1;
    const int id = def.Store(0);
    ASSERT_NE(id, 0);
    // A successful store clears the mark for unsaved changes.
    EXPECT_EQ(def.m_changed, 0);
    def.m_rotation = 1;
    // The object kept its id from the first store, so the same row is written again.
    EXPECT_EQ(def.Store(0), id);
    std::unique_ptr<DrawDef> back(DrawDef::Fetch(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(static_cast<DefChrom*>(back.get())->m_rotation, 1);
    EXPECT_TRUE(DrawDef::Exists("Chromatograms"));
    EXPECT_FALSE(DrawDef::Exists("Other"));

    // The clone is a new object that the caller must delete; matching archives show that its
    // settings were carried over.
    std::unique_ptr<DrawDef> copy(def.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRuntimeClass(), RUNTIME_CLASS(DefChrom));
    EXPECT_EQ(Bytes(*copy), Bytes(def));

    ASSERT_TRUE(DrawDef::Remove(id));
    EXPECT_FALSE(DrawDef::Exists("Chromatograms"));
    MethodStore::Entry entry;
    // Removal only marks the row. It can still be described, with its type intact, while Exists no
    // longer finds it.
    ASSERT_TRUE(MethodStore::Describe(id, entry));
    EXPECT_EQ(entry.removed, 1);
    EXPECT_EQ(entry.type, static_cast<int>(DrawDef::StoredType));
    // Removal by id returns true or false, unlike removal by name, whose 0 means success.
    EXPECT_FALSE(DrawDef::Remove(999));
}

TEST_F(DefinitionsTest, MissingRowsGiveNull) {
    EXPECT_EQ(DrawDef::Fetch(12345), nullptr);
    // Id 0 stands for no row, which is why it can serve as the failure value of Store and
    // FindByName.
    EXPECT_EQ(MethodStore::Fetch(0), nullptr);
    MethodStore::Entry entry;
    EXPECT_FALSE(MethodStore::Describe(12345, entry));
    EXPECT_EQ(MethodStore::FindByName("nothing", 3), 0);
    DrawDef2D def;
    def.m_id = 12345; // a row that is gone: nothing is stored
    EXPECT_EQ(def.Store(0), 0);
    // Neither the lookups nor the failed store may leave a row behind.
    EXPECT_TRUE(MethodStore::List(DrawDef::StoredType).empty());
}

TEST_F(DefinitionsTest, DamagedArchivesAreRefused) {
    DefContour def("Levels");
    const int id = def.Store(0);
    ASSERT_NE(id, 0);
    const std::vector<BYTE> good = Bytes(def);

    // Cut in half, the archive ends before all the settings have been read.
    std::vector<BYTE> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<BYTE> unknownClass = good;
    // A class record begins with a two-byte tag, the schema and the length of the name, two bytes
    // each, so the name starts at byte 6. The changed name matches no known class.
    unknownClass[6] = 'X'; // the class name of the class record
    std::vector<BYTE> badCount = good;
    // The cut-off count, found from the end of the archive: a WORD count and the doubles,
    // then a WORD count and 8 pens of 16 bytes, then the user's cut-offs (two flags, two
    // doubles, the spacing).
    const size_t tail = 2 + 8 * 16 + 4 + 4 + 8 + 8 + 4;
    const size_t cutoffs = 2 + 8 * def.m_cutoffs.size();
    // This is the low byte of the count, as the archive is little-endian. It now announces 127
    // doubles, or 1016 bytes, whatever number was really stored.
    badCount[good.size() - tail - cutoffs] = 0x7F;

    for (const std::vector<BYTE>* bytes : {&truncated, &unknownClass, &badCount}) {
        SCOPED_TRACE(bytes->size());
        // Cleared for each case, so that the single message counted below belongs to this archive.
        MsgBoard::Clear();
        // Written straight to the table, because the store itself only produces well-formed
        // archives. Each case replaces the whole archive, so the damage does not add up.
        DbQuery damage("UPDATE method SET archive = :archive WHERE id = :id");
        ASSERT_TRUE(damage.In(":archive", *bytes).In(":id", id).Run());
        EXPECT_EQ(DrawDef::Fetch(id), nullptr);
        const auto messages = MsgBoard::Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].severity, MsgBoard::Error);
        EXPECT_NE(messages[0].text.Find("cannot be read"), -1) << messages[0].text;
    }
    // A row without an archive holds nothing to read.
    DbQuery clear("UPDATE method SET archive = NULL WHERE id = :id");
    ASSERT_TRUE(clear.In(":id", id).Run());
    EXPECT_EQ(DrawDef::Fetch(id), nullptr);
    // Another class than asked for is refused.
    const int other = MethodStore::Store(CObArray(), "not a definition", DrawDef::StoredType, 0);
    ASSERT_NE(other, 0);
    EXPECT_EQ(DrawDef::Fetch(other), nullptr);
}

std::vector<BYTE> OldArchive(const char* name) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty vector,
    // which the caller checks.
    std::ifstream file(std::string(ZVR_TEST_DATA) + "/archives/" + name, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Definitions stored before they held the pages' choices and the plot kinds' further settings: each
// loads with its settings, the new ones at their defaults, and is stored again in today's form.
TEST_F(DefinitionsTest, ArchivesOfTheOlderFormStillLoad) {
    // One archive file, the name stored in it and a check of its settings. The checks cast to a
    // reference, so a wrong class throws and fails the test instead of passing a null pointer on.
    struct Case {
        const char* file;
        const char* name;
        std::function<void(DrawDef&)> check;
    } cases[] = {
        {"DefLine-1.bin", "Old line",
         [](DrawDef& d) { EXPECT_EQ(dynamic_cast<DefLine&>(d).m_pen.lopnWidth.x, 7); }},
        {"DefSpectraPlot-1.bin", "Old spectra",
         [](DrawDef& d) {
             auto& s = dynamic_cast<DefSpectraPlot&>(d);
             EXPECT_EQ(s.m_labels, 0);
             EXPECT_EQ(s.m_uvLabelParam, 12.5);
             // The older form does not hold these four settings, so they must have their defaults
             // and not bytes that belong to whatever follows.
             EXPECT_EQ(std::vector<int>({s.m_splineBase, s.m_smoothing, s.m_derivative, s.m_autoSmoothing}),
                       std::vector<int>({0, 0, 0, 0}));
         }},
        // Its chromatogram, held as a member, was written in the same form.
        {"DefSpecIndex-1.bin", "Old index",
         [](DrawDef& d) {
             auto& s = dynamic_cast<DefSpecIndex&>(d);
             // Old settings and new ones are checked side by side: a reader that took one field
             // too many would shift all those after it.
             EXPECT_EQ(s.m_showTime, 0);
             EXPECT_EQ(s.m_spectrum.smoothing, 7);
             EXPECT_EQ(s.m_chromDef.m_name, "Inner");
             EXPECT_EQ(s.m_peaksPerPlot, 3);
             EXPECT_EQ(s.m_showPurity, 0);
         }},
        {"DefPurity-1.bin", "Old purity",
         [](DrawDef& d) {
             EXPECT_EQ(dynamic_cast<DefPurity&>(d).m_passes, 3);
             EXPECT_EQ(dynamic_cast<DefPurity&>(d).m_showThreshold, 1);
         }},
        {"DefGPCLSRayPlot-1.bin", "Old rayleigh",
         [](DrawDef& d) {
             EXPECT_EQ(dynamic_cast<DefGPCLSRayPlot&>(d).m_yFields[2], "Rg");
             EXPECT_EQ(dynamic_cast<DefGPCLSRayPlot&>(d).m_xField, "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<BYTE> bytes = OldArchive(c.file);
        ASSERT_FALSE(bytes.empty());
        // The schema follows the two-byte tag of the class record, so its low byte is byte 2. This
        // proves that the file really is in the older form.
        EXPECT_EQ(bytes[2], 1); // the older schema in the class record
        CString error;
        // The class passed in is the base that the object must derive from; the archive itself
        // names the class to create.
        std::unique_ptr<CObject> loaded(MethodStore::FromArchive(bytes, RUNTIME_CLASS(DrawDef), error));
        auto* def = dynamic_cast<DrawDef*>(loaded.get());
        ASSERT_NE(def, nullptr) << error;
        EXPECT_EQ(def->m_name, c.name);
        EXPECT_EQ(std::vector<int>({def->m_curPen, def->m_curFont, def->m_curPoint}),
                  std::vector<int>({0, 0, 0}));
        c.check(*def);
        // Writing always uses the current schema, so loading and storing once is enough to convert
        // an old definition.
        EXPECT_EQ(Bytes(*def)[2], DrawDef::TableSplineSchema);
    }
}

// The choices only say what the pages show: a number out of range reads as the first.
TEST_F(DefinitionsTest, ChoicesOutOfRangeReadAsTheFirst) {
    DefRect rect("Box");
    // The pen number is above the range, the font number below it and the point number valid. Each
    // is judged alone, so the 3 survives while the other two become 0.
    rect.m_curPen = 16;
    rect.m_curFont = -1;
    rect.m_curPoint = 3;
    CString error;
    std::unique_ptr<CObject> loaded(MethodStore::FromArchive(Bytes(rect), RUNTIME_CLASS(DrawDef), error));
    auto* back = dynamic_cast<DefRect*>(loaded.get());
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(std::vector<int>({back->m_curPen, back->m_curFont, back->m_curPoint}),
              std::vector<int>({0, 0, 3}));
}

TEST_F(DefinitionsTest, MethodsComeBackAsTheirOwnClass) {
    Method report("Summary report", Method::Report);
    const int id = report.Store(0);
    ASSERT_NE(id, 0);
    EXPECT_EQ(Method::TypeFromID(id), Method::Report);
    std::unique_ptr<Method> back(Method::FetchPoly(id, 0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_name, "Summary report");
    EXPECT_EQ(back->m_type, Method::Report);
    // The fetched method knows its row, so storing it again would replace that row.
    EXPECT_EQ(back->m_id, static_cast<UINT>(id));
    EXPECT_EQ(MethodStore::FindByName("Summary report", Method::Report), id);
    // A stored definition is not a method.
    DrawDef2D def("Plot");
    // Definitions and methods share one table, so this id does exist; the row is refused for what
    // it holds, and the next check covers an id with no row.
    EXPECT_EQ(Method::FetchPoly(def.Store(0), 0), nullptr);
    EXPECT_EQ(Method::FetchPoly(4242, 0), nullptr);
    // A type of 0 means that there is no such row.
    EXPECT_EQ(Method::TypeFromID(4242), 0);
}

} // namespace
