// DefPatternResult: the definition of the field block of a pattern match: fonts 1 and 2
// draw its heading and fields, and its legend fields, when there are any, describe the
// reference chromatogram in the block's label line.
//
// Archive (schema 1), after the DrawDef part: the legend fields and the keys that order the
// reported results (each an owning FieldDefPtrs).
#pragma once

#include "platform/datamodel/definitions/DrawDef.h"
#include "platform/framework/fields/FieldDefs.h"

class DefPatternResult : public DrawDef {
    DECLARE_SERIAL(DefPatternResult)
public:
    DefPatternResult() : DefPatternResult(nullptr) {}
    explicit DefPatternResult(LPCTSTR name) : DrawDef(name) {}

    void Serialize(CArchive& ar) override;

    FieldDefPtrs m_legendFields{1};
    FieldDefPtrs m_orderBy{1}; // FieldOrder keys
};
