// Peak: an integrated peak of a result, with its times, baseline and measures.
// PeakPDA adds purity passes and library hits, PeakMS its base mass and library hits,
// PeakGPC the molecular-weight averages and the distribution.
#pragma once

#include "platform/datamodel/results/Dist.h"
#include "platform/datamodel/results/LibMatch.h"
#include "platform/framework/curves/Itr2D.h"
#include "platform/framework/fields/ContextFriend.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CString.h"

#include <climits>
#include <memory>
#include <vector>

class Peak : public CObject {
    DECLARE_DYNCREATE(Peak)
public:
    // Type codes of peaks without integration: 3 labelled only, 4 never drawn.
    enum { TypeLabelOnly = 3, TypeHidden = 4 };

    Peak() = default;
    ~Peak() override = default;

    // The baseline's y at x: the line between the baseline's ends.
    double BaselineValue(double x) const;
    // A new curve of `points` points along the baseline (the skim line of a skimmed peak);
    // the caller deletes it. Empty when the peak has no start or end.
    Itr2D* ReadSkim(unsigned points) const;
    // Library hit k (0 to 2), or null.
    virtual LibMatch* GetLibHit(int k) const;
    bool IsIntegrated() const { return m_type != TypeLabelOnly && m_type != TypeHidden; }
    // Stores `name` as the stored peak's name and commits it; the peak takes it only when the
    // database did. False when the peak is not stored or the database refused (the reason went
    // to the message board).
    bool Rename(const CString& name);

    // The peak's fault column (id 11, table "Peak", column "faults"): 96 bytes holding up to
    // 24 faulted field ids as little-endian 32-bit words, a 0 ending the list. Appends them
    // to `codes`; a null block adds nothing.
    enum { FaultColumnId = 11, FaultBytes = 96 };
    static void CheckFaults(const void* faults, CDWordArray& codes);

    // A peak's area and height are in the unit of its channel's signal; the catalogue gives their
    // units for a signal in mV ("mV*sec", "mV"). Whether field `fieldId` is one of them, and its unit
    // `stored` on a channel whose signal is in `channelUnit`: "AU*sec" for an area on a diode array
    // (an empty `channelUnit` keeps `stored`).
    static bool InSignalUnit(UINT fieldId);
    static CString SignalUnit(const CString& stored, const CString& channelUnit);

    UINT m_id = 0;
    UINT m_resultId = 0;
    int m_number = 0;
    CString m_name;
    double m_retTime = 0.0, m_apexTime = 0.0;
    double m_startTime = kMissing, m_endTime = kMissing;
    double m_startY = 0.0, m_endY = 0.0;
    double m_area = 0.0, m_pctArea = 0.0, m_height = 0.0;
    double m_amount = kMissing;
    int m_type = 0;
    CString m_baselineCode = "BB"; // start and end: B baseline, V or v valley
    BYTE m_skim = 0;
    Peak* m_skimUnder = nullptr;   // the peak this one is skimmed under
    std::vector<Peak*> m_subPeaks; // the peaks skimmed under this one
    double m_tag = kMissing;       // numeric tag, the label of an unnamed peak; Unset when none
    CObject* m_attached = nullptr; // data a report hangs on the peak while it holds it; not owned

    // The catalogue's peak fields, per connection.
    static ContextFriend m_fields;
};

// A library-hit list of up to three hits, owned.
class PeakHits {
public:
    LibMatch* Hit(int k) const {
        return k >= 0 && k < static_cast<int>(m_hits.size()) ? m_hits[k].get() : nullptr;
    }
    void Add(LibMatch* hit) { m_hits.emplace_back(hit); }

private:
    std::vector<std::unique_ptr<LibMatch>> m_hits;
};

class PeakPDA : public Peak {
    DECLARE_DYNCREATE(PeakPDA)
public:
    struct PurityPass {
        double time = 0.0;        // minutes
        double purity = kMissing; // Unset when the pass has none
        std::shared_ptr<Itr2D> purityCurve;
        std::shared_ptr<Itr2D> thresholdCurve;
    };

    LibMatch* GetLibHit(int k) const override { return m_hits.Hit(k); }

    std::vector<PurityPass> m_passes;
    int m_purityMode = 0; // 0..3
    double m_purityParam = 0.0;
    double m_pdaTimes[4] = {kMissing, kMissing, kMissing, kMissing};
    CString m_altName; // the name of the best library hit
    PeakHits m_hits;
};

class PeakMS : public Peak {
    DECLARE_DYNCREATE(PeakMS)
public:
    static constexpr int NoMass = INT_MIN;

    LibMatch* GetLibHit(int k) const override { return m_hits.Hit(k); }

    int m_baseMass = NoMass; // integer value of the peak, its base mass
    CString m_altName;
    PeakHits m_hits;
};

class PeakGPC : public Peak {
    DECLARE_DYNCREATE(PeakGPC)
public:
    enum { MarkerCount = 12 };

    // Reads the distribution of GPC peak `gpcId` into m_dists; false when there is none.
    bool FetchDists();
    // The result of a GPC peak id; 0 when there is none.
    static UINT GetResultId(UINT gpcId);

    UINT m_gpcId = 0;
    double m_mn = kMissing, m_mw = kMissing, m_mz = kMissing, m_mp = kMissing, m_mv = kMissing,
           m_polydisp = kMissing;
    // Six tick markers (Mn, Mw, Mz, Mz+1, Mv, Mp), then six line markers.
    double m_markers[MarkerCount] = {kMissing, kMissing, kMissing, kMissing, kMissing, kMissing,
                                     kMissing, kMissing, kMissing, kMissing, kMissing, kMissing};
    int m_distListCalc = 0;
    Dists m_dists;
};
