/*
 * Repeats a block of child groups for each set of ids. LoadData cuts the context's id list into
 * sets, with lists of peaks beside them when the order-by fields read the peak table; Draw then
 * puts each set in the shared RgAssist, runs the children in order and restores the ids and the
 * filter. The group owns its children, each child holds its own definition and the composite
 * definition only lists these, so code that changes the children finishes with ShareChildDefs.
 * SetAssist has to come before loading, which does nothing without a context.
 */
#include "report/items/GrpComposite.h"

#include "platform/datamodel/definitions/DefComposite.h"
#include "platform/datamodel/definitions/DefPage.h"
#include "platform/datamodel/storage/RowArray.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/datamodel/storage/Viewer.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/CException.h"
#include "report/engine/BlockChildrenLoading.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"

#include <algorithm>
#include <functional>
#include <set>

IMPLEMENT_SERIAL(GrpComposite, RptGrp, 1)

namespace {

// Added to the pen's y before each repetition but the first.
constexpr int kRepeatGap = 250;

// An integer column of the query, as the id and position columns are read.
FieldDef* IntField(LPCTSTR table, LPCTSTR column) {
    auto* field = new FieldDef(0, FieldDef::Long, 0, table, column);
    field->SetFormat(10, 0);
    field->SetRange(0, 2147483647);
    return field;
}

int ReadInt(const FieldDef* field, const void* row) {
    int value = 0;
    field->Get(row, value);
    return value;
}

// Empties the list of a block's definition, freeing (when the list owns them) the definitions
// not `kept`: those its children hold. Definitions that children took and went with are freed
// already, so the listed ones are compared and never cast.
void ReleaseListedDefs(DefComposite& def, const std::function<bool(const CObject*)>& kept) {
    for (int i = 0; i < def.m_defs.GetSize(); ++i) {
        CObject* listed = def.m_defs.MObArray::GetAt(i); // not cast: it may be freed
        if (def.m_defs.OwnsElements() && !kept(listed))
            delete listed;
    }
    // From here on the list only borrows: the definitions added to it later belong to the children
    // and must not be freed through it as well.
    def.m_defs.SetOwnsElements(0);
    def.m_defs.RemoveAll();
}

} // namespace

GrpComposite::GrpComposite(DrawDef* def) : RptGrp(def, nullptr) {
    m_tracker.m_nStyle = CRectTracker::dottedLine | CRectTracker::resizeInside;
}

// The id and peak sets are not copied, and the reset drops data that the cloned children brought
// along, so the copy loads its own.
GrpComposite::GrpComposite(const GrpComposite& other) : RptGrp(other) {
    m_grps = other.m_grps;
    ShareChildDefs();
    GrpComposite::ResetData();
}

// The body runs while m_grps and the base's m_def still exist, so the listed definitions can be
// compared with those of live children.
GrpComposite::~GrpComposite() {
    GrpComposite::ResetData();
    // The list borrows the children's definitions; only a block whose loading failed before its
    // children came still owns what its list holds.
    if (DefComposite* def = Composite())
        ReleaseListedDefs(*def, [this](const CObject* listed) {
            for (int i = 0; i < m_grps.GetSize(); ++i)
                if (m_grps.GetAt(i)->Def() == listed)
                    return true;
            return false;
        });
}

// A source that is not a composite leaves this group unchanged.
RptGrp& GrpComposite::operator=(const RptGrp& other) {
    if (this != &other)
        if (const auto* composite = dynamic_cast<const GrpComposite*>(&other))
            return operator=(*composite);
    return *this;
}

GrpComposite& GrpComposite::operator=(const GrpComposite& other) {
    if (this == &other)
        return *this;
    // The definitions listed now belong to the children about to go.
    if (DefComposite* def = Composite())
        def->m_defs.SetOwnsElements(0);
    RptGrp::operator=(other);
    m_grps = other.m_grps;
    ShareChildDefs();
    return *this;
}

