// RptGrp: the base of every report group, stored inside report methods and drawn into page
// metafiles. It owns its definition, keeps its origin relative to the context's pen, a
// selection tracker for the layout editor and, while a report runs, the generation context.
// RptGrps: the owning list of groups that a report method holds five times.
#pragma once

#include "platform/datamodel/definitions/DrawDef.h"
#include "platform/datamodel/results/PeakReject.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/types/IdentDates.h"
#include "platform/framework/types/Ids.h"
#include "platform/framework/types/MObArray.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/windows/CRectTracker.h"

#include <optional>
#include <utility>
#include <vector>

class CDC;
class CRgn;
class CStringList;
class DefTable;
class FieldDef;
class FieldDefs;
class FieldDefPtrs;
class RgAssist;
class RowArray;
class RowArrays;

class RptGrp : public CObject, public MDrawable {
    DECLARE_SERIAL(RptGrp)
public:
    enum DataType { ExplicitObject = 0, NoData = 1, IdList = 2 };
    // Project options a group may need, by number.
    using Options = int;

    explicit RptGrp(DrawDef* def = nullptr, RgAssist* assist = nullptr);
    RptGrp(const RptGrp& other);
    ~RptGrp() override;

    void Serialize(CArchive& ar) override;
    virtual void CopyDef(const DrawDef& def);
    virtual void DPtoLP(CDC* dc, int first);
    virtual void GetFontNames(CStringList& names);
    virtual void GetPenNames(CStringList& names);
    virtual CDC* Print(CDC* dc, DrawDef* def);
    virtual int TotalProgressTicks() { return 0; }
    virtual void ResetData() {}
    virtual void SetAssist(RgAssist* assist) { m_assist = assist; }
    virtual int HasSignOff() { return 0; }
    virtual RptGrp& operator=(const RptGrp& other);
    virtual RptGrp* Clone() const { return new RptGrp(*this); }
    // Whether the group reports objects of database class `dbClass`, or reaches the objects it
    // reports through them; a group that shows no stored objects takes any class.
    virtual bool TakesClass(int dbClass) const { return true; }
    // Whether `dbClass` is one of runs: results or chromatograms (a sample set is run on its
    // chromatograms).
    static bool IsRunClass(int dbClass);
    // Whether the run is anything but ids of a class that the group does not take.
    bool TakesRunClass();
    // Whether the group is to be printed on the run: on ids of a class it does not take, it logs
    // each of them with the kind of object it reports, so that the report never passes for
    // complete, and prints nothing rather than an empty table or plot.
    virtual bool TakesRun();

    // The placeholder: the group's frame and its definition's name.
    CDC* Draw(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc) override { return dc; }
    CRect GetBoundingRect() override;

    DrawDef* Def() const { return m_def; }
    void Def(DrawDef* def);
    // Takes `def` without deleting the definition held, which another owner holds.
    void AdoptDef(DrawDef* def) { m_def = def; }
    CPoint& Origin() { return m_origin; }
    void Origin(const CPoint& p) { m_origin = p; }
    CRect& BoundsDP() { return m_tracker.m_rect; }
    void BoundsDP(const RECT* r) { m_tracker.m_rect = *r; }
    CRect BoundsInflated() const;
    int Selected() const { return (m_tracker.m_nStyle & CRectTracker::resizeInside) != 0; }
    void Selected(int on);
    RgAssist* Assist() const { return m_assist; }
    CRectTracker& Tracker() { return m_tracker; }

    void LPtoDP(CDC* dc);
    void Offset(const CPoint& p);
    CDC* FitGrpOnPage(CDC* dc);
    CDC* DrawAndMove(CDC* dc, DrawDef* def, CPoint& start);
    // The placeholder showing the message of a missing project option (nothing when printing).
    CDC* FailedOption(CDC* dc, DrawDef* def, Options option);
    // On screen: whether the pen has passed the bottom of `rect`; never when printing.
    int OutsideGrp(CDC* dc, const CPoint& pen, const CRect& rect) const;

