// Method: the base of stored methods (instrument, processing, report, method set, sample
// set and export methods), kept as archives in the method table.
#pragma once

#include "platform/datamodel/methods/InstConfig.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CString.h"

#include <vector>

class Method : public CObject {
    DECLARE_SERIAL(Method)
public:
    enum Type { Instrument = 1, Processing = 2, Report = 3, MethodSet = 4, SampleSetMethod = 5, Export = 12 };

    Method() = default;
    Method(LPCTSTR name, int type) : m_name(name), m_type(type) {}
    Method(const Method& other) : CObject(other) { *this = other; }
    Method& operator=(const Method& other);

    // A new object of the stored method's own class, or null when there is none (or its
    // archive is damaged: the message board says so). The second argument is reserved.
    static Method* FetchPoly(UINT id, int);
    // The newest stored method of that name and type, as FetchPoly gives it; null when none.
    static Method* FetchPoly(LPCTSTR name, int type);
    // The stored method's type; 0 when there is none.
    static int TypeFromID(UINT id);
    // Stores the method (a new row, or over its own row once stored); the id, or 0.
    int Store(int projectId = 0);

    void Serialize(CArchive& ar) override;
    // The fields a report may show of this method; null when it has none.
    virtual const FieldDefs* GetReportableFields() const { return nullptr; }
    // The fields every method has: version (30055), processing type (30057) and report
    // type (30058).
    static const FieldDefs& GetFieldDefs();

    UINT m_id = 0;
    CString m_name;
    int m_type = 0;
    int m_version = 1;
    int m_procType = 0;
    int m_reportType = 0;
    // The method's text lines; the kinds of method that keep them store them.
    CStringArray m_textLines;

protected:
    // The text lines as a count followed by the lines.
    void SerializeTextLines(CArchive& ar);
    // The schema of the object being loaded (taken once from the archive); while storing,
    // the highest.
    static UINT StoredSchema(CArchive& ar);
};

// An instrument method: its run time, the instruments it sets up, in order, and its text
// lines.
//
// Archive (schema 2), after the Method part: run time, the instruments, the text lines.
// Schema 1 held the Method part only.
class InstMeth : public Method {
    DECLARE_SERIAL(InstMeth)
public:
    explicit InstMeth(LPCTSTR name = "") : Method(name, Instrument) {}

    void Serialize(CArchive& ar) override;
    const FieldDefs* GetReportableFields() const override { return &GetFieldDefs(); }
    // Version (30055) and run time (33305).
    static const FieldDefs& GetFieldDefs();

    double m_runTime = kMissing;
    InstConfigs m_insts;

protected:
    void SerializeMembers(CArchive& ar, UINT schema);
};

// An instrument method kept as the instrument's own text.
//
// Archive (schema 2): the InstMeth part, then the text.
class InstMethAscii : public InstMeth {
    DECLARE_SERIAL(InstMethAscii)
public:
    explicit InstMethAscii(LPCTSTR name = "") : InstMeth(name) {}

    void Serialize(CArchive& ar) override;
    // The text's lines, split at CR LF or LF; none for an empty text.
    void BytesToStrings(CStringArray& lines) const;

    CString m_text;
};

// A processing method: its suitability parameters, pattern-match parameters and regions,
// noise-and-drift parameters and text lines; the kinds of processing method
// (ProcMethLC.h) add their own.
//
// Archive (schema 2), after the Method part: the four records and lists in declared order,
// then the text lines. Schema 1 held the Method part only.
class ProcMeth : public Method {
    DECLARE_SERIAL(ProcMeth)
public:
    explicit ProcMeth(LPCTSTR name = "") : Method(name, Processing) {}

    void Serialize(CArchive& ar) override;

    MethodRecord m_suitParams{"SuitParam", {}};
    MethodRecord m_patMatchParams{"PatMatchParam", {}};
    MethodRecords m_patMatchRegions;
    MethodRecord m_noiseDrift{"NoiseAndDriftParam", {}};

protected:
    void SerializeMembers(CArchive& ar, UINT schema);
};

// One component of a dissolution bath table: its claimed amount and the limit point
// (sampling time, percent dissolved) it must reach.
class DissolutionComponent : public CObject {
    DECLARE_DYNCREATE(DissolutionComponent)
public:
    DissolutionComponent() = default;
    DissolutionComponent(LPCTSTR name, float claimed, float specTime, float specPct)
        : m_name(name), m_claimed(claimed), m_specTime(specTime), m_specPct(specPct) {}

