// SpectExtract and ChromExtract: what an extract table or plot derives from the 3-D data of a
// photodiode-array (type 3) or mass-spectral (type 4) chromatogram. A SpectExtract takes the
// spectrum at a time; a ChromExtract the chromatogram over a band of the spectral axis, by an
// operator. Each says whether it applies to diode-array data, to mass-spectral data or both.
// SpectExtracts and ChromExtracts are their owning lists; copies clone the entries.
//
// Archive (schema 2) of a SpectExtract: time, offset, processing value, diode-array switch,
// mass-spectral switch, smoothing, derivative level, the three further integers, then whether the
// smoothing came with the derivative. Schema 1 ended before that flag.
// Of a ChromExtract: band start, band end, reference, operator, diode-array switch,
// mass-spectral switch.
#pragma once

#include "platform/framework/types/MObArray.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/objects/CObject.h"

class SpectExtract : public CObject {
    DECLARE_SERIAL(SpectExtract)
public:
    SpectExtract() = default;
    explicit SpectExtract(double time, double offset = kMissing) : m_time(time), m_offset(offset) {}
    SpectExtract* Clone() const { return new SpectExtract(*this); }
    static CRuntimeClass* ListedClass() { return RUNTIME_CLASS(SpectExtract); }
    void Serialize(CArchive& ar) override;

    // The switch of the chromatogram type: diode-array for 3, mass-spectral for 4, else 0.
    int UseWith(int chromType) const;

    double m_time = kMissing;   // minutes; Unset: the entry makes nothing
    double m_offset = kMissing; // minutes added to the time on mass-spectral data; Unset: none
    // Passed on to the spectrum maker (and as the interval of a table's points).
    double m_param = 0.0;
    int m_usePDA = 1, m_useMS = 1;
    int m_smoothNum = 0;           // smoothing points, 0 none
    int m_derivLevel = 0;          // derivative order 0 to 2
    int m_a = 0, m_b = 0, m_c = 0; // passed on to the spectrum maker
    // Set when choosing a derivative switched smoothing on, so that dropping the derivative drops it too.
    int m_autoSmoothing = 0;
};

class ChromExtract : public CObject {
    DECLARE_SERIAL(ChromExtract)
public:
    ChromExtract() = default;
    ChromExtract(int op, double start, double end, double reference = kMissing)
        : m_start(start), m_end(end), m_reference(reference), m_operator(op) {}
    ChromExtract* Clone() const { return new ChromExtract(*this); }
    static CRuntimeClass* ListedClass() { return RUNTIME_CLASS(ChromExtract); }
    void Serialize(CArchive& ar) override;

    int UseWith(int chromType) const;

    double m_start = kMissing;     // band start; Unset: the first value of the spectral axis
    double m_end = kMissing;       // band end; Unset: the last value of the spectral axis
    double m_reference = kMissing; // reference of the spectral axis; Unset: 0, none
    int m_operator = 0;            // how the band is reduced (Derived2DFrom3D); 0: the entry makes nothing
    int m_usePDA = 1, m_useMS = 1;
};

// The owning list of one kind of entry: a copy clones each entry.
template <class T> class ExtractList : public MObArray {
public:
    ExtractList() : MObArray(1, T::ListedClass()) {}
    ExtractList(const ExtractList& other) : MObArray(1, T::ListedClass()) { AssignClones<T>(other); }
    ExtractList& operator=(const ExtractList& other) {
        AssignClones<T>(other);
        return *this;
    }
    T* GetAt(int i) const { return static_cast<T*>(MObArray::GetAt(i)); }
};

using SpectExtracts = ExtractList<SpectExtract>;
using ChromExtracts = ExtractList<ChromExtract>;
