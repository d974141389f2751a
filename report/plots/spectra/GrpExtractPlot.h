// GrpExtractPlot: curves derived from the 3-D data of photodiode-array and mass-spectral runs:
// chromatograms over spectral bands, spectra at times and the dark spectrum of a diode-array
// run; one plot per curve, or all of them overlaid in one plot.
//
// ExtractInfo: one derived curve with its legend line and the two axis texts of its plot. The
// x text is the value axis (the run's signal unit), drawn on the left; the y text the axis the
// curve runs along (time, wavelength or mass), drawn at the bottom.
#pragma once

#include "report/engine/RptGrpOf.h"
#include "report/engine/RptRecords.h"
#include "report/spectra/Extract3DGrp.h"

#include <memory>

class ChromExtract;
class DefExtractPlot;
class Grob;
class Itr2D;
class SpectExtract;
class Spectrum;

class ExtractInfo : public CObject {
public:
    ExtractInfo(const CString& xText, UINT yTextId);
    // Copies the legend line only; the copy holds no data.
    ExtractInfo(const ExtractInfo& other);
    ExtractInfo& operator=(const ExtractInfo&) = delete;
    ~ExtractInfo() override;
    ExtractInfo* Clone() const { return new ExtractInfo(*this); }

    // The curve of the data in pen `pen`: a spectrum's own kind of curve, else a line.
    Grob* MakeGrob(int labelMode, int pen);
    bool HasData() const { return m_spectrum || m_curve; }

    std::unique_ptr<Spectrum> m_spectrum; // a spectrum at a time, or
    std::unique_ptr<Itr2D> m_curve;       // a derived chromatogram or a dark spectrum
    LegendLine m_legend;
    CString m_xText;
    CString m_yText;
};

using ExtractInfos = RecordArray<ExtractInfo>;

class GrpExtractPlot : public RptGrpOf<GrpExtractPlot, Extract3DGrp<RptGrp>> {
    DECLARE_SERIAL(GrpExtractPlot)
public:
    // A curve alone takes the first pen; overlaid curves take the pens to the last in turn.
    static constexpr int FirstPen = 3, LastPen = 10;

    explicit GrpExtractPlot(DrawDef* def = nullptr) : RptGrpOf(def) {}
    GrpExtractPlot(const GrpExtractPlot& other) : RptGrpOf(other) {}
    GrpExtractPlot& operator=(const GrpExtractPlot& other);
    using RptGrpOf::operator=;
    ~GrpExtractPlot() override;

    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;
    CDC* Print(CDC* dc, DrawDef* def) override;
    void ResetData() override;
    int TotalProgressTicks() override;

    int GetNumObjs();
    void GetResultIDs(Ids& chroms, Ids& results) { GetChromIDs(chroms, results); }
    // Derives the curves of every reported run; only with an id list.
    void LoadData(DefExtractPlot* def);

    const ExtractInfos& Records() const { return m_records; }

private:
    void LoadChrom(const DefExtractPlot& def, Chrom3D& chrom, Result* result);
    void AddChroms(const DefExtractPlot& def, Chrom3D& chrom, const CString& legend);
    void AddSpectra(const DefExtractPlot& def, Chrom3D& chrom, Result* result, const CString& legend);
    void AddDarkSpectrum(Chrom3D& chrom, const CString& legend);
    bool Overlay() const;

    ExtractInfos m_records{1};
    int m_index = 0; // the record drawn when each has its own plot
};
