/*
 * Parses a line-based text of strings, bitmaps, cursors, icons, menus and dialogs into modules,
 * and serves their entries through Windows-style and typed lookups. Loading reads the text, has
 * Parse fill a module of its own, and puts it in the registry and the chain only when the whole
 * text was good. TextReader hands out one LineParser per line with words; a bad line throws, and
 * loading turns that into an error text. A lookup goes to one module by its handle, or along the
 * chain, where the first module with the entry wins. Handles and pointers given out lead into
 * entries that the modules own.
 */
#include "platform/win32/kernel/Resource.h"

#include "platform/win32/kernel/Kernel.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Entry = ResourceModule::Entry;

// The same bits as MF_POPUP and MF_SEPARATOR in the Windows menu flags.
constexpr UINT kMfPopup = 0x10;
constexpr UINT kMfSeparator = 0x800;
constexpr size_t kBitmapFileHeader = 14;

// A predefined type is a small number carried in the pointer itself; a pointer to real text gives
// 0.
WORD TypeNumber(LPCSTR type) {
    return IS_INTRESOURCE(type) ? static_cast<WORD>(reinterpret_cast<ULONG_PTR>(type)) : 0;
}

// The number a resource name stands for: MAKEINTRESOURCE(n) or "#n"; -1 for any other name.
long NameNumber(LPCSTR name) {
    if (IS_INTRESOURCE(name))
        return static_cast<long>(reinterpret_cast<ULONG_PTR>(name));
    // At most five digits after the "#", as 65535 has five: "#123" gives 123, "#99999" passes here
    // but fails the range check at the end, and "#1234567" is refused at once.
    if (name[0] != '#' || name[1] == '\0' || strlen(name) > 6)
        return -1;
    long n = 0;
    for (const char* p = name + 1; *p; ++p) {
        if (*p < '0' || *p > '9')
            return -1;
        n = n * 10 + (*p - '0');
    }
    return n <= 0xFFFF ? n : -1;
}

// Resource names are compared regardless of case.
std::string UpperName(std::string name) {
    // The unsigned char parameter keeps bytes above 127 within the range that toupper accepts.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    return name;
}

// A word of the text format that names a resource rather than numbering it.
bool IsName(const std::string& word) {
    // A leading minus counts as a number, so that "BITMAP -1" is refused by the range check in Id
    // instead of becoming a bitmap named "-1".
    return !word.empty() && !std::isdigit(static_cast<unsigned char>(word[0])) && word[0] != '-';
}

// Groups of cursors and icons are found under their single types too.
WORD StoredType(WORD type) {
    // AddBinary and FindEntry both map the type here, so a search for RT_GROUP_ICON finds what was
    // stored as RT_ICON. Mapping on one side only would lose those entries.
    if (type == TypeNumber(RT_GROUP_CURSOR))
        return TypeNumber(RT_CURSOR);
    if (type == TypeNumber(RT_GROUP_ICON))
        return TypeNumber(RT_ICON);
    return type;
}

// ---- the text format ----

class LineParser {
public:
    // The number is set before Split runs, because an unterminated quote already fails there and
    // its message needs the line.
    LineParser(std::string_view line, int number) : m_number(number) { Split(line); }

    // As it never returns, functions with a result, such as Quoted and ParseMenuItems, can end in
    // a call to it.
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("line " + std::to_string(m_number) + ": " + what);
    }
    bool Empty() const { return m_words.empty(); }
    size_t Count() const { return m_words.size(); }
    // Needs a line with words; TextReader::Next passes on no other.
    const std::string& Keyword() const { return m_words[0]; }
    // The bounds count the keyword too: Expect(3, 3) asks for the keyword and two fields.
    void Expect(size_t minWords, size_t maxWords) const {
        if (m_words.size() < minWords || m_words.size() > maxWords)
            Fail("wrong number of fields for " + Keyword());
    }
    const std::string& Text(size_t i) const { return m_words.at(i); }
    // Numbers joined by "|" are combined, so a style can be written as its flags: "0x10|0x800"
    // gives 0x810. The range is checked on the combined value, not on the parts.
    long long Number(size_t i, long long low, long long high) const {
        long long value = 0;
        std::string_view word = m_words.at(i);
        // The bound includes word.size(), so that an empty word, or the empty part after the bar
        // in "1|", still reaches Single and fails there instead of counting as 0.
        for (size_t start = 0; start <= word.size();) {
            size_t bar = std::min(word.find('|', start), word.size());
            value |= Single(word.substr(start, bar - start));
            start = bar + 1;
        }
        if (value < low || value > high)
            Fail("number out of range: " + m_words[i]);
        return value;
    }

