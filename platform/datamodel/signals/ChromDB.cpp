/*
 * Turns a chromatogram id into an object of the right class, or into the ids of the rows it
 * belongs to. FetchPoly reads the row first as a plain Chrom2D without its curve, picks the class
 * from the type found there, and for 3-D types passes the row on so that it is not queried twice.
 * The id look-ups are single queries that share no state.
 */
#include "platform/datamodel/signals/ChromDB.h"

#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/fields/FieldCatalog.h"

#include <memory>

IMPLEMENT_DYNAMIC(ChromDB, CObject)

ContextFriend ChromDB::m_fields([](FieldDefs& fields) {
    FieldCatalog::Load(SqlConnection::Current(), "chromatogram", fields);
});

ChromDB* ChromDB::FetchPoly(UINT id, bool curve) {
    // The row says the class; the curve is read once the class is known.
    auto row = std::make_unique<Chrom2D>();
    if (!row->Fetch(id, false)) {
        return nullptr;
    }
    std::unique_ptr<Chrom3D> grid;
    switch (row->m_type) {
    case 0: return nullptr;
    case TypePDA: grid = std::make_unique<Chrom3DPDA>(); break;
    case TypeMS: grid = std::make_unique<Chrom3DMS>(); break;
    default:
        // Types other than 0, TypePDA and TypeMS end here as a plain channel, and only here does
        // `curve` matter.
        if (curve) {
            row->ReadCurve();
        }
        return row.release();
    }
    // FetchGrid copies the row and reads the channel as well as the grid, whatever `curve` says;
    // the row object is then freed on return.
    grid->FetchGrid(*row);
    return grid.release();
}

int ChromDB::TypeFromId(UINT id) {
    return DbQuery::LookUp("SELECT type FROM chromatogram WHERE id = :id", id);
}

namespace {

// `column` must use the alias i, joined here, or s, which this clause does not join and which
// therefore rests on LookUpAbove.
UINT ChromAbove(LPCTSTR column, UINT id) {
    return DbQuery::LookUpAbove(column, "FROM chromatogram c JOIN injection i ON i.id = c.injection_id",
                                "c.id", id);
}

} // namespace

UINT ChromDB::GetInjId(UINT id) {
    return DbQuery::LookUp("SELECT injection_id FROM chromatogram WHERE id = :id", id);
}

UINT ChromDB::GetVialId(UINT id) {
    return ChromAbove("i.vial_id", id);
}

UINT ChromDB::GetSampleSetId(UINT id) {
    return ChromAbove("s.id", id);
}

UINT ChromDB::GetInstMethId(UINT id) {
    return ChromAbove("i.instmeth_id", id);
}

UINT ChromDB::GetSampleSetMethodId(UINT id) {
    return ChromAbove("s.samplesetmeth_id", id);
}

UINT ChromDB::GetChromSysConfigId(UINT id) {
    return ChromAbove("s.chromsysconfig_id", id);
}

void ChromDB::GetSampleSetOfChroms(UINT sampleSetId, Ids& chroms) {
    int id = 0;
    // The inner joins leave out chromatograms without an injection or vial. The chromatogram id
    // comes last in the order so that several channels of one injection keep a fixed sequence.
    DbQuery query(
        "SELECT c.id FROM chromatogram c JOIN injection i ON i.id = c.injection_id "
        "JOIN vial v ON v.id = i.vial_id WHERE v.sampleset_id = :id ORDER BY v.vial_no, i.inj_no, c.id");
    query.In(":id", sampleSetId).Out(id);
    if (!query.Run()) {
        return;
    }
    while (query.Next()) {
        chroms.Add(static_cast<DWORD>(id));
    }
}
