// The colour and file dialogs: the request is recorded, answered by the test's hook, by a person on the
// display, or cancelled, and the answer is written back into the caller's record as Windows writes it.
#include "platform/win32/user/common/CommonDialogs.h"

#include "platform/win32/user/DisplayBackEnd.h"
#include "platform/win32/user/WindowSystem.h"

#include <filesystem>

namespace zvr::user {
namespace {

struct DialogRecords {
    std::function<std::optional<COLORREF>(const ColorDialogRecord&)> colorHook;
    std::function<std::optional<std::string>(const FileDialogRecord&)> fileHook;
    std::vector<ColorDialogRecord> colors;
    std::vector<FileDialogRecord> files;
    DWORD lastError = 0;
};

DialogRecords& D() {
    static DialogRecords records;
    return records;
}

// "Text\0*.txt\0All\0*.*\0\0" as its strings.
std::vector<std::string> SplitFilter(LPCSTR filter) {
    std::vector<std::string> parts;
    for (LPCSTR p = filter; p && *p; p += strlen(p) + 1)
        parts.emplace_back(p);
    return parts;
}

std::string Text(LPCSTR s) {
    return s ? s : "";
}

// A name without an extension gets the default one; "name." keeps its empty extension, as Windows does.
std::string WithDefaultExtension(const std::string& path, const std::string& defaultExt) {
    std::string name = std::filesystem::path(path).filename().string();
    if (defaultExt.empty() || name.find('.') != std::string::npos)
        return path;
    return path + "." + defaultExt;
}

std::optional<std::string> AskFile(const FileDialogRecord& record) {
    if (D().fileHook)
        return D().fileHook(record);
    if (Display()) {
        std::string initial = record.initialName;
        if (!record.initialDir.empty() && std::filesystem::path(initial).is_relative())
            initial = (std::filesystem::path(record.initialDir) / initial).string();
        return RunFileDialogWindow(record.owner, record.title, initial);
    }
    return std::nullopt;
}

// A save dialog asks before it names a file that exists; an open dialog that wants an existing file
// refuses one that is not there. Either ends the dialog as cancelled here, since a script cannot retype.
bool Acceptable(const FileDialogRecord& record, const std::string& path, HWND owner) {
    std::error_code ignored;
    bool exists = std::filesystem::exists(path, ignored);
    if (!record.save && (record.flags & OFN_FILEMUSTEXIST) && !exists) {
        MessageBox(owner, (path + "\nFile not found.\nCheck the file name and try again.").c_str(),
                   record.title.empty() ? "Open" : record.title.c_str(), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (record.save && (record.flags & OFN_OVERWRITEPROMPT) && exists) {
        std::string text = path + " already exists.\nDo you want to replace it?";
        return MessageBox(owner, text.c_str(), record.title.empty() ? "Save As" : record.title.c_str(),
                          MB_YESNO | MB_ICONWARNING) == IDYES;
    }
    return true;
}

BOOL CopyOut(const std::string& text, LPSTR buffer, DWORD size) {
    if (!buffer || text.size() + 1 > size)
        return FALSE;
    memcpy(buffer, text.c_str(), text.size() + 1);
    return TRUE;
}

// Writes `path` into the caller's record as Windows does; FALSE when it does not fit.
BOOL PutPath(LPOPENFILENAME ofn, const std::string& path) {
    if (!CopyOut(path, ofn->lpstrFile, ofn->nMaxFile)) {
        D().lastError = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    size_t slash = path.find_last_of('/');
    size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.find_last_of('.');
    ofn->nFileOffset = (WORD)nameAt;
    ofn->nFileExtension = (WORD)(dot == std::string::npos || dot < nameAt ? path.size() : dot + 1);
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle)
        CopyOut(path.substr(nameAt), ofn->lpstrFileTitle, ofn->nMaxFileTitle);
    return TRUE;
}

// Whether the caller's hook, when it has one, takes the name that stands in the record.
bool HookTakes(LPOPENFILENAME ofn) {
    if (!(ofn->Flags & OFN_ENABLEHOOK) || !ofn->lpfnHook)
        return true;
    OFNOTIFY notify{{nullptr, 0, CDN_FILEOK}, ofn, ofn->lpstrFile};
    return ofn->lpfnHook(nullptr, WM_NOTIFY, 0, (LPARAM)&notify) == 0;
}

BOOL RunFileDialog(LPOPENFILENAME ofn, bool save) {
    D().lastError = 0;
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) {
        D().lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    FileDialogRecord record{ofn->hwndOwner,
                            save,
                            Text(ofn->lpstrTitle),
                            SplitFilter(ofn->lpstrFilter),
                            Text(ofn->lpstrInitialDir),
                            std::string(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile)),
                            Text(ofn->lpstrDefExt),
                            ofn->Flags,
                            std::nullopt};
    std::optional<std::string> answer = AskFile(record);
    BOOL chosen = FALSE;
    if (answer && !answer->empty()) {
        std::string path = WithDefaultExtension(*answer, record.defaultExt);
        chosen = PutPath(ofn, path) && HookTakes(ofn) && Acceptable(record, path, ofn->hwndOwner);
        if (chosen)
            record.answer = path;
    }
    D().files.push_back(record);
    return chosen;
}

} // namespace

void SetColorDialogHook(std::function<std::optional<COLORREF>(const ColorDialogRecord&)> hook) {
    D().colorHook = std::move(hook);
}
std::vector<ColorDialogRecord>& ColorDialogs() {
    return D().colors;
}
void SetFileDialogHook(std::function<std::optional<std::string>(const FileDialogRecord&)> hook) {
    D().fileHook = std::move(hook);
}
std::vector<FileDialogRecord>& FileDialogs() {
    return D().files;
}

void ResetCommonDialogs() {
    D() = DialogRecords{};
}

} // namespace zvr::user

using namespace zvr::user;

BOOL ChooseColor(LPCHOOSECOLOR cc) {
    if (!cc)
        return FALSE;
    ColorDialogRecord record{cc->hwndOwner, (cc->Flags & CC_RGBINIT) ? cc->rgbResult : RGB(0, 0, 0),
                             cc->Flags, std::nullopt};
    record.answer = D().colorHook ? D().colorHook(record)
                    : Display()   ? RunColorDialogWindow(cc->hwndOwner, record.initial)
                                  : std::nullopt;
    D().colors.push_back(record);
    if (!record.answer)
        return FALSE;
    // A colour beyond 24 bits is none that the dialog could show.
    cc->rgbResult = *record.answer & 0x00FFFFFF;
    return TRUE;
}

BOOL GetOpenFileName(LPOPENFILENAME ofn) {
    return RunFileDialog(ofn, false);
}

BOOL GetSaveFileName(LPOPENFILENAME ofn) {
    return RunFileDialog(ofn, true);
}

DWORD CommDlgExtendedError() {
    return D().lastError;
}
