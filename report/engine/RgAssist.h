// RgAssist: the generation context of a report. Every group receives it while a report is
// generated and reaches through it the page limits and page breaks, the pen position,
// progress and cancel, the error log, the id checks, the peak filter and the shared drawing
// of data fields, headings, titles, field and string blocks and legends. RgRepGen derives
// from it and runs the generation.
#pragma once

#include "platform/framework/types/IdentDates.h"
#include "platform/framework/types/Ids.h"
#include "platform/framework/ui/MsgBoard.h"
#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/objects/CString.h"
#include "report/engine/RptRecords.h"
#include "report/engine/RunCurves.h"
#include "report/engine/RunResults.h"

#include <memory>
#include <vector>

class CWnd;
class DrawDef;
class DrawDef2D;
class FieldDefs;
class FieldDefPtrs;
class LegendRows;
class ProjectBase;
class RptGrp;
class RptGrps;
class RptMethod;
class DefTable;
class TableDrawable;

// Progress messages to the progress window, and the cancel request it sends to its parent.
enum : UINT {
    WM_RG_CANCEL = 0x464,
    WM_RG_SETGRPNAME = 0x465,
    WM_RG_SETGRPACTION = 0x466,
    WM_RG_SETGRPRANGE = 0x467,
    WM_RG_SETRPTRANGE = 0x468,
    WM_RG_INCGRPBAR = 0x469,
    WM_RG_INCRPTBAR = 0x46A
};

// Placement of a label and a value: 0 label value, 1 value label, 2 label above value,
// 3 value above label, 4 value only.
enum LabelPos { LabelValue = 0, ValueLabel = 1, LabelAbove = 2, ValueAbove = 3, ValueOnly = 4 };
enum TextAlign { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };

class RgAssist : public CObject {
    DECLARE_DYNCREATE(RgAssist)
public:
    // Batching of ids into reports.
    enum ReportType { PerId = 1, AllIds = 2, PerVial = 3, PerInjection = 4 };
    // The page limit while exporting to one long page.
    static constexpr int ExportLimit = 2147483547;
    // The host's names of the summary functions by number, one a line, none (0) empty.
    static constexpr UINT SumFuncNames = 16719;

    RgAssist();
    RgAssist(const RgAssist&) = delete;
    RgAssist& operator=(const RgAssist&) = delete;
    ~RgAssist() override;

    void SetProgressWnd(CWnd* wnd) { m_progressWnd = wnd; }
    void SetUserNameTypeProj(const char* user, const char* type, ProjectBase* project, const char* extra);
    int AllowPageBreak() const { return m_allowPageBreak; }
    void AllowPageBreak(int on) { m_allowPageBreak = on; }
    int IsExporting() const { return m_exporting; }
    void IsExporting(int on) { m_exporting = on; }
    int NumPages() const { return static_cast<int>(m_pages.size()); }
    HENHMETAFILE Page(int index) const { return m_pages.at(static_cast<size_t>(index)); }
    RptMethod* Method() const { return m_method; }
    // The runs' curves and results kept for overlays while a report is generated.
    RunCurves& Curves() { return m_runCurves; }
    RunResults& Results() { return m_runResults; }
    const CStringArray& ErrorLog() const { return m_errorLog; }
    // The messages that the last report printed at its end.
    const CStringArray& LastErrorLog() const { return m_lastErrorLog; }

    // Progress: each sends its message to the progress window (when there is one) and pumps.
    void SetGrpName(const char* name);
    void SetGrpAction(const char* text);
    void SetGrpAction(UINT stringId); // the text of string resource `stringId`
    // One step of a group's work: its action shown, the group's bar moved on by one tick.
    void Step(UINT action);
    void SetGrpRange(int ticks);
    void SetRptRange(int ticks);
    void IncGrpBar(int step);
    void IncRptBar(int step);
    void InitForGrp(RptGrp* group);

    int PeekAndPump();
    int OkToContinue();

    // Messages: into the error log while generating, else onto the message board.
    template <typename... Args> void General(MsgBoard::Severity s, UINT id, const Args&... args) {
        CString text;
        text.Format(id, args...);
        Post(s, MsgBoard::NoCategory, text);
    }
    template <typename... Args>
    void Specific(MsgBoard::Severity s, MsgBoard::Category c, UINT id, const Args&... args) {
        CString text;
        text.Format(id, args...);
        Post(s, c, text);
    }
    template <typename... Args> void Debug(const char* format, const Args&... args) {
        CString text;
        text.Format(format, args...);
        Post(MsgBoard::Debugging, MsgBoard::NoCategory, text);
    }
    void ClearErrorLog() { m_errorLog.RemoveAll(); }

