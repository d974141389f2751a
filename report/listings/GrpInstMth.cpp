/*
 * Lists instrument methods by giving each instrument the tables that fit its type code, and
 * collects temperatures from status records. DrawObject draws title and fields, then goes either
 * to the text of an ASCII method or through DrawInstSetupInfo to DrawInstrument, whose switch
 * picks the tables. One pen is shared by reference down that path, and a null device context ends
 * the drawing at the next test. Where a type has a cleaner, its event or gradient lines are
 * blanked of fields that do not apply. InstTempInfo stands apart from the drawing and works from a
 * table of type codes.
 */
#include "report/listings/GrpInstMth.h"

#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/methods/InstConfig.h"
#include "platform/datamodel/methods/InstStatus.h"
#include "platform/datamodel/methods/Method.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

IMPLEMENT_SERIAL(GrpInstMth, RptGrp, 1)

namespace {

CString NameOf(const Inst& inst) {
    CString name;
    GetInstName(&inst, name);
    return name;
}

bool Is(const MethodRecord& line, UINT field, std::initializer_list<const char*> texts) {
    const CString value = line.Value(field);
    for (const char* text : texts)
        if (value == text)
            return true;
    return false;
}

void ClearIf(MethodRecord& line, UINT field, bool clear) {
    if (clear)
        line.Clear(field);
}

// A detector's programmed changes: only the polarity change has a polarity, and only
// filter, wavelength and range changes have a value.
void CleanProgChange(MethodRecord& line, UINT parameter, UINT value, UINT polarity) {
    ClearIf(line, polarity, !Is(line, parameter, {"Chart Polarity"}));
    ClearIf(line, value, !Is(line, parameter, {"Filter", "Wavelength", "AUFS"}));
}

void CleanInterfaceEvent(MethodRecord& line) {
    ClearIf(line, 30514, Is(line, 30515, {"Off", "On"}));
}

void CleanSimulatorEvent(MethodRecord& line) {
    ClearIf(line, 31219, Is(line, 31218, {"Off", "On"}));
}

// A first gradient line's curve leads to it from nowhere: it shapes nothing. Its flow is the
// run's starting flow and stays.
void CleanSimulatorGradient(MethodRecord& line) {
    line.Clear(31215);
}

void CleanDetectorF(MethodRecord& line) {
    CleanProgChange(line, 29143, 29144, 29145);
}

void CleanDetectorE(MethodRecord& line) {
    CleanProgChange(line, 29263, 29264, 29265);
}

void CleanPumpEvent(MethodRecord& line) {
    // The second test reads field 30014 after the first may have emptied it, so the order of the
    // two lines matters: a "Sparge" line loses 30014, and its 30015 is then judged by the emptied
    // field.
    ClearIf(line, 30014, Is(line, 30013, {"Sparge", "Temperature"}));
    ClearIf(line, 30015, Is(line, 30014, {"On", "Off"}));
}

void CleanPumpGradient(MethodRecord& line) {
    line.Clear(29388);
}

// The shares of solvents C and D in a pump's gradient line, which only a quaternary pump uses.
constexpr UINT kSolventC = 33260, kSolventD = 33261;

// Whether a solvent's share reads as none: empty, or a number that is zero.
bool NoShare(const CString& share) {
    const char* text = share;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    while (end && *end == ' ')
        ++end;
    return share.IsEmpty() || (end != text && *end == '\0' && value == 0.0);
}

// The fields of gradient `lines` (`all` their class's): each solvent that a line gives a share, and no
// other.
FieldDefs GradientFields(const FieldDefs& all, const MethodRecords& lines) {
    FieldDefs fields(all);
    // A column is judged by all lines: with shares "0", "" and "5" for solvent D its field stays,
    // and with "0" and "0" it goes. A null line counts as giving no share.
    for (UINT solvent : {kSolventC, kSolventD}) {
        bool used = false;
        for (int i = 0; i < lines.GetSize() && !used; ++i)
            used = lines.GetAt(i) && !NoShare(lines.GetAt(i)->Value(solvent));
        // Runs from the end so that a deletion does not shift the fields still to be visited; a
        // solvent in use skips the loop at once.
        for (int i = fields.GetSize() - 1; i >= 0 && !used; --i)
            if (fields.GetAt(i)->GetId() == solvent)
                fields.DeleteAt(i);
    }
    return fields;
}

// Field 32218 is kept only for the four switches and the alarm, and for these 32219 is blanked
// unless 32218 reads "Pulse". For any other event 32219 is left alone.
void CleanSwitchEvent(MethodRecord& line) {
    const bool output = Is(line, 32217, {"Switch 1", "Switch 2", "Switch 3", "Switch 4", "Alarm"});
    ClearIf(line, 32218, !output);
    if (output)
        ClearIf(line, 32219, !Is(line, 32218, {"Pulse"}));
}

// A "Wavelength" line loses 24717 and keeps 24701, a "Chart Mark" line loses both, and an event
// named in neither list keeps 24717 and loses 24701.
void CleanTimedEvent(MethodRecord& line) {
    ClearIf(line, 24717, Is(line, 24699, {"Wavelength", "Filter", "Aufs", "Chart Mark", "Auto Zero"}));
    ClearIf(line, 24701, !Is(line, 24699, {"Wavelength", "Filter", "Aufs"}));
}

// Types whose instruments list nothing and take no space after their fields.
bool TakesNoSpace(int type) {
    // None of these codes has a case in DrawInstrument's switch, so nothing is drawn below the
    // fields. A code missing from both places still gets the gap.
    switch (type) {
    case 3:
    case 4:
    case 8:
    case 9:
    case 12:
    case 14:
    case 18: return true;
    default: return false;
    }
}

} // namespace

