/*
 * Carries the shared state of a report run: progress and cancel, the error log, the checks on the
 * ids to report, and the pages. Ids are checked against the database and the project's options,
 * then may be split into one list per report. Each page is recorded as an enhanced metafile;
 * starting a new one finishes the page before it with its footer, stores it, and replays the
 * header into the new one. The groups print in turn through the device context that each hands to
 * the next, and a null context ends the run.
 */
#include "report/engine/RgAssist.h"

#include "platform/datamodel/definitions/DefPage.h"
#include "platform/datamodel/methods/MethSet.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/results/ResultSet.h"
#include "platform/datamodel/samples/InjectionDB.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/datamodel/storage/Viewer.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/database/SqlCursor.h"
#include "platform/framework/database/SqlDialect.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/mfc/dialogs/CDialog.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "platform/win32/user/User.h"
#include "report/engine/LegendRows.h"
#include "report/engine/RptGrp.h"
#include "report/engine/RptMethod.h"
#include "report/output/PageNumberComment.h"
#include "table/drawing/EmptyCellMark.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

// Lets the class be created from its run-time class record, which needs the default constructor
// below.
IMPLEMENT_DYNCREATE(RgAssist, CObject)

namespace {

// Re-emits a page-number comment of a template into the page, so that the page resolves its
// own number, and the marks of a table's empty cells, so that the page's text keeps them; plays
// every other record. A damaged comment is skipped.
int PageTemplateRecordProc(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int handles, LPARAM) {
    // Tested before the general comment branch, since these marks are copied as they are. The
    // comment's data starts at dParm[1], because dParm[0] holds its byte count. Returning nonzero
    // keeps the enumeration going.
    if (EmptyCellMark::TopOf(record)) {
        GdiComment(hdc, EmptyCellMark::Size, reinterpret_cast<const BYTE*>(&record->dParm[1]));
        return 1;
    }
    // Twenty bytes are the 8-byte record header, the 4-byte data size and 8 bytes of data, so the
    // identifier read from dParm[1] lies inside the record.
    if (record->iType == EMR_GDICOMMENT && record->nSize >= 20 &&
        record->dParm[1] == PageNumberComment::Identifier) {
        const std::vector<BYTE> bytes = PageNumberComment::BytesOf(record);
        if (!bytes.empty())
            GdiComment(hdc, static_cast<UINT>(bytes.size()), bytes.data());
        return 1;
    }
    PlayEnhMetaFileRecord(hdc, table, record, static_cast<UINT>(handles));
    return 1;
}

// The table whose rows the ids of a class name; null for a class whose ids are not checked.
const char* CheckedTable(int dbClass) {
    // The name goes straight into the SQL text of StoredTypes, so it must come from these literals
    // and not from input.
    switch (dbClass) {
    case DbVial:
    case 9: return "vial";
    case DbChromatogram: return "chromatogram";
    case DbResult: return "result";
    case DbCalCurve:
    case 8: return "calcurve";
    case DbPeakGPC: return "peakgpc";
    case DbMethod: return "method";
    case DbSampleSet: return "sampleset";
    case 19: return "viewfilter";
    case DbInjection: return "injection";
    case DbResultSet: return "resultset";
    case DbLibrary: return "zelvar.library";
    default: return nullptr;
    }
}

// Whether the project option that an object needs goes by the type in its row.
bool Typed(int dbClass) {
    // Must list the classes that NeededOption tells apart by type. For any other class the query
    // returns 0 in place of the type column.
    return dbClass == DbChromatogram || dbClass == DbResult || dbClass == DbLibrary;
}

// These codes share an int with the option numbers: refusals lie below 0 and "no option" far above
// any option, so a value from 0 up to kNoOption is an option to ask the project for.
constexpr int kRefused = -1; // not permitted at all
constexpr int kRemoveQuietly = -2;
constexpr int kNoOption = 1 << 20;

// The project option an object of type `type` needs (0 and up), kRefused, kRemoveQuietly, or
// kNoOption.
int NeededOption(int dbClass, int type) {
    switch (dbClass) {
    case DbChromatogram:
        switch (type) {
        case 1: return kRefused;
        case 3: return ProjectBase::PhotodiodeArray;
        case 4:
        case 5: return ProjectBase::MassSpectra;
        default: return kNoOption;
        }
    case DbResult:
        switch (type) {
        // Such a result is dropped from the list without counting as refused or missing, so the
        // user sees no message for it.
        case 0: return kRemoveQuietly;
        case 2: return ProjectBase::SizeExclusion;
        case 3: return ProjectBase::PhotodiodeArray;
        case 4: return ProjectBase::MassSpectra;
        case 6:
        case 7: return ProjectBase::MultiDetectorSizeExclusion;
        case 9:
        case 10: return ProjectBase::LightScattering;
        default: return kNoOption;
        }
    case DbLibrary:
        switch (type) {
        case 0: return kRefused;
        case 1: return ProjectBase::PhotodiodeArray;
        case 2: return ProjectBase::MassSpectra;
        default: return kNoOption;
        }
    default: return kNoOption;
    }
}

// The ids of `ids` stored in `table`, each with its row's type (0 for none), read in one statement.
std::unordered_map<UINT, int> StoredTypes(const char* table, bool typed, const Ids& ids) {
    // Joining with the id list makes one statement serve any number of ids. Ids that aren't stored
    // just yield no row, and CheckIds takes their absence from the map as missing.
    const std::string sql = std::string("SELECT t.id, ") + (typed ? "t.type" : "0") + " FROM " + table +
                            " AS t JOIN (" + SqlDialect::IdList(":ids", false) +
                            ") AS wanted ON wanted.id = t.id";
    std::unordered_map<UINT, int> stored;
    UINT id = 0;
    int type = 0, isNull = 0;
    DbQuery query(sql.c_str());
    // The ids are bound as a value, not written into the statement. The output variables are bound
    // once and filled again by each Next, so they must outlive the loop.
    query.In(":ids", SqlHelper::JsonIds(ids)).Out(id).Out(type, &isNull);
    if (query.Run()) {
        // A null type is stored as 0, which for a result means quiet removal and for a library
        // refusal.
        while (query.Next())
            stored[id] = isNull ? 0 : type;
    }
    return stored;
}

} // namespace

