// GrpInstMth: lists instrument methods: heading and fields, then either the text of a text
// method or the set-up of every instrument of the method, each in the form of its type
// (its own fields, channels, events, gradient, temperature ramps and parts), and last the
// method's text lines. A run lists the instrument methods behind its chromatograms or
// results, each once, or those among its method ids.
// InstTempInfo: the temperatures of an instrument's status records, each a named value.
#pragma once

#include "platform/framework/types/MObArray.h"
#include "report/listings/GrpObjList.h"

class DefInstMth;
class Inst;
class InstConfigs;
class InstStatuses;
class MethodRecord;
class MethodRecords;

class GrpInstMth : public GrpObjList {
    DECLARE_SERIAL(GrpInstMth)
public:
    // Empties the fields of an event line that do not apply to its event.
    using Cleaner = void (*)(MethodRecord&);

    explicit GrpInstMth(DrawDef* def = nullptr) : GrpObjList(def) {}
    GrpInstMth(const GrpInstMth& other) : GrpObjList(other) {}
    RptGrp* Clone() const override { return new GrpInstMth(*this); }
    void Serialize(CArchive& ar) override;

protected:
    bool IsListed(const CObject* object) const override;
    IdWay WayFrom(int dbClass) const override;
    bool KeepsDuplicates(int dbClass) const override;
    CObject* Fetch(UINT id) const override;
    CString LoadAction(int i, int n) const override { return Position(16653, i, n); }
    CString DrawAction(int i, int n) const override;
    UINT FetchFailure() const override { return 16655; }
    CObject* NewDefault() const override;
    CDC* DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef* def) override;

    CDC* DrawASCIIMeth(CDC* dc, CPoint& pen, const CRect& rect);
    // The set-up of every instrument of the held method.
    CDC* DrawInstSetupInfo(CDC* dc, CPoint& pen, const CRect& rect);

private:
    struct Place {
        CPoint& pen;
        const CRect& rect;
        const DefInstMth& def;
    };
    CDC* DrawInstrument(CDC* dc, Place& at, const Inst& inst);
    // Tables of lines under a title formatted with the instrument's name, each when its
    // switch is on. Event lines are cleaned on copies: the method keeps what it holds.
    CDC* DrawEventTable(CDC* dc, Place& at, const Inst& inst, const MethodRecords& lines, Cleaner clean);
    // The first gradient line is cleaned; solvents that no line gives a share are left out.
    CDC* DrawGradientTable(CDC* dc, Place& at, const Inst& inst, Cleaner clean);
    // `lines` through `fields`, the first `cleanLines` of them cleaned.
    CDC* DrawLines(CDC* dc, Place& at, UINT title, const CString& name, const MethodRecords& lines,
                   const FieldDefs* fields, Cleaner clean, int cleanLines);
    CDC* DrawRampTable(CDC* dc, Place& at, const Inst& inst);
    CDC* DrawChannels(CDC* dc, Place& at, const Inst& inst);
    CDC* DrawPart(CDC* dc, Place& at, const Inst& inst, const char* recordClass, int n, UINT heading);
    // A heading of the instrument's events, when its events are listed.
    CDC* DrawEventsHeading(CDC* dc, Place& at, const CString& heading, const MethodRecords& lines);
};

// The temperature values of an instrument's status records, one NamedValue per value, in
// the order of the records. Copies are deep.
class InstTempInfo : public MObArray {
public:
    InstTempInfo();
    InstTempInfo(const InstTempInfo& other);
    InstTempInfo& operator=(const InstTempInfo& other);

    // Collects the temperatures of `statuses`; nonzero when at least one was found.
    int ExtractFrom(const InstStatuses& statuses);
    // Whether any instrument of `configs` reports temperatures.
    static int HasTempInfo(const InstConfigs& configs);
    // As ExtractFrom, each value then set to 998.4: a template of the fields.
    int GetTemplate(const InstStatuses& statuses);
};