private:
    long long Single(std::string_view word) const {
        bool negative = !word.empty() && word[0] == '-';
        if (negative)
            word.remove_prefix(1);
        int base = 10;
        // Asks for at least one digit after the prefix: a bare "0x" stays decimal and fails at the
        // x.
        if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
            base = 16;
            word.remove_prefix(2);
        }
        // Ten digits at most, counted without sign and prefix, so value cannot overflow: ten
        // hexadecimal digits stay below 2 to the 40th.
        if (word.empty() || word.size() > 10)
            Fail("bad number");
        long long value = 0;
        for (char c : word) {
            // 99 is above both bases, so a character that is no digit fails the same test as an
            // "a" in a decimal number.
            int digit = (c >= '0' && c <= '9')   ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : 99;
            if (digit >= base)
                Fail("bad number");
            value = value * base + digit;
        }
        return negative ? -value : value;
    }

    void Split(std::string_view line) {
        size_t i = 0;
        while (i < line.size()) {
            char c = line[i];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == '"') {
                // Quoted moves i past the closing quote. A quote opens a quoted word only at the
                // start of a word; inside a bare word it is an ordinary character.
                m_words.push_back(Quoted(line, i));
            } else {
                size_t end = line.find_first_of(" \t\r", i);
                end = end == std::string_view::npos ? line.size() : end;
                m_words.emplace_back(line.substr(i, end - i));
                i = end;
            }
        }
        // Clearing the words makes a comment line look empty, and TextReader skips it. A "#" that
        // starts a later word is plain text.
        if (!m_words.empty() && m_words[0][0] == '#')
            m_words.clear();
    }

    // On entry i stands on the opening quote, on return just past the closing one. A backslash
    // makes n, t and r control characters and lets another character, such as a quote or a
    // backslash, stand for itself. An empty pair of quotes gives an empty word, which still counts
    // as a field.
    std::string Quoted(std::string_view line, size_t& i) {
        std::string text;
        for (++i; i < line.size(); ++i) {
            char c = line[i];
            if (c == '"') {
                ++i;
                return text;
            }
            if (c == '\\' && i + 1 < line.size()) {
                char e = line[++i];
                c = e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
            }
            text += c;
        }
        Fail("unterminated quote");
    }

    int m_number;
    std::vector<std::string> m_words;
};

// Why the file at `path` cannot be read, as the file system sees it.
std::string Unreadable(const std::string& path) {
    std::error_code error;
    // With the error code, a file that is missing or out of reach shows in the status instead of
    // throwing.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)
                ? "not a regular file: "
                : "cannot open ") +
           path;
}

// Reads `bytes` from `file` until the file or `bytes` ends; the bytes that a file cut meanwhile
// lacks are dropped. False when the system fails to read.
bool ReadAll(int file, std::vector<BYTE>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A read may return fewer bytes than asked, hence the loop; the macro repeats a read that
        // a signal interrupted.
        const ssize_t got = TEMP_FAILURE_RETRY(read(file, bytes.data() + done, bytes.size() - done));
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return true;
}

// The bytes of the regular file at `path`, read in one go; false with the reason in `why`. Only
// regular files are read: a device or a pipe named as a resource would be read until memory runs
// out, or wait for ever (a pipe is opened without waiting for its writer, and then refused).
bool ReadWhole(const std::string& path, std::vector<BYTE>& bytes, std::string& why) {
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        why = Unreadable(path);
        return false;
    }
    struct stat about {};
    // The open file is examined, not the path, so what is checked is what is read even if the path
    // is replaced meanwhile. The size found here also bounds the read: bytes appended later are
    // left out.
    const bool regular = fstat(file, &about) == 0 && S_ISREG(about.st_mode);
    if (regular)
        bytes.resize(static_cast<size_t>(about.st_size));
    const bool read = regular && ReadAll(file, bytes);
    close(file);
    if (!regular)
        why = "not a regular file: " + path;
    else if (!read)
        why = "cannot read " + path;
    return read;
}