RgAssist::RgAssist() = default;

RgAssist::~RgAssist() {
    // The pages are released before the reference context they were made against, which the first
    // CreatePage made and this object owns.
    ClearMetafiles();
    if (m_reference)
        DeleteDC(m_reference);
}

void RgAssist::SetUserNameTypeProj(const char* user, const char* type, ProjectBase* project,
                                   const char* extra) {
    m_userName = user ? user : "";
    m_userType = type ? type : "";
    m_project = project;
    m_extraText = extra ? extra : "";
    // Without extra text a string from the resources stands in for it.
    if (m_extraText.IsEmpty())
        m_extraText.LoadString(16829);
}

// ---- Progress, pump and cancel

void RgAssist::Send(UINT message, LPARAM value) {
    // Without a live progress window the message is dropped, so callers needn't check for one.
    if (m_progressWnd && m_progressWnd->GetSafeHwnd())
        ::SendMessage(m_progressWnd->GetSafeHwnd(), message, 0, value);
}

void RgAssist::SetGrpName(const char* name) {
    if (name && *name) {
        // The local text can be passed by pointer because SendMessage returns only after the
        // window has handled it. The same wouldn't hold for a posted message.
        CString text;
        text.Format(16070, name);
        Send(WM_RG_SETGRPNAME, reinterpret_cast<LPARAM>((LPCTSTR)text));
    } else {
        // A null or empty name goes out as it is, without the surrounding text that the format
        // adds.
        Send(WM_RG_SETGRPNAME, reinterpret_cast<LPARAM>(name));
    }
    PeekAndPump();
}