void GrpInstMth::Serialize(CArchive& ar) {
    RptGrp::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(GrpInstMth));
}

// Chromatograms and results lead to the instrument method behind them; a method id is kept if its
// type is Instrument and becomes 0 otherwise.
GrpObjList::IdWay GrpInstMth::WayFrom(int dbClass) const {
    switch (dbClass) {
    case DbChromatogram: return ChromDB::GetInstMethId;
    case DbResult: return Result::GetInstMethId;
    case DbMethod: return [](UINT id) { return MethodOfType(Method::Instrument, id); };
    default: return nullptr;
    }
}

// For chromatograms using methods 7, 7 and 9 the listing holds 7 and 9, but a run over the method
// ids 7 and 7 lists that method twice.
bool GrpInstMth::KeepsDuplicates(int dbClass) const {
    return dbClass == DbMethod;
}

CObject* GrpInstMth::Fetch(UINT id) const {
    return FetchMethod(id);
}

CString GrpInstMth::DrawAction(int i, int n) const {
    return Named(i, n, static_cast<const Method*>(Object())->m_name);
}

bool GrpInstMth::IsListed(const CObject* object) const {
    return object && object->IsKindOf(RUNTIME_CLASS(InstMeth));
}

CObject* GrpInstMth::NewDefault() const {
    return NameForDesign(new InstMeth);
}

CDC* GrpInstMth::DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef*) {
    auto* method = static_cast<InstMeth*>(Object());
    dc = m_assist->DrawTitle(dc, method, pen, m_def, 5, 6);
    if (!dc)
        return dc;
    pen.y += 100;
    if (!OutsideGrp(dc, pen, rect)) {
        dc = m_assist->DrawFields(dc, CString(), method->GetReportableFields(), method, pen, m_def, 6, 7);
        if (!dc)
            return dc;
        pen.y += 100;
    }
    auto* def = dynamic_cast<DefInstMth*>(m_def);
    if (!def)
        return dc;
    // An ASCII method does not reach the instrument set-up, whatever the switches say. For other
    // methods one switch is enough to visit the instruments, and switches such as m_events and
    // m_channels are tested again further down, table by table.
    if (dynamic_cast<InstMethAscii*>(method))
        dc = DrawASCIIMeth(dc, pen, rect);
    else if (def->m_setup || def->m_events || def->m_gradient || def->m_channels)
        dc = DrawInstSetupInfo(dc, pen, rect);
    if (dc && def->m_textLines)
        dc = DrawTextLines(dc, pen, rect, method->m_textLines, 6, 7);
    return dc;
}

CDC* GrpInstMth::DrawASCIIMeth(CDC* dc, CPoint& pen, const CRect& rect) {
    auto* method = dynamic_cast<InstMethAscii*>(Object());
    auto* def = dynamic_cast<DefInstMth*>(m_def);
    if (!method || !def || !def->m_setup || OutsideGrp(dc, pen, rect))
        return dc;
    CStringArray lines;
    method->BytesToStrings(lines);
    if (lines.GetSize() == 0)
        return dc;
    CString heading;
    heading.LoadString(16835);
    dc = m_assist->DrawStrings(dc, heading, &lines, pen, m_def, 6, 7);
    pen.y += 100;
    return dc;
}

