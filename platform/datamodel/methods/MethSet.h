// MethSet: a stored method set (a method of type 4): the methods an acquisition ran with,
// the channels it derives from the acquired data, its GPC channel sets, and its text lines.
//
// MethSetLine: one line of a method set: the kind of method, the method and the channel it
// serves. Chan2DDerived: a channel derived from the acquired data: its kind (0 a plain
// channel, 1 from diode-array spectra, 2 from mass spectra) and its settings; the diode-array
// settings are fields 28882 to 28885, the mass settings 28887 to 28890. GpcChannelSet: the
// detector channels a GPC analysis combines. Each list owns its records.
//
// Archive (schema 2), after the Method part: the text lines, then the lines, the derived
// channels and the GPC channel sets. Schema 1 held the text lines only.
#pragma once

#include "platform/datamodel/methods/Method.h"
#include "platform/framework/types/MObArray.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/collections/CObArray.h"

class MethSetLine : public CObject {
    DECLARE_SERIAL(MethSetLine)
public:
    MethSetLine() = default;
    MethSetLine(LPCTSTR kind, LPCTSTR method, LPCTSTR channel)
        : m_kind(kind), m_method(method), m_channel(channel) {}
    MethSetLine* Clone() const { return new MethSetLine(*this); }
    void Serialize(CArchive& ar) override;
    // 33401 kind of method, 33402 method, 33403 channel.
    static const FieldDefs& GetFieldDefs();

    CString m_kind;
    CString m_method;
    CString m_channel;
};

class Chan2DDerived : public CObject {
    DECLARE_SERIAL(Chan2DDerived)
public:
    enum Kind { Plain = 0, Spectral = 1, Mass = 2 };

    Chan2DDerived() = default;
    Chan2DDerived(int kind, LPCTSTR name) : m_kind(kind), m_name(name) {}
    // A channel of kind `kind` (Spectral or Mass) derived from 3-D data: the band [start, end]
    // of the spectral axis reduced by operator `op` (Derived2DFrom3D), less the value at
    // `reference` (0: none).
    Chan2DDerived(int kind, int op, double start, double end, double reference)
        : m_kind(kind), m_operator(op), m_start(start), m_end(end), m_refValue(reference) {}
    // A new record with the same settings; what a method set's channel list gives for each of
    // its entries.
    virtual Chan2DDerived* Clone() const { return new Chan2DDerived(*this); }
    void Serialize(CArchive& ar) override;
    // 28880 name, 28881 source channel, 28882 wavelength, 28883 bandwidth, 28884 reference
    // wavelength, 28885 reference bandwidth, 28886 units, 28887 mass, 28888 mass window,
    // 28889 ionisation, 28890 scan function.
    static const FieldDefs& GetFieldDefs();

    int m_kind = Plain;
    CString m_name;
    CString m_source;
    CString m_wavelength, m_bandwidth, m_reference, m_refBandwidth;
    CString m_units;
    CString m_mass, m_massWindow, m_ionisation, m_scan;
    // The derivation in numbers, while a report derives the channel from 3-D data; a stored
    // method set carries the texts above only.
    int m_operator = 0;
    double m_start = kMissing, m_end = kMissing, m_refValue = 0.0;
};

class GpcChannelSet : public CObject {
    DECLARE_SERIAL(GpcChannelSet)
public:
    GpcChannelSet() = default;
    GpcChannelSet* Clone() const { return new GpcChannelSet(*this); }
    void Serialize(CArchive& ar) override;
    // 33411 name, 33412 concentration channel, 33413 viscometer channel, 33414 light-scattering
    // channel.
    static const FieldDefs& GetFieldDefs();

    CString m_name;
    CString m_concentration;
    CString m_viscometer;
    CString m_lightScattering;
};

class Chan2DDeriveds : public MObArray {
public:
    explicit Chan2DDeriveds(int owns = 1) : MObArray(owns, RUNTIME_CLASS(Chan2DDerived)) {}
    Chan2DDerived* GetAt(int i) const { return static_cast<Chan2DDerived*>(MObArray::GetAt(i)); }
};

class MethSet : public Method {
    DECLARE_SERIAL(MethSet)
public:
    MethSet() : Method("", MethodSet) {}
    explicit MethSet(LPCTSTR name) : Method(name, MethodSet) {}

    void Serialize(CArchive& ar) override;
    const FieldDefs* GetReportableFields() const override { return &Method::GetFieldDefs(); }
    // The text lines as one text, lines ended by CR LF but the last.
    CString GetText() const;

    MObArray m_lines{1, RUNTIME_CLASS(MethSetLine)};
    Chan2DDeriveds m_channels;
    MObArray m_gpcSets{1, RUNTIME_CLASS(GpcChannelSet)};
};
