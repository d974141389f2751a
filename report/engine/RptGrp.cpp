/*
 * Places, draws and stores the blocks of a report, and gives them shared help with choosing ids,
 * ordering them, logging what cannot be reported and preparing rows. A group's origin is relative
 * to the pen of its RgAssist: GetBoundingRect adds the pen, drawing moves the pen to the group's
 * bottom, and the next group is placed from there. The tracker holds the same rectangle in device
 * units, and LPtoDP and DPtoLP convert between the two. Plots start with BeginPlot and finish with
 * EndDraw, while RptGrp::Draw is the plain placeholder. RptGrps applies these steps to a list of
 * groups, where order matters because each group moves the pen for the next.
 */
#include "report/engine/RptGrp.h"
#include "platform/framework/types/Missing.h"

#include "report/tables/GpcDistCounter.h"

#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/definitions/DefPage.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/results/CalCurveDb.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/RowArray.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/datamodel/storage/Viewer.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/fields/FieldIds.h"
#include "platform/mfc/collections/CObList.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/CException.h"
#include "platform/win32/kernel/Kernel.h"
#include "report/engine/BlockChildrenLoading.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <unordered_set>

// Serialize tells stored layouts apart by this schema number, so a change to what is written needs
// a new number and a branch for the old one.
IMPLEMENT_SERIAL(RptGrp, CObject, 2)
IMPLEMENT_SERIAL(RptGrps, MObArray, 1)

namespace {

// Space between groups drawn side by side, in thousandths of an inch.
constexpr int kSideBySideGap = 150;
// The message of an overlay whose members carry different units.
constexpr UINT kMixedUnits = 16726;

// The message of a missing project option, by option number; 0 for none.
UINT OptionMessage(int option) {
    static const UINT messages[] = {16043, 16044, 16046, 16048, 16050, 16052, 16054, 16056};
    if (option >= 0 && option < 8)
        return messages[option];
    return option == ProjectBase::PatternMatch ? 16051 : 0;
}

// The id field of a class's objects, for ordering them; 0 for a class without one.
UINT IdFieldOf(int dbClass) {
    // A class that falls to the default cannot be sorted by OrderIds, which then hands the ids
    // back in the order given.
    switch (dbClass) {
    case DbVial: return 28765;
    case DbChromatogram: return 30000;
    case DbResult: return FieldIds::ResultId;
    case DbCalCurve: return 31493;
    case DbPeakGPC: return 30797;
    case DbMethod: return 30060;
    case DbSampleSet: return 30355;
    case DbInjection: return 29979;
    case DbResultSet: return 32133;
    case DbLibrary: return 30078;
    default: return 0;
    }
}

const FieldDefPtrs* OrderByOf(const DrawDef* def) {
    // An empty key list counts as no order at all, so callers need only test for null.
    const FieldDefPtrs* keys = OrderByKeys(def);
    return keys && keys->GetSize() > 0 ? keys : nullptr;
}

} // namespace

// The group takes ownership of def and deletes it in its destructor. The assist is only pointed to
// and never deleted here, so it must outlive the group.
RptGrp::RptGrp(DrawDef* def, RgAssist* assist) : m_def(def), m_assist(assist) {
    m_tracker.m_nStyle = CRectTracker::solidLine;
    m_tracker.m_nHandleSize = 8;
}

// The definition is cloned, so each group deletes its own, while the assist is shared with the
// source.
RptGrp::RptGrp(const RptGrp& other) : CObject(), MDrawable(other) {
    CopyBase(other);
    RptGrp::ResetData();
}

RptGrp::~RptGrp() {
    delete m_def;
}

RptGrp& RptGrp::operator=(const RptGrp& other) {
    if (this == &other)
        return *this;
    delete m_def;
    m_def = nullptr;
    CopyBase(other);
    ResetData();
    return *this;
}

// Overwrites m_def without freeing it. A caller that already holds a definition must delete it
// first, as the assignment operator does.
void RptGrp::CopyBase(const RptGrp& other) {
    m_origin = other.m_origin;
    m_assist = other.m_assist;
    m_tracker = other.m_tracker;
    m_def = other.m_def ? other.m_def->Clone() : nullptr;
}

// Takes ownership of def and frees the previous definition. Passing the current one again is
// harmless, since it is then not deleted.
void RptGrp::Def(DrawDef* def) {
    if (def != m_def)
        delete m_def;
    m_def = def;
}

// Replaces the definition with a clone only when both have exactly the same runtime class. With
// another class, or when the group has no definition yet, nothing changes and the clone is thrown
// away.
void RptGrp::CopyDef(const DrawDef& def) {
    if (m_def && m_def != &def) {
        DrawDef* copy = def.Clone();
        if (copy && copy->GetRuntimeClass() == m_def->GetRuntimeClass()) {
            delete m_def;
            m_def = copy;
        } else {
            delete copy;
        }
    }
}

namespace {

// A group's definition: one read in full, or one that the block whose children load lists and
// no other child took; a reference to any other definition read before (another owner's) is
// refused.
DrawDef* ReadOwnDef(CArchive& ar) {
    CObject* def = nullptr;
    bool reference = false;
    {
        // The braces end this scope before Take is called below, so that the null block covers
        // only the reading of the definition.
        const BlockChildrenLoading noBlock(nullptr); // what the definition holds is no block's child
        def = ar.ReadObject(RUNTIME_CLASS(DrawDef));
        reference = ar.LastReadWasReference();
    }
    // A definition that someone else owns would be deleted twice if it were accepted here. It is
    // not deleted on refusal either, as its owner still holds it.
    if (reference && def && !BlockChildrenLoading::Take(def))
        AfxThrowArchiveException(CArchiveException::badIndex);
    return static_cast<DrawDef*>(def);
}

} // namespace