// Null when the group has no definition or one of another kind. LoadInfo and LoadPeakInfo
// dereference the result untested because LoadData has checked it before it calls them.
DefComposite* GrpComposite::Composite() const {
    return dynamic_cast<DefComposite*>(m_def);
}

void GrpComposite::ShareChildDefs() {
    DefComposite* def = Composite();
    if (!def)
        return;
    // Each child keeps a definition of its own: one shared with another child, or the
    // composite definition itself (only a damaged archive gives either), becomes a copy.
    std::set<const CObject*> used{def};
    // With two children that both hold d1, the second insert fails and that child adopts a clone
    // d2; the list ends as d1, d2.
    for (int i = 0; i < m_grps.GetSize(); ++i) {
        RptGrp* child = m_grps.GetAt(i);
        DrawDef* own = child->Def();
        if (own && !used.insert(own).second)
            child->AdoptDef(own->Clone());
    }
    ReleaseListedDefs(*def, [&used](const CObject* listed) { return used.count(listed) != 0; });
    // The list follows the order of the children, so entry i is the definition of child i; CopyDef
    // pairs the two by that index.
    for (int i = 0; i < m_grps.GetSize(); ++i)
        def->m_defs.Add(m_grps.GetAt(i)->Def());
}

void GrpComposite::AddChild(RptGrp* child) {
    m_grps.Add(child);
    ShareChildDefs();
}

void GrpComposite::Serialize(CArchive& ar) {
    // The base part comes first because it brings in the definition, whose list the children need
    // while they load. Storing and loading must keep the same order.
    RptGrp::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(GrpComposite));
    if (ar.IsStoring()) {
        m_grps.Serialize(ar);
        return;
    }
    DefComposite* def = Composite();
    // This has to exist before the children are read: it notes which listed definitions they take,
    // and Took and TookAll answer from that afterwards.
    const BlockChildrenLoading children(def ? &def->m_defs : nullptr);
    try {
        m_grps.Serialize(ar);
    } catch (...) {
        // The children read so far are gone, with the listed definitions they took; the list
        // lets go of those and frees the others.
        if (def)
            ReleaseListedDefs(*def, [&children](const CObject* listed) { return children.Took(listed); });
        throw;
    }
    // Each definition the block lists is a child's; one that no child took would have no owner
    // once the block has loaded (the block frees it as it goes).
    if (!children.TookAll())
        AfxThrowArchiveException(CArchiveException::badIndex);
    ShareChildDefs();
}

void GrpComposite::CopyDef(const DrawDef& def) {
    // The old list names definitions that the children hold, so it must not free them when the
    // base replaces the definition.
    if (DefComposite* old = Composite())
        old->m_defs.SetOwnsElements(0);
    RptGrp::CopyDef(def);
    DefComposite* composite = Composite();
    if (!composite)
        return;
    // The shorter of the two counts ends the pairing. Surplus children keep the definition they
    // have; surplus entries are dropped by ShareChildDefs, which frees them if the list owns them.
    for (int i = 0; i < m_grps.GetSize() && i < composite->m_defs.GetSize(); ++i) {
        RptGrp* child = m_grps.GetAt(i);
        DrawDef* entry = composite->GetDef(i);
        if (child->Def() != entry)
            child->Def(entry);
        // A nested block has children of its own, which are paired with the entries of its new
        // definition in the same way.
        if (auto* nested = dynamic_cast<GrpComposite*>(child))
            nested->CopyDef(*entry);
    }
    ShareChildDefs();
}

// Leaves m_idSets empty, which is the sign for LoadData, Draw and TotalProgressTicks to load
// again. The array holds untyped pointers and deletes nothing, so each set is cast back to Ids and
// deleted here; m_peakSets owns its lists.
void GrpComposite::ResetData() {
    for (int i = 0; i < m_grps.GetSize(); ++i)
        m_grps.GetAt(i)->ResetData();
    for (int i = 0; i < m_idSets.GetSize(); ++i)
        delete static_cast<Ids*>(m_idSets.GetAt(i));
    m_idSets.RemoveAll();
    m_peakSets.DeleteAll();
}

