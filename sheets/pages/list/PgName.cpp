#include "sheets/pages/list/PgName.h"

#include "platform/datamodel/definitions/DrawDef.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/framework/database/ProjectContext.h"
#include "platform/framework/database/SqlErrorText.h"
#include "platform/framework/ui/FieldExchange.h"
#include "platform/framework/ui/MDocument.h"
#include "platform/mfc/windows/CDocument.h"
#include "report/engine/PgFactory.h"
#include "sheets/pages/list/common/PgListTable.h"

#include <strings.h>

IMPLEMENT_PREVIEW_PAGE(PgName, 16072)

namespace {

enum : UINT { kName = 16169, kSave = 16171, kNotice = 17087 };
constexpr UINT kNameField = 29423;
constexpr DWORD kNameFlags = 0x10003E87; // the framework's flags for names of stored objects
constexpr UINT kReservedName = 61443;    // the name no group may take
constexpr UINT kStoreFailed = 16135;     // "%s", error number, error text
constexpr UINT kRemoveFailed = 16136;    // "%s"
constexpr UINT kReplaceQuestion = 4318;  // project name, group name

// The definition's name as a field: a text of at most the length a stored name may have.
const FieldDef& NameField() {
    static const FieldDef field = [] {
        const DrawDef proto;
        FieldDef name(kNameField, FieldDef::String, 0, "DrawDef", "name", "Name",
                      FieldDef::OffsetIn(&proto, &proto.m_name));
        name.SetFormat(MEdit::kMaxName, 0);
        return name;
    }();
    return field;
}

} // namespace

BEGIN_MESSAGE_MAP(PgName, MPreviewPage)
ON_EN_CHANGE(kName, OnDataChanged)
ON_BN_CLICKED(kSave, OnSaveGrp)
END_MESSAGE_MAP()

void PgName::DoDataExchange(CDataExchange* pDX) {
    MPreviewPage::DoDataExchange(pDX);
    if (m_pDef)
        DDX_Field(pDX, kName, &NameField(), m_pDef, 0, 1);
}

BOOL PgName::OnInitDialog() {
    m_edit.SubclassEdit(kName, this, &NameField());
    m_edit.SetFlags(kNameFlags);
    MPreviewPage::OnInitDialog();
    if (!PgFactory::CanSaveReportGroup(m_pDef)) {
        EnableItems(*this, {kName, kSave}, FALSE);
        ShowItems(*this, {kNotice}, TRUE);
    } else {
        ShowItems(*this, {kNotice}, FALSE);
        EnableCtrls();
    }
    return TRUE;
}

void PgName::EnableCtrls() {
    CString name;
    m_edit.GetWindowText(name);
    name.TrimLeft();
    name.TrimRight();
    CString reserved;
    reserved.LoadString(kReservedName);
    const BOOL can =
        !name.IsEmpty() && MEdit::IsNameValid(name, kNameFlags) && strcasecmp(name, reserved) != 0;
    EnableItems(*this, {kSave}, can);
}

void PgName::OnDataChanged() {
    SetModified(TRUE);
    EnableCtrls();
}

void PgName::TellViews(LPARAM hint) {
    // The views own the copy they are handed.
    if (CDocument* document = MDocument::GetActiveDocument())
        document->UpdateAllViews(nullptr, hint, m_pDef->Clone());
}

int PgName::Store(const std::vector<int>& replaced) {
    m_pDef->m_id = 0; // a group of its own, whatever the definition was stored as before
    const int status = m_pDef->Save();
    if (status != 0) {
        CString text;
        text.Format(kStoreFailed, (LPCTSTR)m_pDef->m_name, status, (LPCTSTR)SqlErrorText(status));
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        return status;
    }
    bool removed = true;
    for (int id : replaced)
        removed = DrawDef::Remove(id) && removed;
    if (!removed) {
        CString text;
        text.Format(kRemoveFailed, (LPCTSTR)m_pDef->m_name);
        AfxMessageBox(text, MB_ICONEXCLAMATION);
    }
    return 0;
}

void PgName::OnSaveGrp() {
    if (!m_pDef || !UpdateData(TRUE))
        return;
    if (RemoveSpaces(m_pDef->m_name, 0))
        UpdateData(FALSE);
    std::vector<int> replaced;
    for (const MethodStore::Entry& entry : MethodStore::List(DrawDef::StoredType))
        if (entry.name == m_pDef->m_name)
            replaced.push_back(entry.id);
    if (replaced.empty()) {
        if (Store(replaced) == 0)
            TellViews(HintGroupStored);
        return;
    }
    const ProjectContext* project = ProjectContext::Current();
    CString question;
    question.Format(kReplaceQuestion, project ? (LPCTSTR)project->GetName() : "", (LPCTSTR)m_pDef->m_name);
    // The old group goes only once the new one is stored, so that a failed store loses nothing.
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES && Store(replaced) == 0)
        TellViews(HintGroupReplaced);
}
