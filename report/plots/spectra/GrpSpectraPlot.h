// GrpSpectraPlot: stored spectra on a report page (UV spectra of a diode-array library, mass
// spectra of a mass-spectral library), one plot for each spectrum or all of them overlaid. The spectra
// come by id and date, or as whole libraries; each legend line can carry field values of the
// spectrum's database row.
#pragma once

#include "platform/datamodel/storage/RowArray.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/MObArray.h"
#include "report/engine/RptGrpOf.h"
#include "report/engine/RptRecords.h"
#include "report/spectra/LibSpectrumIds.h"

class DefSpectraPlot;
class Spectrum;

class GrpSpectraPlot : public RptGrpOf<GrpSpectraPlot> {
    DECLARE_SERIAL(GrpSpectraPlot)
public:
    // A spectrum alone takes the first pen; overlaid spectra take the pens from it in turn.
    static constexpr int FirstPen = 6, PenCount = 8;

    explicit GrpSpectraPlot(DrawDef* def = nullptr);
    GrpSpectraPlot(const GrpSpectraPlot& other);
    ~GrpSpectraPlot() override;
    GrpSpectraPlot& operator=(const GrpSpectraPlot& other) {
        RptGrp::operator=(other);
        return *this;
    }
    using RptGrpOf::operator=;

    void ResetData() override;
    int TotalProgressTicks() override;
    CDC* Print(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;

    int NumSpectra() const { return m_spectra.GetSize(); }
    Spectrum* GetSpectrum(int i) const;
    int DataClass() const { return m_dataClass; }
    const IdentDates& SpectrumIds() const { return m_ids.Idents(); }
    int NumRows() const { return m_rows.GetSize(); }

protected:
    void LoadData(int progress);
    int GetNumObjs();
    void LoadSpectraInfo(int cls, const IdentDates& ids);
    void CheckForRequiredCols(DefSpectraPlot* def, FieldDefPtrs& query, FieldDefPtrs& display, int cls);
    void* FindSpectraRow(const IdentDate& ident);
    LegendLine* MakeLegendLine(DefSpectraPlot* def, Spectrum* spectrum, int pen);

private:
    CDC* DrawSpectra(CDC* dc, DefSpectraPlot* def);
    // The spectra a draw shows by kind (UV or mass), each kind by the title of its intensity
    // axis: every spectrum of an overlay, else the current one alone.
    std::vector<UnitMembers> ShownByKind(const DefSpectraPlot& def) const;

    RowArray m_rows{1};
    FieldDefPtrs m_query{1};
    FieldDefPtrs m_display{0};
    MObArray m_spectra{0};
    int m_index = 0;
    int m_dataClass = 0x17;
    LibSpectrumIds m_ids;
    int m_count = -1;
    int m_ownsSpectra = 1;
};
