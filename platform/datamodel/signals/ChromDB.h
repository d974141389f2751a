// ChromDB: a stored chromatogram and the look-ups from a chromatogram id to the rows it
// belongs to. Chrom2D holds a channel's curve, Chrom3D the 3-D data of a detector.
#pragma once

#include "platform/framework/fields/ContextFriend.h"
#include "platform/framework/types/Ids.h"
#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CString.h"

class ChromDB : public CObject {
    DECLARE_DYNAMIC(ChromDB)
public:
    // Chromatogram types.
    enum { Type2D = 2, TypePDA = 3, TypeMS = 4 };

    ~ChromDB() override = default;

    // A new object of the stored chromatogram's class (Chrom2D, Chrom3DPDA or Chrom3DMS),
    // or null when there is none. The caller deletes it. Without `curve` a Chrom2D's curve is
    // left unread, for Chrom2D::ReadCurve to read when it is needed.
    static ChromDB* FetchPoly(UINT id, bool curve = true);
    // The chromatogram's type; 0 when there is none.
    static int TypeFromId(UINT id);
    // Related ids; 0 when there is none.
    static UINT GetInjId(UINT id);
    static UINT GetVialId(UINT id);
    static UINT GetSampleSetId(UINT id);
    static UINT GetInstMethId(UINT id);
    static UINT GetSampleSetMethodId(UINT id);
    static UINT GetChromSysConfigId(UINT id);
    // Appends the chromatograms of sample set `sampleSetId`, in acquisition order.
    static void GetSampleSetOfChroms(UINT sampleSetId, Ids& chroms);

    UINT m_id = 0;
    UINT m_injectionId = 0;
    CString m_name;
    int m_type = Type2D;
    int m_channel = 1;
    CString m_label;     // the signal's unit, the y-axis title of a plot
    BYTE m_acqParam = 0; // acquisition parameters changed during the run

    // The catalogue's chromatogram fields, per connection.
    static ContextFriend m_fields;

protected:
    ChromDB() = default;
};

// The chromatogram class as the field lists name it.
using Chrom = ChromDB;
