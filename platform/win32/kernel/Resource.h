// Resource modules and the resource chain.
//
// The library carries no resources. The host registers resource modules (each an
// HINSTANCE) holding string tables, dialog templates, menus, cursors, bitmaps and icons,
// all by number, and the library finds a resource by number by walking the chain in
// registration order: the first module that holds it wins.
//
// A module loads from a plain text file, one entry per line. Blank lines and lines whose
// first word starts with '#' are skipped. Words are separated by blanks; a quoted word
// ("...") may hold blanks and the escapes \" \\ \n \t \r. Numbers are decimal or 0x hex,
// may be negative and may be or'ed together with '|' (no blanks around it).
//
//   STRING <id> "<text>"
//   BITMAP <id or name> "<path of a .bmp file>" held as a packed DIB (file header removed)
//   CURSOR <id> ["<path>"]                       the file's bytes, or none
//   ICON <id> ["<path>"]                         the file's bytes, or none
//   MENU <id>
//     POPUP "<text>" [<flags>]                   opens a submenu, closed by END
//     ITEM <id> "<text>" [<flags>]
//     SEPARATOR
//   END
//   DIALOG <id> <x> <y> <cx> <cy>                 dialog units
//     STYLE <style>
//     EXSTYLE <extended style>
//     CAPTION "<text>"
//     FONT <point size> "<face name>"
//     CONTROL <id> "<class>" <style> <exstyle> <x> <y> <cx> <cy> "<text>"
//     ITEMS <id> "<text>" ...                      lines added to combo or list box <id>, declared above
//   END
//
// Relative paths are taken from the folder of the resource file. Menu flags are the
// MF_ values (MF_GRAYED 0x1, MF_DISABLED 0x2, MF_CHECKED 0x8, MF_MENUBARBREAK 0x20,
// MF_MENUBREAK 0x40, MF_HELP 0x4000); POPUP and SEPARATOR add MF_POPUP and MF_SEPARATOR.
// Control classes are names: "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX",
// "SCROLLBAR" or any registered window class.
//
// Resources are looked up by number. A string name of the form "#123" stands for 123. Bitmaps
// may also be declared by a name (a word that is not a number), found by any string name
// regardless of case, as bitmap buttons find theirs by their caption; other string names are
// never found. RT_STRING resources are found by the string's own id (not by Windows' blocks of
// sixteen).
#pragma once

#include "platform/win32/WinTypes.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#define MAKEINTRESOURCE(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCEA(i) MAKEINTRESOURCE(i)
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

struct ResDialogItem {
    std::string className;
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    SHORT x = 0;
    SHORT y = 0;
    SHORT cx = 0;
    SHORT cy = 0;
    std::string text;
};

struct ResDialogTemplate {
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    SHORT x = 0;
    SHORT y = 0;
    SHORT cx = 0;
    SHORT cy = 0;
    std::string caption;
    std::string fontName; // empty: the system font
    WORD fontSize = 0;    // points
    std::vector<ResDialogItem> items;
    std::map<UINT, std::vector<std::string>>
        strings; // by control id: the lines a combo or list box starts with
};

struct ResMenuItem {
    UINT id = 0;    // command id; 0 for popups and separators
    UINT flags = 0; // MF_ values, with MF_POPUP (0x10) or MF_SEPARATOR (0x800) set by kind
    std::string text;
    std::vector<ResMenuItem> popup; // the submenu's items when MF_POPUP is set
};

struct ResMenu {
    UINT id = 0;
    std::vector<ResMenuItem> items;
};

// What one module holds. Bitmaps are packed DIBs; cursors and icons are file bytes.
class ResourceModule {
public:
    explicit ResourceModule(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    HINSTANCE Handle() const { return reinterpret_cast<HINSTANCE>(const_cast<ResourceModule*>(this)); }

    void AddString(UINT id, std::string text);
    void AddDialog(ResDialogTemplate dialog);
    void AddMenu(ResMenu menu);
    void AddBinary(LPCSTR type, UINT id, std::vector<BYTE> bytes); // RT_BITMAP, RT_CURSOR, RT_ICON
    void AddNamedBitmap(const std::string& name, std::vector<BYTE> bytes);

    const std::string* FindString(UINT id) const;
    const ResDialogTemplate* FindDialog(UINT id) const;
    const ResMenu* FindMenu(UINT id) const;
    const std::vector<BYTE>* FindBinary(LPCSTR type, UINT id) const;

    // One resource, what HRSRC and the handle of LoadResource point at.
    struct Entry {
        WORD type = 0;
        UINT id = 0;
        std::string text;
        std::vector<BYTE> bytes;
        ResDialogTemplate dialog;
        ResMenu menu;
    };
    const Entry* FindEntry(WORD type, UINT id) const;
    // A bitmap declared by name; null for other types.
    const Entry* FindNamedEntry(WORD type, const std::string& name) const;

    // Parses the text format above; throws std::runtime_error naming the line on error.
    void Parse(std::string_view text, const std::string& baseFolder);

private:
    Entry& Add(WORD type, UINT id);

    std::string m_name;
    std::map<std::pair<WORD, UINT>, std::unique_ptr<Entry>> m_entries;
    std::map<std::string, std::unique_ptr<Entry>> m_namedBitmaps; // by the name in upper case
};

// Modules belong to the registry until ResourceFreeModule. A created module starts empty
// and outside the chain: fill it through ResourceGetModule, then ResourceAddToChain.
HINSTANCE ResourceCreateModule(const char* name);
// Loads a module from a text file and adds it to the end of the chain; null on failure,
// with the reason in *error when given.
HINSTANCE ResourceLoadModule(const char* path, std::string* error = nullptr);
// The same from text in memory (relative paths are taken from baseFolder).
HINSTANCE ResourceLoadModuleText(std::string_view text, const char* name, const std::string& baseFolder,
                                 std::string* error = nullptr);
ResourceModule* ResourceGetModule(HINSTANCE module); // null for an unknown handle
void ResourceFreeModule(HINSTANCE module);           // also leaves the chain

// The chain, searched in registration order.
void ResourceAddToChain(HINSTANCE module);
void ResourceRemoveFromChain(HINSTANCE module);
std::vector<HINSTANCE> ResourceChain();
// The first module of the chain that holds the resource, or null.
HINSTANCE ResourceFindModule(LPCSTR name, LPCSTR type);

// Windows-style access within one module.
HRSRC FindResource(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
// The bytes of a bitmap, cursor or icon; a string's UTF-8 text; null for menus and dialogs.
LPVOID LockResource(HGLOBAL hResData);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
BOOL FreeResource(HGLOBAL hResData); // resources live with their module: nothing to do

// Copies the string into the buffer, cut at a character boundary to fit with its
// terminator; the length copied, 0 when the module has no such string.
int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);

// Typed access through the chain; null when no module holds the id.
const std::string* ResourceFindString(UINT id);
const ResDialogTemplate* ResourceFindDialog(UINT id);
const ResMenu* ResourceFindMenu(UINT id);
const std::vector<BYTE>* ResourceFindBitmap(UINT id); // packed DIB
const std::vector<BYTE>* ResourceFindCursor(UINT id);
const std::vector<BYTE>* ResourceFindIcon(UINT id);

// The typed resource behind a handle of FindResource/LoadResource.
const ResDialogTemplate* ResourceGetDialog(HRSRC hResInfo);
const ResMenu* ResourceGetMenu(HRSRC hResInfo);
