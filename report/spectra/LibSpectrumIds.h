// LibSpectrumIds: the library spectra a report group reports, in report order, each identity
// (id and date) once per class with the class it is of: UV and mass library spectra are told
// apart by their table, not by their identity.
#pragma once

#include "platform/framework/types/IdentDates.h"
#include "platform/framework/types/Ids.h"

#include <vector>

class Spectrum;

class LibSpectrumIds {
public:
    void Clear();
    // Appends the spectra of class `cls` not yet held.
    void Take(int cls, const IdentDates& ids);
    // Appends the spectra of each library in turn; the class of the last library's
    // spectra, 0 without libraries.
    int TakeLibraries(const Ids& libraries);

    int GetSize() const { return m_idents.GetSize(); }
    const IdentDates& Idents() const { return m_idents; }
    // A new spectrum read from the table of its class; null when there is none.
    Spectrum* Fetch(int i) const;

private:
    IdentDates m_idents;
    std::vector<int> m_classes;
};
