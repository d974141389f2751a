// The colour and file dialogs and the wait cursor: answers scripted by the hooks, what each dialog was
// asked, and what the caller reads back.
#include "platform/mfc/app/CWaitCursor.h"
#include "platform/mfc/dialogs/CColorDialog.h"
#include "platform/mfc/dialogs/CFileDialog.h"
#include "platform/win32/user/UserHooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace zvr::user;

namespace {

// The hooks and the records of what was asked are reached through free functions and not held by
// the fixture, so they are reset after every test to keep one test's answers out of the next.
class CommonDialogsTest : public testing::Test {
protected:
    void TearDown() override { ResetForTest(); }
};

TEST_F(CommonDialogsTest, ColourDialogOpensOnTheInitialColourAndKeepsItOnCancel) {
    CColorDialog cancelled(RGB(1, 2, 3), CC_SOLIDCOLOR | CC_PREVENTFULLOPEN);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL) << "no hook and no display: cancelled";
    EXPECT_EQ(cancelled.GetColor(), RGB(1, 2, 3));
    ASSERT_EQ(ColorDialogs().size(), 1u);
    EXPECT_EQ(ColorDialogs()[0].initial, RGB(1, 2, 3));
    // CC_RGBINIT was not passed in: the dialog adds it so that the initial colour is used. The
    // mask leaves other flags out of the comparison.
    EXPECT_EQ(ColorDialogs()[0].flags & (CC_SOLIDCOLOR | CC_PREVENTFULLOPEN | CC_RGBINIT),
              (DWORD)(CC_SOLIDCOLOR | CC_PREVENTFULLOPEN | CC_RGBINIT));

    SetColorDialogHook(
        [](const ColorDialogRecord& r) { return std::optional<COLORREF>(r.initial ^ 0xFF00FFFF); });
    // Black XORed in the hook gives 0xFF00FFFF. A COLORREF holds red in its lowest byte, then
    // green, then blue, so the low 24 bits 0x00FFFF are red 255, green 255, blue 0.
    CColorDialog chosen(RGB(0, 0, 0));
    EXPECT_EQ(chosen.DoModal(), IDOK);
    EXPECT_EQ(chosen.GetColor(), RGB(255, 255, 0)) << "only 24 bits of what the hook answered";
}

std::string TempFile(const std::string& name) {
    std::string path = testing::TempDir() + "/" + name;
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before its path is returned.
    std::ofstream(path) << "x";
    return path;
}

TEST_F(CommonDialogsTest, FileDialogReturnsThePathWithItsParts) {
    std::string picture = TempFile("Trace.Bmp");
    SetFileDialogHook([&](const FileDialogRecord&) { return std::optional<std::string>(picture); });
    // The overwrite flag is passed although the chosen file exists, so the empty message box list
    // below shows that it has no effect on an open dialog.
    CFileDialog open(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "Bitmaps (*.bmp)|*.bmp|Metafiles (*.emf)|*.emf||");
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(std::string(open.GetPathName()), picture);
    EXPECT_EQ(std::string(open.GetFileName()), "Trace.Bmp");
    EXPECT_EQ(std::string(open.GetFileExt()), "Bmp") << "as typed: callers compare it themselves";
    EXPECT_EQ(std::string(open.GetFileTitle()), "Trace");
    ASSERT_EQ(FileDialogs().size(), 1u);
    const FileDialogRecord& asked = FileDialogs()[0];
    EXPECT_FALSE(asked.save);
    // The filter string is split at its bars into alternating descriptions and patterns, and the
    // closing double bar adds no empty entry.
    EXPECT_EQ(asked.filter,
              (std::vector<std::string>{"Bitmaps (*.bmp)", "*.bmp", "Metafiles (*.emf)", "*.emf"}));
    EXPECT_TRUE(MessageBoxes().empty()) << "an open dialog asks nothing about overwriting";
}