    // Ids.
    void CheckIds(Ids& ids, int dbClass, int interactive);
    void CheckIds(IdentDates& ids, int dbClass, int interactive);
    static int SummarizeIds(const Ids& ids, int dbClass, ReportType type, std::vector<Ids>& out);
    // The method set with which the data of the first id was acquired: its name and text.
    // 0, both texts unchanged, when there is no injection behind the id or it cannot be read,
    // or when no method set of that name is stored.
    static int GetMethods(const Ids& ids, int dbClass, CString& methodSetName, CString& setText);
    int IsPeakOk(unsigned& id, int key) const;
    int IsPeakOk(const CString& name) const;

    // Pages.
    HDC CreatePage();
    // A page metafile DC over `frame` (0.01 mm) against the reference device, in thousandths of
    // an inch with y down.
    HDC CreatePage(const RECT& frame);
    CDC* StartNewPage(HDC previous);
    CDC* PrintGrps(CDC* dc, RptGrps* groups);
    CDC* PrintErrorLog(CDC* dc);
    int PgHasHeader() const;
    int GetMaxY();
    int GetMaxX();
    // The usable height of a page: its body bottom less its body top.
    int UsableHeight() const;
    CDC* CurrentPageDC() { return m_pageDC.GetSafeHdc() ? &m_pageDC : nullptr; }

    // Shared drawing, in page units (thousandths of an inch, y downwards).
    int DrawData(CDC* dc, const CString& label, const CString& value, int pos, int align, CRect& rect);
    LegendLine* LoadLegendLine(unsigned id, int dbClass, DrawDef2D* def);
    // Reads the legend rows of the objects `ids` for `def` in one query, for LoadLegendLine to make
    // their lines of, until ForgetLegendRows.
    void ReadLegendRows(const Ids& ids, int dbClass, DrawDef2D* def);
    void ForgetLegendRows();
    // The legend line of object `id` from the values of `fields`: per field its caption, its
    // unit when it has one, and its value followed by a space (captions alone when the
    // object is not found). The caller owns the line.
    LegendLine* LoadLegendLine(unsigned id, int dbClass, FieldDefPtrs fields);
    CDC* DrawLegend(CDC* dc, CRect& rect, DrawDef2D* def, LegendLines& lines);
    CDC* DrawSectionHeading(CDC* dc, const CString& text, CPoint& pt, DrawDef* def, int font);
    CDC* DrawErrorHeading(CDC* dc, CPoint& pt);
    CDC* DrawTitle(CDC* dc, CRect& rect, DrawDef2D* def);
    // The heading of an object drawn while printing is repeated at the top of each page started until
    // the object's listing ends (ForgetObjectHeading), so that no part of it stands without it.
    CDC* DrawTitle(CDC* dc, CObject* object, CPoint& pen, DrawDef* def, int mainFont, int subFont);
    void ForgetObjectHeading() { m_objectHeading = {}; }
    // While a report is printed with page breaks, object and section headings wait for the first lines
    // of what they head, so that none is left alone at a page's foot. Before its first line a block
    // (`block` high whole, `start` high for its first lines) calls KeepHeadingsWith: the block and the
    // headings waiting above it stay on this page when it fits (whole when it fits on a page, else its
    // start), or go together to the next page. DrawWaitingHeadings draws them where they stand; a group
    // calls it when it ends, and a page that ends draws those on it.
    CDC* KeepHeadingsWith(CDC* dc, CPoint& pen, int block, int start);
    void DrawWaitingHeadings(CDC* dc);
    CDC* DrawFields(CDC* dc, const CString& heading, const FieldDefs* fields, const void* object, CPoint& pen,
                    DrawDef* def, int headFont, int textFont);
    CDC* DrawStrings(CDC* dc, const CString& heading, const CStringArray* lines, CPoint& pen, DrawDef* def,
                     int headFont, int textFont);
    CDC* DrawErrorStrings(CDC* dc, CPoint& pen);

    // Report tables: the paginator cuts a table into blocks of columns and chunks of rows
    // under copies of its title, across pages when printing; it leaves topLeft.y under what
    // it drew and returns the DC to go on with.
    CDC* DrawTable(CDC* dc, TableDrawable& td, CPoint& topLeft, CPoint& bottomRight);
    // A temporary table of `rows` (host objects read through `cols`, or the definition's
    // columns when null).
    CDC* DrawTable(CDC* dc, const FieldDefs* cols, CObArray& rows, CPoint& topLeft, CPoint& bottomRight,
                   DefTable& def);
    // A row group: data records followed by one record per summary row, with a fault list
    // per row.
    CDC* DrawTable(CDC* dc, CPtrArray& rows, FaultArray& faults, SumRows& sums, CPoint& topLeft,
                   CPoint& bottomRight, DefTable& def);
    // Hides the columns that are empty in every row; 1 when it hid one.
    int HideBlankCols(TableDrawable& td);

    // Inputs the host sets before generating.
    PeakIds m_peakFilter;
    int m_dbClass = 0;
    Ids m_ids;
    IdentDates m_identDates;
    CObject* m_object = nullptr;

