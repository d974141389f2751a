// GrpField: one database field of the reported objects with its label, the values of all
// fetched rows joined, drawn in the faulted font and colour when the data model reports a
// fault on the field for any row.
#pragma once

#include "platform/datamodel/storage/RowArray.h"
#include "report/engine/RptGrp.h"

class DefField;
class FieldDefPtrs;

class GrpField : public RptGrp {
    DECLARE_SERIAL(GrpField)
public:
    explicit GrpField(DrawDef* def = nullptr) : RptGrp(def, nullptr) {}
    GrpField(const GrpField& other);
    ~GrpField() override { ResetData(); }
    GrpField& operator=(const GrpField& other);
    RptGrp& operator=(const RptGrp& other) override;
    RptGrp* Clone() const override { return new GrpField(*this); }
    void Serialize(CArchive& ar) override;

    int TotalProgressTicks() override { return 2; }
    void ResetData() override;
    int HasSignOff() override;
    // The classes whose rows reach the field's table.
    bool TakesClass(int dbClass) const override;
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;
    CDC* Print(CDC* dc, DrawDef* def) override;

    // The label and the value text as drawn.
    void GetTexts(DefField& def, CString& label, CString& value) const;
    int IsFaulted() const { return m_faulted; }
    int HasNoData() const { return m_noData; }
    int NumRows() const { return m_rows.GetSize(); }

    void LoadData(DefField* def);
    static void CheckForRequiredCols(DefField* def, FieldDefPtrs& query, FieldDefPtrs& faults);
    void ComputeFaults(DefField* def, FieldDefPtrs& faults);

private:
    RowArray m_rows{1};
    int m_noData = 0;
    int m_faulted = 0;
};