CDC* GrpInstMth::DrawInstSetupInfo(CDC* dc, CPoint& pen, const CRect& rect) {
    auto* method = static_cast<InstMeth*>(Object());
    auto* def = dynamic_cast<DefInstMth*>(m_def);
    if (!def)
        return dc;
    // Place holds references, so moves of the pen made further down reach the caller and the next
    // instrument starts below the last one.
    Place at{pen, rect, *def};
    for (int i = 0; i < method->m_insts.GetSize() && dc; ++i)
        if (const Inst* inst = method->m_insts.GetAt(i))
            dc = DrawInstrument(dc, at, *inst);
    return dc;
}

CDC* GrpInstMth::DrawInstrument(CDC* dc, Place& at, const Inst& inst) {
    const CString name = NameOf(inst);
    if (!OutsideGrp(dc, at.pen, at.rect) && at.def.m_setup) {
        CString heading;
        heading.Format(16574, (LPCTSTR)name);
        dc = m_assist->DrawFields(dc, heading, inst.VGetFieldDefs(), &inst, at.pen, m_def, 6, 7);
        if (!dc)
            return dc;
        at.pen.y += 100;
    }
    // The tables are indented by 200 under the instrument's fields. The shift is undone after the
    // switch even when dc has become null, so a case must leave by break and not by return.
    at.pen.x += 200;
    switch (inst.m_type) {
    case 1: dc = DrawEventTable(dc, at, inst, inst.m_events, CleanInterfaceEvent); break;
    case 2:
    case 13:
        dc = DrawEventTable(dc, at, inst, inst.m_events, CleanSimulatorEvent);
        // A draw that returned null must not be followed by another, hence the test before each
        // further table.
        dc = dc ? DrawGradientTable(dc, at, inst, CleanSimulatorGradient) : dc;
        if (dc && inst.m_type == 2)
            dc = DrawChannels(dc, at, inst);
        break;
    case 5: dc = DrawEventTable(dc, at, inst, inst.m_events, CleanDetectorF); break;
    case 6: dc = DrawChannels(dc, at, inst); break;
    case 7:
        dc = DrawEventTable(dc, at, inst, inst.m_events, CleanPumpEvent);
        dc = dc ? DrawGradientTable(dc, at, inst, CleanPumpGradient) : dc;
        break;
    case 10: dc = DrawEventTable(dc, at, inst, inst.m_events, CleanDetectorE); break;
    case 11:
    case 30:
        dc = DrawRampTable(dc, at, inst);
        dc = dc ? DrawChannels(dc, at, inst) : dc;
        break;
    case 15:
        dc = DrawChannels(dc, at, inst);
        // Events are kept per channel: channel 0 uses m_events and channel 1 uses m_events2, under
        // headings numbered 1 and 2. A channel that is absent or not in use drops its events too.
        for (int c = 0; c < 2 && dc; ++c) {
            const MethodRecord* channel = inst.m_channels.Find("MdlEM1Channel", c);
            if (!channel || !channel->m_inUse)
                continue;
            const MethodRecords& lines = c == 0 ? inst.m_events : inst.m_events2;
            CString heading;
            heading.Format(16120, (LPCTSTR)name, c + 1);
            dc = DrawEventsHeading(dc, at, heading, lines);
            dc = dc ? DrawEventTable(dc, at, inst, lines, CleanDetectorE) : dc;
        }
        break;
    case 17: {
        // For each record class, number 0 is drawn under the front heading and number 1 under the
        // back one; DrawPart skips what the instrument does not have.
        const struct {
            const char* cls;
            UINT front, back;
        } parts[] = {{"HP6890Detector", 16893, 16894},
                     {"HPInjector", 16900, 16901},
                     {"HP6890Inlet", 16902, 16903},
                     {"HP6890Column", 16904, 16905}};
        for (const auto& part : parts) {
            dc = dc ? DrawPart(dc, at, inst, part.cls, 0, part.front) : dc;
            dc = dc ? DrawPart(dc, at, inst, part.cls, 1, part.back) : dc;
        }
        dc = dc ? DrawRampTable(dc, at, inst) : dc;
        dc = dc ? DrawChannels(dc, at, inst) : dc;
        break;
    }
    case 19:
        // Ions are listed in mode 4 alone. The size is tested first because the table takes its
        // fields from the first ion record.
        if (inst.m_ions.GetSize() > 0 && inst.m_mode == 4 && !OutsideGrp(dc, at.pen, at.rect)) {
            CString title;
            title.LoadString(16617);
            CObArray rows;
            rows.Append(inst.m_ions);
            dc = DrawRecords(dc, title, inst.m_ions.GetAt(0)->Fields(), rows, at.pen, at.rect);
        }
        break;
    case 21: dc = DrawEventTable(dc, at, inst, inst.m_events, nullptr); break;
    case 23:
        dc = DrawEventTable(dc, at, inst, inst.m_events, CleanSwitchEvent);
        dc = dc ? DrawGradientTable(dc, at, inst, CleanPumpGradient) : dc;
        break;
    case 29: {
        dc = DrawChannels(dc, at, inst);
        CString heading;
        heading.LoadString(16404);
        dc = dc ? DrawEventsHeading(dc, at, heading, inst.m_events2) : dc;
        dc = dc ? DrawEventTable(dc, at, inst, inst.m_events2, nullptr) : dc;
        dc = dc ? DrawEventTable(dc, at, inst, inst.m_events, CleanTimedEvent) : dc;
        break;
    }
    case 31:
        dc = DrawPart(dc, at, inst, "HPInjector", 0, 16900);
        dc = dc ? DrawPart(dc, at, inst, "HPInjector", 1, 16901) : dc;
        break;
    default: break;
    }
    if (!TakesNoSpace(inst.m_type))
        at.pen.y += 100;
    at.pen.x -= 200;
    return dc;
}

