// PlotJobs: the plots that zvr2-report draws by kind and object id besides the chromatogram
// plot: spectra, calibration curves and distributions, read from the current database
// connection and drawn as a report page holds them.
#pragma once

#include "platform/mfc/objects/CString.h"

#include <memory>
#include <string>

class CDC;
class CRect;

namespace zvr::host {

class PlotJob {
public:
    virtual ~PlotJob() = default;
    // Reads the object; false with the reason in `error`.
    virtual bool Load(unsigned id, std::string& error) = 0;
    // What was loaded, for messages.
    virtual CString Describe() const = 0;
    // Lays the plot out in `bounds` (logical units of `dc`) at `rotation` and draws it.
    virtual void Draw(CDC* dc, const CRect& bounds, int rotation) = 0;
};

// A new job of the kind named as PlotKinds lists it; null for an unknown kind.
std::unique_ptr<PlotJob> MakePlotJob(const std::string& kind);

} // namespace zvr::host
