// Chrom2D: one channel of a chromatogram, evenly sampled from its start time.
#pragma once

#include "platform/datamodel/signals/ChromDB.h"
#include "platform/framework/curves/Itr2D.h"

#include <cstdint>

class SqlBlob;

class Chrom2D : public ChromDB {
    DECLARE_DYNAMIC(Chrom2D)
public:
    Chrom2D() = default;

    // Reads chromatogram `id`; false when there is none. A damaged curve reads as a curve
    // whose failure flag is set, and is reported to the message board. Without `curve` the
    // curve is left for ReadCurve, as if it had been let go.
    bool Fetch(UINT id, bool curve = true);

    // A new curve of the whole channel, or of the points with x in [from, to]; the
    // caller deletes it.
    Itr2D* Read() const;
    Itr2D* Read(double from, double to) const;

    // A report of many runs holds each run's curve only as long as it needs it: FreeCurve lets a
    // read curve go (one reported damaged stays as it was read), ReadCurve reads it again when it was let
    // go, and ReduceCurve keeps at most `points` of it, each bin's first, least, greatest and
    // last point, so that no peak vanishes.
    void FreeCurve();
    void ReadCurve();
    void ReduceCurve(int points);
    // Whether the curve was reported damaged when read.
    bool IsDamaged() const { return m_damaged; }

    float m_startTime = 0.0f; // minutes
    float m_endTime = 0.0f;

protected:
    // Sets the channel's points: x(i) = start + i / rate.
    void SetCurve(double start, double rate, std::vector<double> y);
    // As SetCurve, over stored samples kept as the floats they are.
    void SetStoredCurve(double start, double rate, Data1DBuffer y);
    // Reads the chromatogram row and, with `curve`, its channel; false when there is none. A
    // damaged channel is reported.
    bool FetchRow(UINT id, bool curve = true);
    // Reads the channel as the row read last says it is stored; a damaged one is reported.
    void ReadStoredCurve();
    // Reports to the message board, as a failure of the data, that `what` of this
    // chromatogram is damaged and why.
    void ReportDamaged(const char* what, const CString& why);
    // Reads `count` stored float samples from `blob` into `samples`, with the index of their
    // extremes; false, leaving `samples` as it was, when they are not `count`.
    static bool ReadSamples(const SqlBlob& blob, long count, Data1DBuffer& samples);
    // Why stored samples cannot be drawn, or null when they can: every value NaN (nothing to
    // draw), or an infinite one (no scale holds it).
    static const char* UndrawableValues(const Data1DBuffer& samples);

    // What the row says of the stored channel, so that the channel is read again without it.
    struct StoredCurve {
        CString storage; // as SqlDialect::Storage names it; empty when the curve was not read from a row
        double start = 0.0;
        double rate = 0.0;
        int points = 0;
        int64_t bytes = -1; // the value's length, when the row told it
    };

    Itr2D m_curve;
    StoredCurve m_stored;
    bool m_curveFreed = false;
    bool m_damaged = false; // reported damaged when read
};

// A made-up chromatogram for previews of layouts without data.
class Chrom2DFake : public Chrom2D {
    DECLARE_DYNAMIC(Chrom2DFake)
public:
    Chrom2DFake();
    // One minute of four peaks, heights multiplied by `scale`.
    void ACFill(float scale);
};
