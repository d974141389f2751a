// Proc: the processing library's distribution services: rebuilding the molecular-weight
// distributions of a GPC result and choosing which slices of a peak's distribution to list.
// Every selection returns a new list of copied slices, in elution order, that the caller
// owns; the peak keeps its own.
#pragma once

class Dists;
class PeakGPC;
class Result;

class Proc {
public:
    // Makes sure every GPC peak of `result` that has a calculated distribution holds its
    // slices; 0 on success, nonzero when a distribution could not be read.
    static int RemakeDist(Result* result);

    // At most 100 slices, evenly spread over the distribution, both ends included.
    static Dists* Only100Slices(PeakGPC* peak, Result* result, void* chrom, void* vial, void* method);
    // At most `n` slices (at least one), evenly spread as above.
    static Dists* OnlyNSlices(int n, PeakGPC* peak, Result* result, void* chrom, void* vial, void* method);
    // The slice nearest in molecular weight to each of the peak's set markers, each once.
    static Dists* OnlyMWMarkerSlices(PeakGPC* peak, Result* result, void* chrom, void* vial, void* method);
    // The slice nearest to each of the peak's moment averages Mn, Mw, Mz and Mz+1, each once.
    static Dists* OnlyMomentSlices(PeakGPC* peak, Result* result, void* chrom, void* vial, void* method);
};