TEST_F(CommonDialogsTest, FileDialogAnswersAsWindowsWouldForEachCase) {
    std::string existing = TempFile("report.pdf");
    std::string folder = testing::TempDir();
    // One scripted run of the dialog. typed is what the hook answers, with nullopt for a cancel;
    // expected is the resulting path, with nullopt meaning IDCANCEL; boxes is how many message
    // boxes must have appeared on the way.
    struct Case {
        const char* what;
        BOOL open;
        const char* defExt;
        DWORD flags;
        std::optional<std::string> typed;
        int boxAnswer; // to a question, if one comes
        std::optional<std::string> expected;
        size_t boxes;
    } cases[] = {
        {"cancelled", TRUE, nullptr, 0, std::nullopt, 0, std::nullopt, 0},
        {"an empty answer is a cancel", TRUE, nullptr, 0, std::string(), 0, std::nullopt, 0},
        {"the default extension is added", FALSE, "emf", 0, folder + "/plot", 0, folder + "/plot.emf", 0},
        {"a name with an extension keeps it", FALSE, "emf", 0, folder + "/plot.wmf", 0, folder + "/plot.wmf",
         0},
        {"replacing a file is confirmed", FALSE, nullptr, OFN_OVERWRITEPROMPT, existing, IDYES, existing, 1},
        {"refusing to replace cancels", FALSE, nullptr, OFN_OVERWRITEPROMPT, existing, IDNO, std::nullopt, 1},
        {"a missing file is refused when it must exist", TRUE, nullptr, OFN_FILEMUSTEXIST,
         folder + "/none.bmp", 0, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        // The records grow with every dialog and message box, so without a reset here the counts
        // of earlier cases would be added to this one's.
        ResetForTest();
        SetFileDialogHook([&](const FileDialogRecord&) { return c.typed; });
        // A boxAnswer of 0 becomes IDOK, which answers the plain notice shown for the missing
        // file.
        SetMessageBoxHook([&](const MessageBoxRecord&) { return c.boxAnswer ? c.boxAnswer : IDOK; });
        CFileDialog dialog(c.open, c.defExt, nullptr, c.flags);
        INT_PTR result = dialog.DoModal();
        EXPECT_EQ(result, c.expected ? IDOK : IDCANCEL) << c.what;
        if (c.expected) {
            EXPECT_EQ(std::string(dialog.GetPathName()), *c.expected) << c.what;
        }
        EXPECT_EQ(MessageBoxes().size(), c.boxes) << c.what;
        // The record keeps the final outcome, not the hook's raw answer: "plot" is recorded as
        // "plot.emf", and a refused replacement is recorded as nullopt although the hook gave a
        // path.
        EXPECT_EQ(FileDialogs().back().answer, c.expected) << c.what;
    }
}

// A save dialog whose caller refuses some names, and what it was asked.
class RefusingDialog : public CFileDialog {
public:
    explicit RefusingDialog(std::string refused)
        : CFileDialog(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT), m_refused(std::move(refused)) {}
    // Called with the chosen name already readable through GetPathName, while DoModal is still
    // running. A nonzero result refuses the name, so TRUE here means "not this one".
    BOOL OnFileNameOK() override {
        asked.emplace_back(GetPathName());
        return asked.back() == m_refused;
    }
    std::vector<std::string> asked;

private:
    std::string m_refused;
};

// The caller hears of the name chosen before the dialog asks to replace a file there: a name it refuses
// ends the dialog as cancelled with no question asked, one it takes is asked about as before.
TEST_F(CommonDialogsTest, ACallerRefusesANameBeforeTheDialogAsksToReplaceTheFile) {
    // Both files exist, so either name would lead to the replace question; only the refusal can
    // explain its absence for the first.
    const std::string kept = TempFile("data.db"), other = TempFile("other.pdf");
    for (const std::string& chosen : {kept, other}) {
        ResetForTest();
        SetFileDialogHook([&](const FileDialogRecord&) { return std::optional<std::string>(chosen); });
        SetMessageBoxHook([](const MessageBoxRecord&) { return IDYES; });
        RefusingDialog dialog(kept);
        const bool refused = chosen == kept;
        EXPECT_EQ(dialog.DoModal(), refused ? IDCANCEL : IDOK) << chosen;
        // Exactly one entry: the caller is asked once per chosen name, whether it refuses or
        // accepts.
        EXPECT_EQ(dialog.asked, std::vector<std::string>{chosen});
        EXPECT_EQ(MessageBoxes().size(), refused ? 0u : 1u) << chosen;
    }
}

TEST_F(CommonDialogsTest, APathLongerThanTheCallersBufferFails) {
    // The path has 1 + 300 + 4 = 305 characters, far more than the 64 bytes of the buffer below.
    std::string longPath = "/" + std::string(300, 'a') + ".bmp";
    SetFileDialogHook([&](const FileDialogRecord&) { return std::optional<std::string>(longPath); });
    // The buffer serves both ways: its text on entry is the name the dialog proposes, and a chosen
    // path would be written back into it.
    char buffer[64] = "start.bmp";
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = sizeof buffer;
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)FNERR_BUFFERTOOSMALL);
    EXPECT_EQ(FileDialogs().back().initialName, "start.bmp");
    // With no structure to read, the call fails before any dialog, and the extended error replaces
    // the one left by the call before.
    EXPECT_FALSE(GetOpenFileName(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_INITIALIZATION);
}

TEST_F(CommonDialogsTest, NestedWaitsShareOneWaitCursorAndRestoreTheCursorBefore) {
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    // A known cursor is set first, because the end of the outermost wait must bring back exactly
    // this one.
    SetCursor(arrow);
    {
        CWaitCursor outer;
        EXPECT_EQ(GetCursor(), wait);
        {
            CWaitCursor inner;
            SetCursor(arrow); // a message box came and went
            // Restore shows the wait cursor again without starting another wait, so the count
            // below is 2 for the two objects and not 3.
            inner.Restore();
            EXPECT_EQ(GetCursor(), wait);
            EXPECT_EQ(AfxWaitCursorCount(), 2);
        }
        // The end of the inner object only lowers the count from 2 to 1; the arrow comes back when
        // it reaches 0.
        EXPECT_EQ(GetCursor(), wait) << "the outer wait goes on";
    }
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(AfxWaitCursorCount(), 0);
    // The count stops at 0 instead of going to -1, so a later wait still starts from a balanced
    // count.
    AfxDoWaitCursor(-1); // an unpaired end changes nothing
    EXPECT_EQ(AfxWaitCursorCount(), 0);
    EXPECT_EQ(GetCursor(), arrow);
}

} // namespace
