/*
 * Maps names to 16-bit ids and back for the Win32 atom, clipboard format and window message calls.
 * Two independent tables do the work, one for global atoms and one for registered names, so the
 * same number can mean different names in each. The atom calls first sort out integer atoms, which
 * never reach a table, then check the name's length and look it up. Registration skips the integer
 * step and always adds. Each table locks itself for the whole of an operation.
 */
#include "platform/win32/kernel/Atom.h"

#include "platform/win32/kernel/Kernel.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr size_t kMaxAtomName = 255;
// 0x10000 - 0xC000 = 16384 slots, so the last atom is 0xFFFF and still fits in 16 bits.
constexpr size_t kStringAtoms = 0x10000 - MAXINTATOM;

std::string Folded(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// Copies a name into a caller's buffer of nSize bytes, cut to fit with its terminator.
UINT CopyName(const std::string& name, LPSTR buffer, int nSize) {
    if (!buffer || nSize <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // nSize counts the terminator: "Bitmap" into 4 bytes gives "Bit" and returns 3. A cut name is
    // not reported as an error.
    size_t n = std::min(name.size(), static_cast<size_t>(nSize - 1));
    memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return static_cast<UINT>(n);
}

// A table of string atoms numbered from 0xC000. Freed numbers are reused.
class AtomTable {
public:
    // The atom of the name, added with one more reference when addRef; 0 when absent
    // (find) or when the table is full.
    ATOM Lookup(const std::string& name, bool add) {
        std::lock_guard lock(m_mutex);
        auto it = m_byName.find(Folded(name));
        if (it != m_byName.end()) {
            if (add)
                ++m_slots[it->second - MAXINTATOM].refs;
            return it->second;
        }
        if (!add)
            return 0;
        ATOM atom;
        if (!m_free.empty()) {
            atom = m_free.back();
            m_free.pop_back();
        } else if (m_slots.size() < kStringAtoms) {
            atom = static_cast<ATOM>(MAXINTATOM + m_slots.size());
            m_slots.emplace_back();
        } else {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        // The slot keeps the spelling of the first caller while the map key is folded: after
        // adding "MyApp", "MYAPP" finds the same atom and its name reads back as "MyApp".
        m_slots[atom - MAXINTATOM] = {name, 1};
        m_byName.emplace(Folded(name), atom);
        return atom;
    }

    bool Release(ATOM atom) {
        std::lock_guard lock(m_mutex);
        Slot* slot = Get(atom);
        if (!slot)
            return false;
        if (--slot->refs == 0) {
            // The map key is derived from the slot's name, so it must be erased before the name is
            // cleared. The slot itself stays, since an atom's number is its index plus 0xC000.
            m_byName.erase(Folded(slot->name));
            slot->name.clear();
            m_free.push_back(atom);
        }
        return true;
    }

    bool Name(ATOM atom, std::string& name) {
        std::lock_guard lock(m_mutex);
        Slot* slot = Get(atom);
        if (slot)
            name = slot->name;
        return slot != nullptr;
    }

private:
    struct Slot {
        std::string name;
        UINT refs = 0;
    };

    // Null for a number never given out or already freed, which is a slot with zero references.
    // Call it with the mutex held, and drop the pointer before unlocking: a later add may move the
    // slots.
    Slot* Get(ATOM atom) {
        size_t index = static_cast<size_t>(atom) - MAXINTATOM;
        if (atom < MAXINTATOM || index >= m_slots.size() || m_slots[index].refs == 0)
            return nullptr;
        return &m_slots[index];
    }

    std::mutex m_mutex;
    std::vector<Slot> m_slots;
    std::vector<ATOM> m_free;
    std::unordered_map<std::string, ATOM> m_byName;
};

AtomTable& GlobalAtoms() {
    static AtomTable table;
    return table;
}

AtomTable& RegisteredNames() {
    static AtomTable table;
    return table;
}

// An integer atom given as MAKEINTATOM(n) or "#n": its number, 0 for 0 or out of range;
// -1 when the name is a string atom's.
int IntegerAtom(LPCSTR name) {
    if (IS_INTATOM(name))
        return static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
    if (name[0] != '#' || name[1] == '\0')
        return -1;
    unsigned long n = 0;
    for (const char* p = name + 1; *p; ++p) {
        if (*p < '0' || *p > '9')
            return -1;
        n = n * 10 + static_cast<unsigned long>(*p - '0');
        // Stopping here also keeps n from overflowing. "#49152" gives 0, while "#12a" is an
        // ordinary string name.
        if (n >= MAXINTATOM)
            return 0;
    }
    return static_cast<int>(n);
}

bool ValidName(LPCSTR name) {
    size_t n = strlen(name);
    if (n == 0 || n > kMaxAtomName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

ATOM AtomOf(LPCSTR name, bool add) {
    if (!name)
        return 0;
    int integer = IntegerAtom(name);
    if (integer >= 0)
        return static_cast<ATOM>(integer);
    if (!ValidName(name))
        return 0;
    return GlobalAtoms().Lookup(name, add);
}

UINT Register(LPCSTR name) {
    if (!name || !ValidName(name))
        return 0;
    return RegisteredNames().Lookup(name, true);
}

} // namespace

ATOM GlobalAddAtom(LPCSTR lpString) {
    return AtomOf(lpString, true);
}
ATOM GlobalFindAtom(LPCSTR lpString) {
    return AtomOf(lpString, false);
}

ATOM GlobalDeleteAtom(ATOM nAtom) {
    // Integer atoms hold no references, so deleting one succeeds without touching the table.
    if (nAtom < MAXINTATOM)
        return 0;
    return GlobalAtoms().Release(nAtom) ? 0 : nAtom;
}

UINT GlobalGetAtomName(ATOM nAtom, LPSTR lpBuffer, int nSize) {
    std::string name;
    if (nAtom == 0)
        return 0;
    if (nAtom < MAXINTATOM)
        name.append(1, '#').append(std::to_string(nAtom));
    else if (!GlobalAtoms().Name(nAtom, name)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return CopyName(name, lpBuffer, nSize);
}

UINT RegisterClipboardFormat(LPCSTR lpszFormat) {
    return Register(lpszFormat);
}
UINT RegisterWindowMessage(LPCSTR lpString) {
    return Register(lpString);
}

int GetClipboardFormatName(UINT format, LPSTR lpszFormatName, int cchMaxCount) {
    std::string name;
    // The upper bound must be checked before the cast, which would turn 0x1C000 into 0xC000 and
    // return another format's name.
    if (format < MAXINTATOM || format > 0xFFFF || !RegisteredNames().Name(static_cast<ATOM>(format), name))
        return 0;
    return static_cast<int>(CopyName(name, lpszFormatName, cchMaxCount));
}