void GrpComposite::SetAssist(RgAssist* assist) {
    m_assist = assist;
    for (int i = 0; i < m_grps.GetSize(); ++i)
        m_grps.GetAt(i)->SetAssist(assist);
}

int GrpComposite::HasSignOff() {
    for (int i = 0; i < m_grps.GetSize(); ++i)
        if (m_grps.GetAt(i)->HasSignOff())
            return 1;
    return 0;
}

// ---- id sets

void GrpComposite::LoadData(DrawDef* def) {
    // Sets once loaded stay until ResetData, so a repeated call costs nothing.
    if (m_idSets.GetSize() > 0 || !m_assist)
        return;
    DefComposite* composite = Composite();
    if (GetDataType() == IdList && composite && composite->m_orderBy.GetSize() > 0) {
        if (SqlHelper::HasSpecificFields(composite->m_orderBy, "Peak"))
            LoadPeakInfo(def);
        else
            LoadInfo(def);
    }
    // Also reached when the query failed or found no rows: the error is logged, but the block
    // still runs once with all ids. m_peakSets is empty then, so Draw leaves the context's peak
    // filter alone.
    if (m_idSets.GetSize() == 0)
        m_idSets.Add(new Ids(m_assist->m_ids));
}

bool GrpComposite::QueryRows(DefComposite& def, FieldDefPtrs& query, RowArray& rows, FieldDefPtrs&& extra) {
    for (int i = 0; i < extra.GetSize(); ++i)
        query.Add(extra.GetAt(i));
    // The extra fields go over to `query`. Letting go of them here keeps them from being freed
    // twice, and the pointers the callers took from `extra` remain usable as long as `query`
    // lives.
    extra.SetOwnsElements(0);
    // Offsets are figured only now, when the list is complete, since the extra fields need their
    // place in the row too.
    SqlHelper::FigureOffsets(query);
    FieldDefPtrs order(def.m_orderBy);
    const LPCTSTR method = m_assist->Method() ? (LPCTSTR)m_assist->Method()->m_name : "";
    if (Viewer::Apply(query, m_assist->m_dbClass, m_assist->m_ids, order, rows, 0) != 0 ||
        rows.GetSize() == 0) {
        m_assist->General(MsgBoard::Error, 16638, (LPCTSTR)def.m_name, method);
        return false;
    }
    return true;
}

void GrpComposite::StartSet() {
    m_idSets.Add(new Ids);
}

void GrpComposite::LoadInfo(DrawDef*) {
    DefComposite& def = *Composite();
    const CString tableCol = SqlHelper::ClassToTableCol(m_assist->m_dbClass);
    // A name of the form Result.id has its dot at 6 and splits into table Result and column id.
    // Without a dot there is no id column to query, so no set is started and LoadData falls back
    // to one set.
    const int dot = tableCol.Find('.');
    if (dot < 0) {
        m_assist->General(MsgBoard::Error, 16640, (LPCTSTR)def.m_name,
                          m_assist->Method() ? (LPCTSTR)m_assist->Method()->m_name : "");
        return;
    }
    FieldDefPtrs query(def.m_orderBy);
    // Taken before QueryRows appends the extra fields, while the last entry is still the last
    // order-by field. LoadData has made sure that there is one.
    const FieldDef* breakField = query.GetAt(query.GetSize() - 1);
    FieldDefPtrs extra(1);
    extra.Add(IntField(tableCol.Left(dot), tableCol.Mid(dot + 1)));
    const FieldDef* idField = extra.GetAt(0);
    RowArray rows;
    if (!QueryRows(def, query, rows, std::move(extra)))
        return;
    CString key;
    for (int i = 0; i < rows.GetSize(); ++i) {
        CString text;
        breakField->Get(rows.GetAt(i), text);
        // Only neighbouring rows are compared, and only by the last order-by field: texts A, A, B
        // give two sets, while A, B, A would give three. The test of i is needed because a first
        // text that is empty equals the initial key.
        if (i == 0 || text != key) {
            StartSet();
            key = text;
        }
        static_cast<Ids*>(m_idSets.GetAt(m_idSets.GetSize() - 1))
            ->Add(static_cast<DWORD>(ReadInt(idField, rows.GetAt(i))));
    }
    // A run can come back in several rows of one set; its id is to count once.
    for (int i = 0; i < m_idSets.GetSize(); ++i)
        static_cast<Ids*>(m_idSets.GetAt(i))->RemoveDuplicates();
}

