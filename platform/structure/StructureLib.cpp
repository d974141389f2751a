/*
 * Turns a molecule stored as text into a fixed-size block of atoms and bonds, then measures and
 * draws it. The data lives in movable global memory: PAL_DuplicateMem makes a terminated copy of
 * the stored text, PLT_ExpandStructure swaps that handle for the expanded block, and
 * PLT_FindStructSize and PLT_DrawStructure work from the expanded block alone. Measuring and
 * drawing share the same bond length and margin, so a structure drawn into its own bounds keeps
 * its scale unless the size limit cut them.
 */
#include "platform/structure/StructureLib.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr double kBondInches = 0.3; // one bond length on the device
// An element symbol's character height, in bond lengths: with its baseline 0.15 of a bond below its
// atom, the symbol stays within the half bond that the bounds keep around the atom.
constexpr double kSymbolHeight = 0.5;
// Sets the size of Expanded, which Lock relies on. Twice this number must still fit a short, as
// PLT_ExpandStructure returns the bond count in one.
constexpr int kMaxAtoms = 1000;

struct Atom {
    char symbol[4] = {0, 0, 0, 0};
    double x = 0.0, y = 0.0;
};
struct Bond {
    int a = 0, b = 0, order = 1;
};
// The expanded form: counts, then the atoms and bonds.
struct Expanded {
    int atoms = 0, bonds = 0;
    Atom atom[kMaxAtoms];
    Bond bond[2 * kMaxAtoms];
};

// Reads "symbol,x,y", such as "N,1.5,0". The symbol has 1 to 3 bytes, so the fourth byte of the
// array stays the terminating zero.
bool ParseAtom(const std::string& field, Atom& atom) {
    const size_t c1 = field.find(','), c2 = field.find(',', c1 == std::string::npos ? c1 : c1 + 1);
    if (c1 == std::string::npos || c2 == std::string::npos || c1 == 0 || c1 > 3)
        return false;
    std::memcpy(atom.symbol, field.data(), c1);
    char* end = nullptr;
    atom.x = std::strtod(field.c_str() + c1 + 1, &end);
    atom.y = std::strtod(field.c_str() + c2 + 1, &end);
    // strtod also accepts "inf" and "nan", which would spoil the extent and the scale taken from
    // it.
    return std::isfinite(atom.x) && std::isfinite(atom.y);
}

// Reads "a-b:order": "0-1:2" is a double bond between the first two atoms. The indexes count from
// 0 and are checked against the atoms parsed so far, so the atoms have to be read first.
bool ParseBond(const std::string& field, int atoms, Bond& bond) {
    if (std::sscanf(field.c_str(), "%d-%d:%d", &bond.a, &bond.b, &bond.order) != 3)
        return false;
    return bond.a >= 0 && bond.a < atoms && bond.b >= 0 && bond.b < atoms && bond.order >= 1 &&
           bond.order <= 3;
}

template <class F> void ForEachField(const std::string& text, F f) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        // Empty fields are skipped, so a trailing or doubled semicolon does no harm.
        if (end > start)
            f(text.substr(start, end - start));
        start = end + 1;
    }
}

// Atoms stand before the bar and bonds after it; without a bar the whole text is atoms. The
// counters in out must start at 0.
bool Parse(const std::string& text, Expanded& out) {
    const size_t bar = text.find('|');
    bool ok = true;
    ForEachField(text.substr(0, bar), [&](const std::string& f) {
        // The capacity test comes before the element is touched, and after the first failure the
        // remaining fields are no longer parsed.
        ok = ok && out.atoms < kMaxAtoms && ParseAtom(f, out.atom[out.atoms++]);
    });
    if (bar != std::string::npos)
        ForEachField(text.substr(bar + 1), [&](const std::string& f) {
            ok = ok && out.bonds < 2 * kMaxAtoms && ParseBond(f, out.atoms, out.bond[out.bonds++]);
        });
    return ok && out.atoms > 0;
}

// The exact block size is what tells an expanded structure from other memory; anything else gives
// null.
const Expanded* Lock(HGLOBAL memory) {
    if (!memory || GlobalSize(memory) != sizeof(Expanded))
        return nullptr;
    return static_cast<const Expanded*>(GlobalLock(memory));
}

// Device pixels for one unit of the atoms' coordinates: at 96 dpi, 28.8 is cut to 28. Low
// resolutions still get 8.
int BondLength(HDC dc) {
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    return std::max(8, static_cast<int>(dpi * kBondInches));
}

// Starts from the first atom, so the structure must have at least one.
void Extent(const Expanded& s, double& minX, double& minY, double& maxX, double& maxY) {
    minX = maxX = s.atom[0].x;
    minY = maxY = s.atom[0].y;
    for (int i = 1; i < s.atoms; ++i) {
        minX = std::min(minX, s.atom[i].x), maxX = std::max(maxX, s.atom[i].x);
        minY = std::min(minY, s.atom[i].y), maxY = std::max(maxY, s.atom[i].y);
    }
}

} // namespace

// The caller owns the new handle and releases it with PAL_FreeMem, unless PLT_ExpandStructure
// replaces it. On failure the handle is null.
BOOL PAL_DuplicateMem(const std::vector<BYTE>& stored, HGLOBAL* copy) {
    *copy = nullptr;
    if (stored.empty())
        return FALSE;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, stored.size() + 1);
    if (!memory)
        return FALSE;
    auto* bytes = static_cast<BYTE*>(GlobalLock(memory));
    std::memcpy(bytes, stored.data(), stored.size());
    // Ends the text, since the stored bytes need not carry a terminator.
    bytes[stored.size()] = 0;
    GlobalUnlock(memory);
    *copy = memory;
    return TRUE;
}