    void RemoveBogusRows(const PeakReject& rej, FieldDefPtrs& fields, RowArray& rows, FieldDefPtrs* blank);
    void OrderIds(const Ids& in, int dbClass, Ids& out);
    void OrderIds(const IdentDates& in, int dbClass, IdentDates& out);
    static void GroupRows(FieldDef* field, RowArray& rows, RowArrays& out);
    // The name a peak is shown by: its own, or an unnamed peak's retention time ("at 4.444 min");
    // empty for a peak with neither.
    static CString PeakName(const CString& name, double retTime);
    // Whether `field` holds the names of peaks.
    static bool IsPeakNameField(const FieldDef& field);
    // Whether a field is the peak's retention time.
    static bool IsPeakTimeField(const FieldDef& field);
    // A peak's area and height are in the unit of their channel's signal (Peak::InSignalUnit). The
    // column of that unit (chromatogram.units) in `query`, added to it, and to `added` when given,
    // where a field of `query` is an area or a height and the query lacks it; null when it has none.
    static FieldDef* AddChannelUnits(FieldDefPtrs& query, FieldDefPtrs* added);
    // The unit that the channels of `rows` share, read by `units`: empty when none is stored, none
    // when their units differ (a table of runs of several detectors).
    static std::optional<CString> SharedChannelUnit(const FieldDef* units, const RowArray& rows);
    // The members of a group (runs, spectra) that carry one unit, by their places in the group.
    struct UnitMembers {
        CString unit;
        std::vector<int> members;
    };
    // Members whose units are `units`, by unit: each unit once, in the order of its first member.
    static std::vector<UnitMembers> ByUnit(const std::vector<CString>& units);
    // The unit an area or height stored in `stored` shows on channels of `shared`: the channel's in
    // place of the signal's part, no unit on channels of differing units.
    static CString ShownSignalUnit(const CString& stored, const std::optional<CString>& shared);
    // The number of GPC peaks with a calculated distribution among the run's ids; a nonzero
    // database status (negative) in its place when a step fails.
    int NumGPCDists();
    // Data loaded for a definition that has been edited since are dropped.
    void ResetIfChanged();

protected:
    DataType GetDataType();
    // While the context asks for placeholders, a group on screen draws only that.
    bool WantsPlaceholder(CDC* dc) const;
    // A failure while loading, in the report's log: message `id` on `object`, then where it
    // happened (message `where`, 16112 unless told): the definition's name, then the report
    // method's.
    void LogFetchFailure(UINT id, UINT object);
    void LogWhere(UINT where = 16112);
    // The definition's name and the report method's, which say where a message comes from.
    std::pair<CString, CString> Where() const;
    // An overlay whose members carry more than one unit says so, naming the units.
    void LogMixedUnits(const std::vector<UnitMembers>& units);
    // A group logs each reported id that it leaves out for being of another kind (those not in
    // `taken`), with message `ofResult` for results, `ofChrom` for chromatograms and `ofOther`
    // for others, so that a report without part of the group's objects never passes for complete.
    void LogNotOfKind(const Ids& taken, UINT ofResult, UINT ofChrom = kNotAResult,
                      UINT ofOther = kNotAResult);
    static constexpr UINT kNotAResult = 16667, kNotALibrary = 16683, kNotAMethod = 16661;
    // The same for a group of library spectra: every reported id of a run on anything but libraries
    // (a run on library spectra names them by ident and date).
    void LogNotLibraries();
    // The same for a group of GPC distributions: each reported result that is no size-exclusion
    // result, then each size-exclusion result not in `given` (those that gave a distribution, or
    // were said to fail). A run on GPC peaks leaves none out.
    void LogNoGPCDists(const Ids& given);
    // The reported ids that `rows` come from, read through `fields` (which hold the result id, else
    // none is found): their results, or in a run on chromatograms the results' chromatograms.
    Ids RunIdsOfRows(const FieldDefPtrs& fields, const RowArray& rows) const;
    // The calibration curves behind the run's ids, in report order, each once: curve ids as they
    // are, or the curves of the results of the GPC types (2 and 6) with `gpc`, else of the others;
    // the results that gave one go to `results`.
    void CurvesOfRun(bool gpc, Ids& curves, Ids& results);
    // Logs each reported result that gave no curve of the kind (not in `results`); a run on curves
    // leaves none out, as a curve that cannot be read is said where it is read.
    void LogNoCurves(bool gpc, const Ids& results);
    // The GPC distributions a group lists: `loaded` when it holds some, else those counted
    // among the run's ids; none without a context or when the count fails.
    int GPCDistsToList(int loaded);
    // The run's GPC results in the group's order: the run's results, or the results of its
    // GPC peaks, each once, with those peaks in their order in `peaks`; false without a
    // context or ids, or for a run on anything else.
    bool GPCResultsOfRun(Ids& results, Ids& peaks);
    // The start of a plot's drawing: false, with the DC to return in *out, when the project has
    // neither `option` nor `orOption` (0: only the first is asked) or a layout placeholder
    // stands in; else data of an edited definition are dropped.
    bool BeginPlot(CDC* dc, DrawDef* def, Options option, Options orOption, CDC** out);
    // Points each column of `def` at the value of the field of the same id in `fields`; a
    // column of anything else has no place in those records and stays blank.
    static void SetColumnOffsets(DefTable& def, const FieldDefs& fields);
    // On screen: the group's rectangle in device units, which becomes the clip; nothing when
    // printing.
    void ClipOnScreen(CDC* dc, CRgn& clip);
    // The end of a plot's drawing: no clipping left, the tracker on screen, the pen at `bottom`.
    CDC* EndDraw(CDC* dc, int bottom) { return EndDraw(dc, bottom, bottom); }
    // The same for a drawing whose printed height is what it reached: the pen goes to
    // `printedBottom` when printing (nothing for a DC that is gone).
    CDC* EndDraw(CDC* dc, int bottom, int printedBottom);

    DrawDef* m_def = nullptr;
    CPoint m_origin{-1, -1};
    RgAssist* m_assist = nullptr;
    CRectTracker m_tracker;

private:
    void CopyBase(const RptGrp& other);
};

class RptGrps : public MObArray {
    DECLARE_SERIAL(RptGrps)
public:
    enum GrpSearchOrder { FrontToBack = 0, BackToFront = 1 };

    explicit RptGrps(int owns = 1) : MObArray(owns, RUNTIME_CLASS(RptGrp)) {}
    RptGrps(const RptGrps& other);
    virtual RptGrps& operator=(const RptGrps& other);

    RptGrp* GetAt(int i) const { return static_cast<RptGrp*>(MObArray::GetAt(i)); }

    // A list read from an archive holds a group in every place: one that holds none is refused, as
    // is an object of another class, and what it had read is freed.
    void Serialize(CArchive& ar) override;

    int Find(RptGrp* g, int* index) const;
    RptGrp* Find(const CPoint& p, int order) const;
    RptGrp* Find(const CRuntimeClass* cls) const;
    void GetSelected(RptGrps& out) const;
    void SortDP();
    int TotalProgressTicks() const;
    CRect GetBoundingRect() const;
    CRect BoundsDP() const;
    CDC* Draw(CDC* dc) const;
    void UpdateGrpBounds(CDC* dc, int first);
};