// Turns a failed read into a fault of the line that names the file, so the message carries its
// number.
std::vector<BYTE> ReadFile(const LineParser& line, const std::string& path) {
    std::vector<BYTE> bytes;
    if (std::string why; !ReadWhole(path, bytes, why))
        line.Fail(why);
    return bytes;
}

// A .bmp file without its 14-byte file header: the packed DIB a bitmap resource holds.
std::vector<BYTE> ReadBitmap(const LineParser& line, const std::string& path) {
    std::vector<BYTE> bytes = ReadFile(line, path);
    // At least 54 bytes are asked for, the file header and 40 more. The size is tested first, so
    // that the two letters are there to compare.
    if (bytes.size() < kBitmapFileHeader + 40 || bytes[0] != 'B' || bytes[1] != 'M')
        line.Fail("not a bitmap file: " + path);
    bytes.erase(bytes.begin(), bytes.begin() + kBitmapFileHeader);
    return bytes;
}

// "a.bmp" with the folder "res" or "res/" gives "res/a.bmp". An absolute path, or one without a
// base folder, stays as it is.
std::string Resolve(const std::string& path, const std::string& baseFolder) {
    if (path.empty() || path[0] == '/' || baseFolder.empty())
        return path;
    return baseFolder + (baseFolder.back() == '/' ? "" : "/") + path;
}

// The lines of a text with words, numbered from 1.
class TextReader {
public:
    // Keeps a view of the text, which must outlive the reader; the words of a line are copies.
    explicit TextReader(std::string_view text) : m_rest(text) {}

    bool Next(std::optional<LineParser>& line) {
        while (!m_rest.empty()) {
            // The last line may lack its newline: npos is then cut to the length of the rest, and
            // so is the step past the newline below.
            const size_t end = std::min(m_rest.find('\n'), m_rest.size());
            // Empty lines and comments are counted too, so that the number in a message matches
            // the text.
            line.emplace(m_rest.substr(0, end), ++m_number);
            m_rest.remove_prefix(std::min(end + 1, m_rest.size()));
            if (!line->Empty())
                return true;
        }
        return false;
    }

private:
    std::string_view m_rest;
    int m_number = 0;
};

UINT Id(const LineParser& line, size_t i) {
    return static_cast<UINT>(line.Number(i, 0, 0xFFFF));
}
SHORT Short(const LineParser& line, size_t i) {
    return static_cast<SHORT>(line.Number(i, -32768, 32767));
}
// The range spans signed and unsigned 32-bit values, as styles are written both ways: -2147483648
// and 0x80000000 give the same bits.
DWORD Style(const LineParser& line, size_t i) {
    return static_cast<DWORD>(line.Number(i, INT32_MIN, UINT32_MAX));
}

// Popups nest no deeper than this below their menu.
constexpr int kDeepestPopup = 32;

// Menu items up to the END that closes the menu or popup opened on `head`, `depth` popups below the menu.
std::vector<ResMenuItem> ParseMenuItems(const LineParser& head, TextReader& reader, int depth = 0) {
    std::vector<ResMenuItem> items;
    std::optional<LineParser> line;
    while (reader.Next(line)) {
        const std::string& key = line->Keyword();
        if (key == "END")
            return items;
        ResMenuItem item;
        if (key == "POPUP") {
            line->Expect(2, 3);
            // The menu's own items are at depth 0, so the 32nd nested popup is opened at depth 31
            // and a 33rd fails here. The limit bounds the recursion that a text can cause.
            if (depth == kDeepestPopup)
                line->Fail("popups nested deeper than " + std::to_string(kDeepestPopup));
            item.text = line->Text(1);
            item.flags = (line->Count() > 2 ? Style(*line, 2) : 0) | kMfPopup;
            // The nested call reads on from the same reader, with a line variable of its own, up
            // to the popup's END; this loop then goes on behind it, and *line still names the
            // popup for a message.
            item.popup = ParseMenuItems(*line, reader, depth + 1);
        } else if (key == "ITEM") {
            line->Expect(3, 4);
            item.id = Id(*line, 1);
            item.text = line->Text(2);
            item.flags = line->Count() > 3 ? Style(*line, 3) : 0;
        } else if (key == "SEPARATOR") {
            line->Expect(1, 1);
            item.flags = kMfSeparator;
        } else {
            line->Fail("unknown menu entry " + key);
        }
        items.push_back(std::move(item));
    }
    // Reached when the text ends first; the message gives the line that opened the menu or popup,
    // not the last one.
    head.Fail("menu without END");
}

