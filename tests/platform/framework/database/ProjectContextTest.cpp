/*
 * Checks the state that hangs on the current connection, namely a project's options and privileges
 * and the field lists built per connection, along with the installation settings and date
 * conversion. Opening a connection makes it current when none is, and the first two tests rely on
 * that.
 */
#include "platform/framework/database/ProjectContext.h"
#include "platform/framework/fields/ContextFriend.h"
#include "platform/framework/types/OraDate.h"
#include "platform/framework/ui/Environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(ProjectContextTest, LoadsTheProjectAndItsOptions) {
    ProjectContext context;
    ASSERT_EQ(context.Open(":memory:"), 0);
    ASSERT_EQ(context.ExecuteScript("create table project (id integer primary key, name text);"
                                    "create table project_option (project_id integer, option_no integer);"
                                    "insert into project values (3, 'Stability');"
                                    "insert into project_option values (3, 1), (3, 13), (4, 2);"),
              0);
    ASSERT_EQ(context.LoadProject("Stability"), 0);
    EXPECT_EQ(context.GetId(), 3u);
    EXPECT_EQ(context.GetName(), "Stability");
    EXPECT_TRUE(context.HasOption(1));
    EXPECT_TRUE(context.HasOption(13));
    // Option 2 is stored for project 4, so it must not leak into project 3.
    EXPECT_FALSE(context.HasOption(2));
    EXPECT_NE(context.LoadProject("Missing"), 0);
    EXPECT_EQ(context.GetName(), "Stability"); // a failed load changes nothing

    // The current connection, taken as a project context.
    auto* current = dynamic_cast<ProjectContext*>(SqlConnection::Current());
    ASSERT_EQ(current, &context);
    // Until a list is given, every privilege asked about here is granted; afterwards only those
    // listed are.
    EXPECT_TRUE(current->UserHasPrivilege(41));
    current->RestrictPrivileges({7});
    EXPECT_FALSE(current->UserHasPrivilege(41));
    EXPECT_TRUE(current->UserHasPrivilege(7));
}

TEST(ContextFriendTest, OneFieldListPerConnection) {
    int made = 0;
    ContextFriend fields([&made](FieldDefs& list) {
        ++made;
        list.Append(new FieldDef(30624, FieldDef::Double, 0, "Peak", "rettime"));
    });
    // With 0 the call only looks for an existing list, while 1 also builds one when it is absent.
    EXPECT_EQ(fields.GetCurrent(0), nullptr);
    SqlConnection first;
    ASSERT_EQ(first.Open(":memory:"), 0);
    FieldDefs* list = fields.GetCurrent(1);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->GetDef(30624), nullptr);
    EXPECT_EQ(fields.GetCurrent(1), list);
    SqlConnection second;
    ASSERT_EQ(second.Open(":memory:"), 0);
    // Opening the second connection leaves the first current, so the switch has to be explicit.
    // The builder then runs once more, which makes two runs in all.
    SqlConnection::SetCurrent(&second);
    EXPECT_NE(fields.GetCurrent(1), list);
    EXPECT_EQ(made, 2);
    fields.Reset();
    EXPECT_EQ(fields.GetCurrent(0), nullptr);
}

TEST(EnvironmentTest, ThisSystemIsNTAndNamesItsPlaces) {
    EXPECT_TRUE(Environment::IsNT());
    EXPECT_FALSE(Environment::IsWin95());
    Environment::SetInstallation("2.1", "/opt/help", TRUE);
    // Cleared so that a value from the shell running the tests cannot affect the directory.
    unsetenv("ZVR_HELP_DIR");
    CString text;
    Environment::HelpDirectory(text);
    EXPECT_EQ(text, "/opt/help/");
    Environment::SoftwareVersion(text);
    EXPECT_EQ(text, "2.1");
    EXPECT_TRUE(Environment::HasWiley());
    Environment::ComputerName(text);
    EXPECT_FALSE(text.IsEmpty());
    // Windows limits a NetBIOS computer name to 15 characters.
    EXPECT_LE(text.GetLength(), 15);
}

TEST(OraDateTest, NullDateTextAndConversion) {
    const OraDate null;
    EXPECT_TRUE(null.IsNull());
    // A null date reads as day zero of the OLE calendar, which is why its converted value is 0.0.
    EXPECT_EQ(null.Format(), "1899-12-30 00:00:00");
    EXPECT_EQ(null.ToOleDateTime().m_dt, 0.0);
    // OLE dates keep the time as a fraction of a day, so a leap day two seconds before midnight
    // tests the rounding on the way back.
    const OraDate date(2024, 2, 29, 23, 59, 58);
    EXPECT_EQ(OraDate(date.ToOleDateTime()), date);
    COleDateTime missing;
    missing.SetStatus(COleDateTime::null);
    EXPECT_TRUE(OraDate(missing).IsNull());
    OraDate parsed;
    EXPECT_TRUE(parsed.Parse("2001-02-03"));
    EXPECT_EQ(parsed, OraDate(2001, 2, 3));
    for (const char* bad : {"2001-02-30", "2001-02-03 24:00:00", "2001-2-3x", "", "03/02/2001"})
        EXPECT_FALSE(parsed.Parse(bad)) << bad;
    // None of the rejected texts may have altered the date from the last good parse.
    EXPECT_EQ(parsed, OraDate(2001, 2, 3));
}

} // namespace