CDC* GrpInstMth::DrawEventTable(CDC* dc, Place& at, const Inst& inst, const MethodRecords& lines,
                                Cleaner clean) {
    if (!at.def.m_events || lines.GetSize() == 0 || !lines.GetAt(0))
        return dc;
    // The first line's fields give the columns for the whole table, and INT_MAX has every line
    // cleaned.
    return DrawLines(dc, at, 16610, NameOf(inst), lines, lines.GetAt(0)->Fields(), clean, INT_MAX);
}

CDC* GrpInstMth::DrawGradientTable(CDC* dc, Place& at, const Inst& inst, Cleaner clean) {
    const MethodRecords& lines = inst.m_gradient;
    if (!at.def.m_gradient || lines.GetSize() == 0 || !lines.GetAt(0))
        return dc;
    const FieldDefs* all = lines.GetAt(0)->Fields();
    // The solvents are judged on the method's own lines, before any cleaning. `fields` has to live
    // until DrawLines returns, as only its address is passed on; without class fields null is
    // passed instead.
    const FieldDefs fields = all ? GradientFields(*all, lines) : FieldDefs();
    return DrawLines(dc, at, 16612, NameOf(inst), lines, all ? &fields : nullptr, clean, 1);
}

CDC* GrpInstMth::DrawLines(CDC* dc, Place& at, UINT title, const CString& name, const MethodRecords& lines,
                           const FieldDefs* fields, Cleaner clean, int cleanLines) {
    if (OutsideGrp(dc, at.pen, at.rect))
        return dc;
    // `copies` owns the cloned lines and `rows` only points at them. Growth of the vector moves
    // the smart pointers, not the records, so the addresses in `rows` stay good until the table is
    // drawn.
    std::vector<std::unique_ptr<MethodRecord>> copies;
    CObArray rows;
    for (int i = 0; i < lines.GetSize(); ++i) {
        if (!lines.GetAt(i))
            continue;
        copies.emplace_back(lines.GetAt(i)->Clone());
        // The limit counts positions in `lines`, nulls included, so a limit of 1 means the line at
        // index 0.
        if (clean && i < cleanLines)
            clean(*copies.back());
        rows.Add(copies.back().get());
    }
    CString text;
    text.Format(title, (LPCTSTR)name);
    dc = DrawRecords(dc, text, fields, rows, at.pen, at.rect);
    if (dc)
        at.pen.y += 100;
    return dc;
}

CDC* GrpInstMth::DrawRampTable(CDC* dc, Place& at, const Inst& inst) {
    if (inst.m_ramps.GetSize() == 0 || !inst.m_ramps.GetAt(0) || !at.def.m_gradient ||
        OutsideGrp(dc, at.pen, at.rect))
        return dc;
    CString title;
    title.LoadString(16615);
    CObArray rows;
    rows.Append(inst.m_ramps);
    return DrawRecords(dc, title, inst.m_ramps.GetAt(0)->Fields(), rows, at.pen, at.rect);
}

