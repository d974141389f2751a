/*
 * Supports the building of queries and the reading of their rows: it lays out fields in a row
 * block, maps database classes to tables, inspects field lists and writes ids as JSON text. The
 * functions share no changing state. FigureOffsets alone modifies what it is given, storing types,
 * sizes and offsets in the fields, and returns the block size that goes with them.
 */
#include "platform/datamodel/storage/SqlHelper.h"

#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldSum.h"

#include <algorithm>
#include <string>
#include <strings.h>

namespace {

struct ClassTableEntry {
    int dbClass;
    const char* table;
};

// A class without an entry here gets an empty table name from ClassTable.
constexpr ClassTableEntry kClassTables[] = {{DbVial, "vial"},
                                            {DbChromatogram, "chromatogram"},
                                            {DbResult, "result"},
                                            {DbCalCurve, "calcurve"},
                                            {DbPeakGPC, "peakgpc"},
                                            {DbMethod, "method"},
                                            {DbSampleSet, "sampleset"},
                                            {DbInjection, "injection"},
                                            {DbResultSet, "resultset"},
                                            {DbLibrary, "zelvar.library"},
                                            {DbUVLibSpectrum, "zelvar.uvlibspectrum"},
                                            {DbMSLibSpectrum, "zelvar.msulibspectrum"}};

} // namespace

int SqlHelper::FigureOffsets(FieldDefPtrs& fields) {
    int offset = 0;
    for (int i = 0; i < fields.GetSize(); ++i) {
        FieldDef* field = fields.GetAt(i);
        // Strings become text of a fixed size held in the row itself, so that a row can be copied
        // byte by byte and freed without running destructors.
        if (field->Type() == FieldDef::String) {
            field->SetType(FieldDef::Text);
            field->SetSize(RowTextSize);
        }
        const int size = std::max(field->Size(), 1);
        // Text and bytes may start at any offset; other types are aligned to their size, up to 8.
        const int align =
            field->Type() == FieldDef::Text || field->Type() == FieldDef::Bytes ? 1 : std::min(size, 8);
        // Rounds up to the next multiple of align: after one 4-byte field, an 8-byte field moves
        // from offset 4 to (4 + 7) / 8 * 8 = 8.
        offset = (offset + align - 1) / align * align;
        field->SetOffset(offset);
        offset += size;
    }
    // Pads the row to a multiple of 8, so 12 bytes become 16; without fields the size is 0.
    return (offset + 7) / 8 * 8;
}

CString SqlHelper::ClassTable(int dbClass) {
    for (const ClassTableEntry& e : kClassTables) {
        if (e.dbClass == dbClass) {
            return e.table;
        }
    }
    return CString();
}

CString SqlHelper::ClassToTableCol(int dbClass) {
    CString table = ClassTable(dbClass);
    // An unknown class stays empty and does not turn into a bare ".id".
    return table.IsEmpty() ? table : table + ".id";
}

BOOL SqlHelper::HasSpecificFields(const FieldDefPtrs& fields, LPCTSTR table) {
    for (int i = 0; i < fields.GetSize(); ++i) {
        if (strcasecmp(fields.GetAt(i)->GetTable(), table) == 0) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL SqlHelper::HasSumFuncs(const FieldDefPtrs& fields) {
    for (int i = 0; i < fields.GetSize(); ++i) {
        const FieldDef* field = fields.GetAt(i);
        // A FieldSum counts only with a function set, and a FieldCol only when it holds at least
        // one sum.
        if (field->IsKindOf(RUNTIME_CLASS(FieldSum)) &&
            static_cast<const FieldSum*>(field)->m_function != 0) {
            return TRUE;
        }
        if (field->IsKindOf(RUNTIME_CLASS(FieldCol)) &&
            static_cast<const FieldCol*>(field)->m_sums.GetSize() > 0) {
            return TRUE;
        }
    }
    return FALSE;
}

CString SqlHelper::JsonIds(const Ids& ids) {
    // Ids 3 and 7 give [3,7]; an empty list gives [], which is still valid JSON.
    std::string json = "[";
    for (int i = 0; i < ids.GetSize(); ++i) {
        if (i > 0) {
            json += ',';
        }
        json += std::to_string(ids.GetAt(i));
    }
    json += ']';
    return json.c_str();
}

CString SqlHelper::JsonIds(const IdentDates& ids) {
    std::string json = "[";
    for (int i = 0; i < ids.GetSize(); ++i) {
        if (i > 0) {
            json += ',';
        }
        // Each element is itself an array of the id as a number and the formatted date as a
        // string.
        json += '[';
        json += std::to_string(ids.GetAt(i).id);
        json += ",\"";
        json += static_cast<LPCTSTR>(ids.GetAt(i).date.Format());
        json += "\"]";
    }
    json += ']';
    return json.c_str();
}

CString SqlHelper::PeakValue(const CString& column, int peakNumber, UINT resultId) {
    CString value;
    // For column area, peak 2 and result 15 this reads "the area of peak 2 of result 15".
    value.Format("the %s of peak %d of result %u", static_cast<LPCTSTR>(column), peakNumber, resultId);
    return value;
}
