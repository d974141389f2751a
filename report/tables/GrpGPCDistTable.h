// GrpGPCDistTable: tables of the molecular-weight distribution slices of GPC peaks, one table
// per peak that carries a distribution, with the slices the definition chooses: all, 100,
// N, those at the molecular-weight markers or those at the moment averages.
// DistInfo: one peak's slices with its table title and its name for the peak filter.
#pragma once

#include "platform/datamodel/definitions/tables/DefLCCalPtTable.h"
#include "platform/framework/types/MObArray.h"
#include "report/engine/RptGrpOf.h"

class Dists;

class DistInfo : public CObject {
public:
    // Takes the slices over.
    DistInfo(Dists* slices, const CString& title, const CString& name);
    // A copy carries the texts only, never the slices.
    DistInfo(const DistInfo& other) : CObject(), m_title(other.m_title), m_name(other.m_name) {}
    DistInfo& operator=(const DistInfo&) = delete;
    ~DistInfo() override;
    virtual DistInfo* Clone() const { return new DistInfo(*this); }

    Dists* m_slices = nullptr; // owned; null when the selection gave none
    CString m_title;
    CString m_name;
};

class DistInfos : public MObArray {
public:
    explicit DistInfos(int owns = 1) : MObArray(owns) {}
    DistInfos(const DistInfos& other);
    DistInfos& operator=(const DistInfos& other);
    DistInfo* GetAt(int i) const { return static_cast<DistInfo*>(MObArray::GetAt(i)); }
};

class GrpGPCDistTable : public RptGrpOf<GrpGPCDistTable, RptGrp, true> {
    DECLARE_SERIAL(GrpGPCDistTable)
public:
    explicit GrpGPCDistTable(DrawDef* def = nullptr) : RptGrpOf(def, nullptr) {}
    GrpGPCDistTable(const GrpGPCDistTable& other) : RptGrpOf(other) {}
    ~GrpGPCDistTable() override { ResetData(); }
    // The settings only: the data is reset.
    GrpGPCDistTable& operator=(const GrpGPCDistTable& other) {
        RptGrp::operator=(other);
        return *this;
    }
    using RptGrpOf::operator=;

    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;
    CDC* Print(CDC* dc, DrawDef* def) override;
    void ResetData() override;
    int TotalProgressTicks() override { return 2 * GetNumObjs() + 1; }

    int GetNumObjs();
    void LoadData(int progress);
    const DistInfos& GetInfos() const { return m_infos; }

protected:
    void LoadDists(const Ids& results, int progress);
    void BuildPlotTitle(DefTable& def, const DistInfo& info);
    // Points the working definition's columns at the values of the slice records.
    static void UpdateOffsets(DefTable& def);
    int IsPeakOk(int index);
    void FindFirstPeak();

    DistInfos m_infos;
    Ids m_given; // the results that gave a distribution or were said to fail
    int m_current = 0;
};
