/*
 * Turns 3-D runs into separate 2-D curves and plots them one by one or overlaid. For a run passed
 * on by LoadFromIds, LoadChrom appends records for its channels, spectra and dark spectrum to
 * m_records, and Draw makes a curve from a record when it is needed. Print loads the records first
 * and then steps m_index, the member by which Draw knows which record to show. The records stay
 * loaded after printing, and ResetData drops them.
 */
#include "report/plots/spectra/GrpExtractPlot.h"
#include "platform/framework/types/Missing.h"

#include "graphics/spectra/GrPdaSpectrum.h"
#include "graphics/spectra/GrTmdSpectrum.h"
#include "graphics/spectra/SRDrawable.h"
#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/methods/MethSet.h"
#include "platform/datamodel/signals/Derived2DFrom3D.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/curves/Itr2DLocalCopy.h"

#include <climits>

IMPLEMENT_SERIAL(GrpExtractPlot, RptGrp, 1)

namespace {

constexpr UINT kTimeAxis = 16852, kMassAxis = 16036, kWavelengthAxis = 16851;
constexpr UINT kDarkReading = 16084;
constexpr UINT kSpectrumLegend = 16034, kDarkLegend = 16083;
constexpr UINT kActionLoad = 16847, kActionDraw = 16849, kActionOverlay = 16886;

// Whether an entry of the definition takes data of a run of `type`: a band with an operator or a
// spectrum with a time for that type, or the dark spectrum of a diode-array run.
bool ExtractsFrom(const DefExtractPlot& def, int type) {
    for (int e = 0; e < def.m_chromExtracts.GetSize(); ++e)
        if (def.m_chromExtracts.GetAt(e)->m_operator != 0 && def.m_chromExtracts.GetAt(e)->UseWith(type))
            return true;
    return zvr::extract::TakesSpectraOf(def.m_spectExtracts, type) ||
           (def.m_darkSpectrum && type == ChromDB::TypePDA);
}

} // namespace

// Draw uses the first text as the left title and MakeGrob uses it as the curve's name; the string
// resource becomes the bottom title.
ExtractInfo::ExtractInfo(const CString& xText, UINT yTextId) : m_xText(xText) {
    m_yText.LoadString(yTextId);
}

ExtractInfo::ExtractInfo(const ExtractInfo& other) : CObject(), m_legend(other.m_legend) {}

ExtractInfo::~ExtractInfo() = default;

Grob* ExtractInfo::MakeGrob(int labelMode, int pen) {
    GrCurve* grob = nullptr;
    Spectrum* spectrum = m_spectrum.get();
    // The runtime classes are compared for equality, so an object of a class derived from
    // UVSpectrum or MSSpectrum does not match and is drawn as a plain curve.
    if (spectrum && spectrum->GetRuntimeClass() == RUNTIME_CLASS(UVSpectrum)) {
        auto* curve = new GrPdaSpectrum;
        curve->SetSpectrum(spectrum, INT_MIN, kMissing);
        grob = curve;
    } else if (spectrum && spectrum->GetRuntimeClass() == RUNTIME_CLASS(MSSpectrum)) {
        auto* sticks = new GrTmdSpectrum;
        sticks->SetSpectrum(spectrum, INT_MIN, INT_MIN);
        grob = sticks;
    }
    if (grob) {
        // Font 4, labels at every maximum of its 25-unit window, showing x.
        grob->SetLabels(labelMode, 4, 25.0, 1, GrCurve::LabelX, CString(), nullptr);
    } else {
        // Channels and dark spectra arrive here, as they carry m_curve and no spectrum; they get
        // no peak labels.
        grob = new GrCurve;
        grob->Init(spectrum ? spectrum->Data() : m_curve.get(), 1, 0);
    }
    grob->m_penNumber = pen;
    grob->m_name = m_xText;
    return grob;
}

GrpExtractPlot& GrpExtractPlot::operator=(const GrpExtractPlot& other) {
    if (this != &other)
        RptGrp::operator=(other);
    return *this;
}

GrpExtractPlot::~GrpExtractPlot() {
    ResetData();
}

void GrpExtractPlot::ResetData() {
    // An empty list also means not loaded, so the next GetNumObjs or Draw loads again.
    m_records.DeleteAll();
    m_index = 0;
    ForgetLoaded();
}

bool GrpExtractPlot::Overlay() const {
    const auto* def = dynamic_cast<const DefExtractPlot*>(m_def);
    return def && def->m_overlay != 0;
}

int GrpExtractPlot::GetNumObjs() {
    if (m_assist)
        m_assist->PeekAndPump();
    // If loading gives no record the list stays empty, and the next call tries again. A definition
    // of another class casts to null, for which LoadData does nothing.
    if (m_records.GetSize() == 0)
        LoadData(dynamic_cast<DefExtractPlot*>(m_def));
    return m_records.GetSize();
}

