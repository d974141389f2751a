/*
 * Runs a listing from ids to drawn pages, while derived classes say which objects count and how
 * one is drawn. Print counts through GetNumObjs, then for each index loads an object, draws it and
 * lets it go, so one object is held at a time. For an id list GetNumObjs has to come before
 * LoadData, as it fills m_objIds. m_count caches the count, with -1 for not counted, and m_owns
 * tells whether the held object is to be deleted. DrawTextLines and DrawRecords serve the
 * DrawObject of derived classes.
 */
#include "report/listings/GrpObjList.h"

#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/methods/Method.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"

#include <unordered_set>
#include <vector>

namespace {
constexpr int kOpenBottom = 1 << 28; // page units: far below any page
} // namespace

GrpObjList& GrpObjList::operator=(const GrpObjList& other) {
    if (this != &other) {
        RptGrp::operator=(other);
        // The held object is not taken over from `other`, so the two listings do not come to own
        // the same one; the count is made anew on next use.
        Release();
    }
    return *this;
}

RptGrp& GrpObjList::operator=(const RptGrp& other) {
    if (auto* same = dynamic_cast<const GrpObjList*>(&other))
        return operator=(*same);
    return RptGrp::operator=(other);
}

// Does not delete what was held before; the caller has to do that first. A null object is never
// owned.
void GrpObjList::Hold(CObject* object, int owns) {
    m_object = object;
    m_owns = object ? owns : 0;
}

void GrpObjList::Release() {
    if (m_owns)
        delete m_object;
    Hold(nullptr, 0);
    m_count = -1;
}

CString GrpObjList::Position(UINT id, int i, int n) {
    CString text;
    text.Format(id, i + 1, n);
    return text;
}

CString GrpObjList::Named(int i, int n, const CString& name) {
    CString text;
    text.Format(16481, i + 1, n, (LPCTSTR)name);
    return text;
}

CString GrpObjList::HostText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

CString GrpObjList::HostText(UINT id, const CString& name) {
    CString text;
    text.Format(id, (LPCTSTR)name);
    return text;
}

UINT GrpObjList::MethodOfType(int type, UINT id) {
    return Method::TypeFromID(id) == type ? id : 0;
}

UINT GrpObjList::MapId(int dbClass, UINT id) const {
    const IdWay way = WayFrom(dbClass);
    return way ? way(id) : 0;
}

// The object returned belongs to the caller. A method that IsListed refuses is deleted here and
// looks to the caller like a failed fetch.
CObject* GrpObjList::FetchMethod(UINT id) const {
    Method* method = Method::FetchPoly(id, 0);
    if (method && !IsListed(method)) {
        delete method;
        method = nullptr;
    }
    return method;
}

Method* GrpObjList::NameForDesign(Method* method) {
    method->m_name.LoadString(16486);
    return method;
}

int GrpObjList::GetNumObjs() {
    if (!m_assist)
        return 0;
    m_assist->PeekAndPump();
    if (m_count != -1)
        return m_count;
    switch (GetDataType()) {
    case ExplicitObject: m_count = IsListed(m_assist->m_object) ? 1 : 0; break;
    case NoData: m_count = 1; break;
    case IdList: {
        m_objIds.RemoveAll();
        CountStarted();
        const int dbClass = m_assist->m_dbClass;
        if (ListsGeneratedMethod(dbClass)) {
            m_count = 1;
            break;
        }
        Ids ordered;
        OrderIds(m_assist->m_ids, dbClass, ordered);
        const bool duplicates = KeepsDuplicates(dbClass);
        std::unordered_set<UINT> listed;
        for (int i = 0; i < ordered.GetSize(); ++i) {
            const UINT id = MapId(dbClass, ordered[i]);
            // 0 means that the id leads to nothing listed. Mapped ids 7, 7, 0, 9 give 7 and 9,
            // count 2, or 7, 7 and 9 when duplicates are kept.
            if (id != 0 && (duplicates || listed.insert(id).second)) {
                m_objIds.Add(id);
                Appended(dbClass, ordered[i]);
            }
        }
        m_count = m_objIds.GetSize();
        break;
    }
    }
    return m_count;
}

