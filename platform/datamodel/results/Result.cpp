/*
 * Reads a stored result with its peaks and the data that hang on them, and looks up the ids of
 * what a result came from. FetchPoly and Fetch read the row first, because its type decides which
 * peak class FetchPeaks makes and which further tables FetchDetails reads. FetchPeaks also fills
 * an index from peak id to object, by which FetchPurity, FetchHits and FetchGPC find the peak a
 * row belongs to. The static look-ups at the end need no loaded object and work from a result id.
 */
#include "platform/datamodel/results/Result.h"

#include "platform/datamodel/signals/BlobValues.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/fields/FieldCatalog.h"
#include "platform/framework/fields/FieldIds.h"
#include "platform/framework/types/Missing.h"

#include <memory>

IMPLEMENT_DYNCREATE(Result, CObject)
IMPLEMENT_DYNCREATE(ResultGPCV, Result)

namespace {

// The fields a result's fault bits stand for, by bit: retention time, area, % area,
// height, amount, % amount, peak type, result type.
constexpr DWORD kResultFaultFields[] = {FieldIds::PeakRetTime, FieldIds::PeakArea,   FieldIds::PeakPctArea,
                                        FieldIds::PeakHeight,  FieldIds::PeakAmount, FieldIds::PeakPctAmount,
                                        FieldIds::PeakType,    FieldIds::ResultType};

} // namespace

void Result::CheckFaults(const void* faultsBF, CDWordArray& codes) {
    const auto* bits = static_cast<const BYTE*>(faultsBF);
    if (!bits) {
        return;
    }
    // Field n has bit n % 8 of byte n / 8, lowest bit first. The eight fields fill one byte: 0x05
    // has bits 0 and 2 set and adds retention time and % area.
    for (size_t n = 0; n < std::size(kResultFaultFields); ++n) {
        if (bits[n / 8] >> (n % 8) & 1) {
            codes.Add(kResultFaultFields[n]);
        }
    }
}

ContextFriend Result::m_fields([](FieldDefs& fields) {
    FieldCatalog::Load(SqlConnection::Current(), "result", fields);
});

namespace {

// The class made here has to fit the dynamic_casts in the readers below; they pass over a peak of
// another class.
Peak* NewPeak(int resultType) {
    switch (resultType) {
    case Result::TypePDA: return new PeakPDA;
    case Result::TypeMS: return new PeakMS;
    case Result::TypeGPC:
    case Result::TypeGPCMulti: return new PeakGPC;
    default: return new Peak;
    }
}

// Offers the aliases r, c and i to the column expressions put before it. It ends without a blank,
// so text added after it has to start with one.
constexpr char kToInjection[] = "FROM result r JOIN chromatogram c ON c.id = r.chrom_id "
                                "JOIN injection i ON i.id = c.injection_id";

UINT ResultAbove(LPCTSTR column, UINT id) {
    return DbQuery::LookUpAbove(column, kToInjection, "r.id", id);
}

} // namespace

// The row is read into a plain Result first, since the partner id in it decides the class. With a
// partner, TakeRow copies the row into a ResultGPCV and the peaks are read straight into that, so
// they are loaded once. Gives null when the row cannot be read; otherwise the caller owns the
// object.
Result* Result::FetchPoly(UINT id) {
    auto read = std::make_unique<Result>();
    UINT partnerId = 0;
    if (!read->FetchRow(id, partnerId)) {
        return nullptr;
    }
    if (partnerId == 0) {
        read->FetchDetails();
        return read.release();
    }
    auto result = std::make_unique<ResultGPCV>();
    result->TakeRow(*read);
    result->FetchDetails();
    result->m_partnerId = partnerId;
    // The partner is read as a plain result, so that partners naming each other end here.
    auto partner = std::make_unique<Result>();
    // m_partnerId is kept even when the partner's row cannot be read, so a set id does not mean
    // that m_partner is there.
    if (partner->Fetch(partnerId)) {
        result->m_partner = partner.release();
    }
    return result.release();
}

ResultGPCV::~ResultGPCV() {
    delete m_partner;
}

// Drops the partner id, so no partner is loaded even if the row names one. True means that the row
// was found; the peaks may still have failed to load.
bool Result::Fetch(UINT id) {
    UINT partnerId = 0;
    if (!FetchRow(id, partnerId)) {
        return false;
    }
    FetchDetails();
    return true;
}

