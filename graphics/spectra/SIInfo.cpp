/*
 * Fills the index in two steps: SetData records the data's ranges and builds one row for each peak
 * it keeps, then UpdateSpectra works out the times for each row and makes the spectra there. The
 * rows own their spectra but only borrow their peaks, so the result must live as long as the rows
 * are used. SetDrawDef and SetData make no spectra themselves, so UpdateSpectra has to run after
 * either for the rows to follow.
 */
#include "graphics/spectra/SIInfo.h"

#include "platform/datamodel/definitions/plots/DefSpecIndex.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/framework/types/Missing.h"

#include <memory>

// ---- SIPeak

SIPeak::SIPeak(const SIPeak& other) : CObject(), m_peak(other.m_peak), m_peakIndex(other.m_peakIndex) {
    CopyCommon(other);
}

SIPeak& SIPeak::operator=(const SIPeak& other) {
    // Without this test, assigning a row to itself would delete the spectra it is about to copy.
    if (this == &other)
        return *this;
    // CopyCommon overwrites the slots without deleting, so the old spectra have to go first.
    DeleteSpectra();
    m_peak = other.m_peak;
    m_peakIndex = other.m_peakIndex;
    CopyCommon(other);
    return *this;
}

SIPeak::~SIPeak() {
    DeleteSpectra();
}

void SIPeak::CopyCommon(const SIPeak& other) {
    for (int k = 0; k < SlotCount; ++k)
        m_spectra[k] = other.m_spectra[k] ? new Spectrum(*other.m_spectra[k]) : nullptr;
}

void SIPeak::DeleteSpectra() {
    for (Spectrum*& s : m_spectra) {
        delete s;
        s = nullptr;
    }
}

// ---- SIPeaks

SIPeaks::SIPeaks(const SIPeaks& other) : MObArray(1) {
    for (int i = 0; i < other.GetSize(); ++i)
        Add(other.GetAt(i)->Clone());
}

SIPeaks& SIPeaks::operator=(const SIPeaks& other) {
    if (this == &other)
        return *this;
    // The target's ownership decides: an owning list deletes its rows and takes clones, a
    // borrowing one drops its pointers and shares the source's.
    if (OwnsElements())
        DeleteAll();
    else
        RemoveAll();
    for (int i = 0; i < other.GetSize(); ++i)
        Add(OwnsElements() ? other.GetAt(i)->Clone() : other.GetAt(i));
    return *this;
}

// ---- SIInfo

void SIInfo::SetData(Chrom3D* data, Chrom2D* chrom, Result* result) {
    m_data = data;
    m_chrom = chrom;
    m_result = result;
    const std::unique_ptr<Itr3D> grid(data ? data->Read() : nullptr);
    // Too small a grid leaves the ranges as they were, although the three pointers above are
    // already the new ones.
    if (!grid || grid->XCount() < 2 || grid->ZCount() < 2) {
        m_peaks.DeleteAll();
        return;
    }
    m_firstTime = grid->XAt(0);
    m_lastTime = grid->XAt(grid->XCount() - 1);
    m_firstWavelength = grid->ZAt(0);
    m_lastWavelength = grid->ZAt(grid->ZCount() - 1);
    if (!result)
        return;
    m_peaks.DeleteAll();
    for (int i = 0; i < result->m_peaks.GetSize(); ++i) {
        // The row keeps i, the position in the whole list: of three peaks with the middle one
        // hidden, the rows carry 0 and 2.
        Peak* peak = result->m_peaks.GetAt(i);
        if (peak->m_type != Peak::TypeLabelOnly && peak->m_type != Peak::TypeHidden)
            m_peaks.Add(new SIPeak(peak, i));
    }
}

Spectrum* SIInfo::CreateSpectrum(double time, int peakIndex, int kind) {
    const SpectrumSettings& s = m_def->m_spectrum;
    Spectrum* spectrum =
        Spectrum::Make(m_data, m_result, time, peakIndex, s.param, s.smoothing, s.derivative, s.a, s.b, s.c);
    if (spectrum)
        spectrum->m_kind = kind;
    return spectrum;
}

Spectrum* SIInfo::LibraryHitSpectrum(Peak* peak) const {
    LibMatch* hit = peak->GetLibHit(0);
    if (!hit)
        return nullptr;
    Spectrum* s = nullptr;
    // The result's type picks the class of the library spectrum; a result of another type leaves
    // the slot null, as does a peak without a hit.
    if (m_result->m_type == Result::TypePDA) {
        auto* uv = new UVSpectrum;
        uv->Fetch(hit->m_ident);
        s = uv;
    } else if (m_result->m_type == Result::TypeMS) {
        IdentDate ident = hit->m_ident;
        unsigned number = hit->m_library;
        s = MSSpectrum::MakeAndFetch(ident, number);
    }
    if (s)
        s->m_kind = SIPeak::SlotKind[SIPeak::LibraryHitSlot];
    return s;
}

