/*
 * Checks the state that loading the library leaves behind: no recorded failures, one extension
 * module record linked into the MFC chain, registered clipboard formats and a window message, and
 * the shared null values. The tests make no loading call beforehand, so they rely on the load
 * having run already. One test repeats the load and passes the other entry reasons to show that
 * neither adds a link or alters the record. Registered names are checked by registering them
 * again, because the same name must give the same id.
 */
#include "views/ModuleEntry.h"
#include "foundation/ClipboardFormats.h"
#include "foundation/SharedConstants.h"
#include "platform/win32/kernel/Atom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dlfcn.h>
#include <string>

TEST(ModuleEntry, LoadsWithoutFailures) {
    EXPECT_STREQ(Zvr2GetLoadStatus(), "");
    EXPECT_TRUE(ModuleEntry::Failures().empty());
}

TEST(ModuleEntry, ModuleRecordIsInitialisedAndInTheChain) {
    AFX_EXTENSION_MODULE& record = Zvr2GetAfxExtMod();
    // Both calls must return the same object; a copy would not be the record that was linked into
    // the chain.
    EXPECT_EQ(&record, &Zvr2GetAfxExtMod());
    EXPECT_TRUE(record.bInitialized);
    ASSERT_NE(record.hModule, nullptr);
    // The handle is the library's load address: where the loader mapped the file that holds the record.
    Dl_info info{};
    ASSERT_NE(dladdr(&record, &info), 0);
    EXPECT_EQ(reinterpret_cast<void*>(record.hModule), info.dli_fbase);
    const auto chain = AfxGetExtensionModules();
    // Exactly one link: none would hide the module's resources and classes from MFC, and two would
    // mean the record was inserted twice.
    EXPECT_EQ(std::count_if(chain.begin(), chain.end(),
                            [&](CDynLinkLibrary* link) { return link->m_hModule == record.hModule; }),
              1);
}

TEST(ModuleEntry, OtherReasonsAndASecondLoadChangeNothing) {
    const size_t links = AfxGetExtensionModules().size();
    // A copy, not a reference, so that a change made by the calls below could be noticed.
    const AFX_EXTENSION_MODULE before = Zvr2GetAfxExtMod();
    for (DWORD reason : {DLL_PROCESS_DETACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH})
        EXPECT_TRUE(ModuleEntry::DllMain(before.hModule, reason, nullptr));
    ModuleEntry::Load(before.hModule);
    EXPECT_EQ(AfxGetExtensionModules().size(), links);
    EXPECT_EQ(Zvr2GetAfxExtMod().hModule, before.hModule);
    EXPECT_EQ(WORD(RegisterClipboardFormat("DrawDef List")),
              ClipboardFormats::Id(ClipboardFormats::DrawDefList));
}

TEST(ModuleEntry, TabBeamDebugIsRegistered) {
    EXPECT_NE(ModuleEntry::TabBeamDebugMessage(), 0u);
    // Registering the same string yields the same message number, which is how a host can
    // recognise the message; 0 would mean that registration failed.
    EXPECT_EQ(RegisterWindowMessage("TabBeamDebug"), ModuleEntry::TabBeamDebugMessage());
}

TEST(SharedConstants, NullDatesAndEmptyString) {
    // An OLE date counts days from midnight on 30 December 1899, so the value 0.0 is a real date.
    EXPECT_EQ(NullOleDate.GetYear(), 1899);
    EXPECT_EQ(NullOleDate.GetMonth(), 12);
    EXPECT_EQ(NullOleDate.GetDay(), 30);
    // None of the three can be negative, so a sum of zero means each of them is zero.
    EXPECT_EQ(NullOleDate.GetHour() + NullOleDate.GetMinute() + NullOleDate.GetSecond(), 0);
    EXPECT_EQ(NullOleDate, COleDateTime(0.0));
    // Unlike the OLE value, this one carries a null state, so it is tested by that and not by its
    // date.
    EXPECT_TRUE(NullOraDate.IsNull());
    EXPECT_TRUE(EmptyString.IsEmpty());
}

TEST(ClipboardFormats, SixteenNamesRegisteredInOrder) {
    const char* const names[] = {"DrawDef List",
                                 "Report Group List",
                                 "Rpt Grp Order List",
                                 "Rpt Grp Legend List",
                                 "Rpt Grp Column List",
                                 "Rpt Grp Column Summary List",
                                 "Clipboard ID List",
                                 "Clipboard ID Date List",
                                 "Table Rows",
                                 "Table Columns",
                                 "Wk1",
                                 "Rich Text Format",
                                 "Library List",
                                 "Spectra List",
                                 "Row Contents",
                                 "Copy to Project"};
    WORD previous = 0;
    // Formats count from 1 and the array from 0, hence names[i - 1].
    for (int i = 1; i <= ClipboardFormats::Count; ++i) {
        SCOPED_TRACE(i);
        const auto format = static_cast<ClipboardFormats::Format>(i);
        const WORD id = ClipboardFormats::Id(format);
        EXPECT_STREQ(ClipboardFormats::Name(format), names[i - 1]);
        // Registered formats lie in the range from 0xC000 to 0xFFFF, apart from the predefined
        // ones such as CF_TEXT.
        EXPECT_GE(id, 0xC000);
        EXPECT_GT(id, previous); // registered in the table's order
        previous = id;
        // The host registering the same name gets the same id.
        EXPECT_EQ(RegisterClipboardFormat(names[i - 1]), id);
        char name[64] = {};
        ASSERT_GT(GetClipboardFormatName(id, name, sizeof name), 0);
        EXPECT_STREQ(name, names[i - 1]);
    }
    // 0 and 17 are the neighbours of the valid range 1 to 16. Both give 0, which is no clipboard
    // format, and do not read outside the table.
    EXPECT_EQ(ClipboardFormats::Id(static_cast<ClipboardFormats::Format>(0)), 0);
    EXPECT_EQ(ClipboardFormats::Id(static_cast<ClipboardFormats::Format>(17)), 0);
}
