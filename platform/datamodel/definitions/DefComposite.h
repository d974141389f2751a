// DefComposite: a block of report-object definitions repeated once per set of ids. The ids of
// a run are cut into sets where the text of the last order-by field changes. The definition
// lists the definitions of its children in order, with a position for each; the list owns
// them while the definition stands alone and borrows them while report groups hold them.
#pragma once

#include "platform/datamodel/definitions/DrawDef.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/MObArray.h"
#include "platform/mfc/collections/CArray.h"
#include "platform/mfc/objects/CRect.h"

class DefComposite : public DrawDef {
    DECLARE_SERIAL(DefComposite)
public:
    DefComposite() : DefComposite(nullptr) {}
    explicit DefComposite(LPCTSTR name) : DrawDef(name) {}
    DefComposite(const DefComposite&) = delete;
    DefComposite& operator=(const DefComposite&) = delete;

    void Serialize(CArchive& ar) override;

    DrawDef* GetDef(int i) const { return static_cast<DrawDef*>(m_defs.GetAt(i)); }

    FieldDefPtrs m_orderBy{1}; // owned keys; the last one cuts the ids into sets
    DrawDefs m_defs{1};
    CArray<CPoint, CPoint> m_positions; // each child's origin within the block
};