void RptGrp::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.SerializeClass(RUNTIME_CLASS(RptGrp));
        ar.WriteObject(m_def);
        ar << static_cast<LONG>(m_origin.x) << static_cast<LONG>(m_origin.y)
           << static_cast<LONG>(m_tracker.m_nStyle) << static_cast<LONG>(m_tracker.m_sizeMin.cx)
           << static_cast<LONG>(m_tracker.m_sizeMin.cy);
        // The rectangle is stored as top, left, bottom, right, which is not the member order of a
        // CRect. The load below reads the same order.
        const CRect& r = m_tracker.m_rect;
        ar << static_cast<LONG>(r.top) << static_cast<LONG>(r.left) << static_cast<LONG>(r.bottom)
           << static_cast<LONG>(r.right);
        return;
    }
    ar.SerializeClass(RUNTIME_CLASS(RptGrp));
    const UINT schema = ar.GetObjectSchema();
    delete m_def;
    // Cleared before the read because ReadOwnDef can throw, and the destructor would otherwise
    // delete the old definition a second time.
    m_def = nullptr;
    m_def = ReadOwnDef(ar);
    LONG x, y, style, cx, cy, top, left, bottom, right;
    ar >> x >> y >> style;
    // Schema 1 holds one more number between the style and the minimum size. It must be read even
    // though it is not used, or every later value would be shifted by one.
    if (schema <= 1) {
        LONG dropped;
        ar >> dropped;
        m_tracker.m_nHandleSize = 8;
    }
    ar >> cx >> cy >> top >> left >> bottom >> right;
    m_origin = CPoint(x, y);
    m_tracker.m_nStyle = static_cast<UINT>(style);
    m_tracker.m_sizeMin = CSize(cx, cy);
    m_tracker.m_rect = CRect(left, top, right, bottom);
    ResetData();
}

void RptGrp::GetFontNames(CStringList& names) {
    names.RemoveAll();
    CString text;
    text.LoadString(16723);
    names.AddTail(text);
    text.LoadString(16547);
    names.AddTail(text);
}

void RptGrp::GetPenNames(CStringList& names) {
    GetFontNames(names);
}

// Works on the tracker's rectangle, so the margin of 3 is in device units: (10, 10, 50, 30)
// becomes (7, 7, 53, 33).
CRect RptGrp::BoundsInflated() const {
    CRect r = m_tracker.m_rect;
    r.InflateRect(3, 3);
    return r;
}

// Selection is kept as one bit of the tracker style, so the other style bits survive. Serialize
// stores the style whole, and with it the selection.
void RptGrp::Selected(int on) {
    if (on)
        m_tracker.m_nStyle |= CRectTracker::resizeInside;
    else
        m_tracker.m_nStyle &= ~static_cast<UINT>(CRectTracker::resizeInside);
}

// The rectangle in logical units, computed from the pen as it stands now. With origin (0, 100),
// size 2000 x 300 and pen (0, 500) it is (0, 600, 2000, 900). The result changes as soon as the
// pen moves, so callers that need the old place must take it before drawing.
CRect RptGrp::GetBoundingRect() {
    const CSize size = m_def ? CSize(m_def->m_size) : CSize(0, 0);
    CRect r(m_origin.x, m_origin.y, m_origin.x + size.cx, m_origin.y + size.cy);
    if (m_assist)
        r.OffsetRect(m_assist->m_pen);
    return r;
}

// Refreshes the tracker rectangle from the logical one. The cast treats the CRect as its two
// corner points, top left and bottom right.
void RptGrp::LPtoDP(CDC* dc) {
    CRect r = GetBoundingRect();
    ::LPtoDP(dc->m_hAttribDC, reinterpret_cast<POINT*>(&r), 2);
    m_tracker.m_rect = r;
}

// The inverse of LPtoDP: turns the tracker rectangle back into an origin relative to the pen and a
// size for the definition. The pen must stand where it will stand when this group is drawn, or the
// origin comes out shifted.
void RptGrp::DPtoLP(CDC* dc, int first) {
    CRect r = m_tracker.m_rect;
    ::DPtoLP(dc->m_hAttribDC, reinterpret_cast<POINT*>(&r), 2);
    // The corners can come out swapped, by a flipped axis or a rectangle dragged inside out, and
    // the width and height taken below must not be negative.
    r.NormalizeRect();
    if (m_assist)
        r.OffsetRect(-m_assist->m_pen.x, -m_assist->m_pen.y);
    // The first group loses its distance from the pen and starts exactly at it.
    if (first)
        r.OffsetRect(0, -r.top);
    m_origin = r.TopLeft();
    if (m_def) {
        m_def->m_size.cx = r.Width();
        m_def->m_size.cy = r.Height();
    }
}

// Sets the pen to p and does not add to it. The pen belongs to the assist, so every group that
// shares the assist moves along.
void RptGrp::Offset(const CPoint& p) {
    if (m_assist)
        m_assist->m_pen = p;
}