// Empties the peaks before the query, so a failed read leaves none of the former result's peaks.
// `partnerId` is written on success alone: 812 in partner_id gives 812 for a GPC type and 0 for a
// PDA type, and null gives 0.
bool Result::FetchRow(UINT id, UINT& partnerId) {
    m_peaks.DeleteAll();
    int isNull[6] = {};
    UINT partner = 0;
    DbQuery query("SELECT id, chrom_id, type, name, resultset_id, procmeth_id, samplesetmeth_id, "
                  "calcurve_id, processed, partner_id "
                  "FROM result WHERE id = :id");
    query.In(":id", id).Out(m_id).Out(m_chromId).Out(m_type).Out(m_name).Out(m_resultSetId, &isNull[0]);
    query.Out(m_procMethId, &isNull[1]).Out(m_setMethId, &isNull[2]).Out(m_calCurveId, &isNull[3]);
    query.Out(m_processed, &isNull[4]).Out(partner, &isNull[5]);
    if (!query.First()) {
        return false;
    }
    // Only a size-exclusion result is processed with a partner.
    partnerId = IsGPC(m_type) && !isNull[5] ? partner : 0;
    return true;
}

// Has to copy the members FetchRow fills; a column added there and not here would be lost in a
// result with a partner. Peaks are not copied, as FetchDetails has yet to read them.
void Result::TakeRow(const Result& read) {
    m_id = read.m_id;
    m_chromId = read.m_chromId;
    m_type = read.m_type;
    m_name = read.m_name;
    m_resultSetId = read.m_resultSetId;
    m_procMethId = read.m_procMethId;
    m_setMethId = read.m_setMethId;
    m_calCurveId = read.m_calCurveId;
    m_processed = read.m_processed;
}

void Result::FetchDetails() {
    PeakIndex index;
    if (!FetchPeaks(index)) {
        return; // the result stands without its peaks; the cursor reported why
    }
    if (m_type == TypePDA) {
        FetchPurity(index);
    }
    if (m_type == TypePDA || m_type == TypeMS) {
        FetchHits(index);
    }
    if (IsGPC(m_type)) {
        FetchGPC(index);
    }
}

bool Result::FetchPeaks(PeakIndex& index) {
    Peak row;
    int amountNull = 0, tagNull = 0, timesNull = 0, massNull = 0, skim = 0, skimParent = -1, baseMass = 0;
    int purityMode = 0;
    double purityParam = 0.0;
    std::vector<BYTE> pdaTimes;
    DbQuery query(
        "SELECT id, result_id, peak_no, name, ret_time, apex_time, start_time, end_time, start_y, end_y, "
        "area, pct_area, height, amount, peak_type, baseline_code, skim, skim_parent, tag, purity_mode, "
        "purity_param, pda_times, base_mass FROM peak WHERE result_id = :id ORDER BY peak_no, id");
    query.In(":id", m_id)
        .Out(row.m_id)
        .Out(row.m_resultId)
        .Out(row.m_number)
        .Out(row.m_name)
        .Out(row.m_retTime);
    query.Out(row.m_apexTime).Out(row.m_startTime).Out(row.m_endTime).Out(row.m_startY).Out(row.m_endY);
    query.Out(row.m_area).Out(row.m_pctArea).Out(row.m_height).Out(row.m_amount, &amountNull).Out(row.m_type);
    query.Out(row.m_baselineCode).Out(skim).Out(skimParent).Out(row.m_tag, &tagNull).Out(purityMode);
    query.Out(purityParam).Out(pdaTimes, &timesNull).Out(baseMass, &massNull);
    // Holds `row` by reference, so a description names the number and result id that row has when
    // it is asked for, not those at binding.
    query.Describe([&row](const SqlRow&, int, const CString& column) {
        return SqlHelper::PeakValue(column, row.m_number, row.m_resultId);
    });
    if (!query.Run()) {
        return false;
    }
    std::vector<std::pair<Peak*, int>> skims;
    std::unordered_map<int, Peak*> byNumber;
    while (query.Next()) {
        Peak* peak = NewPeak(m_type);
        const UINT id = row.m_id;
        // Copy the common members; the subclass keeps its own defaults.
        static_cast<Peak&>(*peak) = row;
        peak->m_amount = amountNull ? kMissing : row.m_amount;
        peak->m_tag = tagNull ? kMissing : row.m_tag;
        peak->m_skim = static_cast<BYTE>(skim != 0);
        if (auto* p = dynamic_cast<PeakPDA*>(peak)) {
            p->m_purityMode = purityMode;
            p->m_purityParam = purityParam;
            std::vector<double> times;
            if (!timesNull && zvr::blob::Doubles(pdaTimes, times, 4)) {
                std::copy(times.begin(), times.end(), p->m_pdaTimes);
            }
        }
        if (auto* p = dynamic_cast<PeakMS*>(peak)) {
            p->m_baseMass = massNull ? PeakMS::NoMass : baseMass;
        }
        m_peaks.Add(peak);
        index[id] = peak;
        // emplace keeps the first peak of a repeated number, which by the query's order is the one
        // with the lowest id.
        byNumber.emplace(peak->m_number, peak);
        // A parent may come later in the list, so the link waits until byNumber is complete.
        if (skim && skimParent >= 0) {
            skims.emplace_back(peak, skimParent);
        }
    }
    // A skimmed peak names the number of the peak it rides on.
    for (auto [peak, parent] : skims) {
        auto under = byNumber.find(parent);
        // A parent number that is not in the result, or that leads back to the peak itself, makes
        // no link. Peak 4 with skim_parent 3 gets peak 3 as m_skimUnder and is added to peak 3's
        // m_subPeaks.
        if (under != byNumber.end() && under->second != peak) {
            peak->m_skimUnder = under->second;
            under->second->m_subPeaks.push_back(peak);
        }
    }
    return true;
}

