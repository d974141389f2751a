// ChromPlotJob: the chromatogram plot of one result (its chromatogram with the integrated
// peaks) or of one chromatogram, read from the current database connection and drawn as a
// report page holds it, with the gradient of the instrument method that acquired it.
#pragma once

#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/mfc/objects/CString.h"

#include <memory>
#include <string>

class CDC;
class CRect;
class Chrom2D;
class Result;

namespace zvr::host {

class ChromPlotJob {
public:
    ChromPlotJob();
    ~ChromPlotJob();
    ChromPlotJob(const ChromPlotJob&) = delete;
    ChromPlotJob& operator=(const ChromPlotJob&) = delete;

    // Reads the data; false with the reason in `error`.
    bool LoadResult(unsigned id, std::string& error);
    bool LoadChrom(unsigned id, std::string& error);

    // What was loaded, for messages.
    CString Describe() const;
    int PeakCount() const;

    void SetRotation(int rotation) { m_def.m_rotation = rotation; }
    // Lays the plot out in `bounds` (logical units of `dc`) and draws it.
    void Draw(CDC* dc, const CRect& bounds);
    // Lets the chromatogram's samples go once its page is drawn, for the page's bitmap to take
    // their memory; the plot is not drawn again.
    void FreeCurve();

private:
    void ShowUsedGradients();

    std::unique_ptr<Result> m_result;
    std::unique_ptr<Chrom2D> m_chrom;
    DefChrom m_def;
};

} // namespace zvr::host