    // Component (34101), claimed amount (34102), limit time (34103) and limit percent (34104).
    static const FieldDefs& GetFieldDefs();

    CString m_name;
    float m_claimed = 0.0f;
    float m_specTime = 0.0f;
    float m_specPct = 0.0f;
};

// One dissolution bath of a sample set method: its medium and settings, the times at which
// its vessels are sampled, and its components. A method without the bath has none
// (m_present 0).
struct DissolutionBath {
    // The bath's settings: medium (34110), volume (34111), temperature (34112), speed
    // (34113), vessels (34115, from 1 to `maxVessels`) and, when the method spins its baths
    // fast before the last sampling, the final speed (34114).
    static FieldDefs GetFieldDefs(bool finalSpin, int maxVessels);

    int m_present = 0;
    BYTE m_finalPoint = 0; // the bath's last sampling is its final point
    std::vector<DissolutionComponent> m_rows;
    CString m_medium;
    float m_volume = 900.0f;     // mL
    float m_temperature = 37.0f; // degrees C
    int m_speed = 50;            // rpm
    int m_finalSpeed = 250;      // rpm, for the final spin
    int m_vessels = 6;
    std::vector<float> m_times; // sampling times, min
};

// One line of a sample set method: what is done with a vial.
class SampleSetLine : public CObject {
    DECLARE_SERIAL(SampleSetLine)
public:
    SampleSetLine() = default;
    SampleSetLine* Clone() const { return new SampleSetLine(*this); }

    void Serialize(CArchive& ar) override;
    // Vial (34120), function (34121), sample name (34122), injections (34123), injection
    // volume (34124), run time (34125) and, with `dissolution`, the bath (34126).
    static const FieldDefs& GetFieldDefs(int dissolution);

    CString m_vial;
    CString m_function;
    CString m_sampleName;
    int m_injections = 1;
    double m_volume = kMissing;  // uL
    double m_runTime = kMissing; // min
    CString m_bath;
};

class SampleSetLines : public MObArray {
public:
    SampleSetLines() : MObArray(1, RUNTIME_CLASS(SampleSetLine)) {}
    SampleSetLines(const SampleSetLines& other) : SampleSetLines() { AssignClones<SampleSetLine>(other); }
    SampleSetLines& operator=(const SampleSetLines& other) {
        AssignClones<SampleSetLine>(other);
        return *this;
    }
    SampleSetLine* GetAt(int i) const { return static_cast<SampleSetLine*>(MObArray::GetAt(i)); }
};

// A sample set method: its lines, its dissolution baths A and B and its text lines.
//
// Archive (schema 3), after the Method part: per bath A and B its present flag,
// final-point flag, row count and rows (name, claimed amount, limit time and percent as
// floats); then the final-spin flag, per bath its medium, volume, temperature, speed,
// final speed, vessels and sampling times; the lines; the text lines. Schema 2 ended after
// the bath rows; schema 1 had no baths.
class SampleSetMethod : public Method {
    DECLARE_SERIAL(SampleSetMethod)
public:
    enum { BathA = 0, BathB = 1, BathCount = 2 };

    explicit SampleSetMethod(LPCTSTR name = "") : Method(name, Method::SampleSetMethod) {}

    void Serialize(CArchive& ar) override;
    const FieldDefs* GetReportableFields() const override { return &GetFieldDefs(); }
    // Version (30055) and the final spin (34116).
    static const FieldDefs& GetFieldDefs();

    DissolutionBath m_baths[BathCount];
    int m_finalSpin = 0; // the baths spin at their final speed before the last sampling
    SampleSetLines m_lines;
};

// The stored sample set method, as the listings name it.
using SampleSetMethodDB = SampleSetMethod;

// An export method: the file it writes, the nine delimiter texts (field delimiter, record
// delimiter and text qualifier of the heading, data and summary lines, in that order), the
// fields it exports, in order, and its text lines.
//
// Archive (schema 2), after the Method part: file, the nine delimiters, the exported fields
// (an owning list of field objects), the text lines. Schema 1 held the Method part only.
class ExportMeth : public Method {
    DECLARE_SERIAL(ExportMeth)
public:
    enum { DelimCount = 9 };

    explicit ExportMeth(LPCTSTR name = "") : Method(name, Export) {}

    void Serialize(CArchive& ar) override;
    const FieldDefs* GetReportableFields() const override { return &GetFieldDefs(); }
    // The file (33101) and the delimiters (33102 to 33110).
    static const FieldDefs& GetFieldDefs();

    CString m_file;
    CString m_delims[DelimCount];
    FieldDefPtrs m_exported{1};
};