// Rows come by pass within a peak, so m_passes ends up in pass order; the pass number itself is
// not kept. Rows whose peak is not in the index or is not a PeakPDA are passed over.
void Result::FetchPurity(const PeakIndex& index) {
    UINT peakId = 0;
    PeakPDA::PurityPass pass;
    int number = 0, purityNull = 0, curveNull = 0, thresholdNull = 0;
    std::vector<BYTE> curve, threshold;
    DbQuery query("SELECT pp.peak_id, pp.pass, pp.time, pp.purity, pp.purity_curve, pp.threshold_curve "
                  "FROM peakpurity pp JOIN peak p ON p.id = pp.peak_id WHERE p.result_id = :id "
                  "ORDER BY pp.peak_id, pp.pass");
    query.In(":id", m_id).Out(peakId).Out(number).Out(pass.time).Out(pass.purity, &purityNull);
    query.Out(curve, &curveNull).Out(threshold, &thresholdNull);
    if (!query.Run()) {
        return;
    }
    while (query.Next()) {
        auto found = index.find(peakId);
        auto* peak = found == index.end() ? nullptr : dynamic_cast<PeakPDA*>(found->second);
        if (!peak) {
            continue;
        }
        PeakPDA::PurityPass p;
        p.time = pass.time;
        p.purity = purityNull ? kMissing : pass.purity;
        std::vector<double> x, y;
        // Both curves exist from the start, so a pass whose block is null or unreadable has an
        // empty curve, not a null pointer.
        p.purityCurve = std::make_shared<Itr2D>();
        p.thresholdCurve = std::make_shared<Itr2D>();
        if (!curveNull && zvr::blob::Pairs(curve, x, y)) {
            *p.purityCurve = Itr2D(std::move(x), std::move(y));
        }
        if (!thresholdNull && zvr::blob::Pairs(threshold, x, y)) {
            *p.thresholdCurve = Itr2D(std::move(x), std::move(y));
        }
        peak->m_passes.push_back(std::move(p));
    }
}

// A match points at its spectrum by id and date together, in the UV library for lib_type 1 and the
// mass library for lib_type 2. The left joins keep a match whose spectrum is not found, with an
// empty name and library 0.
void Result::FetchHits(const PeakIndex& index) {
    UINT peakId = 0;
    int hit = 0, libType = 0;
    UINT specId = 0, library = 0;
    OraDate dated;
    double match = 0.0, threshold = 0.0;
    CString name;
    DbQuery query(
        "SELECT m.peak_id, m.hit, m.lib_type, m.spec_id, m.spec_dated, m.match, m.threshold, "
        "coalesce(u.name, s.name, ''), coalesce(u.library_id, s.library_id, 0) "
        "FROM libmatch m JOIN peak p ON p.id = m.peak_id "
        "LEFT JOIN zelvar.uvlibspectrum u ON m.lib_type = 1 AND u.id = m.spec_id AND u.dated = m.spec_dated "
        "LEFT JOIN zelvar.msulibspectrum s ON m.lib_type = 2 AND s.id = m.spec_id AND s.dated = m.spec_dated "
        "WHERE p.result_id = :id ORDER BY m.peak_id, m.hit");
    query.In(":id", m_id).Out(peakId).Out(hit).Out(libType).Out(specId).Out(dated).Out(match).Out(threshold);
    query.Out(name).Out(library);
    if (!query.Run()) {
        return;
    }
    while (query.Next()) {
        auto found = index.find(peakId);
        if (found == index.end()) {
            continue;
        }
        auto* pda = dynamic_cast<PeakPDA*>(found->second);
        auto* ms = dynamic_cast<PeakMS*>(found->second);
        // Peak class and library type have to agree. Past this test one of the two pointers is
        // set, so a null `pda` means that `ms` can be used.
        if (!(pda && libType == 1) && !(ms && libType == 2)) {
            continue;
        }
        LibMatch* m = pda ? static_cast<LibMatch*>(new UVMatch) : new MSMatch;
        // The stored rank is kept because GetLibHit counts by position: if hit 0 has no row, hit 1
        // is found at position 0.
        m->m_hit = hit;
        m->m_ident = IdentDate(specId, dated);
        m->m_name = name;
        m->m_match = match;
        m->m_threshold = threshold;
        m->m_library = library;
        (pda ? pda->m_hits : ms->m_hits).Add(m);
        if (hit == 0) {
            (pda ? pda->m_altName : ms->m_altName) = name;
        }
    }
}

