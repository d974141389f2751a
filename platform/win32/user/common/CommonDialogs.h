// The common dialogs: choosing a colour and naming a file to open or save. Tests answer them through hooks
// (UserHooks.h); on a display a person answers in a small dialog; with neither they end as cancelled.
#pragma once

#include "platform/win32/user/User.h"

// ChooseColor flags
#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_SHOWHELP 0x00000008
#define CC_SOLIDCOLOR 0x00000080
#define CC_ANYCOLOR 0x00000100

struct CHOOSECOLOR {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;     // the initial colour with CC_RGBINIT, and the colour chosen
    COLORREF* lpCustColors; // sixteen custom colours, or null
    DWORD Flags;
    LPARAM lCustData;
    void* lpfnHook;
    LPCSTR lpTemplateName;
};
using LPCHOOSECOLOR = CHOOSECOLOR*;

// TRUE when the user chose a colour (in rgbResult); FALSE when the dialog was cancelled.
BOOL ChooseColor(LPCHOOSECOLOR cc);

// GetOpenFileName / GetSaveFileName flags
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_EXPLORER 0x00080000

// CommDlgExtendedError
#define CDERR_INITIALIZATION 0x0002
#define FNERR_BUFFERTOOSMALL 0x3003

struct OPENFILENAME;

// The hook of a file dialog with OFN_ENABLEHOOK. It is sent CDN_FILEOK alone, as WM_NOTIFY with an OFNOTIFY,
// once a name is chosen (it stands in lpstrFile) and before a save dialog asks to replace the file there. A
// nonzero answer refuses the name (on Windows the hook says so through DWLP_MSGRESULT), and the dialog ends
// as cancelled, as it does when the user will not replace a file.
using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
#define CDN_FIRST (0U - 601U)
#define CDN_FILEOK (CDN_FIRST - 0x0005)

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter; // pairs of description and pattern, each ended by a null, the list by another
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; // 1-based
    LPSTR lpstrFile;    // the initial name in, the full path out
    DWORD nMaxFile;
    LPSTR lpstrFileTitle; // the name without its folder, out
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;    // where the name begins in lpstrFile
    WORD nFileExtension; // where the extension begins (after the dot); the terminator when there is none
    LPCSTR lpstrDefExt;  // added, without a dot, to a name that has no extension
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
using LPOPENFILENAME = OPENFILENAME*;

struct OFNOTIFY {
    NMHDR hdr;
    LPOPENFILENAME lpOFN;
    LPSTR pszFile;
};

// TRUE with the path in lpstrFile; FALSE when cancelled or when the path does not fit (see
// CommDlgExtendedError, 0 for a cancel).
BOOL GetOpenFileName(LPOPENFILENAME ofn);
BOOL GetSaveFileName(LPOPENFILENAME ofn);
DWORD CommDlgExtendedError();