void GrpComposite::LoadPeakInfo(DrawDef*) {
    DefComposite& def = *Composite();
    FieldDefPtrs query(def.m_orderBy);
    const FieldDef* breakField = query.GetAt(query.GetSize() - 1);
    FieldDefPtrs extra(1);
    extra.Add(IntField("Result", "id"));
    extra.Add(IntField("Peak", "peak_no")); // the peak's position index
    auto* name = new FieldDef(0, FieldDef::String, 0, "Peak", "name");
    name->SetFormat(30, 0);
    extra.Add(name);
    const FieldDef* resultField = extra.GetAt(0);
    const FieldDef* posField = extra.GetAt(1);
    RowArray rows;
    if (!QueryRows(def, query, rows, std::move(extra)))
        return;
    CString key;
    for (int i = 0; i < rows.GetSize(); ++i) {
        const void* row = rows.GetAt(i);
        CString text, peakName;
        breakField->Get(row, text);
        // Both arrays grow together, so index s in Draw picks the ids and the peaks of the same
        // set.
        if (i == 0 || text != key) {
            StartSet();
            m_peakSets.Add(new PeakIds(1));
            key = text;
        }
        const int result = ReadInt(resultField, row);
        name->Get(row, peakName);
        static_cast<Ids*>(m_idSets.GetAt(m_idSets.GetSize() - 1))->Add(static_cast<DWORD>(result));
        m_peakSets.GetAt(m_peakSets.GetSize() - 1)
            ->Add(new PeakId(static_cast<unsigned>(result), ReadInt(posField, row), peakName));
    }
}

// Counts by letting each child count under the ids of each set. With three sets and two children
// of 4 and 1 ticks the result is 3 * 5 + 1 = 16; the last tick is the one Print adds for the block
// itself.
int GrpComposite::TotalProgressTicks() {
    if (m_idSets.GetSize() == 0)
        LoadData(m_def);
    if (!m_assist)
        return 1;
    const Ids saved(m_assist->m_ids);
    int ticks = 0;
    for (int s = 0; s < m_idSets.GetSize(); ++s) {
        m_assist->m_ids = IdSet(s);
        for (int i = 0; i < m_grps.GetSize(); ++i) {
            // The child may still hold the data of the previous set, which would give that set's
            // count again.
            m_grps.GetAt(i)->ResetData();
            ticks += m_grps.GetAt(i)->TotalProgressTicks();
        }
    }
    m_assist->m_ids = saved;
    return ticks + 1;
}

// ---- printing and drawing

bool GrpComposite::TakesClass(int dbClass) const {
    for (int i = 0; i < m_grps.GetSize(); ++i)
        if (m_grps.GetAt(i)->TakesClass(dbClass))
            return true;
    return false;
}

bool GrpComposite::TakesRun() {
    bool any = false;
    // The call stands left of the || on purpose: the other way round, the children after the first
    // that takes the run would not be asked.
    for (int i = 0; i < m_grps.GetSize(); ++i)
        any = m_grps.GetAt(i)->TakesRun() || any;
    return any;
}

CDC* GrpComposite::Print(CDC* dc, DrawDef* def) {
    if (!m_assist || !m_assist->OkToContinue() || GetDataType() == NoData)
        return dc;
    const CPoint saved = m_origin;
    m_assist->SetGrpAction(16619);
    dc = Draw(dc, def);
    m_assist->IncGrpBar(1);
    m_origin = saved;
    return dc;
}

