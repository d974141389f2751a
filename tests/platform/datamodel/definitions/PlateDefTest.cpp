// Plate layouts and plate display definitions: well-name letters, storage in the method table,
// and layouts that no plate can have refused when they are read.
#include "platform/datamodel/samples/PlateDef.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/datamodel/samples/DefPlate.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/ui/MsgBoard.h"
#include "tests/platform/datamodel/support/DemoFixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

// Runs plate layouts and plate display definitions through storage against a database opened anew
// for each test. A layout goes in through Store, which gives the id of its row, and comes back
// through Fetch by that id or by name. The refusal test also writes a damaged layout's archive
// straight into the method table, so that reading has to meet what IsValid turns down. Messages
// gather in MsgBoard, which the tests share, so it is cleared before a count is taken.
class PlateDefTest : public ::testing::Test {
protected:
    void SetUp() override {
        MsgBoard::Clear();
        zvr::test::OpenEmpty(db);
    }
    SqlConnection db;
};

// 16 rows of 24 columns give the 384 wells. m_rowsFirst is not set here; the storage test expects
// it back as 0.
PlateDef Plate384() {
    PlateDef def("384 wells");
    def.m_width = 127.76f;
    def.m_height = 85.48f;
    def.m_wellDiameter = 3.3f;
    def.m_rows = 16;
    def.m_columns = 24;
    def.m_rowPitch = def.m_colPitch = 4.5f;
    def.m_topOffset = 8.99f;
    def.m_leftOffset = 12.13f;
    def.m_rowShift = 0.5f;
    def.m_rowShiftMode = PlateDef::EvenShifted;
    def.m_startCorner = PlateDef::BottomRight;
    def.m_rowLetters = def.m_rowColNames = def.m_serpentine = 1;
    return def;
}

TEST_F(PlateDefTest, LettersCountAsSpreadsheetColumnsDo) {
    // There is no digit for zero: 53 is 2 * 26 + 1, so "BA", and 702 is 26 * 26 + 26, so "ZZ",
    // after which 703 needs a third letter. Zero and negative indexes give an empty label.
    const struct {
        int index;
        const char* letters;
    } cases[] = {{1, "A"},   {2, "B"},    {26, "Z"},    {27, "AA"}, {52, "AZ"},
                 {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {0, ""},    {-4, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(PlateDef::MakeLabel(c.index), c.letters) << c.index;
    }
}

TEST_F(PlateDefTest, LayoutsAndDisplaysSurviveStorage) {
    PlateDef plate = Plate384();
    const int id = plate.Store(0);
    ASSERT_NE(id, 0);
    EXPECT_EQ(plate.m_id, id);
    std::unique_ptr<PlateDef> back(PlateDef::Fetch("384 wells"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_id, id);
    // Equal bytes cover what the archive holds, but a value it left out would be missing from both
    // sides; the single values below catch that.
    EXPECT_EQ(MethodStore::ToArchive(*back), MethodStore::ToArchive(plate));
    EXPECT_EQ(back->m_columns, 24);
    EXPECT_EQ(back->m_leftOffset, 12.13f);
    EXPECT_EQ(back->m_startCorner, PlateDef::BottomRight);
    EXPECT_EQ(back->m_rowShiftMode, PlateDef::EvenShifted);
    EXPECT_EQ(back->m_serpentine, 1);
    EXPECT_EQ(back->m_rowsFirst, 0);
    EXPECT_EQ(PlateDef::Fetch("no such plate"), nullptr);

    DefPlate display("Plates");
    display.m_transparent = 1;
    display.m_wellBrush.lbColor = RGB(1, 2, 3);
    display.m_platePen.lopnWidth.x = 4;
    display.m_labelsShown = 0;
    std::unique_ptr<DrawDef> shown(DrawDef::Fetch(display.Store(0)));
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->GetRuntimeClass(), RUNTIME_CLASS(DefPlate));
    const auto& d = static_cast<const DefPlate&>(*shown);
    EXPECT_EQ(d.m_transparent, 1);
    EXPECT_EQ(d.m_wellBrush.lbColor, RGB(1, 2, 3));
    EXPECT_EQ(d.m_platePen.lopnWidth.x, 4);
    EXPECT_EQ(d.m_labelsShown, 0);
    // A plate layout is not a definition, nor the other way round.
    EXPECT_EQ(DrawDef::Fetch(id), nullptr);
    EXPECT_EQ(PlateDef::Fetch(display.m_id), nullptr);
}

TEST_F(PlateDefTest, ImpossibleLayoutsAreRefusedWithAReason) {
    // 46341 squared is 2147488281, just past the largest 32-bit int, so a product taken in int
    // would overflow instead of looking too large. With -8 rows the product is negative and would
    // pass a check of the upper limit alone.
    const struct {
        const char* what;
        void (*damage)(PlateDef&);
        const char* reason;
    } cases[] = {
        {"NaN pitch", [](PlateDef& d) { d.m_rowPitch = std::numeric_limits<float>::quiet_NaN(); }, "pitch"},
        {"negative diameter", [](PlateDef& d) { d.m_wellDiameter = -1.0f; }, "pitch"},
        {"infinite width", [](PlateDef& d) { d.m_width = std::numeric_limits<float>::infinity(); }, "pitch"},
        {"NaN offset", [](PlateDef& d) { d.m_leftOffset = std::numeric_limits<float>::quiet_NaN(); },
         "offset"},
        {"too many wells", [](PlateDef& d) { d.m_rows = d.m_columns = 46341; }, "more wells"},
        {"just too many", [](PlateDef& d) { d.m_rows = 1, d.m_columns = PlateDef::MaxWells + 1; },
         "more wells"},
        {"negative rows", [](PlateDef& d) { d.m_rows = -8; }, "more wells"},
    };
    // The limit itself is allowed: one row of MaxWells wells is valid, and one column more is
    // among the cases refused below.
    PlateDef largest = Plate384();
    largest.m_rows = 1;
    largest.m_columns = PlateDef::MaxWells;
    EXPECT_TRUE(largest.IsValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlateDef plate = Plate384();
        // The sound layout is stored first so that there is a row to overwrite; the damage is then
        // done to the copy in memory.
        const int id = plate.Store(0);
        c.damage(plate);
        CString error;
        EXPECT_FALSE(plate.IsValid(&error));
        EXPECT_NE(error.Find(c.reason), -1) << error;
        EXPECT_NE(error.Find("\"384 wells\""), -1) << error;
        // The same layout written into the table is refused when it is read back.
        DbQuery damage("UPDATE method SET archive = :archive WHERE id = :id");
        ASSERT_TRUE(damage.In(":archive", MethodStore::ToArchive(plate)).In(":id", id).Run());
        MsgBoard::Clear();
        EXPECT_EQ(PlateDef::Fetch(id), nullptr);
        EXPECT_EQ(MsgBoard::Messages().size(), 1u);
    }
}

} // namespace
