/*
 * Draws one item of run information into the group's rectangle. Draw gets the value text from
 * LoadData and then branches on the definition's kind: a page number on a printed page becomes a
 * metafile comment, project information and custom fields go to their own listing routines, and
 * the remaining kinds are drawn as label and value by the assist. The listing routines take the
 * device context by reference, because drawing hands back the context to go on with, which may be
 * null. In each of these branches Draw ends by setting the assist's pen to the y where the item
 * finished.
 */
#include "report/items/GrpInfo.h"

#include "platform/datamodel/definitions/DefInfo.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/storage/CustomFields.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/fields/EnumDefs.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/ui/Environment.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/COleDateTime.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"
#include "report/items/GrpText.h"
#include "report/output/PageNumberComment.h"

IMPLEMENT_SERIAL(GrpInfo, RptGrp, 1)

namespace {

// Project fields the information listing leaves out.
bool IsHiddenProjectField(UINT id) {
    switch (id) {
    case 31303:
    case 31306:
    case 31307:
    case 31312:
    case 31313:
    case 31314:
    case 31315: return true;
    default: return false;
    }
}

} // namespace

void GrpInfo::Serialize(CArchive& ar) {
    RptGrp::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(GrpInfo));
}

CDC* GrpInfo::Print(CDC* dc, DrawDef* def) {
    return GrpText::StandardPrint(*this, dc, def);
}

// Starts from empty text, so a kind without a case here, such as ProjectInfo or CustomFields,
// gives an empty value and not what the caller passed in. The same holds when a kind needs the
// assist, its project or its method and there is none. Date and time are those of the call, in the
// locale's formats.
void GrpInfo::LoadData(CString& text, DefInfo* def) {
    text.Empty();
    switch (def->m_kind) {
    case DefInfo::Date: text = COleDateTime::GetCurrentTime().Format("%x"); break;
    case DefInfo::Time: text = COleDateTime::GetCurrentTime().Format("%X"); break;
    case DefInfo::UserName: text = m_assist ? m_assist->m_userName : CString(); break;
    case DefInfo::UserType: text = m_assist ? m_assist->m_userType : CString(); break;
    case DefInfo::Project:
        if (m_assist && m_assist->m_project)
            text = m_assist->m_project->GetName();
        break;
    case DefInfo::MethodName:
        if (m_assist && m_assist->Method())
            text = m_assist->Method()->m_name;
        break;
    // A string resource stands in for the number; a printed page never shows it, since Draw writes
    // a comment record there in its place.
    case DefInfo::PageNumber: text.LoadString(16413); break;
    case DefInfo::Version: Environment::SoftwareVersion(text); break;
    case DefInfo::ExtraText:
        text = m_assist ? m_assist->m_extraText : CString();
        if (text.IsEmpty())
            text.LoadString(16829);
        break;
    default: break;
    }
}

// Returns the y where the item ends: the pen's position after the listings when printing, the
// bottom of the rectangle on screen or when there is no project to list.
int GrpInfo::DrawProjectInfo(CDC*& dc, DefInfo* def, const CRect& rect) {
    ProjectBase* project = m_assist ? m_assist->m_project : nullptr;
    CPoint pen = rect.TopLeft();
    int bottom = rect.bottom;
    if (!project || OutsideGrp(dc, pen, rect))
        return bottom;
    FieldDefs fields(ProjectBase::GetFieldDefs());
    // Runs from the end so that a deletion shifts only entries already tested: deleting index 5
    // moves the old 6 to 5, and the loop goes on with 4.
    for (int i = fields.GetSize() - 1; i >= 0; --i)
        if (IsHiddenProjectField(fields.GetAt(i)->GetId()))
            fields.DeleteAt(i);
    CString heading;
    heading.Format(16047, (LPCTSTR)project->GetName());
    dc = m_assist->DrawFields(dc, heading, &fields, project, pen, def, 0, 0);
    if (!dc)
        return bottom;
    // Kept for the return below when the project holds none of the options: the printed item then
    // ends after its fields.
    if (dc->IsPrinting())
        bottom = pen.y;
    // The options the project holds, by their names; the first entry names no option.
    EnumDefs options;
    options.LoadFromResource(1010, nullptr);
    CStringArray held;
    for (int i = 1; i < options.GetSize(); ++i)
        if (project->HasOption(options.GetAt(i).m_value))
            held.Add(options.GetAt(i).m_text);
    if (held.GetSize() == 0)
        return bottom;
    heading.Format(16063, (LPCTSTR)project->GetName());
    pen.y += 100;
    dc = m_assist->DrawStrings(dc, heading, &held, pen, def, 0, 0);
    return dc && dc->IsPrinting() ? pen.y : bottom;
}

