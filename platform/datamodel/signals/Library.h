// Library: a spectral library in the zelvar database.
#pragma once

#include "platform/framework/types/IdentDates.h"

class Library {
public:
    enum { TypeUV = 1, TypeMS = 2 };

    // The library's type; 0 when there is none.
    static int GetType(UINT id);
    // Appends the identities of every spectrum of the library; false when there is none.
    static bool FetchAllSpectraIDs(UINT id, IdentDates& out);
};