// The origin is put back afterwards because a page break in FitGrpOnPage overwrites its y, and the
// group must keep its designed place for the next printing.
CDC* RptGrp::Print(CDC* dc, DrawDef* def) {
    const CPoint saved = m_origin;
    dc = FitGrpOnPage(dc);
    if (dc)
        dc = Draw(dc, def);
    m_origin = saved;
    return dc;
}

// Starts a new page when the group would run past the bottom of this one. The device context may
// be replaced, and callers test the result for null, so go on only with the one returned.
CDC* RptGrp::FitGrpOnPage(CDC* dc) {
    if (!dc || !dc->IsPrinting() || !m_assist)
        return dc;
    m_assist->PeekAndPump();
    if (m_assist->AllowPageBreak() && GetBoundingRect().bottom > m_assist->GetMaxY()) {
        dc = m_assist->StartNewPage(dc->GetSafeHdc());
        m_origin.y = m_assist->PgHasHeader() ? 250 : 0;
    }
    return dc;
}

// Draws the group and moves its origin to the place of the next copy, beside this one or back at
// the left in a new line. Unlike Print it leaves the origin changed, which is how repeated calls
// advance.
CDC* RptGrp::DrawAndMove(CDC* dc, DrawDef* def, CPoint& start) {
    dc = FitGrpOnPage(dc);
    if (!dc)
        return dc;
    // Taken before drawing, as drawing moves the pen and GetBoundingRect depends on it.
    const CRect r = GetBoundingRect();
    dc = Draw(dc, def);
    const int width = r.right - r.left;
    // Wide enough: an export's limit stands near the largest int, so the room is counted wider.
    if (m_assist && static_cast<long long>(m_assist->GetMaxX()) + kSideBySideGap - r.right > width) {
        m_origin.x += width + kSideBySideGap;
        // Minus the height, to undo the pen's move to the bottom. With top 1000 and bottom 3000
        // the origin is -2000, and a pen at 3000 puts the next copy at 1000 again.
        m_origin.y = r.top - r.bottom;
    } else {
        // A new line begins at the x of the start point, 100 units below the pen.
        m_origin.x = start.x;
        m_origin.y = 100;
    }
    return dc;
}

// For a run of libraries all ids are passed as taken, so nothing is logged. For any other class
// none are, and each distinct id is logged.
void RptGrp::LogNotLibraries() {
    if (m_assist)
        LogNotOfKind(m_assist->m_dbClass == DbLibrary ? m_assist->m_ids : Ids(), kNotALibrary, kNotALibrary,
                     kNotALibrary);
}

// Reports in two steps why ids gave no distribution: first those that are not GPC results, then
// the GPC results that are not in given. A run of GPC peaks is left out altogether.
void RptGrp::LogNoGPCDists(const Ids& given) {
    static constexpr UINT kNotGPC = 16635, kNoDist = 16680;
    if (!m_assist || GetDataType() != IdList || m_assist->m_dbClass == DbPeakGPC)
        return;
    Ids gpc;
    for (int i = 0; i < m_assist->m_ids.GetSize() && m_assist->m_dbClass == DbResult; ++i)
        if (Result::IsGPC(Result::GetResultType(m_assist->m_ids[i])))
            gpc.Add(m_assist->m_ids[i]);
    LogNotOfKind(gpc, kNotGPC);
    // Seeding the set with the given ids makes insert fail for them and for repeats, so each
    // remaining id is logged once.
    std::unordered_set<UINT> logged(given.GetData(), given.GetData() + given.GetSize());
    for (int i = 0; i < gpc.GetSize(); ++i)
        if (logged.insert(gpc[i]).second)
            LogFetchFailure(kNoDist, gpc[i]);
}

// The distinct runs behind the rows, in row order, for comparison with the ids of the assist. Rows
// with a null result id are skipped, and the list is empty when the fields hold no result id.
Ids RptGrp::RunIdsOfRows(const FieldDefPtrs& fields, const RowArray& rows) const {
    Ids ids;
    const FieldDef* resultId = nullptr;
    for (int i = 0; i < fields.GetSize() && !resultId; ++i)
        if (fields.GetAt(i)->GetId() == FieldIds::ResultId)
            resultId = fields.GetAt(i);
    if (!resultId || !m_assist)
        return ids;
    std::unordered_set<UINT> seen;
    for (int i = 0; i < rows.GetSize(); ++i) {
        double value = 0.0;
        if (resultId->IsNull(rows.GetAt(i)))
            continue;
        resultId->Get(rows.GetAt(i), value);
        const auto result = static_cast<UINT>(value);
        // Repeats are dropped by result id, before a chromatogram run has its results translated
        // to chromatogram ids.
        if (seen.insert(result).second)
            ids.Add(m_assist->m_dbClass == DbChromatogram ? Result::GetChromId(result) : result);
    }
    return ids;
}

// Collects the curves to report, following the definition's order. For results, only those of the
// wanted kind are asked, and results receives just the ones that have a curve. For a run of curves
// the ids are used as they are, gpc plays no part and results stays empty.
void RptGrp::CurvesOfRun(bool gpc, Ids& curves, Ids& results) {
    curves.RemoveAll();
    results.RemoveAll();
    if (!m_assist)
        return;
    Ids ordered;
    OrderIds(m_assist->m_ids, m_assist->m_dbClass, ordered);
    if (m_assist->m_dbClass == DbResult) {
        for (int i = 0; i < ordered.GetSize(); ++i) {
            Ids own;
            if (Result::IsGPC(Result::GetResultType(ordered[i])) == gpc)
                CalCurveDb::GetCurvesOfResult(ordered[i], own);
            if (own.GetSize() > 0)
                results.Add(ordered[i]);
            curves.Append(own);
        }
    } else if (m_assist->m_dbClass == DbCalCurve) {
        curves.Append(ordered);
    }
    // Several results can share one curve, which is to appear once.
    curves.RemoveDuplicates();
}