void RgAssist::SetGrpAction(const char* text) {
    Send(WM_RG_SETGRPACTION, reinterpret_cast<LPARAM>(text));
    PeekAndPump();
}

void RgAssist::SetGrpAction(UINT stringId) {
    CString text;
    text.LoadString(stringId);
    SetGrpAction(text);
}

void RgAssist::Step(UINT action) {
    SetGrpAction(action);
    IncGrpBar(1);
}

void RgAssist::SetGrpRange(int ticks) {
    Send(WM_RG_SETGRPRANGE, ticks);
    PeekAndPump();
}

void RgAssist::SetRptRange(int ticks) {
    Send(WM_RG_SETRPTRANGE, ticks);
    PeekAndPump();
}

void RgAssist::IncGrpBar(int step) {
    // A group's steps also move the report bar, so a caller that reports them here must not count
    // them again through IncRptBar.
    Send(WM_RG_INCGRPBAR, step);
    Send(WM_RG_INCRPTBAR, step);
    PeekAndPump();
}

void RgAssist::IncRptBar(int step) {
    Send(WM_RG_INCRPTBAR, step);
    PeekAndPump();
}

void RgAssist::InitForGrp(RptGrp* group) {
    if (!m_progressWnd)
        return;
    CString action;
    action.LoadString(16475);
    SetGrpName(group->Def() ? (LPCTSTR)group->Def()->m_name : "");
    SetGrpAction(action);
    SetGrpRange(group->TotalProgressTicks());
}

