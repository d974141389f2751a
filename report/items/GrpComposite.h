// GrpComposite: the report group of a composite definition. It owns one child group per
// contained definition and prints the whole block of children once per set of ids: the run's
// ids cut where the text of the definition's last order-by field changes (by peak when the
// order-by fields read the peak table), or one set of all ids. While a block is drawn its set
// is the context's id list (and its peak filter the context's); both are put back afterwards.
#pragma once

#include "report/engine/RptGrp.h"
#include "report/engine/RptRecords.h"

class DefComposite;

class GrpComposite : public RptGrp {
    DECLARE_SERIAL(GrpComposite)
public:
    explicit GrpComposite(DrawDef* def = nullptr);
    GrpComposite(const GrpComposite& other);
    ~GrpComposite() override;

    RptGrp* Clone() const override { return new GrpComposite(*this); }
    RptGrp& operator=(const RptGrp& other) override;
    virtual GrpComposite& operator=(const GrpComposite& other);
    void Serialize(CArchive& ar) override;
    void CopyDef(const DrawDef& def) override;
    void ResetData() override;
    void SetAssist(RgAssist* assist) override;
    int HasSignOff() override;
    int TotalProgressTicks() override;
    // A block takes the classes that any of its children takes; on a run it asks each child, so
    // that every child that does not take the run says so, and the block prints the others.
    bool TakesClass(int dbClass) const override;
    bool TakesRun() override;
    CDC* Print(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;

    // Layout editing: frames of the children from their definitions' sizes and origins, and
    // back; `MoveGrps` shifts every child's frame, nested blocks included.
    void InitPos(CDC* dc, CPoint& pos, RgAssist* assist);
    void DPtoLP(CDC* dc, int first) override;
    void MoveGrps(int dx, int dy);

    // Appends a child group; it keeps its definition, which the composite definition lists.
    void AddChild(RptGrp* child);
    // After children were appended to Children() directly: the composite definition lists,
    // borrowing, the children's definitions, and frees (when it owns them) those it listed
    // that no child holds.
    void ShareChildDefs();
    RptGrps& Children() { return m_grps; }
    int NumIdSets() const { return m_idSets.GetSize(); }
    const Ids& IdSet(int i) const { return *static_cast<const Ids*>(m_idSets.GetAt(i)); }
    const PeakIdsAry& PeakSets() const { return m_peakSets; }

protected:
    void LoadData(DrawDef* def);
    void LoadInfo(DrawDef* def);
    void LoadPeakInfo(DrawDef* def);

private:
    DefComposite* Composite() const;
    // The rows of the order-by fields with `extra` fields appended; false (logged) when none.
    bool QueryRows(DefComposite& def, FieldDefPtrs& query, RowArray& rows, FieldDefPtrs&& extra);
    void StartSet();
    // Whether the group is the last of the first list of the method that holds it.
    bool IsLastInMethod();

    IdsAry m_idSets;
    PeakIdsAry m_peakSets{1};
    RptGrps m_grps{1};
};