void RptGrp::LogNoCurves(bool gpc, const Ids& results) {
    static constexpr UINT kNoLCCurve = 16676, kNoGPCCurve = 16678;
    if (m_assist)
        LogNotOfKind(m_assist->m_dbClass == DbCalCurve ? m_assist->m_ids : results,
                     gpc ? kNoGPCCurve : kNoLCCurve);
}

// An explicit object wins over ids, and a group without an assist also counts as one. IdList
// therefore guarantees that m_assist is set, which callers rely on. It does not guarantee that
// m_ids has entries, since identDates alone are enough.
RptGrp::DataType RptGrp::GetDataType() {
    if (!m_assist)
        return ExplicitObject;
    m_assist->PeekAndPump();
    if (m_assist->m_object)
        return ExplicitObject;
    return m_assist->m_ids.GetSize() > 0 || m_assist->m_identDates.GetSize() > 0 ? IdList : NoData;
}

bool RptGrp::WantsPlaceholder(CDC* dc) const {
    return m_assist && m_assist->m_placeholders && !dc->IsPrinting();
}

// Writes two entries: the message with the object's id, then the place it concerns from LogWhere.
void RptGrp::LogFetchFailure(UINT id, UINT object) {
    if (!m_assist)
        return;
    m_assist->General(MsgBoard::Error, id, object);
    LogWhere();
}

bool RptGrp::IsRunClass(int dbClass) {
    return dbClass == DbResult || dbClass == DbChromatogram;
}

// Only a list of ids can have the wrong class; an explicit object, an empty run or a missing
// assist passes.
bool RptGrp::TakesRunClass() {
    return !m_assist || GetDataType() != IdList || TakesClass(m_assist->m_dbClass);
}

bool RptGrp::TakesRun() {
    if (TakesRunClass())
        return true;
    // The message names the kind the group reports: methods where it takes them (listings that
    // also reach methods through runs), else library spectra, else results.
    const UINT message = TakesClass(DbMethod)    ? kNotAMethod
                         : TakesClass(DbLibrary) ? kNotALibrary
                                                 : kNotAResult;
    // With no ids passed as taken, every distinct id of the run is logged.
    LogNotOfKind(Ids(), message, message, message);
    return false;
}

// Logs each id of the run that is not in taken, once, with the message that fits the run's class.
// With taken {5} and ids 5, 7, 7 only one failure is logged, for 7.
void RptGrp::LogNotOfKind(const Ids& taken, UINT ofResult, UINT ofChrom, UINT ofOther) {
    if (!m_assist || GetDataType() != IdList)
        return;
    const int cls = m_assist->m_dbClass;
    const UINT message = cls == DbResult ? ofResult : cls == DbChromatogram ? ofChrom : ofOther;
    std::unordered_set<UINT> logged(taken.GetData(), taken.GetData() + taken.GetSize());
    for (int i = 0; i < m_assist->m_ids.GetSize(); ++i)
        if (logged.insert(m_assist->m_ids[i]).second)
            LogFetchFailure(message, m_assist->m_ids[i]);
}

// An unnamed peak is called by its retention time. With neither a name nor a time the result stays
// empty.
CString RptGrp::PeakName(const CString& name, double retTime) {
    if (!name.IsEmpty() || retTime == kMissing)
        return name;
    CString time;
    time.Format(16843, retTime);
    return time;
}

// Whether `field` is the peak's field of id `id`, by that id or by the peak table's column `column`.
static bool IsPeakFieldOf(const FieldDef& field, UINT id, LPCTSTR column) {
    return field.GetId() == id ||
           (field.GetTable().CompareNoCase("peak") == 0 && field.GetColumn().CompareNoCase(column) == 0);
}

bool RptGrp::IsPeakNameField(const FieldDef& field) {
    return IsPeakFieldOf(field, FieldIds::PeakName, "name");
}

bool RptGrp::IsPeakTimeField(const FieldDef& field) {
    return IsPeakFieldOf(field, FieldIds::PeakRetTime, "ret_time");
}

// Makes sure that a query with values in the signal's unit also reads that unit. A units field
// already in the query is returned as it is; otherwise one is appended at the end, so existing
// positions stay valid. Returns null when no field is measured in the signal's unit or the
// catalogue has no units field.
FieldDef* RptGrp::AddChannelUnits(FieldDefPtrs& query, FieldDefPtrs* added) {
    bool measured = false;
    for (int i = 0; i < query.GetSize(); ++i) {
        if (query.GetAt(i)->GetId() == FieldIds::ChannelUnits)
            return query.GetAt(i);
        measured = measured || Peak::InSignalUnit(query.GetAt(i)->GetId());
    }
    FieldDefs* channel = measured ? ChromDB::m_fields.GetCurrent(1) : nullptr;
    const FieldDef* catalogued = channel ? channel->GetDef(FieldIds::ChannelUnits) : nullptr;
    if (!catalogued)
        return nullptr;
    auto* units = new FieldCol(catalogued);
    query.Add(units);
    // Both lists get the same object, so the caller can tell the added field from those it asked
    // for.
    if (added)
        added->Add(units);
    return units;
}