void GrpObjList::LoadData(int index) {
    if (m_owns)
        delete m_object;
    Hold(nullptr, 0);
    if (!m_assist)
        return;
    switch (GetDataType()) {
    case ExplicitObject:
        if (IsListed(m_assist->m_object))
            Hold(m_assist->m_object, 0);
        break;
    case NoData:
        // A listing without a default object holds the report method instead, which it must not
        // delete.
        if (CObject* object = NewDefault())
            Hold(object, 1);
        else
            Hold(m_assist->Method(), 0);
        break;
    case IdList: {
        if (ListsGeneratedMethod(m_assist->m_dbClass)) {
            Hold(m_assist->Method(), 0);
            break;
        }
        if (index < 0 || index >= m_objIds.GetSize())
            break;
        const UINT id = m_objIds[index];
        Hold(Fetch(id), 1);
        // The object is tested again after this call, so one dropped by Fetched is reported like
        // one that could not be fetched.
        if (m_object)
            Fetched(index);
        if (!m_object) {
            m_assist->General(MsgBoard::Error, FetchFailure(), id);
            m_assist->General(MsgBoard::Error, 16112, m_def ? (LPCTSTR)m_def->m_name : "",
                              m_assist->Method() ? (LPCTSTR)m_assist->Method()->m_name : "");
        }
        break;
    }
    }
}

void GrpObjList::LogUnlistedMethods() {
    static constexpr UINT kListedByNone = 16682;
    RptMethod* method = m_assist->Method();
    if (!method || m_assist->m_dbClass != DbMethod || GetDataType() != IdList)
        return;
    std::vector<GrpObjList*> listings;
    RptGrps& body = method->Groups(RptMethod::Body);
    for (int i = 0; i < body.GetSize(); ++i)
        if (auto* listing = dynamic_cast<GrpObjList*>(body.GetAt(i));
            listing && listing->TakesClass(DbMethod))
            listings.push_back(listing);
    // The first listing in the body that takes method ids speaks for all of them, so an id that
    // none lists is reported once and not once per listing.
    if (listings.empty() || listings.front() != this)
        return;
    std::unordered_set<UINT> said;
    for (int i = 0; i < m_assist->m_ids.GetSize(); ++i) {
        const UINT id = m_assist->m_ids[i];
        bool listed = false;
        for (const GrpObjList* listing : listings)
            listed = listed || listing->MapId(DbMethod, id) != 0;
        if (!listed && said.insert(id).second)
            m_assist->General(MsgBoard::Error, kListedByNone, id, (LPCTSTR)method->m_name);
    }
}

CDC* GrpObjList::Print(CDC* dc, DrawDef* def) {
    if (!m_assist || !m_assist->OkToContinue() || GetDataType() == NoData)
        return dc;
    LogUnlistedMethods();
    const CPoint origin = m_origin;
    // Taken before the loop because m_count is set to 1 inside it.
    const int n = GetNumObjs();
    for (int i = 0; i < n && dc; ++i) {
        if (AsksBeforeEachObject() && !m_assist->OkToContinue())
            break;
        m_assist->SetGrpAction(LoadAction(i, n));
        LoadData(i);
        // Two steps per object, one for loading and one for drawing. Both are made even if loading
        // fails, so the bar keeps pace with the count.
        m_assist->IncGrpBar(1);
        // An object that could not be loaded has no name to show, and nothing to draw.
        if (m_object) {
            m_assist->SetGrpAction(DrawAction(i, n));
            dc = Draw(dc, def);
        }
        m_assist->IncGrpBar(1);
        ResetData();
        m_count = 1; // the next draw finds its object without counting again
    }
    m_origin = origin;
    ResetData();
    return dc;
}

