/*
 * Divides the intensity axis of a contour plot into levels and stores the result. Each change of
 * level count, data limits or user cut-offs ends in m_cutoffs, which Spread rebuilds as N + 2
 * ascending values and SetLimits may only stretch at its ends. m_autoLevels decides between the
 * two in SetLimits, and ComputeCutoffs derives it from the two automatic flags. Serialize insists
 * on the same size and order when loading, because front and back are used without a further test.
 */
#include "platform/datamodel/definitions/plots/DefContour.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"
#include "platform/framework/types/Missing.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(DefContour, DrawDef2D, DrawDef::Schema)

namespace {

// Blue through green to red: low levels cool, high levels hot.
constexpr COLORREF kLevelColors[DefContour::LevelPenCount] = {
    RGB(0, 0, 160),   RGB(0, 64, 255),  RGB(0, 176, 255), RGB(0, 192, 96),
    RGB(128, 208, 0), RGB(255, 208, 0), RGB(255, 112, 0), RGB(208, 0, 0)};

// Schema 2 adds the user's cut-offs and the level spacing; a schema 1 archive takes its cut-offs from
// its single automatic flag.
constexpr UINT kCutoffSchema = 2;

} // namespace

// Leaves a new definition complete: its 8 levels give 10 cut-offs from 0 to 1, 1/9 apart.
DefContour::DefContour(LPCTSTR name) : DrawDef2D(name) {
    for (int i = 0; i < LevelPenCount; ++i) {
        m_levelPens[i] = LOGPEN{PS_SOLID, {0, 0}, kLevelColors[i]};
    }
    SpreadCutoffs();
}

// Works from the data limits alone and ignores the user's cut-offs. Limits that are unset, equal
// or crossed give way to 0 and 1 together.
void DefContour::SpreadCutoffs() {
    const bool set = m_lowLimit != kMissing && m_highLimit != kMissing && m_highLimit > m_lowLimit;
    Spread(set ? m_lowLimit : 0.0, set ? m_highLimit : 1.0);
}

void DefContour::Spread(double low, double high) {
    // m_levelCount is public and may hold any number, so it is limited before it sizes the list.
    const int count = std::clamp(m_levelCount, 0, static_cast<int>(MaxLevels));
    // Logarithmic steps need a range above zero; any other range is stepped evenly.
    const bool logarithmic = m_levelSpacing == 1 && low > 0.0 && high > low;
    m_cutoffs.resize(static_cast<size_t>(count) + 2);
    // Index 0 gives low and count + 1 gives high. With 3 levels from 1 to 10000, logarithmic steps
    // give 1, 10, 100, 1000, 10000 and even steps 1, 2500.75, 5000.5, 7500.25, 10000.
    for (int i = 0; i <= count + 1; ++i) {
        const double t = static_cast<double>(i) / (count + 1);
        m_cutoffs[static_cast<size_t>(i)] =
            logarithmic ? low * std::pow(high / low, t) : low + (high - low) * t;
    }
    m_cutoffs.back() = std::max(m_cutoffs.back(), high); // rounding may not leave the top short of it
}

double DefContour::DefaultLowCutoff() const {
    return m_lowLimit != kMissing ? m_lowLimit : 0.0;
}

// A high limit that is unset or not above the low default is replaced by low + 1: limits 5 and 5
// give 5 and 6.
double DefContour::DefaultHighCutoff() const {
    return m_highLimit != kMissing && m_highLimit > DefaultLowCutoff() ? m_highLimit
                                                                       : DefaultLowCutoff() + 1.0;
}

void DefContour::ComputeCutoffs() {
    const double low = m_autoLow || m_lowCutoff == kMissing ? DefaultLowCutoff() : m_lowCutoff;
    const double high = m_autoHigh || m_highCutoff == kMissing ? DefaultHighCutoff() : m_highCutoff;
    // One fixed cut-off is enough to clear the flag, so that a later SetLimits widens the ends
    // instead of spreading the list anew over the data.
    m_autoLevels = m_autoLow && m_autoHigh ? 1 : 0;
    // Crossed cut-offs are the page's to refuse; here they only keep the list ascending.
    Spread(low, std::max(low, high));
}

