/*
 * Creates the chromatogram object that fits a database row and finds the records above a
 * chromatogram. FetchPoly reads the row's type first, then builds and fetches the matching class.
 * The id functions run one query each through DbQuery::LookUp, joining upwards only as far as the
 * id wanted needs, and so give 0 for a missing row or a null column.
 */
#include "platform/datamodel/ChromDB.h"

#include "platform/datamodel/Chrom3D.h"
#include "platform/datamodel/DbQuery.h"
#include "platform/framework/FieldCatalog.h"

#include <memory>

IMPLEMENT_DYNAMIC(ChromDB, CObject)

ContextFriend ChromDB::m_fields([](FieldDefs& fields) {
    FieldCatalog::Load(SqlConnection::Current(), "chromatogram", fields);
});

ChromDB* ChromDB::FetchPoly(UINT id) {
    std::unique_ptr<Chrom2D> chrom;
    switch (TypeFromId(id)) {
    case TypePDA:
        chrom = std::make_unique<Chrom3DPDA>();
        break;
    case TypeMS:
        chrom = std::make_unique<Chrom3DMS>();
        break;
    // LookUp gives 0 for a missing row as well as for a null type, so neither makes an object.
    case 0:
        return nullptr;
    default:
        // Any other type is read as a plain 2-D chromatogram; a nonzero Fetch means success here.
        chrom = std::make_unique<Chrom2D>();
        if (!chrom->Fetch(id)) {
            return nullptr;
        }
        return chrom.release();
    }
    // On success the caller takes ownership; on failure `chrom` still holds the object and deletes
    // it.
    return static_cast<Chrom3D*>(chrom.get())->Fetch(id) ? chrom.release() : nullptr;
}

int ChromDB::TypeFromId(UINT id) {
    return DbQuery::LookUp("SELECT type FROM chromatogram WHERE id = :id", id);
}

UINT ChromDB::GetInjId(UINT id) {
    return DbQuery::LookUp("SELECT injection_id FROM chromatogram WHERE id = :id", id);
}

UINT ChromDB::GetVialId(UINT id) {
    return DbQuery::LookUp("SELECT i.vial_id FROM chromatogram c JOIN injection i ON i.id = c.injection_id "
                           "WHERE c.id = :id",
                           id);
}

UINT ChromDB::GetSampleSetId(UINT id) {
    return DbQuery::LookUp(
        "SELECT v.sampleset_id FROM chromatogram c JOIN injection i ON i.id = c.injection_id "
        "JOIN vial v ON v.id = i.vial_id WHERE c.id = :id",
        id);
}

UINT ChromDB::GetInstMethId(UINT id) {
    return DbQuery::LookUp(
        "SELECT i.instmeth_id FROM chromatogram c JOIN injection i ON i.id = c.injection_id "
        "WHERE c.id = :id",
        id);
}

UINT ChromDB::GetSampleSetMethodId(UINT id) {
    return DbQuery::LookUp(
        "SELECT s.samplesetmeth_id FROM chromatogram c JOIN injection i ON i.id = c.injection_id "
        "JOIN vial v ON v.id = i.vial_id JOIN sampleset s ON s.id = v.sampleset_id WHERE c.id = :id",
        id);
}

UINT ChromDB::GetChromSysConfigId(UINT id) {
    return DbQuery::LookUp(
        "SELECT s.chromsysconfig_id FROM chromatogram c JOIN injection i ON i.id = c.injection_id "
        "JOIN vial v ON v.id = i.vial_id JOIN sampleset s ON s.id = v.sampleset_id WHERE c.id = :id",
        id);
}
