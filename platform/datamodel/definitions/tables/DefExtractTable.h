// DefExtractTable: the definition of tables of spectra extracted from 3-D chromatograms: the
// x range of the points shown (-50000.0 leaves a side open) and the extraction entries, in the
// order their tables are printed.
//
// Archive (schema 1), after the DefTable part: from, to, the entries (SpectExtract list).
#pragma once

#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/signals/SpectExtract.h"
#include "platform/framework/types/Missing.h"

class DefExtractTable : public DefTable {
    DECLARE_SERIAL(DefExtractTable)
public:
    DefExtractTable() : DefExtractTable(nullptr) {}
    explicit DefExtractTable(char const* name) : DefTable(name) {}

    void Serialize(CArchive& ar) override;

    double m_from = kMissing;
    double m_to = kMissing;
    SpectExtracts m_extracts;
};