void SIInfo::UpdateSpectra() {
    if (!m_result || !m_def)
        return;
    const DefSpecIndex& d = *m_def;
    const bool pda = m_result->m_type == Result::TypePDA;
    for (int i = 0; i < m_peaks.GetSize(); ++i) {
        SIPeak& row = *m_peaks.GetAt(i);
        // Every slot is emptied first: make overwrites pointers without deleting, and a slot the
        // definition no longer asks for must end up null.
        row.DeleteSpectra();
        Peak* peak = row.m_peak;
        auto make = [&](int slot, double time) {
            row.m_spectra[slot] = CreateSpectrum(time, row.m_peakIndex, SIPeak::SlotKind[slot]);
        };
        if (d.m_apex)
            make(SIPeak::ApexSlot, peak->m_apexTime);
        if (d.m_inflection) {
            make(SIPeak::InflectionSlot, CalcInflection1(peak, m_chrom));
            make(SIPeak::InflectionSlot + 1, CalcInflection2(peak, m_chrom));
        }
        if (d.m_boundary) {
            make(SIPeak::EndSlot, peak->m_startTime);
            make(SIPeak::EndSlot + 1, peak->m_endTime);
        }
        if (d.m_offset) {
            make(SIPeak::OffsetSlot, CalcOffset1(peak, d.m_offsetPct));
            make(SIPeak::OffsetSlot + 1, CalcOffset2(peak, d.m_offsetPct));
        }
        if (pda && peak->IsKindOf(RUNTIME_CLASS(PeakPDA))) {
            const auto* p = static_cast<const PeakPDA*>(peak);
            for (int k = 0; k < 4; ++k)
                if (d.m_pdaTimes[k] && p->m_pdaTimes[k] != kMissing)
                    make(SIPeak::PdaTimeSlot + k, p->m_pdaTimes[k]);
        }
        if (d.m_libraryHit)
            row.m_spectra[SIPeak::LibraryHitSlot] = LibraryHitSpectrum(peak);
    }
}

double SIInfo::CalcInflection1(Peak* peak, Chrom2D* chrom) const {
    const std::unique_ptr<Itr2D> edge(chrom ? chrom->Read(peak->m_startTime, peak->m_apexTime) : nullptr);
    const int n = edge ? edge->Count() : 0;
    if (n < 2)
        return peak->m_apexTime;
    // Half height is midway between the edge's end values. For heights 0, 10, 40, 70, 100 it is
    // 50: the walk back from the point before the apex stops at 40, and one step forward gives the
    // time of 70.
    const double h = (edge->YAt(0) + edge->YAt(n - 1)) * 0.5;
    int i = n - 2;
    while (i > 0 && edge->YAt(i) > h)
        --i;
    if (i < n - 1)
        ++i;
    return edge->XAt(i);
}

double SIInfo::CalcInflection2(Peak* peak, Chrom2D* chrom) const {
    const std::unique_ptr<Itr2D> edge(chrom ? chrom->Read(peak->m_apexTime, peak->m_endTime) : nullptr);
    const int n = edge ? edge->Count() : 0;
    if (n < 2)
        return peak->m_apexTime;
    // The mirror of CalcInflection1, walking away from the apex: heights 100, 70, 40, 10, 0 stop
    // at 40 and step back to 70.
    const double h = (edge->YAt(0) + edge->YAt(n - 1)) * 0.5;
    int j = 0;
    while (j < n - 1 && edge->YAt(j) > h)
        ++j;
    if (j > 0)
        --j;
    return edge->XAt(j);
}

double SIInfo::ClampTime(double t) const {
    if (t <= m_firstTime)
        return m_firstTime;
    if (t >= m_lastTime)
        return m_lastTime;
    return t;
}

double SIInfo::CalcOffset1(Peak* peak, double percent) const {
    const double rt = peak->m_retTime;
    // With a retention time of 5.0, a start of 4.6 and 50 percent this gives 4.8; above 100
    // percent the time passes the start, and ClampTime keeps it within the data.
    return ClampTime(rt - (rt - peak->m_startTime) * percent * 0.01);
}

double SIInfo::CalcOffset2(Peak* peak, double percent) const {
    const double rt = peak->m_retTime;
    return ClampTime(rt + (peak->m_endTime - rt) * percent * 0.01);
}