// The caller has checked that the head has its five numbers. The lines up to END may come in any
// order, except that ITEMS must follow its control; a repeated STYLE or CAPTION replaces the
// earlier one.
ResDialogTemplate ParseDialog(const LineParser& head, TextReader& reader) {
    ResDialogTemplate dialog;
    dialog.id = Id(head, 1);
    dialog.x = Short(head, 2);
    dialog.y = Short(head, 3);
    dialog.cx = Short(head, 4);
    dialog.cy = Short(head, 5);
    std::optional<LineParser> line;
    while (reader.Next(line)) {
        const std::string& key = line->Keyword();
        if (key == "END")
            return dialog;
        if (key == "STYLE") {
            line->Expect(2, 2);
            dialog.style = Style(*line, 1);
        } else if (key == "EXSTYLE") {
            line->Expect(2, 2);
            dialog.exStyle = Style(*line, 1);
        } else if (key == "CAPTION") {
            line->Expect(2, 2);
            dialog.caption = line->Text(1);
        } else if (key == "FONT") {
            line->Expect(3, 3);
            dialog.fontSize = static_cast<WORD>(line->Number(1, 1, 0xFFFF));
            dialog.fontName = line->Text(2);
        } else if (key == "CONTROL") {
            line->Expect(10, 10);
            ResDialogItem item;
            item.id = Id(*line, 1);
            item.className = line->Text(2);
            item.style = Style(*line, 3);
            item.exStyle = Style(*line, 4);
            item.x = Short(*line, 5);
            item.y = Short(*line, 6);
            item.cx = Short(*line, 7);
            item.cy = Short(*line, 8);
            item.text = line->Text(9);
            dialog.items.push_back(std::move(item));
        } else if (key == "ITEMS") {
            line->Expect(3, 1000);
            UINT id = Id(*line, 1);
            if (std::none_of(dialog.items.begin(), dialog.items.end(),
                             [id](const ResDialogItem& item) { return item.id == id; }))
                line->Fail("ITEMS for a control not declared above: " + std::to_string(id));
            // Strings are appended, so a long list can be spread over several ITEMS lines for the
            // same control.
            for (size_t i = 2; i < line->Count(); ++i)
                dialog.strings[id].push_back(line->Text(i));
        } else {
            line->Fail("unknown dialog entry " + key);
        }
    }
    head.Fail("dialog without END");
}

// ---- the registry of modules and the chain ----

struct Registry {
    // Owns the modules. The chain holds only handles, in search order, and each belongs to a
    // module here: ResourceAddToChain checks that, and ResourceFreeModule takes the handle out
    // first. FindInChain relies on it and does not test for null.
    std::vector<std::unique_ptr<ResourceModule>> modules;
    std::vector<HINSTANCE> chain;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// An HRSRC is the address of the entry itself, so it is good only while that entry stands in its
// module.
const Entry* EntryOf(HRSRC h) {
    return reinterpret_cast<const Entry*>(h);
}

// The entry of the first module in the chain that holds (type, id).
const Entry* FindInChain(LPCSTR type, UINT id) {
    for (HINSTANCE module : TheRegistry().chain)
        if (const Entry* entry = ResourceGetModule(module)->FindEntry(TypeNumber(type), id))
            return entry;
    return nullptr;
}

// Passes a missing entry on as null; otherwise gives the address of one field inside the entry,
// not a copy.
template <typename T> const T* Member(const Entry* entry, T Entry::*member) {
    return entry ? &(entry->*member) : nullptr;
}

} // namespace

// ---- ResourceModule ----

Entry& ResourceModule::Add(WORD type, UINT id) {
    // Adding a type and id again replaces the old entry and ends the pointers into it; Parse
    // refuses duplicates before it gets here. Entries are allocated one by one, so adding others
    // does not move them.
    auto& slot = m_entries[{type, id}];
    slot = std::make_unique<Entry>();
    slot->type = type;
    slot->id = id;
    return *slot;
}

