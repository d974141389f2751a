/*
 * Holds the spectra of a report as two parallel arrays, so entry i of m_classes tells the class of
 * entry i of m_idents. Take appends to both and Clear empties both, which keeps them in step;
 * Fetch then picks the table to read by the class.
 */
#include "report/spectra/LibSpectrumIds.h"

#include "platform/datamodel/signals/Library.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/datamodel/storage/SqlHelper.h"

#include <memory>
#include <set>
#include <tuple>

void LibSpectrumIds::Clear() {
    m_idents.RemoveAll();
    m_classes.clear();
}

void LibSpectrumIds::Take(int cls, const IdentDates& ids) {
    std::set<std::tuple<UINT, OraDate, int>> seen;
    for (int i = 0; i < m_idents.GetSize(); ++i)
        seen.emplace(m_idents[i].id, m_idents[i].date, m_classes[static_cast<size_t>(i)]);
    // The set takes in each new entry as well, so an identity repeated within `ids` is added once.
    for (int i = 0; i < ids.GetSize(); ++i)
        if (seen.emplace(ids[i].id, ids[i].date, cls).second) {
            m_idents.Add(ids[i]);
            m_classes.push_back(cls);
        }
}

int LibSpectrumIds::TakeLibraries(const Ids& libraries) {
    int cls = 0;
    for (int i = 0; i < libraries.GetSize(); ++i) {
        IdentDates spectra;
        Library::FetchAllSpectraIDs(libraries[i], spectra);
        cls = Library::GetType(libraries[i]) == Library::TypeUV ? DbUVLibSpectrum : DbMSLibSpectrum;
        Take(cls, spectra);
    }
    return cls;
}

Spectrum* LibSpectrumIds::Fetch(int i) const {
    IdentDate ident = m_idents[i];
    if (m_classes[static_cast<size_t>(i)] == DbMSLibSpectrum) {
        unsigned library = 0;
        return MSSpectrum::MakeAndFetch(ident, library);
    }
    auto uv = std::make_unique<UVSpectrum>();
    // The caller gets ownership on success; a failed fetch frees the object here.
    return uv->Fetch(ident) == 0 ? uv.release() : nullptr;
}
