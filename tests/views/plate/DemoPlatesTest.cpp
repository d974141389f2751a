// The demo database's plates: every tray kind and micro-plate size is stored, and the lines of
// each plate's sample set method land on wells of that plate, leaving others empty.
#include "host/reportmethods/DemoPlates.h"
#include "platform/datamodel/methods/Method.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "views/plate/PlateDrawable.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Fills an empty database with the demo plates, then lays each plate's sample set on a drawable of
// the same plate and counts the wells that got data. A line's vial is the plate's name, a colon
// and a well label, and the label must name a well of that plate.
TEST(DemoPlatesTest, EveryPlateHoldsSamplesAndEmptyWells) {
    SqlConnection db;
    zvr::test::OpenEmpty(db);
    ASSERT_TRUE(zvr::host::AddDemoPlates(1));
    const struct {
        const char* name;
        int wells;
    } plates[] = {{"96 wells", 96},           {"384 wells", 384},   {"1536 wells", 1536},
                  {"Five carousels", 120},    {"48-vial tray", 48}, {"96-vial tray", 96},
                  {"100-vial ring tray", 100}};
    for (const auto& p : plates) {
        SCOPED_TRACE(p.name);
        std::unique_ptr<PlateDef> def(PlateDef::Fetch(p.name));
        ASSERT_NE(def, nullptr);
        PlateDrawable plate(nullptr);
        ASSERT_TRUE(plate.SetPlateDef(def.get(), 0));
        EXPECT_EQ(plate.Wells().GetSize(), p.wells);

        const int id = MethodStore::FindByName(CString("Run on ") + p.name, Method::SampleSetMethod);
        std::unique_ptr<CObject> stored(MethodStore::Fetch(id, RUNTIME_CLASS(SampleSetMethod)));
        ASSERT_NE(stored, nullptr);
        const auto& method = static_cast<const SampleSetMethod&>(*stored);
        const CString prefix = CString(p.name) + ":";
        for (int i = 0; i < method.m_lines.GetSize(); ++i) {
            auto* line = static_cast<SampleSetLine*>(method.m_lines.GetAt(i));
            // Fatal, because the next line cuts the prefix off by its length: for "96 wells:" that
            // is 9 characters, and the rest is the well's label.
            ASSERT_EQ(line->m_vial.Find(prefix), 0) << line->m_vial;
            EXPECT_NE(plate.SetWellData(line->m_vial.Mid(prefix.GetLength()), line), nullptr) << line->m_vial;
        }
        int filled = 0;
        for (int i = 0; i < plate.Wells().GetSize(); ++i) {
            filled += plate.Wells()[i]->m_data != nullptr;
        }
        // Two lines on one well would fill it once and make this count fall short.
        EXPECT_EQ(filled, method.m_lines.GetSize());
        // Whole-number division: a plate of 100 wells needs more than 12 filled ones.
        EXPECT_GT(filled, p.wells / 8);
        EXPECT_LT(filled, p.wells);
    }
}

} // namespace