bool GrpComposite::IsLastInMethod() {
    RptMethod* method = m_assist->Method();
    if (!method)
        return false;
    for (int k = 0; k < RptMethod::ListCount; ++k) {
        // The first list that holds the group decides. A group found in no list, such as a block
        // held only by another block, is not last.
        RptGrps& list = method->Groups(static_cast<RptMethod::List>(k));
        int index = -1;
        if (list.Find(this, &index))
            return index == list.GetSize() - 1;
    }
    return false;
}

CDC* GrpComposite::Draw(CDC* dc, DrawDef* def) {
    if (!m_assist || WantsPlaceholder(dc))
        return RptGrp::Draw(dc, def);
    DefComposite* composite = Composite();
    // Has to precede the size test, or sets loaded for an earlier state would be used again.
    ResetIfChanged();
    if (m_idSets.GetSize() == 0)
        LoadData(def);
    const bool printing = dc->IsPrinting() != 0;
    CRgn clip;
    int go = 1;
    if (!printing) {
        // Clip regions are in device units, so the tracker's rectangle is converted before the
        // region is made from it.
        LPtoDP(dc);
        clip.CreateRectRgnIndirect(&m_tracker.m_rect);
        dc->SelectClipRgn(&clip);
    } else {
        go = m_assist->OkToContinue();
    }
    const CRect r = GetBoundingRect();
    const CPoint pen = m_assist->m_pen;
    m_assist->m_pen += m_origin;
    const bool last = IsLastInMethod();
    const Ids savedIds(m_assist->m_ids);
    const PeakIds savedFilter(m_assist->m_peakFilter);
    m_assist->m_pageMark = kMissingLong;
    // On screen the block is shown once, with the first set; only printing repeats it.
    const int n = printing ? m_idSets.GetSize() : std::min(m_idSets.GetSize(), 1);
    for (int s = 0; s < n && go; ++s) {
        if (s > 0)
            m_assist->m_pen.y += kRepeatGap;
        if (m_peakSets.GetSize() > 0) {
            m_assist->m_peakFilter.DeleteAll();
            if (s < m_peakSets.GetSize())
                m_assist->m_peakFilter = *m_peakSets.GetAt(s);
        }
        m_assist->m_ids = IdSet(s);
        for (int i = 0; i < m_grps.GetSize() && go; ++i) {
            RptGrp* child = m_grps.GetAt(i);
            // With several sets the child holds the data of the previous one and has to load anew.
            if (n > 1)
                child->ResetData();
            if (printing) {
                const CString name = (composite ? composite->m_name : CString()) + " - " +
                                     (child->Def() ? child->Def()->m_name : CString());
                m_assist->SetGrpName(name);
                // A page break in the last repetition of the method's last group is left out, as
                // nothing follows it there. With three sets, breaks print in the first two.
                const bool endBreak = dynamic_cast<DefPage*>(child->Def()) && s == n - 1 && last;
                if (!endBreak && dc && child->TakesRunClass())
                    dc = child->Print(dc, child->Def());
                int& mark = m_assist->m_pageMark;
                // Keeps the furthest y that a child of this repetition reached: after 1200 and
                // then 900 the mark stays 1200, and the next repetition starts at 1450.
                mark = mark == kMissingLong ? m_assist->m_pen.y : std::max(mark, m_assist->m_pen.y);
                // A child can return a null device context; this ends both loops before it is used
                // again.
                go = dc ? m_assist->OkToContinue() : 0;
            } else if (child->GetBoundingRect().top < r.bottom) {
                dc = child->Draw(dc, child->Def());
            }
        }
        if (printing && m_assist->m_pageMark != kMissingLong)
            m_assist->m_pen.y = m_assist->m_pageMark;
        m_assist->m_pageMark = kMissingLong;
    }
    // The context is restored before the null test, so that a print that broke off does not leave
    // one set's ids or filter to the groups after it.
    m_assist->m_pen.x = pen.x;
    m_assist->m_ids = savedIds;
    m_assist->m_peakFilter = savedFilter;
    if (!dc)
        return dc;
    dc->SelectClipRgn(nullptr);
    if (!printing) {
        m_assist->m_pen.y = pen.y;
        LPtoDP(dc);
        m_tracker.Draw(dc);
    }
    m_assist->m_pen.y = GetBoundingRect().bottom;
    return dc;
}

