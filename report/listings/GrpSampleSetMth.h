// GrpSampleSetMth: lists sample set methods: heading and fields, the method's lines, then
// for every vial of the sample set the method ran its amounts and, in GPC projects, its
// molecular weights, constants, moments and cumulative percentages; then the method's text
// lines and, in dissolution projects, its baths A and B. A run on chromatograms, results or
// injections lists each sample set method once, with the sample set it was found in; a run
// on method ids lists the sample set methods among them, without vials.
#pragma once

#include "report/listings/GrpObjList.h"

class SampleSetMethod;
class VialDB;

class GrpSampleSetMth : public GrpObjList {
    DECLARE_SERIAL(GrpSampleSetMth)
public:
    explicit GrpSampleSetMth(DrawDef* def = nullptr) : GrpObjList(def) {}
    GrpSampleSetMth(const GrpSampleSetMth& other) : GrpObjList(other) {}
    RptGrp* Clone() const override { return new GrpSampleSetMth(*this); }
    void Serialize(CArchive& ar) override;

    // The sample set each listed method was found in, index-aligned with ObjectIds(); empty
    // when the methods were given by id.
    const Ids& SampleSetIds() const { return m_sampleSetIds; }

protected:
    bool IsListed(const CObject* object) const override;
    IdWay WayFrom(int dbClass) const override;
    bool KeepsDuplicates(int dbClass) const override;
    void CountStarted() override;
    void Appended(int dbClass, UINT from) override;
    void Fetched(int index) override;
    CObject* Fetch(UINT id) const override;
    CString LoadAction(int i, int n) const override { return Position(16704, i, n); }
    CString DrawAction(int i, int n) const override;
    UINT FetchFailure() const override { return 16705; }
    CObject* NewDefault() const override;
    CDC* DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef* def) override;

private:
    CDC* DrawVials(CDC* dc, CPoint& pen, const CRect& rect);
    CDC* DrawVial(CDC* dc, CPoint& pen, const CRect& rect, VialDB& vial);
    CDC* DrawBath(CDC* dc, CPoint& pen, const CRect& rect, const SampleSetMethod& method, int bath);
    // A table of `rows` under `title`, when the pen is not outside.
    CDC* DrawSection(CDC* dc, CPoint& pen, const CRect& rect, const CString& title, const FieldDefs* fields,
                     CObArray& rows);
    bool HasOption(int option) const;

    Ids m_chromIds;     // the chromatograms of the loaded method's sample set
    Ids m_vialIds;      // their vials, each once
    Ids m_sampleSetIds; // aligned with the method ids
};