// No value means that the rows disagree, which differs from an empty string: that is the answer
// for no units field, no rows or rows without a unit. "mV", "mV" gives "mV"; "mV", "AU" gives no
// value.
std::optional<CString> RptGrp::SharedChannelUnit(const FieldDef* units, const RowArray& rows) {
    std::vector<CString> each(units ? static_cast<size_t>(rows.GetSize()) : 0);
    for (size_t i = 0; i < each.size(); ++i)
        units->Get(rows.GetAt(static_cast<int>(i)), each[i]);
    const std::vector<UnitMembers> byUnit = ByUnit(each);
    if (byUnit.size() > 1)
        return std::nullopt;
    return byUnit.empty() ? CString() : byUnit.front().unit;
}

// Groups positions by unit, with the units in order of first appearance. For "mV", "AU", "mV" the
// result is mV with 0 and 2, then AU with 1.
std::vector<RptGrp::UnitMembers> RptGrp::ByUnit(const std::vector<CString>& units) {
    std::vector<UnitMembers> byUnit;
    std::map<std::string, size_t> at; // a unit's place in byUnit
    for (size_t i = 0; i < units.size(); ++i) {
        // The size of byUnit is the place a new unit will get. For a known unit try_emplace keeps
        // the stored place and ignores this one.
        const auto [place, added] = at.try_emplace(std::string((LPCTSTR)units[i]), byUnit.size());
        if (added)
            byUnit.push_back({units[i], {}});
        byUnit[place->second].members.push_back(static_cast<int>(i));
    }
    return byUnit;
}

// When units differ there is no single unit to show, so the text is empty.
CString RptGrp::ShownSignalUnit(const CString& stored, const std::optional<CString>& shared) {
    return shared ? Peak::SignalUnit(stored, *shared) : CString();
}

std::pair<CString, CString> RptGrp::Where() const {
    return {m_def ? m_def->m_name : CString(),
            m_assist && m_assist->Method() ? m_assist->Method()->m_name : CString()};
}

void RptGrp::LogWhere(UINT where) {
    if (!m_assist)
        return;
    const auto [def, method] = Where();
    m_assist->General(MsgBoard::Error, where, (LPCTSTR)def, (LPCTSTR)method);
}

void RptGrp::LogMixedUnits(const std::vector<UnitMembers>& units) {
    if (!m_assist || units.size() < 2)
        return;
    CString names;
    for (const UnitMembers& u : units)
        names += (names.IsEmpty() ? "" : ", ") + u.unit;
    const auto [def, method] = Where();
    m_assist->General(MsgBoard::Warning, kMixedUnits, (LPCTSTR)def, (LPCTSTR)method, (LPCTSTR)names);
}

// The flag is cleared after the reset, so data is dropped once per change and not at each drawing.
void RptGrp::ResetIfChanged() {
    if (m_def && m_def->m_changed) {
        ResetData();
        m_def->m_changed = 0;
    }
}

// Decides whether a plot may draw itself. On false, *out already holds the device context to
// return, after a placeholder or a failed option; on true, *out is untouched and the caller goes
// on. Either option is enough, an orOption of 0 means there is no alternative, and a missing
// assist or project counts as a missing option.
bool RptGrp::BeginPlot(CDC* dc, DrawDef* def, Options option, Options orOption, CDC** out) {
    const ProjectBase* project = m_assist ? m_assist->m_project : nullptr;
    if (!project || (!project->HasOption(option) && (orOption == 0 || !project->HasOption(orOption)))) {
        *out = FailedOption(dc, def, option);
        return false;
    }
    if (WantsPlaceholder(dc) || !m_def) {
        *out = RptGrp::Draw(dc, def);
        return false;
    }
    ResetIfChanged();
    return true;
}

// Matches the table's columns to the fetched fields by id and copies their offsets, so the columns
// can read the rows directly. A column that was not fetched gets NoStorage, which also clears an
// offset left from an earlier fetch.
void RptGrp::SetColumnOffsets(DefTable& def, const FieldDefs& fields) {
    for (int c = 0; c < def.NumCols(); ++c) {
        auto* column = const_cast<FieldDef*>(def.GetColDefs().GetAt(c)->GetFieldDef());
        if (!column)
            continue;
        const FieldDef* field = fields.GetDef(column->GetId());
        column->SetOffset(field ? field->GetOffset() : FieldDef::NoStorage);
    }
}

void RptGrp::ClipOnScreen(CDC* dc, CRgn& clip) {
    if (dc->IsPrinting())
        return;
    // Clip regions are in device units, so the tracker rectangle must be brought up to date first.
    LPtoDP(dc);
    clip.CreateRectRgnIndirect(&m_tracker.m_rect);
    dc->SelectClipRgn(&clip);
}

// Closes a drawing: lifts the clipping, frames the group on screen and moves the pen for the next
// group. Passes a null context through untouched.
CDC* RptGrp::EndDraw(CDC* dc, int bottom, int printedBottom) {
    if (!dc)
        return dc;
    dc->SelectClipRgn(nullptr);
    const bool printing = dc->IsPrinting() != 0;
    if (!printing) {
        // Must come before the pen moves below, since the group's rectangle is measured from the
        // pen.
        LPtoDP(dc);
        m_tracker.Draw(dc);
    }
    if (m_assist)
        m_assist->m_pen.y = printing ? printedBottom : bottom;
    return dc;
}

