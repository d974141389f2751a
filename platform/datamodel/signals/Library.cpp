/*
 * Looks up a spectral library's type and lists its spectra. The type must be known first, since it
 * decides which of two tables holds them.
 */
#include "platform/datamodel/signals/Library.h"

#include "platform/datamodel/storage/DbQuery.h"

int Library::GetType(UINT id) {
    return DbQuery::LookUp("SELECT type FROM zelvar.library WHERE id = :id", id);
}

bool Library::FetchAllSpectraIDs(UINT id, IdentDates& out) {
    const int type = GetType(id);
    if (type != TypeUV && type != TypeMS) {
        return false;
    }
    UINT spectrum = 0;
    OraDate dated;
    DbQuery query(
        type == TypeUV
            ? "SELECT id, dated FROM zelvar.uvlibspectrum WHERE library_id = :id ORDER BY id, dated"
            : "SELECT id, dated FROM zelvar.msulibspectrum WHERE library_id = :id ORDER BY id, dated");
    query.In(":id", id).Out(spectrum).Out(dated);
    if (!query.Run()) {
        return false;
    }
    while (query.Next()) {
        out.Append(spectrum, dated);
    }
    // A library without spectra also ends here, so true does not mean that anything was appended.
    return true;
}