int RgAssist::PeekAndPump() {
    MSG msg;
    // PM_NOREMOVE only looks whether a message waits, so the pump below never blocks. At most one
    // message is handled per call, and long work must call this often to keep the windows
    // responsive.
    if (!m_pump || !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        return 1;
    // The pump returns false when it takes the quit message off the queue. It is posted again so
    // that the outer message loop sees it too.
    if (!AfxPumpMessage()) {
        ::PostQuitMessage(0);
        return 0;
    }
    return 1;
}

int RgAssist::OkToContinue() {
    // Pumps before looking at the flag, so that a cancel handled by this very message already
    // counts.
    if (!PeekAndPump())
        return 0;
    return m_cancel ? 0 : 1;
}

// ---- Messages

void RgAssist::Post(MsgBoard::Severity s, MsgBoard::Category c, CString text) {
    text.TrimRight();
    // While a report is being generated its messages are collected for PrintErrorLog instead of
    // going to the message board.
    if (m_generating) {
        m_errorLog.Add(text);
        return;
    }
    if (s == MsgBoard::Debugging)
        MsgBoard::Debug(text);
    else
        MsgBoard::Specific(s, c, 16041, (LPCTSTR)text);
}

// ---- Ids

void RgAssist::CheckIds(Ids& ids, int dbClass, int interactive) {
    CString action;
    action.LoadString(16064);
    SetGrpName("");
    SetGrpAction(action);
    SetGrpRange(0);
    SetRptRange(ids.GetSize());
    const char* table = CheckedTable(dbClass);
    // All types are read before the loop, so the loop itself makes no query. For a class without a
    // table the map stays empty and every id is kept.
    const std::unordered_map<UINT, int> stored =
        table ? StoredTypes(table, Typed(dbClass), ids) : std::unordered_map<UINT, int>{};
    bool missing = false, refused = false;
    Ids kept;
    for (int i = 0; i < ids.GetSize(); ++i) {
        PeekAndPump();
        const UINT id = ids[i];
        bool keep = true;
        if (table) {
            const auto found = stored.find(id);
            // Example: a result of type 2 needs SizeExclusion. If the project has it the id stays;
            // if not, or if there is no project, the id is removed and counted as refused.
            const int option = found == stored.end() ? kNoOption : NeededOption(dbClass, found->second);
            if (found == stored.end()) {
                missing = true;
                keep = false;
            } else if (option == kRemoveQuietly) {
                keep = false;
            } else if (option == kRefused ||
                       (option < kNoOption && !(m_project && m_project->HasOption(option)))) {
                refused = true;
                keep = false;
            }
        }
        if (keep)
            kept.Add(id);
        IncRptBar(1);
    }
    // The kept ids are gathered in a second list, which preserves their order and any duplicates.
    ids = kept;
    const CString project = m_project ? m_project->GetName() : CString();
    // However many ids were removed, each reason is reported once, the refusals first.
    for (auto [happened, id] : {std::pair{refused, 16058u}, std::pair{missing, 16060u}}) {
        if (!happened)
            continue;
        if (interactive) {
            CString text;
            text.Format(id, (LPCTSTR)project);
            AfxMessageBox(text, MB_ICONEXCLAMATION);
        } else {
            General(MsgBoard::Error, id, (LPCTSTR)project);
        }
    }
}

void RgAssist::CheckIds(IdentDates& ids, int dbClass, int interactive) {
    // Lists of other classes are left untouched.
    if (dbClass != DbUVLibSpectrum && dbClass != DbMSLibSpectrum)
        return;
    CString action;
    action.LoadString(16062);
    SetGrpName("");
    SetGrpAction(action);
    SetGrpRange(0);
    SetRptRange(ids.GetSize());
    const char* statement =
        dbClass == DbUVLibSpectrum
            ? "select id, dated from zelvar.uvlibspectrum where id = :idIn and dated = :dateIn"
            : "select id, dated from zelvar.msulibspectrum where id = :idIn and dated = :dateIn";
    const int option = dbClass == DbUVLibSpectrum ? ProjectBase::PhotodiodeArray : ProjectBase::MassSpectra;
    bool missing = false, refused = false;
    for (int i = 0; i < ids.GetSize(); ++i) {
        PeekAndPump();
        IdentDate ident = ids[i];
        SqlCursor cursor;
        UINT id = 0;
        OraDate date;
        // The chain stops at the first step that fails, and a statement that can't run counts as
        // not found. Both id and date must match, so a spectrum stored again under a new date is
        // missing.
        const bool found = cursor.Statement(statement) == 0 && cursor.Invar(":idIn", &ident.id) == 0 &&
                           cursor.Invar(":dateIn", &ident.date) == 0 && cursor.Outvar(1, &id) == 0 &&
                           cursor.Outvar(2, &date) == 0 && cursor.Execute() == 0 && cursor.Fetch() == 0;
        if (!found || !(m_project && m_project->HasOption(option))) {
            (found ? refused : missing) = true;
            // Removal moves the next entry into this place, so the index steps back: after
            // removing entry 2 it is 1, and the loop's increment returns to 2, the former entry 3.
            ids.RemoveAt(i--);
        }
        IncRptBar(1);
    }
    const CString project = m_project ? m_project->GetName() : CString();
    if (interactive)
        for (auto [happened, id] : {std::pair{refused, 16058u}, std::pair{missing, 16060u}})
            if (happened) {
                CString text;
                text.Format(id, (LPCTSTR)project);
                AfxMessageBox(text, MB_ICONEXCLAMATION);
            }
}

int RgAssist::SummarizeIds(const Ids& ids, int dbClass, ReportType type, std::vector<Ids>& out) {
    // Reports are appended to `out`, which is not cleared here.
    if (type == PerId) {
        for (int i = 0; i < ids.GetSize(); ++i) {
            Ids one;
            one.Add(ids[i]);
            out.push_back(one);
        }
        return 1;
    }
    if (type == AllIds) {
        out.push_back(ids);
        return 1;
    }
    // Any other report type appends nothing and still returns 1.
    if (type != PerVial && type != PerInjection)
        return 1;
    CString table = SqlHelper::ClassToTableCol(dbClass);
    // Keeps what stands before the last dot, leaving the table name without its column.
    table = table.Left(table.ReverseFind('.'));
    FieldDefPtrs wanted(1);
    wanted.Add(new FieldDef(0, FieldDef::Long, 0, table, "id"));
    wanted.Add(new FieldDef(0, FieldDef::Long, 0, type == PerVial ? "Vial" : "Injection", "id"));
    SqlHelper::FigureOffsets(wanted);
    FieldDefPtrs order(0);
    // The rows come back sorted by vial or injection, which the grouping below relies on: it
    // compares each row only with the one before.
    order.Add(wanted.GetAt(1));
    RowArray rows;
    // When the rows can't be read or there are none, all ids go into one report and the result is
    // 0.
    if (Viewer::Apply(wanted, dbClass, ids, order, rows, 0) != 0 || rows.GetSize() == 0) {
        out.push_back(ids);
        return 0;
    }
    Ids current;
    int previous = 0;
    for (int i = 0; i < rows.GetSize(); ++i) {
        int id = 0, group = 0;
        wanted.GetAt(0)->Get(rows.GetAt(i), id);
        wanted.GetAt(1)->Get(rows.GetAt(i), group);
        // A change of group closes the list so far: rows with groups 5, 5, 7 give one list of two
        // ids and one of one. The test on i keeps the first row from pushing an empty list.
        if (i > 0 && group != previous) {
            out.push_back(current);
            current.RemoveAll();
        }
        previous = group;
        current.Add(static_cast<DWORD>(id));
    }
    // No change of group follows the last rows, so their list is added here.
    out.push_back(current);
    return 1;
}

int RgAssist::GetMethods(const Ids& ids, int dbClass, CString& methodSetName, CString& setText) {
    if (ids.GetSize() == 0)
        return 0;
    // Only the first id counts. A set is replaced by its members and asked once more, and an empty
    // set ends at the check above.
    const UINT first = ids[0];
    UINT injection = 0;
    switch (dbClass) {
    case DbChromatogram: injection = ChromDB::GetInjId(first); break;
    case DbResult: injection = Result::GetInjId(first); break;
    case DbInjection: injection = first; break;
    case DbSampleSet: {
        Ids chroms;
        ChromDB::GetSampleSetOfChroms(first, chroms);
        return GetMethods(chroms, DbChromatogram, methodSetName, setText);
    }
    case DbResultSet: {
        Ids results;
        ResultSet::GetResultSetOfResults(first, results);
        return GetMethods(results, DbResult, methodSetName, setText);
    }
    default: return 0;
    }
    // An injection that cannot be read has no method set to give.
    InjectionDB record;
    if (injection == 0 || record.Fetch(injection) != 0)
        return 0;
    std::unique_ptr<::Method> method(::Method::FetchPoly(record.m_methodSetName, ::Method::MethodSet));
    auto* set = dynamic_cast<MethSet*>(method.get());
    // The name is handed back even when no method set of that name can be fetched, so the caller
    // can have a name together with a result of 0.
    methodSetName = record.m_methodSetName;
    if (!set)
        return 0;
    setText = set->GetText();
    return 1;
}

int RgAssist::IsPeakOk(unsigned& id, int key) const {
    // An empty filter lets every peak through, and so do a zero id and a negative key, which can't
    // be looked up.
    if (m_peakFilter.GetSize() == 0 || id == 0 || key < 0)
        return 1;
    return m_peakFilter.Find(id, key, nullptr, 0);
}

int RgAssist::IsPeakOk(const CString& name) const {
    return m_peakFilter.GetSize() == 0 ? 1 : m_peakFilter.Find(name, nullptr, 0);
}

// ---- Pages

HDC RgAssist::CreatePage() {
    // Sizes are in thousandths of an inch. The default, 8500 by 11000, times 0.072 gives 612 by
    // 792 points for the reference context; times 2.54 it gives 21590 by 27940 hundredths of a
    // millimetre, the unit CreateEnhMetaFile expects for its frame.
    const CSize size = m_method ? m_method->GetPageSize() : CSize(8500, 11000);
    // Made once, from the page size at that time, and used for all later pages.
    if (!m_reference)
        m_reference = zvr::win32::CreatePdfInfoDC(size.cx * 0.072, size.cy * 0.072);
    return CreatePage(RECT{0, 0, static_cast<LONG>(size.cx * 2.54), static_cast<LONG>(size.cy * 2.54)});
}

HDC RgAssist::CreatePage(const RECT& frame) {
    HDC hdc = CreateEnhMetaFile(m_reference, nullptr, &frame, "ZelvarReport");
    if (!hdc)
        return nullptr;
    zvr::win32::SetPageMapping(hdc);
    return hdc;
}

void RgAssist::ReplayTemplate(HDC hdc, HENHMETAFILE emf) {
    const CSize size = m_method->GetPageSize();
    // The template is played into the whole page, so its content lands where it was recorded. This
    // needs m_method to be set.
    const RECT play{0, 0, size.cx, size.cy};
    EnumEnhMetaFile(hdc, emf, PageTemplateRecordProc, nullptr, &play);
}

void RgAssist::ReplayFooter(HDC hdc) {
    // The page being closed isn't in m_pages yet, so an empty list means that it is the first
    // page. Without a first-page footer it gets the ordinary one.
    HENHMETAFILE footer = m_pages.empty() && m_firstFooter ? m_firstFooter : m_footer;
    if (!footer)
        return;
    // Whatever clip the body left, the footer is drawn whole, as at the page's start.
    SelectClipRgn(hdc, nullptr);
    ReplayTemplate(hdc, footer);
}

CDC* RgAssist::StartNewPage(HDC previous) {
    if (previous && !m_waiting.empty()) {
        // Headings still waiting when their page ends stay where they stand on it.
        CDC page;
        // The handle is only borrowed: without the Detach below, the local CDC would delete the
        // page's context when it goes out of scope.
        page.Attach(previous);
        page.m_bPrinting = TRUE;
        DrawWaitingHeadings(&page);
        page.Detach();
    }
    if (previous) {
        // The footer must be played before the metafile is closed, since nothing can be recorded
        // after that, and before the page joins m_pages, which decides the choice of footer.
        ReplayFooter(previous);
        // Closing the metafile ends its context, so m_pageDC must let go of the handle first. It
        // is also attached to the new page further down.
        if (previous == m_pageDC.GetSafeHdc())
            m_pageDC.Detach();
        if (HENHMETAFILE page = CloseEnhMetaFile(previous)) {
            m_pages.push_back(page);
            PageFinished(NumPages() - 1);
        }
    }
    HDC hdc = CreatePage();
    // Callers must test for null: PrintGrps stops its loop on it.
    if (!hdc) {
        Debug("Page %d could not be made; the report ends on the page before", NumPages() + 1);
        return nullptr;
    }
    m_pageDC.Attach(hdc);
    m_pageDC.m_bPrinting = TRUE;
    m_pen.y = 0;
    // The smallest int, written as a difference because 2147483648 doesn't fit in an int literal.
    m_pageMark = -2147483647 - 1;
    // The finished page was added above, so this is true only while no page has been stored. The
    // pen then starts below the header that was played, or at the top margin when there is none.
    const bool first = m_pages.empty();
    if (first && m_firstHeader) {
        ReplayTemplate(hdc, m_firstHeader);
        m_pen.y = m_firstHeaderHeight;
    } else if (m_header) {
        ReplayTemplate(hdc, m_header);
        m_pen.y = m_headerHeight;
    } else {
        m_pen.y = m_method ? m_method->Margins().top : 0;
    }
    if (m_objectHeading.set) {
        // Drawn as the listing drew it, which keeps it for the pages after this one.
        const ObjectHeading heading = std::exchange(m_objectHeading, {});
        // The heading keeps its own x but starts at the height the header left, and the body
        // continues below it.
        CPoint pen(heading.x, m_pen.y);
        DrawObjectHeading(&m_pageDC, heading, pen, true);
        m_pen.y = pen.y;
    }
    return &m_pageDC;
}

CDC* RgAssist::PrintGrps(CDC* dc, RptGrps* groups) {
    // All groups are reset before the first one prints.
    for (int i = 0; i < groups->GetSize(); ++i)
        groups->GetAt(i)->ResetData();
    for (int i = 0; i < groups->GetSize() && dc; ++i) {
        RptGrp* group = groups->GetAt(i);
        InitForGrp(group);
        dc->m_bPrinting = TRUE;
        // A page definition is passed over only as the last group; earlier in the list it is
        // treated like the others.
        if (i == groups->GetSize() - 1 && dynamic_cast<DefPage*>(group->Def()))
            continue;
        if (!group->TakesRun())
            continue;
        // A group may start new pages, so the context it returns replaces the old one, which may
        // already be closed.
        dc = group->Print(dc, group->Def());
        if (dc)
            DrawWaitingHeadings(dc);
        // Otherwise StartNewPage would repeat this group's heading on pages that the next group
        // starts.
        ForgetObjectHeading();
    }
    return dc;
}

CDC* RgAssist::PrintErrorLog(CDC* dc) {
    if (dc && dc->IsPrinting()) {
        // The pen's x is the page's edge after the last group: the log starts inside the left margin.
        const int left =
            std::max(static_cast<int>(m_pen.x), m_method ? static_cast<int>(m_method->Margins().left) : 0);
        CPoint pt(left + 100, m_pen.y + 200);
        dc = DrawErrorStrings(dc, pt);
        m_pen.y = pt.y;
    }
    // Runs even when nothing was drawn: the messages stay readable in m_lastErrorLog, and the next
    // report starts with an empty log.
    m_lastErrorLog.Copy(m_errorLog);
    m_errorLog.RemoveAll();
    return dc;
}

int RgAssist::PgHasHeader() const {
    // Until a page has been stored the first page is current, and either header may appear on it.
    if (m_pages.empty())
        return m_header || m_firstHeader ? 1 : 0;
    return m_header ? 1 : 0;
}

int RgAssist::GetMaxY() {
    // Asking for a limit also handles a waiting message, so window code can run inside this call.
    PeekAndPump();
    if (m_exporting)
        return ExportLimit;
    return m_pages.empty() && m_firstFooter ? m_firstBodyLimit : m_bodyLimit;
}

int RgAssist::GetMaxX() {
    PeekAndPump();
    if (m_exporting)
        return ExportLimit;
    return m_method ? m_method->GetPageSize().cx - m_method->Margins().right : 0;
}

int RgAssist::UsableHeight() const {
    // Chooses header and footer as StartNewPage and ReplayFooter do, and must change with them. A
    // body limit of 10000 under a header 1500 high leaves 8500.
    const bool first = m_pages.empty();
    const int bottom = first && m_firstFooter ? m_firstBodyLimit : m_bodyLimit;
    int top = m_method ? m_method->Margins().top : 0;
    if (first && m_firstHeader)
        top = m_firstHeaderHeight;
    else if (m_header)
        top = m_headerHeight;
    return bottom - top;
}

void RgAssist::ClearMetafiles() {
    // Goes through the addresses so that each member is also set to null, which makes a second
    // call harmless.
    for (HENHMETAFILE* t : {&m_header, &m_footer, &m_firstHeader, &m_firstFooter}) {
        if (*t)
            DeleteEnhMetaFile(*t);
        *t = nullptr;
    }
    for (HENHMETAFILE page : m_pages)
        DeleteEnhMetaFile(page);
    m_pages.clear();
    m_waiting.clear();
    // A page still open is a recording context. Closing it yields a metafile, which is then
    // deleted because the page was never stored.
    if (HDC open = m_pageDC.Detach())
        DeleteEnhMetaFile(CloseEnhMetaFile(open));
}
