// The chemical-structure library: copies, expands, measures and draws a structure stored with
// a library mass spectrum.
//
// A stored structure is text: atoms, then '|', then bonds.
//   atoms: "C,0,0;C,1.3,0.75;O,2.6,0" - element symbol and 2-D position in bond lengths
//   bonds: "0-1:1;1-2:2"               - atom indexes from 0 and the bond order (1 to 3)
// Carbon atoms are drawn as corners without a symbol, every other element by its symbol.
#pragma once

#include "platform/win32/Win32.h"

#include <vector>

// The drawing parameter block that PLT_FindStructSize and PLT_DrawStructure share.
struct PltDrawBlock {
    short origin[4] = {0, 0, 0, 0};
    HDC dc = nullptr;            // the output context
    HGLOBAL structure = nullptr; // the expanded copy
    DWORD reserved = 0;
    short sizeLimit = 32767; // largest bounding side in device units
    DWORD scale = 1;
    short atoms = 0; // from PLT_ExpandStructure
    short bonds = 0;
    RECT bounds{0, 0, 0, 0}; // written by PLT_FindStructSize
};

// A new memory block holding a copy of `stored`; FALSE (and *copy null) for an empty structure.
BOOL PAL_DuplicateMem(const std::vector<BYTE>& stored, HGLOBAL* copy);
void PAL_FreeMem(HGLOBAL memory);
// Parses the copy in place; `*failed` is 1 when it holds no drawable structure. The atom and
// bond counts go to `atoms` and `bonds`.
void PLT_ExpandStructure(HGLOBAL* memory, BYTE* failed, short* atoms, short* bonds);
// The structure's bounding rectangle in device units of the block's context, from (0, 0).
void PLT_FindStructSize(PltDrawBlock* block);
// Draws the structure into `target` (device units), shrunk to fit it when it is larger.
void PLT_DrawStructure(PltDrawBlock* block, RECT target, int flags);