// N levels make N + 1 bands, so the default 8 levels already have 9 bands for 8 pens. Adding half
// the divisor before the integer division does the rounding: band 4 gives 64 / 16 = 4, band 5
// gives 78 / 16 = 4 and band 8 gives 120 / 16 = 7. A band out of range takes the nearest end.
int DefContour::PenOfBand(int band) const {
    const int bands = std::max(m_levelCount, 0) + 1;
    const int at = std::clamp(band, 0, bands - 1);
    if (bands <= LevelPenCount)
        return at;
    // Rounded to the nearest pen: the lowest band takes the first, the highest the last.
    return (2 * at * (LevelPenCount - 1) + bands - 1) / (2 * (bands - 1));
}

// The user's cut-offs play no part here; call ComputeCutoffs afterwards where they are to count.
void DefContour::SetLevelCount(int count) {
    m_levelCount = std::clamp(count, 0, static_cast<int>(MaxLevels));
    SpreadCutoffs();
}

void DefContour::SetLimits(double low, double high) {
    m_lowLimit = low;
    m_highLimit = high;
    // The size test catches a level count set directly on the member, and keeps front and back
    // below from meeting an empty list.
    if (m_autoLevels || m_cutoffs.size() != static_cast<size_t>(m_levelCount) + 2) {
        SpreadCutoffs();
        return;
    }
    // Inner cut-offs stay put: a list from 2 to 8 with limits 0 and 10 becomes 0 to 10 by its two
    // ends only.
    m_cutoffs.front() = std::min(m_cutoffs.front(), low);
    m_cutoffs.back() = std::max(m_cutoffs.back(), high);
}

const FieldDefs& DefContour::GetFieldDefs() {
    static const FieldDefs fields = [] {
        // Starts empty, not from the DrawDef2D fields, so the list holds just the three level
        // fields.
        FieldDefs list;
        const DefContour proto;
        list.AppendMember(29752, FieldDef::Long, "DefContour", "levels", "Levels", &proto,
                          &proto.m_levelCount);
        list.AppendMember(29755, FieldDef::Double, "DefContour", "lowCutoff", "Low cut-off", &proto,
                          &proto.m_lowCutoff);
        list.AppendMember(29756, FieldDef::Double, "DefContour", "highCutoff", "High cut-off", &proto,
                          &proto.m_highCutoff);
        // Narrower than the 0 to MaxLevels that SetLevelCount and Serialize accept.
        list.GetDef(29752)->SetRange(2, 200);
        // Intensities of absorbance data need their fourth decimal.
        list.GetDef(29755)->SetFormat(12, 4);
        list.GetDef(29756)->SetFormat(12, 4);
        return list;
    }();
    return fields;
}

void DefContour::Serialize(CArchive& ar) {
    const UINT schema = zvr::archive::StoredSchema(ar, *this);
    DrawDef2D::Serialize(ar);
    zvr::archive::Io(ar, m_levelCount, m_autoLevels, m_legendStyle, m_lowLimit, m_highLimit, m_levelLegend,
                     m_levelScale, m_levelLegendSide);
    zvr::archive::Check(ar, m_levelLegendSide, 0, 3);
    zvr::archive::Check(ar, m_levelCount, 0, MaxLevels);
    zvr::archive::SerializeDoubles(ar, m_cutoffs, MaxLevels + 2);
    // Runs after the level count has been read and checked, since the expected size depends on it.
    // Equal neighbours pass as sorted.
    if (ar.IsLoading() && (m_cutoffs.size() != static_cast<size_t>(m_levelCount) + 2 ||
                           !std::is_sorted(m_cutoffs.begin(), m_cutoffs.end()))) {
        zvr::archive::Refuse();
    }
    zvr::archive::SerializeTable(ar, m_levelPens);
    // Automatic levels become two automatic cut-offs with no value; fixed levels become two fixed
    // cut-offs at the ends of the stored list, so that ComputeCutoffs keeps its range.
    // m_levelSpacing is not in such an archive and stays as it was.
    if (schema < kCutoffSchema) {
        m_autoLow = m_autoHigh = m_autoLevels ? 1 : 0;
        m_lowCutoff = m_autoLevels ? kMissing : m_cutoffs.front();
        m_highCutoff = m_autoLevels ? kMissing : m_cutoffs.back();
        return;
    }
    zvr::archive::Io(ar, m_autoLow, m_autoHigh, m_lowCutoff, m_highCutoff, m_levelSpacing);
    zvr::archive::Check(ar, m_levelSpacing, 0, 1);
}
