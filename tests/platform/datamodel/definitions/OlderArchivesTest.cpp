// Definitions stored before their latest schema step: 2-D plots of every schema before the axis
// automatic flags and the legend title and choice (an axis then automatic while both its limits were),
// listings before their order-by keys, spectrum extracts before they held whether their smoothing came with
// the derivative, spectra tables before their spline baseline options; all stored again in today's form,
// and a legend choice out of range refused. Also an instrument method whose pump's gradient lines came
// before solvents C and D.
#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefContour.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/datamodel/definitions/tables/DefExtractTable.h"
#include "platform/datamodel/definitions/tables/DefSpectraTable.h"
#include "platform/datamodel/methods/InstConfig.h"
#include "platform/datamodel/methods/Method.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/CFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kAuto = kMissing;
constexpr UINT kArea = 30631; // the legend field and order-by key the older archives hold

// An archive written before the latest schema steps, from the test's data folder.
std::vector<BYTE> Before(const std::string& className) {
    std::ifstream file(ZVR_TEST_DATA "/data/" + className + "-before.arc", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

template <class T> std::unique_ptr<T> Load(const std::vector<BYTE>& bytes) {
    CString error;
    std::unique_ptr<CObject> object(MethodStore::FromArchive(bytes, RUNTIME_CLASS(DrawDef), error));
    EXPECT_NE(object, nullptr) << error;
    auto* typed = dynamic_cast<T*>(object.get());
    if (typed)
        object.release();
    return std::unique_ptr<T>(typed);
}

TEST(OlderArchivesTest, PlotsOfEverySchemaBeforeTheFlagsTakeThemFromTheirLimits) {
    // Each was stored with x limits automatic, y from 0 to 20, one legend field and one key.
    for (const CRuntimeClass* cls : {RUNTIME_CLASS(DrawDef2D), RUNTIME_CLASS(DefChrom),
                                     RUNTIME_CLASS(DefContour), RUNTIME_CLASS(DefSSOverallRSD)}) {
        SCOPED_TRACE(cls->m_lpszClassName);
        const std::vector<BYTE> bytes = Before(cls->m_lpszClassName);
        ASSERT_FALSE(bytes.empty());
        std::unique_ptr<DrawDef2D> plot = Load<DrawDef2D>(bytes);
        ASSERT_NE(plot, nullptr);
        EXPECT_EQ(plot->GetRuntimeClass(), cls);
        EXPECT_EQ(plot->m_limits, (FRect{kAuto, 20.0, kAuto, 0.0}));
        EXPECT_EQ(plot->m_xAuto, 1);
        EXPECT_EQ(plot->m_yAuto, 0);
        EXPECT_EQ(plot->m_legendTitle, "");
        EXPECT_EQ(plot->m_legendChoice, 0);
        ASSERT_EQ(plot->m_legendFields.GetSize(), 1);
        EXPECT_EQ(plot->m_legendFields.GetAt(0)->GetId(), kArea);
        ASSERT_EQ(plot->m_orderBy.GetSize(), 1);
        if (auto* contour = dynamic_cast<DefContour*>(plot.get())) {
            EXPECT_EQ(contour->m_cutoffs.size(), static_cast<size_t>(contour->m_levelCount) + 2)
                << "its own part, after the plot's";
        }

        // Stored again, it keeps what the older form lacked.
        plot->m_yAuto = 1;
        plot->m_legendTitle = "Samples";
        plot->m_legendChoice = 2;
        std::unique_ptr<DrawDef2D> again = Load<DrawDef2D>(MethodStore::ToArchive(*plot));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->m_xAuto, 1);
        EXPECT_EQ(again->m_yAuto, 1);
        EXPECT_EQ(again->m_limits, plot->m_limits) << "the flags leave the limits as stored";
        EXPECT_EQ(again->m_legendTitle, "Samples");
        EXPECT_EQ(again->m_legendChoice, 2);
        EXPECT_EQ(again->m_legendFields.GetSize(), 1);
    }
}

TEST(OlderArchivesTest, ALegendChoiceOutOfRangeIsRefused) {
    DrawDef2D plot("Plot");
    plot.m_legendChoice = 2;
    std::vector<BYTE> bytes = MethodStore::ToArchive(plot);
    ASSERT_EQ(bytes.back(), 0);
    bytes[bytes.size() - 4] = 3; // the choice closes the plot's archive
    CString error;
    std::unique_ptr<CObject> object(MethodStore::FromArchive(bytes, RUNTIME_CLASS(DrawDef), error));
    EXPECT_EQ(object, nullptr);
    EXPECT_FALSE(error.IsEmpty());
}

TEST(OlderArchivesTest, ListingsBeforeTheirKeysLoadWithNoneAndKeepTheirOwnSettings) {
    struct Case {
        const CRuntimeClass* cls;
        bool (*own)(const DrawDef&); // the listing's own settings as stored
    } cases[] = {
        {RUNTIME_CLASS(DefRptMth),
         [](const DrawDef& d) { return static_cast<const DefRptMth&>(d).m_textLines == 0; }},
        {RUNTIME_CLASS(DefExportMth),
         [](const DrawDef& d) {
             const auto& e = static_cast<const DefExportMth&>(d);
             return e.m_fieldNames == 0 && e.m_settings == 1 && e.m_textLines == 1;
         }},
        {RUNTIME_CLASS(DefSysInfo), [](const DrawDef&) { return true; }},
        {RUNTIME_CLASS(DefSampleSet), [](const DrawDef&) { return true; }},
        {RUNTIME_CLASS(DefErrorLog), [](const DrawDef&) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls->m_lpszClassName);
        std::unique_ptr<DefListing> listing = Load<DefListing>(Before(c.cls->m_lpszClassName));
        ASSERT_NE(listing, nullptr);
        EXPECT_EQ(listing->GetRuntimeClass(), c.cls);
        EXPECT_TRUE(c.own(*listing));
        EXPECT_EQ(listing->m_orderBy.GetSize(), 0);
        EXPECT_EQ(OrderByKeys(listing.get()), &listing->m_orderBy);

        const FieldSum area(kArea, FieldDef::Double, 0, "Peak", "area");
        listing->m_orderBy.Add(new FieldOrder(&area));
        std::unique_ptr<DefListing> again = Load<DefListing>(MethodStore::ToArchive(*listing));
        ASSERT_NE(again, nullptr);
        ASSERT_EQ(again->m_orderBy.GetSize(), 1);
        EXPECT_EQ(again->m_orderBy.GetAt(0)->GetId(), kArea);
        EXPECT_TRUE(again->m_orderBy.GetAt(0)->IsKindOf(RUNTIME_CLASS(FieldOrder)));
        EXPECT_TRUE(c.own(*again));
    }
}

TEST(OlderArchivesTest, SpectrumExtractsBeforeTheSmoothingFlagLoadWithoutIt) {
    // Stored with two entries: at 2.5 min offset 0.1 min, and at 7 min.
    std::unique_ptr<DefExtractTable> table = Load<DefExtractTable>(Before("DefExtractTable"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->m_extracts.GetSize(), 2);
    const SpectExtract* first = table->m_extracts.GetAt(0);
    EXPECT_EQ(first->m_time, 2.5);
    EXPECT_EQ(first->m_offset, 0.1);
    EXPECT_EQ(first->m_autoSmoothing, 0);
    EXPECT_EQ(table->m_extracts.GetAt(1)->m_time, 7.0) << "the second entry read where the first ended";

    table->m_extracts.GetAt(1)->m_autoSmoothing = 1;
    table->m_extracts.GetAt(1)->m_c = 4;
    std::unique_ptr<DefExtractTable> again = Load<DefExtractTable>(MethodStore::ToArchive(*table));
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->m_extracts.GetSize(), 2);
    EXPECT_EQ(again->m_extracts.GetAt(0)->m_autoSmoothing, 0);
    EXPECT_EQ(again->m_extracts.GetAt(1)->m_autoSmoothing, 1);
    EXPECT_EQ(again->m_extracts.GetAt(1)->m_c, 4);
}

TEST(OlderArchivesTest, SpectraTablesBeforeTheSplineOptionsLoadWithBothOff) {
    // Stored as "Spectra" from 220 to 400 nm, smoothed over 5 nm, first derivative.
    DefSpectraTable table("Fresh");
    table.m_splineBase = table.m_splineMinima = TRUE;
    const std::vector<BYTE> bytes = Before("DefSpectraTable");
    ASSERT_FALSE(bytes.empty());
    ASSERT_NE(bytes[2], DrawDef::TableSplineSchema) << "the older schema in the class record";
    {
        // Read in place, over a definition that had them on: after the class record (new-class tag,
        // schema, name length, name), with the schema it names.
        const size_t record = 6 + std::string("DefSpectraTable").size();
        CMemFile file;
        file.Write(bytes.data() + record, static_cast<UINT>(bytes.size() - record));
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        ar.SetObjectSchema(bytes[2]);
        table.Serialize(ar);
    }
    EXPECT_EQ(table.m_name, "Spectra");
    EXPECT_EQ((std::vector<double>{table.m_from, table.m_to, table.m_smoothing}),
              (std::vector<double>{220.0, 400.0, 5.0}));
    EXPECT_EQ(table.m_derivative, 1);
    EXPECT_EQ(table.m_splineBase, FALSE);
    EXPECT_EQ(table.m_splineMinima, FALSE);

    table.m_splineMinima = TRUE;
    const std::vector<BYTE> today = MethodStore::ToArchive(table);
    EXPECT_EQ(today[2], DrawDef::TableSplineSchema);
    std::unique_ptr<DefSpectraTable> again = Load<DefSpectraTable>(today);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_splineBase, FALSE);
    EXPECT_EQ(again->m_splineMinima, TRUE);
    EXPECT_EQ(again->m_derivative, 1);
}