int GrpExtractPlot::TotalProgressTicks() {
    // One tick is for loading and one for each plot: 4 separate curves give 5, an overlay 2. The
    // overlay's total is known without loading anything.
    return Overlay() ? 2 : GetNumObjs() + 1;
}

void GrpExtractPlot::LoadData(DefExtractPlot* def) {
    if (def)
        LoadFromIds([&](Chrom3D& chrom, Result* result) { LoadChrom(*def, chrom, result); });
}

void GrpExtractPlot::LoadChrom(const DefExtractPlot& def, Chrom3D& chrom, Result* result) {
    // The line is loaded once per run, and its text is shared by all records of that run. The cast
    // is there because the loader takes a definition that is not const.
    std::unique_ptr<LegendLine> legend(
        m_assist->LoadLegendLine(chrom.m_id, DbChromatogram, const_cast<DefExtractPlot*>(&def)));
    const CString text = legend ? legend->m_text : CString();
    // The order of these calls is the order of the run's records, and so of its printed plots and
    // overlay colours.
    AddChroms(def, chrom, text);
    AddSpectra(def, chrom, result, text);
    if (def.m_darkSpectrum)
        AddDarkSpectrum(chrom, text);
}

void GrpExtractPlot::AddChroms(const DefExtractPlot& def, Chrom3D& chrom, const CString& legend) {
    const Data1D* axis = chrom.SpectralAxis();
    for (int e = 0; e < def.m_chromExtracts.GetSize() && m_assist->OkToContinue(); ++e) {
        ChromExtract* entry = def.m_chromExtracts.GetAt(e);
        // The axis must have points because its ends stand in for missing band limits below.
        // Operator 0 marks an entry that is not in use, the same test as in ExtractsFrom.
        if (entry->m_operator == 0 || !UseChrom(&chrom, entry) || !axis || axis->Count() == 0)
            continue;
        // A missing limit falls back to the end of the axis: on an axis from 200 to 400, a band
        // with no start and end 300 covers 200 to 300. A missing reference counts as 0.
        const Chan2DDerived channel(
            chrom.Type() == ChromDB::TypeMS ? Chan2DDerived::Mass : Chan2DDerived::Spectral,
            entry->m_operator, entry->m_start == kMissing ? axis->First() : entry->m_start,
            entry->m_end == kMissing ? axis->Last() : entry->m_end,
            entry->m_reference == kMissing ? 0.0 : entry->m_reference);
        // A band that does not fit the run is passed over, and the other entries still get their
        // curves.
        if (Derived2DFrom3D::TestForValidRange(chrom, channel) != Derived2DFrom3D::RangeValid)
            continue;
        Derived2DFrom3D derived(chrom, chrom.m_name, channel.m_operator, channel.m_start, channel.m_end,
                                channel.m_refValue);
        std::unique_ptr<Itr2D> read(derived.Read());
        if (!read || read->Count() == 0)
            continue;
        auto* info = new ExtractInfo(derived.m_label, kTimeAxis);
        // The iterator and the derived channel are gone at the end of this turn, so the record
        // keeps a local copy.
        info->m_curve = std::make_unique<Itr2DLocalCopy>(read.get());
        // Format takes variable arguments, so the strings are cast to plain character pointers.
        info->m_legend.m_text.Format("%s %s", (LPCTSTR)derived.LabelText(), (LPCTSTR)legend);
        m_records.Add(info);
    }
}

void GrpExtractPlot::AddSpectra(const DefExtractPlot& def, Chrom3D& chrom, Result* result,
                                const CString& legend) {
    const bool mass = chrom.Type() == ChromDB::TypeMS;
    for (int e = 0; e < def.m_spectExtracts.GetSize() && m_assist->OkToContinue(); ++e) {
        double time = 0.0;
        // MakeSpectrum sets the time, which the legend text then shows.
        std::unique_ptr<Spectrum> spectrum(MakeSpectrum(chrom, result, *def.m_spectExtracts.GetAt(e), time));
        if (!spectrum)
            continue;
        auto* info = new ExtractInfo(chrom.m_label, mass ? kMassAxis : kWavelengthAxis);
        info->m_spectrum = std::move(spectrum);
        info->m_legend.m_text.Format(kSpectrumLegend, time, (LPCTSTR)legend);
        m_records.Add(info);
    }
}

void GrpExtractPlot::AddDarkSpectrum(Chrom3D& chrom, const CString& legend) {
    const auto* pda = dynamic_cast<const Chrom3DPDA*>(&chrom);
    // A mass-spectral run fails the cast and adds no record.
    if (!pda)
        return;
    std::unique_ptr<Itr2D> dark(pda->ReadDarkSpectrum());
    if (!dark)
        return;
    CString reading;
    reading.LoadString(kDarkReading);
    auto* info = new ExtractInfo(reading, kWavelengthAxis);
    info->m_curve = std::make_unique<Itr2DLocalCopy>(dark.get());
    info->m_legend.m_text.Format(kDarkLegend, (LPCTSTR)legend);
    m_records.Add(info);
}