    CPoint m_pen{0, 0};
    int m_cancel = 0;
    int m_pump = 1;
    int m_placeholders = 0;
    int m_pageMark = -2147483647 - 1;
    CString m_userName, m_userType, m_extraText;
    ProjectBase* m_project = nullptr;

protected:
    void Post(MsgBoard::Severity s, MsgBoard::Category c, CString text);
    void Send(UINT message, LPARAM value);
    // A new page when printing with page breaks allowed and `bottom` passes the page bottom;
    // the pen's y on the new page, or `y` unchanged.
    CDC* BreakIfBelow(CDC* dc, int bottom, int& y);
    void LayOutLines(CDC*& dc, const CStringArray& lines, CPoint& pen, CFont* font, COLORREF color);
    // The heading text between a line above and one below, at `pt`, which moves under it; null when the
    // report stops at the page break it needs. While headings wait, it waits.
    CDC* DrawLinedHeading(CDC* dc, const CString& text, CPoint& pt, CFont* font, COLORREF colour);
    // Draws that heading, `height` high, in the font and colour selected.
    void DrawHeadingLines(CDC* dc, const CString& text, CPoint& pt, int height);
    void ClearMetafiles();
    void ReplayTemplate(HDC hdc, HENHMETAFILE emf);
    // Ends the page on `hdc` with its footer, drawn last so that the page's text ends with it;
    // the page is the first when no page is kept yet.
    void ReplayFooter(HDC hdc);
    // The legend line of object `id` from the values of `wanted`, taken from the rows read ahead
    // for `def` when they hold it; `found` is the number of the object's rows.
    LegendLine* LegendFromFields(unsigned id, int dbClass, const DrawDef2D* def, FieldDefPtrs& wanted,
                                 int& found);
    // A page is finished while the report goes on (index in m_pages); the last page is not told.
    virtual void PageFinished(int index) {}

    // An object's heading as it is drawn, and as a new page repeats it: its main line and the left and
    // right texts under it, in the fonts and colours of the two lines, at x. Held as texts and fonts, it
    // outlives the object and the definition it was made of.
    struct ObjectHeading {
        bool set = false;
        CString main, left, right;
        LOGFONT mainFont{}, subFont{};
        COLORREF mainColour = 0, subColour = 0;
        int x = 0;
    };
    // A heading waiting for its first lines: an object's heading, or else a section's text between
    // lines in `font` and `colour`; `at` is its top left, `height` its height.
    struct WaitingHeading {
        ObjectHeading object;
        CString text;
        LOGFONT font{};
        COLORREF colour = 0;
        CPoint at;
        int height = 0;
    };
    // Whether headings drawn on `dc` wait for their first lines.
    bool HeadingsWait(CDC* dc) const { return m_allowPageBreak && dc->IsPrinting(); }
    // Adds `heading` at `pen`, which moves under it; a heading that would pass the page's foot goes to
    // the next page with those waiting above it.
    CDC* Wait(CDC* dc, CPoint& pen, WaitingHeading heading);
    // Starts a new page and moves the waiting headings and `pen` onto it, as far below its top as
    // they stood below the first of them.
    CDC* MoveWaitingHeadings(CDC* dc, CPoint& pen);
    // The heading of `object` in fonts `mainFont` and `subFont` of `def` on `dc`, at x; false when the
    // object has none.
    bool MakeObjectHeading(CDC* dc, CObject* object, DrawDef* def, int mainFont, int subFont, int x,
                           ObjectHeading& heading) const;
    // The heading drawn at `pen`, which moves under it (measured only when `draw` is false); its height.
    int DrawObjectHeading(CDC* dc, const ObjectHeading& heading, CPoint& pen, bool draw);

    CWnd* m_progressWnd = nullptr;
    CStringArray m_errorLog;
    CStringArray m_lastErrorLog;
    int m_allowPageBreak = 1;
    int m_exporting = 0;
    int m_generating = 0;
    RptMethod* m_method = nullptr;
    RunCurves m_runCurves;
    RunResults m_runResults;
    // The legend rows read ahead for a plot definition's objects.
    std::unique_ptr<LegendRows> m_legendRows;
    const DrawDef2D* m_legendDef = nullptr;
    int m_legendClass = 0;
    int m_bodyLimit = 0;
    int m_headerHeight = 0;
    int m_firstBodyLimit = 0;
    int m_firstHeaderHeight = 0;
    CDC m_pageDC; // the page being recorded
    HENHMETAFILE m_header = nullptr, m_footer = nullptr, m_firstHeader = nullptr, m_firstFooter = nullptr;
    std::vector<HENHMETAFILE> m_pages;
    // The device whose resolution pages are recorded against.
    HDC m_reference = nullptr;
    ObjectHeading m_objectHeading;
    std::vector<WaitingHeading> m_waiting; // in their order down the page
};
