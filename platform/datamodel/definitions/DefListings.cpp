/*
 * Stores the switches of the listing definitions and finds the order-by keys of a definition
 * whatever its class. Each Serialize runs its base class first and then appends its own switches,
 * so the order of calls and of arguments is the archive format. The listing base also decides by
 * schema whether keys are present in the archive.
 */
#include "platform/datamodel/definitions/DefListings.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"
#include "platform/datamodel/definitions/DefComposite.h"
#include "platform/datamodel/definitions/DefField.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/datamodel/definitions/tables/DefPatternResult.h"

IMPLEMENT_SERIAL(DefListing, DrawDef, DrawDef::Schema)
IMPLEMENT_SERIAL(DefRptMth, DefListing, DrawDef::Schema)
IMPLEMENT_SERIAL(DefExportMth, DefListing, DrawDef::Schema)
IMPLEMENT_SERIAL(DefInstMth, DefTable, DrawDef::Schema)
IMPLEMENT_SERIAL(DefMthSet, DefTable, DrawDef::Schema)
IMPLEMENT_SERIAL(DefProcMth, DefTable, DrawDef::Schema)
IMPLEMENT_SERIAL(DefSampleSetMth, DefTable, DrawDef::Schema)
IMPLEMENT_SERIAL(DefSysInfo, DefListing, DrawDef::Schema)
IMPLEMENT_SERIAL(DefSampleSet, DefListing, DrawDef::Schema)
IMPLEMENT_SERIAL(DefErrorLog, DefListing, DrawDef::Schema)

namespace {

// The first schema of a listing with order-by keys; the listings take the plots' number, so that one
// number serves every definition class.
constexpr UINT kOrderBySchema = 3;

} // namespace

// Returns a pointer into the definition, which keeps ownership, or null for a null definition or a
// class without keys. The casts also match derived classes: a DefProcMth is found as a DefTable, a
// DefRptMth as a DefListing.
FieldDefPtrs* OrderByKeys(DrawDef* def) {
    if (auto* table = dynamic_cast<DefTable*>(def))
        return &table->m_orderBy;
    if (auto* plot = dynamic_cast<DrawDef2D*>(def))
        return &plot->m_orderBy;
    if (auto* listing = dynamic_cast<DefListing*>(def))
        return &listing->m_orderBy;
    if (auto* result = dynamic_cast<DefPatternResult*>(def))
        return &result->m_orderBy;
    if (auto* composite = dynamic_cast<DefComposite*>(def))
        return &composite->m_orderBy;
    if (auto* field = dynamic_cast<DefField*>(def))
        return &field->m_orderBy;
    return nullptr;
}

const FieldDefPtrs* OrderByKeys(const DrawDef* def) {
    // The const is cast away only to share the search above; nothing is modified, and the result
    // is const again.
    return OrderByKeys(const_cast<DrawDef*>(def));
}

void DefListing::Serialize(CArchive& ar) {
    // When loading, this is the number stored for the most derived class, for example DefRptMth,
    // because that is the object the archive is reading.
    const UINT schema = zvr::archive::StoredSchema(ar, *this);
    DrawDef::Serialize(ar);
    // An archive of schema 2 holds no keys at this point, so reading them would consume the values
    // that follow. The list is emptied instead, lest an object loaded over keep its old keys.
    if (schema >= kOrderBySchema)
        m_orderBy.Serialize(ar);
    else
        m_orderBy.DeleteAll();
}

void DefRptMth::Serialize(CArchive& ar) {
    DefListing::Serialize(ar);
    zvr::archive::Io(ar, m_textLines);
}

void DefExportMth::Serialize(CArchive& ar) {
    DefListing::Serialize(ar);
    zvr::archive::Io(ar, m_settings, m_fieldNames, m_textLines);
}

void DefInstMth::Serialize(CArchive& ar) {
    DefTable::Serialize(ar);
    zvr::archive::Io(ar, m_channels, m_setup, m_events, m_gradient, m_textLines);
}

void DefMthSet::Serialize(CArchive& ar) {
    DefTable::Serialize(ar);
    zvr::archive::Io(ar, m_general, m_gpcSets, m_lines, m_derived, m_textLines);
}

void DefProcMth::Serialize(CArchive& ar) {
    DefTable::Serialize(ar);
    // A new switch cannot simply be added to this list: older archives do not hold it, so reading
    // it needs a schema test like the one in DefListing.
    zvr::archive::Io(ar, m_general, m_events, m_components, m_groups, m_suitLimits, m_defaults, m_textLines,
                     m_patMatch, m_noiseDrift);
}

void DefSampleSetMth::Serialize(CArchive& ar) {
    DefTable::Serialize(ar);
    zvr::archive::Io(ar, m_general, m_lines, m_amounts, m_mws, m_moments, m_kalphas, m_textLines,
                     m_dissolution);
}