TEST(OlderArchivesTest, GradientLinesBeforeSolventsCAndDKeepTheirCurve) {
    // The demo's isocratic method as the first schema stored it: its pump's lines hold time, flow,
    // %A, %B and the curve, 60 to 40 at 1 mL/min with curve 6.
    enum : UINT {
        kTime = 33214,
        kFlow = 29382,
        kA = 33215,
        kB = 33216,
        kC = 33260,
        kD = 33261,
        kCurve = 29388
    };
    const auto values = [](const InstMeth& method) {
        std::vector<std::string> out;
        const MethodRecord* line = method.m_insts.GetAt(0)->m_gradient.GetAt(1);
        for (UINT field : {kTime, kFlow, kA, kB, kC, kD, kCurve})
            out.emplace_back(line ? (LPCTSTR)line->Value(field) : "?");
        return out;
    };
    const auto load = [](const std::vector<BYTE>& bytes) {
        CString error;
        std::unique_ptr<CObject> object(MethodStore::FromArchive(bytes, RUNTIME_CLASS(InstMeth), error));
        EXPECT_NE(object, nullptr) << error;
        return std::unique_ptr<InstMeth>(dynamic_cast<InstMeth*>(object.release()));
    };
    const std::unique_ptr<InstMeth> before = load(Before("InstMeth"));
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(values(*before), (std::vector<std::string>{"15.00", "1.00", "60", "40", "", "", "6"}));
    // Its event lines, of six values still, follow unharmed.
    EXPECT_EQ(before->m_insts.GetAt(0)->m_events.GetAt(3)->Value(32217), "Lamp");

    before->m_insts.GetAt(0)->m_gradient.GetAt(1)->m_values[4] = "5";
    const std::unique_ptr<InstMeth> again = load(MethodStore::ToArchive(*before));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(values(*again), (std::vector<std::string>{"15.00", "1.00", "60", "40", "5", "", "6"}));
    EXPECT_EQ(again->m_insts.GetAt(1)->m_name, before->m_insts.GetAt(1)->m_name);
}

} // namespace