// The plain form of a group: its name in a frame on screen, or on a grey box in print. It does not
// use def, and it leaves the pen at the group's bottom as a full drawing would.
CDC* RptGrp::Draw(CDC* dc, DrawDef* def) {
    CRect r = GetBoundingRect();
    if (!dc->IsPrinting()) {
        LPtoDP(dc);
        m_tracker.Draw(dc);
    } else {
        DCScope grey(dc);
        grey.SelectStock(LTGRAY_BRUSH);
        dc->Rectangle(&r);
    }
    // Declared before the scope that selects it, so it is destroyed after that scope has ended.
    CFont font;
    // The mask keeps the primary language and drops the regional part, so all variants of a
    // language get the same charset.
    const BYTE charset = (GetUserDefaultLangID() & 0x3FF) == 0x11 ? static_cast<BYTE>(128) : ANSI_CHARSET;
    // A negative height asks for the height of the characters, not of the whole cell.
    font.CreateFont(-139, 0, 0, 0, FW_NORMAL, TRUE, FALSE, FALSE, charset, 0, 0, 0, 0, "Arial");
    DCScope scope(dc);
    scope.Select(&font);
    scope.BkMode(TRANSPARENT);
    scope.TextColor(RGB(0, 0, 0x80));
    dc->DrawText(m_def ? m_def->m_name : CString(), &r, DT_CENTER);
    if (m_assist)
        m_assist->m_pen.y = GetBoundingRect().bottom;
    return dc;
}

// Shows the message of a missing option in place of the group's name. In print nothing is drawn
// and the pen stays where it is.
CDC* RptGrp::FailedOption(CDC* dc, DrawDef* def, Options option) {
    CString message;
    if (const UINT id = OptionMessage(option))
        message.Format(id, m_def ? (LPCTSTR)m_def->m_name : "",
                       m_assist && m_assist->m_project ? (LPCTSTR)m_assist->m_project->GetName() : "");
    if (dc->IsPrinting() || !m_def)
        return dc;
    const CString name = m_def->m_name;
    // Draw prints the definition's name, so the message stands in for it during this one call. The
    // name must be put back before returning, or it would be stored with the definition.
    m_def->m_name = message;
    dc = RptGrp::Draw(dc, def);
    m_def->m_name = name;
    return dc;
}

int RptGrp::OutsideGrp(CDC* dc, const CPoint& pen, const CRect& rect) const {
    return !dc->IsPrinting() && pen.y > rect.bottom ? 1 : 0;
}

// Applies the peak rejection to fetched rows. A test runs only if it is set and its field was
// fetched with storage; when none can run, the rows stay as they are. Without blank, rejected rows
// are deleted; with it, they stay and only the listed fields become null, so the row count is
// kept.
void RptGrp::RemoveBogusRows(const PeakReject& rej, FieldDefPtrs& fields, RowArray& rows,
                             FieldDefPtrs* blank) {
    if (m_assist) {
        m_assist->Step(16718);
    }
    auto usable = [&](UINT id) -> FieldDef* {
        int index = -1;
        if (!fields.FindById(id, index))
            return nullptr;
        FieldDef* f = fields.GetAt(index);
        return f->GetOffset() == FieldDef::NoStorage ? nullptr : f;
    };
    FieldDef* area = rej.minimum1 != kMissing ? usable(FieldIds::PeakArea) : nullptr;
    FieldDef* height = rej.minimum2 != kMissing ? usable(FieldIds::PeakHeight) : nullptr;
    const bool anyOff =
        std::any_of(std::begin(rej.accept), std::end(rej.accept), [](int a) { return a == 0; });
    FieldDef* type = anyOff ? usable(FieldIds::PeakType) : nullptr;
    if (!area && !height && !type)
        return;
    // Flags in order for the peak types 2, 3, 1, 4, 5, 6.
    static const int typeOfFlag[6] = {2, 3, 1, 4, 5, 6};
    auto rejected = [&](const void* row) {
        double v = 0.0;
        // A value equal to the minimum is kept: with a minimum of 100, 99.9 is rejected and 100
        // stays.
        if (area && (area->Get(row, v), !(v >= rej.minimum1)))
            return true;
        if (height && (height->Get(row, v), v < rej.minimum2))
            return true;
        int t = 0;
        if (type && type->Get(row, t) == 0)
            for (int i = 0; i < 6; ++i)
                if (typeOfFlag[i] == t && rej.accept[i] == 0)
                    return true;
        return false;
    };
    for (int i = 0; i < rows.GetSize();) {
        void* row = rows.GetAt(i);
        if (!rejected(row)) {
            ++i;
        } else if (!blank) {
            // The index stays, because the next row has moved into this place.
            rows.DeleteAt(i);
        } else {
            for (int f = 0; f < blank->GetSize(); ++f)
                blank->GetAt(f)->SetNull(row);
            ++i;
        }
    }
}

