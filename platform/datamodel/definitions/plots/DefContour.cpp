#include "platform/datamodel/definitions/plots/DefContour.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

#include <algorithm>

IMPLEMENT_SERIAL(DefContour, DrawDef2D, 1)

namespace {

// Blue through green to red: low levels cool, high levels hot.
constexpr COLORREF kLevelColors[DefContour::LevelPenCount] = {
    RGB(0, 0, 160),   RGB(0, 64, 255),  RGB(0, 176, 255), RGB(0, 192, 96),
    RGB(128, 208, 0), RGB(255, 208, 0), RGB(255, 112, 0), RGB(208, 0, 0)};

} // namespace

DefContour::DefContour(LPCTSTR name) : DrawDef2D(name) {
    for (int i = 0; i < LevelPenCount; ++i) {
        m_levelPens[i] = LOGPEN{PS_SOLID, {0, 0}, kLevelColors[i]};
    }
    SpreadCutoffs();
}

void DefContour::SpreadCutoffs() {
    const bool set = m_lowLimit != Automatic && m_highLimit != Automatic && m_highLimit > m_lowLimit;
    const double low = set ? m_lowLimit : 0.0;
    const double high = set ? m_highLimit : 1.0;
    const int count = std::clamp(m_levelCount, 0, static_cast<int>(MaxLevels));
    m_cutoffs.resize(static_cast<size_t>(count) + 2);
    for (int i = 0; i <= count + 1; ++i) {
        m_cutoffs[static_cast<size_t>(i)] = low + (high - low) * i / (count + 1);
    }
}

void DefContour::SetLevelCount(int count) {
    m_levelCount = std::clamp(count, 0, static_cast<int>(MaxLevels));
    SpreadCutoffs();
}

void DefContour::SetLimits(double low, double high) {
    m_lowLimit = low;
    m_highLimit = high;
    if (m_autoLevels || m_cutoffs.size() != static_cast<size_t>(m_levelCount) + 2) {
        SpreadCutoffs();
        return;
    }
    m_cutoffs.front() = std::min(m_cutoffs.front(), low);
    m_cutoffs.back() = std::max(m_cutoffs.back(), high);
}

void DefContour::Serialize(CArchive& ar) {
    DrawDef2D::Serialize(ar);
    zvr::archive::Io(ar, m_levelCount, m_autoLevels, m_legendStyle, m_lowLimit, m_highLimit, m_levelLegend,
                     m_levelScale, m_levelLegendSide);
    zvr::archive::Check(ar, m_levelLegendSide, 0, 3);
    zvr::archive::Check(ar, m_levelCount, 0, MaxLevels);
    zvr::archive::SerializeDoubles(ar, m_cutoffs, MaxLevels + 2);
    if (ar.IsLoading() && (m_cutoffs.size() != static_cast<size_t>(m_levelCount) + 2 ||
                           !std::is_sorted(m_cutoffs.begin(), m_cutoffs.end()))) {
        zvr::archive::Refuse();
    }
    zvr::archive::SerializeTable(ar, m_levelPens);
}