CDC* GrpInstMth::DrawChannels(CDC* dc, Place& at, const Inst& inst) {
    if (!at.def.m_channels)
        return dc;
    for (int i = 0; i < inst.m_channels.GetSize() && dc; ++i) {
        const MethodRecord* channel = inst.m_channels.GetAt(i);
        if (!channel || !channel->m_inUse || OutsideGrp(dc, at.pen, at.rect))
            continue;
        CString heading;
        heading.Format(16608, (LPCTSTR)NameOf(inst));
        dc = m_assist->DrawFields(dc, heading, channel->Fields(), channel, at.pen, m_def, 6, 7);
        at.pen.y += 100;
    }
    return dc;
}

CDC* GrpInstMth::DrawPart(CDC* dc, Place& at, const Inst& inst, const char* recordClass, int n,
                          UINT heading) {
    // `n` tells apart records of the same class, 0 and 1 in the callers here. A missing record
    // draws nothing and is no failure: dc comes back unchanged.
    const MethodRecord* part = inst.m_parts.Find(recordClass, n);
    if (!part || !at.def.m_setup || OutsideGrp(dc, at.pen, at.rect))
        return dc;
    CString text;
    text.Format(heading, (LPCTSTR)NameOf(inst));
    return m_assist->DrawFields(dc, text, part->Fields(), part, at.pen, m_def, 6, 7);
}

CDC* GrpInstMth::DrawEventsHeading(CDC* dc, Place& at, const CString& heading, const MethodRecords& lines) {
    if (!at.def.m_events || lines.GetSize() == 0 || OutsideGrp(dc, at.pen, at.rect))
        return dc;
    return m_assist->DrawSectionHeading(dc, heading, at.pen, m_def, 6);
}

namespace {

// The status record class of an instrument type code and the ids of its temperatures.
struct TempRecord {
    int type;
    const char* cls;
    std::initializer_list<UINT> ids;
};

// Types 11 and 30 share one class and its ids, while 23 and 33 have the same ids in different
// classes. A type may appear only once, since TempRecordOf stops at the first match.
const TempRecord kTempRecords[] = {
    {3, "InstStatusMdlT", {31367, 31371, 31375}},
    {4, "InstStatusMdlJ", {31140, 31141, 31142}},
    {7, "InstStatusMdlD", {30299}},
    {9, "InstStatusMdlK", {29964}},
    {11, "InstStatus5890", {31953, 31954, 31955, 31956, 31957}},
    {17, "InstStatus6890", {32392, 32393, 32394, 32395, 32396}},
    {23, "InstStatusMdlB", {30300, 30301}},
    {30, "InstStatus5890", {31953, 31954, 31955, 31956, 31957}},
    {33, "InstStatusMdlC", {30300, 30301}},
};

const TempRecord* TempRecordOf(int type) {
    for (const TempRecord& record : kTempRecords)
        if (record.type == type)
            return &record;
    return nullptr;
}

} // namespace

InstTempInfo::InstTempInfo() : MObArray(1, RUNTIME_CLASS(NamedValue)) {}

InstTempInfo::InstTempInfo(const InstTempInfo& other) : InstTempInfo() {
    AssignClones<NamedValue>(other);
}

InstTempInfo& InstTempInfo::operator=(const InstTempInfo& other) {
    AssignClones<NamedValue>(other);
    return *this;
}

// Replaces what the array held. Statuses of types 4, 7 and 5 with matching classes give three, one
// and no values, four in all, yet the result is 1: it says whether there are values, not how many.
int InstTempInfo::ExtractFrom(const InstStatuses& statuses) {
    DeleteAll();
    for (int i = 0; i < statuses.GetSize(); ++i) {
        const InstStatus* status = statuses.GetAt(i);
        const TempRecord* record = status ? TempRecordOf(status->m_type) : nullptr;
        // A record not of the class its code names holds none of those temperatures.
        if (!record || status->m_class != record->cls)
            continue;
        const FieldDefs* fields = MethodRecord::GetFieldDefs(record->cls);
        for (UINT id : record->ids)
            Add(new NamedValue(*fields, id, *status));
    }
    return GetSize() > 0;
}

// Goes by type code alone, so 1 does not promise that ExtractFrom will find values: that also
// needs a status record of the right class.
int InstTempInfo::HasTempInfo(const InstConfigs& configs) {
    for (int i = 0; i < configs.GetSize(); ++i)
        if (configs.GetAt(i) && TempRecordOf(configs.GetAt(i)->m_type))
            return 1;
    return 0;
}

int InstTempInfo::GetTemplate(const InstStatuses& statuses) {
    const int found = ExtractFrom(statuses);
    for (int i = 0; i < GetSize(); ++i)
        static_cast<NamedValue*>(GetAt(i))->m_value = 998.4;
    return found;
}
