// Preferences: a user's table look stored and fetched by section and key, kept apart per
// user and project, and a damaged record refused without changing the table.
#include "platform/datamodel/storage/Pref.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/database/ProjectContext.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/CException.h"
#include "platform/mfc/objects/CFile.h"
#include "tests/platform/datamodel/support/DemoFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Gives the bytes SerializeUsrPrefs writes for `def`, in the form StorePref takes.
std::vector<BYTE> LookOf(DefTable& def) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        def.SerializeUsrPrefs(ar);
        // The archive buffers what it writes; closing it flushes the rest into the file before the
        // length is read.
        ar.Close();
    }
    const DWORD length = file.GetLength();
    // Detach hands the block to the caller, so the length is taken before it and the block, which
    // CMemFile allocates with malloc, is released with free.
    BYTE* block = file.Detach();
    std::vector<BYTE> bytes(block, block + length);
    std::free(block);
    return bytes;
}

// Pref is given no connection or user; the context opened here and its user name decide what it
// finds.
class PrefTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvr::test::OpenEmpty(db);
        db.SetUserName("analyst");
    }
    ProjectContext db;
};

} // namespace

TEST_F(PrefTest, AUsersTableLookComesBackForThatUserOnly) {
    EXPECT_EQ(Pref::FetchPref("UserPref", "TableDef", 0, 1, 0), nullptr);
    DefTable look;
    look.m_sysHeadColor = 0;
    look.m_headColor = RGB(1, 2, 3);
    look.SetFontColor(DefTable::FontFaulted, RGB(250, 0, 0));
    look.PenAt(DefTable::PenGrid).lopnWidth.x = 12;
    ASSERT_EQ(Pref::StorePref("UserPref", "TableDef", 0, 1, LookOf(look)), 0);

    // The caller owns the archive and gives it back through DestroyArchive once it has been read.
    CArchive* ar = Pref::FetchPref("UserPref", "TableDef", 0, 1, 0);
    ASSERT_NE(ar, nullptr);
    DefTable mine;
    mine.SerializeUsrPrefs(*ar);
    Pref::DestroyArchive(ar);
    EXPECT_EQ(mine.HeadingColor(), RGB(1, 2, 3));
    EXPECT_EQ(mine.TextColor(DefTable::FontFaulted), RGB(250, 0, 0));
    EXPECT_EQ(mine.PenAt(DefTable::PenGrid).lopnWidth.x, 12);

    // Only the fourth argument differs from the one stored with, 0 instead of 1.
    EXPECT_EQ(Pref::FetchPref("UserPref", "TableDef", 0, 0, 0), nullptr); // not everyone's
    db.SetUserName("reviewer");
    EXPECT_EQ(Pref::FetchPref("UserPref", "TableDef", 0, 1, 0), nullptr);
}

TEST_F(PrefTest, ADamagedLookIsRefusedAndChangesNothing) {
    DefTable look;
    look.m_headColor = RGB(9, 9, 9);
    std::vector<BYTE> bytes = LookOf(look);
    std::vector<BYTE> later = bytes;
    later[0] = 2; // the record's schema
    // The first half stays intact, so reading starts well and breaks off inside the record.
    std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    for (const std::vector<BYTE>* damaged : {&later, &cut}) {
        ASSERT_EQ(Pref::StorePref("UserPref", "TableDef", 0, 1, *damaged), 0);
        CArchive* ar = Pref::FetchPref("UserPref", "TableDef", 0, 1, 0);
        // Fetching still succeeds: the damage is noticed only when the look is read out of the
        // archive.
        ASSERT_NE(ar, nullptr);
        DefTable mine;
        bool refused = false;
        try {
            mine.SerializeUsrPrefs(*ar);
        } catch (CArchiveException* e) {
            refused = true;
            // MFC throws exceptions by pointer, and whoever catches one has to delete it.
            e->Delete();
        }
        Pref::DestroyArchive(ar);
        EXPECT_TRUE(refused);
        // The stored look has RGB(9, 9, 9), so a value taken over before the refusal would differ
        // from a fresh table's.
        EXPECT_EQ(mine.m_headColor, DefTable().m_headColor);
    }
}
