/*
 * Turns a mass-spectrum match value into a quality held between 0 and 1000: 2.5 gives 975, and 100
 * or more gives 0.
 */
#include "platform/datamodel/results/LibMatch.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(LibMatch, CObject)
IMPLEMENT_DYNCREATE(UVMatch, LibMatch)
IMPLEMENT_DYNCREATE(MSMatch, LibMatch)

int MSMatch::Quality() const {
    return static_cast<int>(std::lround(std::clamp(1000.0 - 10.0 * m_match, 0.0, 1000.0)));
}