void ResourceModule::AddString(UINT id, std::string text) {
    Add(TypeNumber(RT_STRING), id).text = std::move(text);
}

void ResourceModule::AddDialog(ResDialogTemplate dialog) {
    // std::move is only a cast here: the id is read before the assignment empties the dialog.
    Add(TypeNumber(RT_DIALOG), dialog.id).dialog = std::move(dialog);
}

void ResourceModule::AddMenu(ResMenu menu) {
    Add(TypeNumber(RT_MENU), menu.id).menu = std::move(menu);
}

void ResourceModule::AddBinary(LPCSTR type, UINT id, std::vector<BYTE> bytes) {
    Add(StoredType(TypeNumber(type)), id).bytes = std::move(bytes);
}

const Entry* ResourceModule::FindEntry(WORD type, UINT id) const {
    auto it = m_entries.find({StoredType(type), id});
    return it == m_entries.end() ? nullptr : it->second.get();
}

void ResourceModule::AddNamedBitmap(const std::string& name, std::vector<BYTE> bytes) {
    // Named bitmaps have a table of their own, keyed in upper case, so "Logo" and "LOGO" are the
    // same entry.
    auto& slot = m_namedBitmaps[UpperName(name)];
    slot = std::make_unique<Entry>();
    slot->type = TypeNumber(RT_BITMAP);
    slot->bytes = std::move(bytes);
}

const Entry* ResourceModule::FindNamedEntry(WORD type, const std::string& name) const {
    // Only bitmaps can be stored by name, so a named search for another type ends here.
    if (type != TypeNumber(RT_BITMAP))
        return nullptr;
    auto it = m_namedBitmaps.find(UpperName(name));
    return it == m_namedBitmaps.end() ? nullptr : it->second.get();
}

const std::string* ResourceModule::FindString(UINT id) const {
    return Member(FindEntry(TypeNumber(RT_STRING), id), &Entry::text);
}

const ResDialogTemplate* ResourceModule::FindDialog(UINT id) const {
    return Member(FindEntry(TypeNumber(RT_DIALOG), id), &Entry::dialog);
}

const ResMenu* ResourceModule::FindMenu(UINT id) const {
    return Member(FindEntry(TypeNumber(RT_MENU), id), &Entry::menu);
}

const std::vector<BYTE>* ResourceModule::FindBinary(LPCSTR type, UINT id) const {
    return Member(FindEntry(TypeNumber(type), id), &Entry::bytes);
}

// Throws at the first bad line and leaves the entries added before it in place, so a caller that
// wants all or nothing must drop the module, as ResourceLoadModuleText does.
void ResourceModule::Parse(std::string_view text, const std::string& baseFolder) {
    TextReader reader(text);
    std::optional<LineParser> line;
    while (reader.Next(line)) {
        const std::string& key = line->Keyword();
        // Each id once per kind, as a resource compiler insists.
        auto fresh = [&](LPCSTR type) {
            // Looks in this module alone: another module in the chain may use the same id, and the
            // order of the chain then decides.
            UINT id = Id(*line, 1);
            if (FindEntry(TypeNumber(type), id))
                line->Fail("duplicate " + key + " " + std::to_string(id));
            return id;
        };
        if (key == "STRING") {
            line->Expect(3, 3);
            AddString(fresh(RT_STRING), line->Text(2));
        } else if (key == "BITMAP") {
            line->Expect(3, 3);
            const std::string& name = line->Text(1);
            if (!IsName(name)) {
                AddBinary(RT_BITMAP, fresh(RT_BITMAP), ReadBitmap(*line, Resolve(line->Text(2), baseFolder)));
            } else if (FindNamedEntry(TypeNumber(RT_BITMAP), name)) {
                line->Fail("duplicate BITMAP " + name);
            } else {
                AddNamedBitmap(name, ReadBitmap(*line, Resolve(line->Text(2), baseFolder)));
            }
        } else if (key == "CURSOR" || key == "ICON") {
            line->Expect(2, 3);
            LPCSTR type = key == "CURSOR" ? RT_CURSOR : RT_ICON;
            UINT id = fresh(type);
            std::vector<BYTE> bytes;
            // The file is optional. Without it the entry has no bytes: FindResource finds it, but
            // LockResource gives null and SizeofResource 0.
            if (line->Count() > 2)
                bytes = ReadFile(*line, Resolve(line->Text(2), baseFolder));
            AddBinary(type, id, std::move(bytes));
        } else if (key == "MENU") {
            line->Expect(2, 2);
            UINT id = fresh(RT_MENU);
            AddMenu({id, ParseMenuItems(*line, reader)});
        } else if (key == "DIALOG") {
            line->Expect(6, 6);
            // Called for its duplicate check alone; ParseDialog reads the id from the line again.
            fresh(RT_DIALOG);
            AddDialog(ParseDialog(*line, reader));
        } else {
            line->Fail("unknown entry " + key);
        }
    }
}