// Sorts ids by the definition's order keys through a query. Ids are appended, so out should arrive
// empty and must not be the same list as in. An id the query does not return is left out.
void RptGrp::OrderIds(const Ids& in, int dbClass, Ids& out) {
    if (in.GetSize() == 0)
        return;
    const FieldDefPtrs* orderBy = OrderByOf(m_def);
    const UINT idField = IdFieldOf(dbClass);
    if (orderBy && idField) {
        FieldDefPtrs wanted(1);
        // The id column of the class's own table: a column without a table is never read.
        wanted.Add(new FieldDef(idField, FieldDef::Id, 0, SqlHelper::ClassTable(dbClass), "id"));
        SqlHelper::FigureOffsets(wanted);
        FieldDefPtrs order(*orderBy);
        RowArray rows;
        if (Viewer::Apply(wanted, dbClass, in, order, rows, 0) == 0)
            for (int i = 0; i < rows.GetSize(); ++i) {
                int id = 0;
                if (wanted.GetAt(0)->Get(rows.GetAt(i), id) == 0)
                    out.Add(static_cast<DWORD>(id));
            }
    }
    // Without keys, without an id field, or when the query fails or returns nothing, the given
    // order is used.
    if (out.GetSize() == 0)
        out = in;
}

// Library spectra are ordered by a query of their id and date: a pair the query returns is
// taken back from `in` by its id and the text of its date, so the dates keep their exact
// values.
void RptGrp::OrderIds(const IdentDates& in, int dbClass, IdentDates& out) {
    // With one list as both input and output, the loop below would append to what it reads.
    if (&in == &out || in.GetSize() == 0)
        return;
    const auto* table = dynamic_cast<const DefTable*>(m_def);
    // A table's own order keys take precedence over the general ones of the definition.
    const FieldDefPtrs* orderBy =
        table && table->m_orderBy.GetSize() > 0 ? &table->m_orderBy : OrderByOf(m_def);
    const CString tableName = SqlHelper::ClassTable(dbClass);
    if (orderBy && (dbClass == DbUVLibSpectrum || dbClass == DbMSLibSpectrum)) {
        FieldDefPtrs wanted(1);
        wanted.Add(new FieldDef(1, FieldDef::Id, 0, tableName, "id"));
        wanted.Add(new FieldDef(2, FieldDef::String, 32, tableName, "dated"));
        SqlHelper::FigureOffsets(wanted);
        std::map<std::pair<UINT, std::string>, int> positions;
        // For a pair that occurs twice, emplace keeps the first position.
        for (int i = 0; i < in.GetSize(); ++i)
            positions.emplace(std::pair{in[i].id, std::string(in[i].date.Format())}, i);
        FieldDefPtrs order(*orderBy);
        RowArray rows;
        if (Viewer::Apply(wanted, dbClass, in, order, rows, 0) == 0)
            for (int i = 0; i < rows.GetSize(); ++i) {
                int id = 0;
                CString dated;
                if (wanted.GetAt(0)->Get(rows.GetAt(i), id) != 0 ||
                    wanted.GetAt(1)->Get(rows.GetAt(i), dated) != 0)
                    continue;
                const auto found = positions.find({static_cast<UINT>(id), std::string(dated)});
                if (found != positions.end())
                    out.Add(in[found->second]);
            }
    }
    if (out.GetSize() == 0)
        out = in;
}

// Distributions already loaded are counted as they are; only with none loaded is the run asked.
int RptGrp::GPCDistsToList(int loaded) {
    if (!m_assist)
        return 0;
    m_assist->PeekAndPump();
    if (loaded > 0)
        return loaded;
    const int count = NumGPCDists();
    return count > 0 ? count : 0;
}

// Splits a run into ordered results and, for a run of GPC peaks, ordered peaks. Returns false for
// other classes. A run of results is not filtered by kind and leaves peaks untouched.
bool RptGrp::GPCResultsOfRun(Ids& results, Ids& peaks) {
    if (!m_assist || GetDataType() != IdList)
        return false;
    if (m_assist->m_dbClass == DbResult) {
        OrderIds(m_assist->m_ids, DbResult, results);
        return true;
    }
    if (m_assist->m_dbClass != DbPeakGPC)
        return false;
    OrderIds(m_assist->m_ids, DbPeakGPC, peaks);
    // Results follow the order of their peaks: peaks of results 5, 5, 6 give 5, 6 after the
    // repeats are removed.
    for (int i = 0; i < peaks.GetSize(); ++i)
        results.Add(PeakGPC::GetResultId(peaks[i]));
    results.RemoveDuplicates();
    return true;
}

// For GPC peaks each id counts as one distribution; results need the counter.
int RptGrp::NumGPCDists() {
    if (GetDataType() != IdList)
        return 0;
    if (m_assist->m_dbClass == DbPeakGPC)
        return m_assist->m_ids.GetSize();
    if (m_assist->m_dbClass != DbResult)
        return 0;
    return GpcDistCounter().Count(m_assist->m_ids);
}

// Starts a new group whenever the field's text differs from the row before, so rows must be sorted
// by it: A, A, B, A gives three groups. Without a field all rows form one group, and with no rows
// a single empty group is appended.
void RptGrp::GroupRows(FieldDef* field, RowArray& rows, RowArrays& out) {
    auto* group = new RowArray(0);
    CString key;
    for (int i = 0; i < rows.GetSize(); ++i) {
        CString text;
        if (field)
            field->Get(rows.GetAt(i), text);
        if (i > 0 && text != key) {
            out.Append(group);
            group = new RowArray(0);
        }
        if (i == 0 || text != key)
            key = text;
        group->Add(rows.GetAt(i));
    }
    out.Append(group);
}

