// ViewData: what zvr2-view shows, read from the current database: a result with its peaks and
// chromatogram, the photodiode-array run of its injection (else the first one stored, which the 3-D page
// names as another result's), and the first sample set that runs on a stored plate, each with the definition
// its view shows it by. The views only point into it, so it outlives them.
#pragma once

#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/methods/Method.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/samples/DefPlate.h"
#include "platform/datamodel/samples/PlateDef.h"

#include <memory>
#include <string>

class Chrom2D;
class Chrom3D;

namespace zvr::host {

struct ViewData {
    ViewData();
    ~ViewData();
    ViewData(const ViewData&) = delete;
    ViewData& operator=(const ViewData&) = delete;

    // Reads result `id` (0: the first with peaks) and its chromatogram, then what the other views show
    // when the database has it; false with the reason in `error` when the result cannot be read.
    bool Load(unsigned id, std::string& error);
    // Puts a made-up chromatogram of `points` points in place of the result's (its peaks not shown on
    // it), for timing the plot view on long runs.
    void UseLongChrom(int points);
    // Whether the run is of the result's own injection.
    bool RunIsResults() const;
    // The run in words: its name and whose it is ("PDA 254 nm, the run of result 51").
    CString RunName() const;

    Result result;
    std::unique_ptr<Chrom2D> chrom;
    CString unit; // the stored unit of the result's channel, its peaks' heights and areas
    DefChrom chromDef;
    std::unique_ptr<Chrom3D> run; // null: no photodiode-array run
    Def3D runDef;
    unsigned runResult = 0;          // the result of the run's injection; 0 when it has none
    std::unique_ptr<PlateDef> plate; // null: no sample set on a stored plate
    std::unique_ptr<SampleSetMethod> sampleSet;
    CString plateName;
    DefPlate plateDef;

private:
    void LoadRun();
    void LoadPlate();
};

} // namespace zvr::host