// ---- modules and the chain ----

HINSTANCE ResourceCreateModule(const char* name) {
    // The new module is registered but not in the chain, so searches along the chain miss it until
    // ResourceAddToChain is called.
    auto& modules = TheRegistry().modules;
    modules.push_back(std::make_unique<ResourceModule>(name ? name : ""));
    return modules.back()->Handle();
}

HINSTANCE ResourceLoadModuleText(std::string_view text, const char* name, const std::string& baseFolder,
                                 std::string* error) {
    auto module = std::make_unique<ResourceModule>(name ? name : "");
    try {
        module->Parse(text, baseFolder);
    } catch (const std::bad_alloc&) {
        throw; // no fault of the text
    } catch (const std::exception& e) {
        if (error)
            *error = std::string(name ? name : "") + ": " + e.what();
        return nullptr;
    }
    // Taken before the move, which leaves module null. The module must be registered before it
    // joins the chain, because ResourceAddToChain ignores a handle that the registry lacks.
    HINSTANCE handle = module->Handle();
    TheRegistry().modules.push_back(std::move(module));
    ResourceAddToChain(handle);
    return handle;
}

HINSTANCE ResourceLoadModule(const char* path, std::string* error) {
    std::vector<BYTE> text;
    if (std::string why; !ReadWhole(path, text, why)) {
        if (error)
            *error = why;
        return nullptr;
    }
    std::string folder(path);
    // Files named in the text are sought beside it: "res/app.txt" gives "res". A path without a
    // slash gives an empty folder, and names then stay relative to the current one.
    folder.resize(folder.find_last_of('/') == std::string::npos ? 0 : folder.find_last_of('/'));
    return ResourceLoadModuleText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                                  path, folder, error);
}

ResourceModule* ResourceGetModule(HINSTANCE module) {
    for (auto& m : TheRegistry().modules)
        if (m->Handle() == module)
            return m.get();
    return nullptr;
}

void ResourceFreeModule(HINSTANCE module) {
    // Leaves the chain first, so that no search meets a handle without a module. Freeing the
    // module ends the entries, and with them the HRSRCs and pointers got from it.
    ResourceRemoveFromChain(module);
    auto& modules = TheRegistry().modules;
    std::erase_if(modules, [module](const auto& m) { return m->Handle() == module; });
}

void ResourceAddToChain(HINSTANCE module) {
    auto& chain = TheRegistry().chain;
    // An unknown handle, or one already in the chain, changes nothing. A new one goes to the end,
    // so modules added earlier win when both hold an id.
    if (ResourceGetModule(module) && std::find(chain.begin(), chain.end(), module) == chain.end())
        chain.push_back(module);
}

void ResourceRemoveFromChain(HINSTANCE module) {
    std::erase(TheRegistry().chain, module);
}

std::vector<HINSTANCE> ResourceChain() {
    // A copy, so the caller may add or free modules while walking through it.
    return TheRegistry().chain;
}

HINSTANCE ResourceFindModule(LPCSTR name, LPCSTR type) {
    // FindResource sets the last error for a module without the resource, so it may be set even
    // when a later module has it.
    for (HINSTANCE module : TheRegistry().chain)
        if (FindResource(module, name, type))
            return module;
    return nullptr;
}

// ---- Windows-style access ----

