/*
 * Draws the objects a run names: its explicit object, the objects of its id list, or a default
 * when there is no data. GetNumObjs turns the run's ids into m_objIds and caches the count,
 * LoadData puts one of them into m_object, and Draw passes that to DrawObject. For an id list
 * LoadData reads m_objIds, so GetNumObjs has to run first. Print goes through the list, loading,
 * drawing and resetting one object at a time.
 */
#include "report/GrpObjList.h"

#include "platform/mfc/CGdiObject.h"
#include "report/RgAssist.h"
#include "report/RptMethod.h"

#include <memory>

void GrpObjList::Release() {
    if (m_owns)
        delete m_object;
    m_object = nullptr;
    m_owns = 0;
    m_count = -1;
}

CString GrpObjList::Position(UINT id, int i, int n) {
    CString text;
    text.Format(id, i + 1, n);
    return text;
}

int GrpObjList::GetNumObjs() {
    if (!m_assist)
        return 0;
    m_assist->PeekAndPump();
    // -1 means not counted yet; 0 is a valid cached answer.
    if (m_count != -1)
        return m_count;
    switch (GetDataType()) {
    case ExplicitObject: m_count = IsListed(m_assist->m_object) ? 1 : 0; break;
    case NoData: m_count = 1; break;
    case IdList: {
        m_objIds.RemoveAll();
        const int dbClass = m_assist->m_dbClass;
        Ids ordered;
        OrderIds(m_assist->m_ids, dbClass, ordered);
        const bool duplicates = KeepsDuplicates(dbClass);
        for (int i = 0; i < ordered.GetSize(); ++i) {
            const UINT id = MapId(dbClass, ordered[i]);
            // Without duplicates, ids 4, 5 and 6 that map to 9, 0 and 9 leave a single 9; with
            // duplicates 9 stays twice. An id mapped to 0 is dropped either way.
            if (id != 0 && (duplicates || !m_objIds.Find(id)))
                m_objIds.Add(id);
        }
        m_count = m_objIds.GetSize();
        break;
    }
    }
    return m_count;
}

void GrpObjList::LoadData(int index) {
    if (!m_assist)
        return;
    switch (GetDataType()) {
    case ExplicitObject:
        if (IsListed(m_assist->m_object)) {
            m_object = m_assist->m_object;
            // Borrowed from the run, so Release must not delete it.
            m_owns = 0;
        }
        break;
    case NoData:
        if (!m_object) {
            m_object = NewDefault();
            m_owns = 1;
        }
        break;
    case IdList: {
        if (index < 0 || index >= m_objIds.GetSize())
            return;
        if (m_owns)
            delete m_object;
        const UINT id = m_objIds[index];
        m_object = Fetch(id);
        m_owns = 1;
        if (!m_object) {
            m_assist->General(MsgBoard::Error, FetchFailure(), id);
            m_assist->General(MsgBoard::Error, 16112, m_def ? (LPCTSTR)m_def->m_name : "",
                              m_assist->Method() ? (LPCTSTR)m_assist->Method()->m_name : "");
        }
        break;
    }
    }
}

CDC* GrpObjList::Print(CDC* dc, DrawDef* def) {
    if (!m_assist || !m_assist->OkToContinue() || GetDataType() == NoData)
        return dc;
    const CPoint origin = m_origin;
    const int n = GetNumObjs();
    for (int i = 0; i < n && dc; ++i) {
        if (AsksBeforeEachObject() && !m_assist->OkToContinue())
            break;
        m_assist->SetGrpAction(LoadAction(i, n));
        LoadData(i);
        m_assist->IncGrpBar(1);
        if (m_object) {
            m_assist->SetGrpAction(DrawAction(i, n));
            dc = Draw(dc, def);
        }
        m_assist->IncGrpBar(1);
        ResetData();
        // Any count but -1 makes GetNumObjs in the next Draw return at once instead of building
        // m_objIds again.
        m_count = 1;
    }
    m_origin = origin;
    ResetData();
    return dc;
}

CDC* GrpObjList::Draw(CDC* dc, DrawDef* def) {
    if (!m_assist || WantsPlaceholder(dc))
        return RptGrp::Draw(dc, def);
    if (m_def && m_def->m_changed) {
        ResetData();
        m_def->m_changed = 0;
    }
    const bool printing = dc->IsPrinting() != 0;
    if (GetNumObjs() == 0)
        return printing ? dc : RptGrp::Draw(dc, def);
    if (!m_object)
        LoadData(0);
    if (!m_object)
        return printing ? dc : RptGrp::Draw(dc, def);
    const CRect r = GetBoundingRect();
    CRgn clip;
    if (!printing) {
        LPtoDP(dc);
        // A clip region is taken in device units, so LPtoDP comes first. The clip is lifted again
        // before the tracker is drawn.
        clip.CreateRectRgnIndirect(&m_tracker.m_rect);
        dc->SelectClipRgn(&clip);
    }
    CPoint pen = r.TopLeft();
    dc = DrawObject(dc, pen, r, def);
    if (!dc)
        return dc;
    dc->SelectClipRgn(nullptr);
    if (!printing) {
        LPtoDP(dc);
        m_tracker.Draw(dc);
        // On screen the run's pen goes to the bottom of the rectangle, in print to where the
        // drawing ended.
        m_assist->m_pen.y = r.bottom;
    } else {
        m_assist->m_pen.y = pen.y;
    }
    return dc;
}