int GrpInfo::DrawCustomFields(CDC*& dc, DefInfo* def, const CRect& rect) {
    ProjectBase* project = m_assist ? m_assist->m_project : nullptr;
    CPoint pen = rect.TopLeft();
    if (!project || OutsideGrp(dc, pen, rect))
        return rect.bottom;
    FieldDefPtrs fields(1);
    if (CustomFields::Select(project->GetId(), 1, fields) <= 0)
        return rect.bottom;
    DefTable table;
    LOGFONT font;
    def->GetLogFont(nullptr, font, 0);
    // The table is a temporary definition, so all its font slots are filled from font 0 of the
    // item and its parts are drawn alike.
    for (int i = 0; i < DrawDef::FontCount; ++i) {
        table.SetLogFont(font, i);
        table.SetFontColor(i, def->GetFontColor(0));
    }
    table.m_widthFromContent = 1;
    table.m_title.Format(16065, (LPCTSTR)project->GetName());
    CPoint far(rect.right, rect.bottom);
    dc = m_assist->DrawTable(dc, &CFieldDef::GetFieldDefs(), fields, pen, far, table);
    return dc && dc->IsPrinting() ? pen.y : rect.bottom;
}

CDC* GrpInfo::Draw(CDC* dc, DrawDef* def) {
    auto* info = dynamic_cast<DefInfo*>(m_def);
    if (WantsPlaceholder(dc) || !info || !m_assist)
        return RptGrp::Draw(dc, def);
    const CRect r = GetBoundingRect();
    int resultY = r.bottom;
    CRgn clip;
    ClipOnScreen(dc, clip);
    // Declared before the scope so that the font outlives its selection: locals are destroyed in
    // reverse order, and a GDI font must not be deleted while a context still has it selected.
    CFont font;
    info->CreateFont(dc, font, 0);
    DCScope scope(dc);
    scope.Select(&font);
    scope.BkMode(TRANSPARENT);
    scope.TextColor(info->GetFontColor(0));
    CString text;
    LoadData(text, info);
    if (info->m_kind == DefInfo::PageNumber && dc->IsPrinting()) {
        PageNumberComment comment{r, info->m_labelPos, info->m_align, info->m_label};
        const std::vector<BYTE> bytes = comment.Build();
        GdiComment(dc->GetSafeHdc(), static_cast<UINT>(bytes.size()), bytes.data());
    } else if (info->m_kind == DefInfo::ProjectInfo) {
        resultY = DrawProjectInfo(dc, info, r);
    } else if (info->m_kind == DefInfo::CustomFields) {
        resultY = DrawCustomFields(dc, info, r);
    } else {
        CRect rect = r;
        m_assist->DrawData(dc, info->m_label, text, info->m_labelPos, info->m_align, rect);
    }
    // The listing routines can leave dc null, and the calls below need a live context. The
    // clipping goes before the tracker is drawn, so the tracker is not cut at the item's edge.
    if (dc) {
        scope.Restore();
        dc->SelectClipRgn(nullptr);
        if (!dc->IsPrinting()) {
            LPtoDP(dc);
            m_tracker.Draw(dc);
        }
    }
    m_assist->m_pen.y = resultY;
    return dc;
}