CDC* GrpExtractPlot::Draw(CDC* dc, DrawDef* def) {
    CDC* out = dc;
    if (!BeginPlot(dc, def, ProjectBase::PhotodiodeArray, ProjectBase::MassSpectra, &out))
        return out;
    auto* plotDef = dynamic_cast<DefExtractPlot*>(m_def);
    if (!plotDef)
        return RptGrp::Draw(dc, def);
    // Print has already loaded the records; this serves drawing on the screen.
    if (m_records.GetSize() == 0)
        LoadData(plotDef);

    CRect rect = GetBoundingRect();
    const int bottom = rect.bottom;
    SRDrawable plot(plotDef);
    plot.SetDrawDef(plotDef, 0);
    plot.SubtractFeature(PlotDrawable2D::ScreenOnlyBits);
    // The list only borrows its lines, which are members of the records and must not be deleted
    // with it.
    LegendLines legends(0);
    // Legend line and curve get the same pen, so the legend matches what is drawn.
    auto add = [&](ExtractInfo* record, int colour) {
        record->m_legend.m_pen = colour;
        legends.Add(&record->m_legend);
        plot.AddGrob(record->MakeGrob(plotDef->m_labels, colour));
    };
    if (!plotDef->m_overlay) {
        // With no record at the index, the plot is drawn without a curve or titles.
        if (m_index >= 0 && m_index < m_records.GetSize()) {
            ExtractInfo* record = m_records[m_index];
            add(record, FirstPen);
            plot.m_leftTitle = record->m_xText;
            plot.m_bottomTitle = record->m_yText;
        }
    } else {
        int colour = FirstPen;
        for (int i = 0; i < m_records.GetSize(); ++i) {
            ExtractInfo* record = m_records[i];
            add(record, colour);
            // After the last pen the first is used again, so an overlay with more records than
            // pens repeats colours.
            colour = colour == LastPen ? FirstPen : colour + 1;
            // The first record sets both titles, and later ones can only clear them. If one curve
            // runs over time and the next over wavelength, the bottom title is emptied and no
            // later record restores it.
            if (i == 0) {
                plot.m_leftTitle = record->m_xText;
                plot.m_bottomTitle = record->m_yText;
                continue;
            }
            // Curves of differing kinds leave their axis untitled.
            if (plot.m_leftTitle != record->m_xText)
                plot.m_leftTitle.Empty();
            if (plot.m_bottomTitle != record->m_yText)
                plot.m_bottomTitle.Empty();
        }
    }
    dc = m_assist->DrawTitle(dc, rect, plotDef);
    dc = m_assist->DrawLegend(dc, rect, plotDef, legends);
    plot.SetBoundingRect(rect, dc);
    dc = plot.Draw(dc);
    return EndDraw(dc, bottom);
}

CDC* GrpExtractPlot::Print(CDC* dc, DrawDef* def) {
    if (!m_assist || !m_assist->OkToContinue() || GetDataType() == NoData)
        return dc;
    // Comes before the count, so that records of an earlier state are not printed.
    ResetIfChanged();
    CString text;
    text.LoadString(kActionLoad);
    m_assist->SetGrpAction(text);
    const int n = GetNumObjs();
    m_assist->IncGrpBar(1);
    if (const auto* plotDef = dynamic_cast<const DefExtractPlot*>(m_def))
        LogNotExtracted(ExtractsFrom(*plotDef, ChromDB::TypePDA), ExtractsFrom(*plotDef, ChromDB::TypeMS));
    const CPoint saved = m_origin;
    if (!Overlay()) {
        // The member itself is the loop counter, because Draw reads it to pick the record.
        for (m_index = 0; m_index < n && dc && m_assist->OkToContinue(); ++m_index) {
            text.Format(kActionDraw, m_index + 1, n);
            m_assist->SetGrpAction(text);
            CPoint start = saved;
            dc = DrawAndMove(dc, def, start);
            m_assist->IncGrpBar(1);
        }
    } else if (dc && n > 0 && m_assist->OkToContinue()) {
        // Without a curve there is no plot to print.
        text.LoadString(kActionOverlay);
        m_assist->SetGrpAction(text);
        CPoint start = saved;
        dc = DrawAndMove(dc, def, start);
        m_assist->IncGrpBar(1);
    }
    m_origin = saved;
    // Sets the index back from the end of the loop, so a later screen Draw shows the first record
    // again.
    m_index = 0;
    return dc;
}