// Adds the averages, markers and distribution to peaks FetchPeaks has made. The rows come by id,
// so if a peak has two, the later id overwrites the averages of the earlier.
void Result::FetchGPC(const PeakIndex& index) {
    UINT gpcId = 0, peakId = 0;
    double values[6] = {};
    int nulls[6] = {};
    int markersNull = 0, distListCalc = 0;
    std::vector<BYTE> markers;
    DbQuery query("SELECT id, peak_id, mn, mw, mz, mp, mv, polydisp, mw_markers, distlistcalc FROM peakgpc "
                  "WHERE res_id = :id ORDER BY id");
    query.In(":id", m_id).Out(gpcId).Out(peakId);
    for (int i = 0; i < 6; ++i) {
        query.Out(values[i], &nulls[i]);
    }
    query.Out(markers, &markersNull).Out(distListCalc);
    if (!query.Run()) {
        return;
    }
    std::vector<PeakGPC*> loaded;
    while (query.Next()) {
        auto found = index.find(peakId);
        auto* peak = found == index.end() ? nullptr : dynamic_cast<PeakGPC*>(found->second);
        if (!peak) {
            continue;
        }
        peak->m_gpcId = gpcId;
        // Has to follow the order of the columns from mn to polydisp in the query, since values[i]
        // goes to targets[i].
        double* targets[6] = {&peak->m_mn, &peak->m_mw, &peak->m_mz,
                              &peak->m_mp, &peak->m_mv, &peak->m_polydisp};
        for (int i = 0; i < 6; ++i) {
            *targets[i] = nulls[i] ? kMissing : values[i];
        }
        std::vector<double> m;
        if (!markersNull && zvr::blob::Doubles(markers, m, PeakGPC::MarkerCount)) {
            std::copy(m.begin(), m.end(), peak->m_markers);
        }
        peak->m_distListCalc = distListCalc;
        loaded.push_back(peak);
    }
    for (PeakGPC* peak : loaded) { // after the query: one cursor at a time
        peak->FetchDists();
    }
}

// Reads into locals and copies them out at the end, so the caller's variables are unchanged when
// it returns false.
bool Result::GetSampleNameVialInjChanOfResult(UINT id, CString& sampleName, int& vial, int& injection,
                                              CString& channel) {
    CString name, chan;
    int v = 0, inj = 0;
    DbQuery query(CString("SELECT v.sample_name, v.vial_no, i.inj_no, c.name ") + kToInjection +
                  " JOIN vial v ON v.id = i.vial_id WHERE r.id = :id");
    if (!query.In(":id", id).Out(name).Out(v).Out(inj).Out(chan).First()) {
        return false;
    }
    sampleName = name;
    vial = v;
    injection = inj;
    channel = chan;
    return true;
}

int Result::GetResultType(UINT id) {
    return DbQuery::LookUp("SELECT type FROM result WHERE id = :id", id);
}

UINT Result::GetChromId(UINT id) {
    return DbQuery::LookUp("SELECT chrom_id FROM result WHERE id = :id", id);
}

// The method named by the result itself comes first; the one of s is used when the result's is
// null.
UINT Result::GetSampleSetMethodId(UINT id) {
    return ResultAbove("coalesce(r.samplesetmeth_id, s.samplesetmeth_id)", id);
}

UINT Result::GetProcId(UINT id) {
    return DbQuery::LookUp("SELECT procmeth_id FROM result WHERE id = :id", id);
}

UINT Result::GetInjId(UINT id) {
    return ResultAbove("i.id", id);
}

// The injection row carries the vial id, so the vial table need not be joined.
UINT Result::GetVialId(UINT id) {
    return ResultAbove("i.vial_id", id);
}

UINT Result::GetInstMethId(UINT id) {
    return ResultAbove("i.instmeth_id", id);
}

UINT Result::GetSampleSetId(UINT id) {
    return ResultAbove("s.id", id);
}

UINT Result::GetChromSysConfigId(UINT id) {
    return ResultAbove("s.chromsysconfig_id", id);
}