int GrpObjList::ListingHeight(CPoint pen, const CRect& rect, DrawDef* def) {
    // Draws into a metafile that is thrown away. The pen is a copy: starting at 1000 and ending at
    // 3500 it gives 2500, and the caller's pen stays at 1000. Without a page the height is 0.
    HDC aside = m_assist->CreatePage();
    if (!aside)
        return 0;
    CDC measure; // not printing: the listing runs on past the page's foot
    measure.Attach(aside);
    const int top = pen.y;
    const CRect open(rect.left, rect.top, rect.right, kOpenBottom);
    DrawObject(&measure, pen, open, def);
    // The handle has to leave the CDC before it is closed, or the CDC's destructor would act on a
    // handle no longer valid.
    measure.Detach();
    DeleteEnhMetaFile(CloseEnhMetaFile(aside));
    return pen.y - top;
}

CDC* GrpObjList::Draw(CDC* dc, DrawDef* def) {
    if (!m_assist || WantsPlaceholder(dc))
        return RptGrp::Draw(dc, def);
    ResetIfChanged();
    const bool printing = dc->IsPrinting() != 0;
    if (GetNumObjs() == 0)
        return printing ? dc : RptGrp::Draw(dc, def);
    if (!m_object)
        LoadData(0);
    if (!m_object)
        return printing ? dc : RptGrp::Draw(dc, def);
    const CRect r = GetBoundingRect();
    CRgn clip;
    ClipOnScreen(dc, clip);
    CPoint pen = r.TopLeft();
    // An object's listing that fits on a page is not parted from its heading: drawn once aside,
    // where nothing breaks a page, it starts a new page when it would pass this one's foot.
    if (printing && m_assist->AllowPageBreak()) {
        const int height = ListingHeight(pen, r, def);
        // With a foot at 10000 and a usable height of 9000, a listing of 2500 starting at 8000
        // moves to a new page. One of 9500 would fit on no page, so it starts here and breaks on
        // the way.
        if (pen.y + height > m_assist->GetMaxY() && height <= m_assist->UsableHeight()) {
            dc = m_assist->StartNewPage(dc->GetSafeHdc());
            if (!dc)
                return dc;
            pen.y = m_assist->m_pen.y;
        }
    }
    dc = DrawObject(dc, pen, r, def);
    if (dc)
        m_assist->DrawWaitingHeadings(dc);
    m_assist->ForgetObjectHeading();
    if (!dc)
        return dc;
    dc->SelectClipRgn(nullptr);
    // On screen the pen is left at the bottom of the group's frame, in print where the listing
    // really ended.
    if (!printing) {
        LPtoDP(dc);
        m_tracker.Draw(dc);
        m_assist->m_pen.y = r.bottom;
    } else {
        m_assist->m_pen.y = pen.y;
    }
    return dc;
}

CDC* GrpObjList::DrawTextLines(CDC* dc, CPoint& pen, const CRect& rect, CStringArray& lines, int headFont,
                               int textFont) {
    if (OutsideGrp(dc, pen, rect))
        return dc;
    pen.y += 100;
    CString heading;
    heading.LoadString(16025);
    return m_assist->DrawStrings(dc, heading, &lines, pen, m_def, headFont, textFont);
}

CDC* GrpObjList::DrawRecords(CDC* dc, const CString& title, const FieldDefs* fields, CObArray& rows,
                             CPoint& pen, const CRect& rect, int hideBlankCols) {
    CPoint corner = rect.BottomRight();
    // The table is drawn in a copy, so that the group's definition keeps its own columns
    // and title.
    DefTable look;
    if (auto* table = dynamic_cast<const DefTable*>(m_def)) {
        look = *table;
    } else {
        look.m_titleFormat = DT_LEFT | DT_WORDBREAK;
        // The title font and colour come from slot 1 of the group's definition, those of the other
        // table fonts from slot 2.
        for (int font = 0; font < DrawDef::FontCount; ++font) {
            const int from = font == DefTable::FontTitle ? 1 : 2;
            look.m_fonts[font] = m_def->m_fonts[from];
            look.m_fontColors[font] = m_def->m_fontColors[from];
        }
    }
    look.m_title = title;
    // 0 leaves the table's own setting for blank columns as it is.
    if (hideBlankCols)
        look.m_keepBlankCols = 0;
    return m_assist->DrawTable(dc, fields, rows, pen, corner, look);
}