HRSRC FindResource(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
    ResourceModule* module = ResourceGetModule(hModule);
    // MAKEINTRESOURCE(0) is a null pointer as well, so the number 0 is refused here both as a name
    // and as a type.
    if (!module || !lpName || !lpType) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // "#12" and MAKEINTRESOURCE(12) reach the same entry. Text such as "LOGO" is sought among the
    // named bitmaps, and so is "#70000", which is out of range for a number.
    long id = NameNumber(lpName);
    const Entry* entry = id >= 0 ? module->FindEntry(TypeNumber(lpType), static_cast<UINT>(id))
                         : IS_INTRESOURCE(lpName) ? nullptr
                                                  : module->FindNamedEntry(TypeNumber(lpType), lpName);
    if (!entry) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<Entry*>(entry));
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
    // The entry is already in memory, so loading only passes the handle on.
    return hResInfo;
}

LPVOID LockResource(HGLOBAL hResData) {
    auto* entry = static_cast<Entry*>(hResData);
    if (!entry)
        return nullptr;
    // Strings keep their data in text, binary kinds in bytes. A dialog or menu parsed from the
    // text has no bytes and gives null; ResourceGetDialog and ResourceGetMenu reach those. The
    // pointer leads into the entry and must not be freed.
    if (entry->type == TypeNumber(RT_STRING))
        return entry->text.data();
    return entry->bytes.empty() ? nullptr : entry->bytes.data();
}

DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) {
    const Entry* entry = EntryOf(hResInfo);
    if (!entry)
        return 0;
    // For a string this is its length in bytes without a closing zero.
    return static_cast<DWORD>(entry->type == TypeNumber(RT_STRING) ? entry->text.size()
                                                                   : entry->bytes.size());
}

BOOL FreeResource(HGLOBAL hResData) {
    // The module owns the data, so there is nothing to release; FALSE is what this call returns
    // for success on Windows.
    return FALSE;
}

int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
    ResourceModule* module = ResourceGetModule(hInstance);
    const std::string* text = module ? module->FindString(uID) : nullptr;
    if (!text || !lpBuffer || cchBufferMax <= 0) {
        SetLastError(text ? ERROR_INSUFFICIENT_BUFFER : ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    // One byte is kept for the closing zero. With room for 3 and the bytes 61 C3 A9 62, n starts
    // at 2, where A9 continues a character, so it drops to 1 and only the first letter is copied.
    size_t n = std::min(text->size(), static_cast<size_t>(cchBufferMax - 1));
    // Never cut a UTF-8 sequence: back off over its continuation bytes.
    if (n < text->size())
        while (n > 0 && (static_cast<unsigned char>((*text)[n]) & 0xC0) == 0x80)
            --n;
    memcpy(lpBuffer, text->data(), n);
    lpBuffer[n] = '\0';
    return static_cast<int>(n);
}

// ---- typed access through the chain ----

const std::string* ResourceFindString(UINT id) {
    // In these typed lookups a null result means that no module in the chain has the id; the last
    // error is not set.
    return Member(FindInChain(RT_STRING, id), &Entry::text);
}
const ResDialogTemplate* ResourceFindDialog(UINT id) {
    return Member(FindInChain(RT_DIALOG, id), &Entry::dialog);
}
const ResMenu* ResourceFindMenu(UINT id) {
    return Member(FindInChain(RT_MENU, id), &Entry::menu);
}
const std::vector<BYTE>* ResourceFindBitmap(UINT id) {
    return Member(FindInChain(RT_BITMAP, id), &Entry::bytes);
}
const std::vector<BYTE>* ResourceFindCursor(UINT id) {
    return Member(FindInChain(RT_CURSOR, id), &Entry::bytes);
}
const std::vector<BYTE>* ResourceFindIcon(UINT id) {
    return Member(FindInChain(RT_ICON, id), &Entry::bytes);
}

const ResDialogTemplate* ResourceGetDialog(HRSRC hResInfo) {
    const Entry* entry = EntryOf(hResInfo);
    // An entry has a field for each kind, so the type is checked: a handle to a string must give
    // null, not an empty dialog.
    return entry && entry->type == TypeNumber(RT_DIALOG) ? &entry->dialog : nullptr;
}

const ResMenu* ResourceGetMenu(HRSRC hResInfo) {
    const Entry* entry = EntryOf(hResInfo);
    return entry && entry->type == TypeNumber(RT_MENU) ? &entry->menu : nullptr;
}