void PAL_FreeMem(HGLOBAL memory) {
    if (memory)
        GlobalFree(memory);
}

// On an early return the caller keeps its old handle and the counts are not set. Once the new
// block exists the old handle is freed and replaced, even when parsing fails, so only the returned
// handle may be used or freed afterwards.
void PLT_ExpandStructure(HGLOBAL* memory, BYTE* failed, short* atoms, short* bonds) {
    *failed = 1;
    if (!memory || !*memory)
        return;
    const SIZE_T size = GlobalSize(*memory);
    const auto* text = static_cast<const char*>(GlobalLock(*memory));
    if (!text)
        return;
    // strnlen stops at the block's size if the text has no terminator.
    const std::string stored(text, strnlen(text, size));
    GlobalUnlock(*memory);
    HGLOBAL expanded = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(Expanded));
    if (!expanded)
        return;
    // Constructing in place gives the members their defaults, including zero counters for Parse.
    auto* s = new (GlobalLock(expanded)) Expanded;
    const bool ok = Parse(stored, *s);
    *atoms = static_cast<short>(s->atoms);
    *bonds = static_cast<short>(s->bonds);
    GlobalUnlock(expanded);
    GlobalFree(*memory);
    *memory = expanded;
    *failed = ok ? 0 : 1;
}

void PLT_FindStructSize(PltDrawBlock* block) {
    block->bounds = RECT{0, 0, 0, 0};
    const Expanded* s = Lock(block->structure);
    if (!s)
        return;
    if (s->atoms > 0) {
        double minX, minY, maxX, maxY;
        Extent(*s, minX, minY, maxX, maxY);
        const int bond = BondLength(block->dc);
        // Half a bond around the atoms, for the symbols.
        block->bounds.right = std::min<long>(block->sizeLimit, std::lround((maxX - minX + 1.0) * bond));
        // The 1.0 adds half a bond at each side: atoms 2 units apart at 28 pixels a bond need 3 *
        // 28 = 84. Each axis is limited separately, so the bounds may lose the structure's
        // proportions.
        block->bounds.bottom = std::min<long>(block->sizeLimit, std::lround((maxY - minY + 1.0) * bond));
    }
    GlobalUnlock(block->structure);
}

void PLT_DrawStructure(PltDrawBlock* block, RECT target, int) {
    const Expanded* s = Lock(block->structure);
    if (!s || !block->dc)
        return;
    HDC dc = block->dc;
    if (s->atoms > 0) {
        double minX, minY, maxX, maxY;
        Extent(*s, minX, minY, maxX, maxY);
        const double w = target.right - target.left, h = target.bottom - target.top;
        double bond = BondLength(dc);
        // The bond only ever shrinks to fit, by one factor for both axes, so proportions hold: a
        // width of 2 units in 60 pixels gives 60 / 3 = 20 instead of 28. A larger target leaves
        // the drawing at its top left.
        bond = std::min({bond, w / (maxX - minX + 1.0), h / (maxY - minY + 1.0)});
        if (bond > 1.0) {
            auto px = [&](const Atom& a) {
                return static_cast<int>(target.left + (a.x - minX + 0.5) * bond);
            };
            // Structure y grows upwards and device y downwards, hence maxY - a.y.
            auto py = [&](const Atom& a) { return static_cast<int>(target.top + (maxY - a.y + 0.5) * bond); };
            for (int i = 0; i < s->bonds; ++i) {
                const Atom &a = s->atom[s->bond[i].a], &b = s->atom[s->bond[i].b];
                const double dx = px(b) - px(a), dy = py(b) - py(a), len = std::hypot(dx, dy);
                // Parallel strokes of a multiple bond, a tenth of a bond apart.
                const double nx = len > 0 ? -dy / len * bond * 0.1 : 0,
                             ny = len > 0 ? dx / len * bond * 0.1 : 0;
                for (int k = 0; k < s->bond[i].order; ++k) {
                    // Centres the strokes on the bond: offsets are 0 for a single bond, -0.5 and
                    // 0.5 for a double, -1, 0 and 1 for a triple.
                    const double off = k - (s->bond[i].order - 1) * 0.5;
                    MoveToEx(dc, px(a) + int(off * nx), py(a) + int(off * ny), nullptr);
                    LineTo(dc, px(b) + int(off * nx), py(b) + int(off * ny));
                }
            }
            // The context's typeface, upright, sized to the bond as drawn.
            LOGFONT lf{};
            GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof(lf), &lf);
            // A negative height asks for character height rather than cell height, and at least 1
            // is kept because 0 would select a default size. A bond of 28 gives -14.
            lf.lfHeight = -std::max(1L, std::lround(bond * kSymbolHeight));
            lf.lfWidth = 0;
            lf.lfEscapement = lf.lfOrientation = 0;
            HFONT font = CreateFontIndirect(&lf);
            HGDIOBJ previous = SelectObject(dc, font);
            const UINT align = SetTextAlign(dc, TA_CENTER | TA_BASELINE);
            // The opaque background covers the bond ends under each symbol, which is why the
            // symbols are drawn after the bonds.
            const int bk = SetBkMode(dc, OPAQUE);
            for (int i = 0; i < s->atoms; ++i) {
                const Atom& a = s->atom[i];
                // Carbon atoms get no symbol and show only as the places where bonds meet.
                if (std::strcmp(a.symbol, "C") != 0)
                    TextOut(dc, px(a), py(a) + static_cast<int>(bond * 0.15), a.symbol,
                            static_cast<int>(std::strlen(a.symbol)));
            }
            SetBkMode(dc, bk);
            SetTextAlign(dc, align);
            // The font must be out of the context before it is deleted.
            SelectObject(dc, previous);
            DeleteObject(font);
        }
    }
    GlobalUnlock(block->structure);
}
