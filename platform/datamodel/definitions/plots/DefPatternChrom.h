// DefPatternChrom: the chromatogram a pattern-match view shows beside its pattern plot; a
// chromatogram definition of its own kind, shown in the interactive views only.
#pragma once

#include "platform/datamodel/definitions/plots/DefChrom.h"

class DefPatternChrom : public DefChrom {
    DECLARE_SERIAL(DefPatternChrom)
public:
    DefPatternChrom() : DefPatternChrom(nullptr) {}
    explicit DefPatternChrom(LPCTSTR name) : DefChrom(name) {}
};