// ---- RptGrps

RptGrps::RptGrps(const RptGrps& other) : MObArray(1) {
    for (int i = 0; i < other.GetSize(); ++i)
        Add(other.GetAt(i)->Clone());
}

RptGrps& RptGrps::operator=(const RptGrps& other) {
    if (this == &other)
        return *this;
    DeleteAll();
    for (int i = 0; i < other.GetSize(); ++i) {
        RptGrp* source = other.GetAt(i);
        // A class that cannot be created dynamically yields null here and is cloned instead.
        auto* copy = static_cast<RptGrp*>(source->GetRuntimeClass()->CreateObject());
        if (!copy)
            copy = source->Clone();
        else
            *copy = *source;
        Add(copy);
    }
    return *this;
}

void RptGrps::Serialize(CArchive& ar) {
    MObArray::Serialize(ar);
    if (ar.IsStoring())
        return;
    for (int i = 0; i < GetSize(); ++i) {
        // The other methods use the elements without a null check, so one empty element makes the
        // whole list unusable. It is emptied before the throw.
        if (!MObArray::GetAt(i)) {
            DeleteAll();
            AfxThrowArchiveException(CArchiveException::badIndex);
        }
    }
}

int RptGrps::Find(RptGrp* g, int* index) const {
    int found = -1;
    const BOOL ok = FindElement(g, found);
    if (index)
        *index = ok ? found : -1;
    return ok ? 1 : 0;
}

// Returns the first hit, so order decides between overlapping groups; index 0 is the front. Points
// on the right or bottom edge lie outside, as PtInRect excludes them.
RptGrp* RptGrps::Find(const CPoint& p, int order) const {
    if (order != FrontToBack && order != BackToFront)
        return nullptr;
    const int n = GetSize();
    for (int k = 0; k < n; ++k) {
        RptGrp* g = GetAt(order == FrontToBack ? k : n - 1 - k);
        if (g->BoundsDP().PtInRect(p))
            return g;
    }
    return nullptr;
}

RptGrp* RptGrps::Find(const CRuntimeClass* cls) const {
    // Compares for the exact class, so a group of a derived class is not found.
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i)->GetRuntimeClass() == cls)
            return GetAt(i);
    return nullptr;
}

// Adds the groups themselves and not copies, so changes made through out show here too.
void RptGrps::GetSelected(RptGrps& out) const {
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i)->Selected())
            out.Add(GetAt(i));
}

void RptGrps::SortDP() {
    std::vector<RptGrp*> groups;
    for (int i = 0; i < GetSize(); ++i)
        groups.push_back(GetAt(i));
    // Stable, so groups with the same top keep their present order.
    std::stable_sort(groups.begin(), groups.end(),
                     [](RptGrp* a, RptGrp* b) { return a->BoundsDP().top < b->BoundsDP().top; });
    for (int i = 0; i < GetSize(); ++i)
        SetAt(i, groups[static_cast<size_t>(i)]);
}

int RptGrps::TotalProgressTicks() const {
    int total = 0;
    for (int i = 0; i < GetSize(); ++i)
        total += GetAt(i)->TotalProgressTicks();
    return total;
}

// Plays through the stacking without drawing. Origins 0 and 100 with heights 300 and 200 give 0 to
// 300, then 400 to 600, together 0 to 600. Only the first group's assist is moved, so the groups
// are expected to share it.
CRect RptGrps::GetBoundingRect() const {
    CRect result(0, 0, 0, 0);
    if (GetSize() == 0 || !GetAt(0)->Assist())
        return result;
    RgAssist* assist = GetAt(0)->Assist();
    const CPoint saved = assist->m_pen;
    assist->m_pen = CPoint(0, 0);
    for (int i = 0; i < GetSize(); ++i) {
        const CRect r = GetAt(i)->GetBoundingRect();
        result = i == 0 ? r : (result | r);
        assist->m_pen.y = r.bottom;
    }
    // The pen is shared with the drawing, so this measurement must leave it unchanged.
    assist->m_pen = saved;
    return result;
}

CRect RptGrps::BoundsDP() const {
    CRect result(0, 0, 0, 0);
    for (int i = 0; i < GetSize(); ++i)
        result = i == 0 ? GetAt(i)->BoundsDP() : (result | GetAt(i)->BoundsDP());
    return result;
}

// Each group draws on the context the one before returned, and a null context ends the loop.
CDC* RptGrps::Draw(CDC* dc) const {
    for (int i = 0; i < GetSize() && dc; ++i)
        dc = GetAt(i)->Draw(dc, GetAt(i)->Def());
    return dc;
}

// Takes over positions changed on screen. Sorting comes first because each origin is measured from
// the bottom of the group above: with one at 0 to 300 and the next at 400, the second gets origin
// y 100. The pen is not put back afterwards.
void RptGrps::UpdateGrpBounds(CDC* dc, int first) {
    SortDP();
    for (int i = 0; i < GetSize(); ++i) {
        RptGrp* g = GetAt(i);
        g->DPtoLP(dc, i == 0 ? first : 0);
        // The size was just updated by DPtoLP, so this is the new bottom and the base for the next
        // group.
        if (g->Assist())
            g->Assist()->m_pen.y = g->GetBoundingRect().bottom;
    }
}