// ---- layout editing

void GrpComposite::InitPos(CDC* dc, CPoint& pos, RgAssist* assist) {
    for (int i = 0; i < m_grps.GetSize(); ++i) {
        RptGrp* child = m_grps.GetAt(i);
        CSize size = child->Def() ? CSize(child->Def()->m_size) : CSize(0, 0);
        dc->LPtoDP(&size);
        CPoint origin = child->Origin(), zero(0, 0);
        dc->LPtoDP(&origin);
        // Converting a point also adds the mapping's origin, so the converted zero is subtracted
        // to leave the scaled distance. An origin of 200 at scale 0.5 with an offset of 10 gives
        // 110 - 10 = 100 pixels below `pos`.
        dc->LPtoDP(&zero);
        const CPoint topLeft(origin.x + pos.x - zero.x, origin.y + pos.y - zero.y);
        const CRect frame(topLeft, size);
        child->BoundsDP(&frame);
        child->SetAssist(assist);
        if (auto* nested = dynamic_cast<GrpComposite*>(child)) {
            CPoint corner = frame.TopLeft();
            nested->InitPos(dc, corner, assist);
        }
    }
}

void GrpComposite::DPtoLP(CDC* dc, int first) {
    CRect r = m_tracker.m_rect;
    dc->DPtoLP(&r);
    // The mapping may turn an axis round, which would leave top and bottom swapped.
    r.NormalizeRect();
    if (m_assist)
        r.OffsetRect(-m_assist->m_pen.x, -m_assist->m_pen.y);
    // The outermost block is moved to the top: with r.top at 150 it shifts by -150, and the
    // children's frames, kept in device units, by the same distance converted.
    if (first) {
        CSize shift(0, -r.top);
        r.OffsetRect(0, shift.cy);
        dc->LPtoDP(&shift);
        MoveGrps(0, shift.cy);
    }
    m_origin = r.TopLeft();
    DefComposite* def = Composite();
    if (def) {
        def->m_size.cx = r.Width();
        def->m_size.cy = r.Height();
        def->m_positions.SetSize(m_grps.GetSize());
    }
    if (!m_assist)
        return;
    const CPoint pen = m_assist->m_pen;
    // The children subtract the pen to get their origins, so it stands at the block's corner for
    // the first one.
    m_assist->m_pen = GetBoundingRect().TopLeft();
    for (int i = 0; i < m_grps.GetSize(); ++i) {
        RptGrp* child = m_grps.GetAt(i);
        if (auto* nested = dynamic_cast<GrpComposite*>(child))
            nested->DPtoLP(dc, first);
        child->DPtoLP(dc, 0);
        if (def)
            def->m_positions[i] = child->Origin();
        // The next child's origin is measured from the bottom of this one: a child at 620 after
        // one that ends at 500 stores 120.
        m_assist->m_pen.y = child->GetBoundingRect().bottom;
    }
    m_assist->m_pen = pen;
}

// Frames are absolute device rectangles, not relative to the block around them, so the children of
// nested blocks need the same shift.
void GrpComposite::MoveGrps(int dx, int dy) {
    for (int i = 0; i < m_grps.GetSize(); ++i) {
        RptGrp* child = m_grps.GetAt(i);
        child->BoundsDP().OffsetRect(dx, dy);
        if (child->IsKindOf(RUNTIME_CLASS(GrpComposite)))
            static_cast<GrpComposite*>(child)->MoveGrps(dx, dy);
    }
}
