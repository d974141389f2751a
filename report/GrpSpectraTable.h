// GrpSpectraTable: library spectra (UV or mass) as tables of their points, one table per
// spectrum, each under the definition's title and a line naming the spectrum.
#pragma once

#include "platform/framework/MObArray.h"
#include "report/RptGrp.h"

#include <vector>

class DefSpectraTable;
class Spectrum;

class GrpSpectraTable : public RptGrp {
    DECLARE_SERIAL(GrpSpectraTable)
public:
    explicit GrpSpectraTable(DrawDef* def = nullptr) : RptGrp(def, nullptr) {}
    GrpSpectraTable(const GrpSpectraTable& other) : RptGrp(other) {}
    ~GrpSpectraTable() override;
    GrpSpectraTable& operator=(const GrpSpectraTable& other);
    RptGrp& operator=(const RptGrp& other) override;
    RptGrp* Clone() const override { return new GrpSpectraTable(*this); }
    void Serialize(CArchive& ar) override;

    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;
    CDC* Print(CDC* dc, DrawDef* def) override;
    void ResetData() override;
    int TotalProgressTicks() override;

    // The number of spectra to report, each once, counted from the run's ids until the data
    // is reset.
    int GetNumObjs();
    // Makes the point table of every spectrum; one progress step each when `progress`.
    void LoadData(DefSpectraTable* def, int progress);
    const IdentDates& SpectrumIds() const { return m_ids; }
    const MObArray& Spectra() const { return m_spectra; }

private:
    // Appends the spectra of class `cls` not yet taken.
    void TakeIds(int cls, const IdentDates& ids);
    Spectrum* Fetch(int i);

    MObArray m_spectra{1}; // SpectrumPoints, owned
    int m_index = 0;       // the spectrum being drawn
    IdentDates m_ids;
    std::vector<int> m_idClasses; // the library-spectrum class of each id
};
