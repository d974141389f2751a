#include "host/view/MethodsView.h"

#include "report/engine/RptGrp.h"
#include "sheets/MPreviewSheet.h"

IMPLEMENT_DYNCREATE(MethodsView, CView)

namespace {

constexpr UINT kListId = 1;

// A group's sheet, its live preview beside the pages.
class GroupSheet : public MPreviewSheet {
public:
    GroupSheet(RptGrp& group, CWnd* owner)
        : MPreviewSheet(group.Def()->m_name.IsEmpty() ? "Properties" : (LPCTSTR)group.Def()->m_name, owner,
                        group.Def(), 0, &group) {}
    BOOL OnInitDialog() override {
        const BOOL result = MPreviewSheet::OnInitDialog();
        zvr::host::MethodGroup::PlacePreview(*this);
        return result;
    }
};

} // namespace

BEGIN_MESSAGE_MAP(MethodsView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_LBN_DBLCLK(kListId, OnOpen)
ON_MESSAGE(MPreviewSheet::kApplied, OnApplied)
END_MESSAGE_MAP()

int MethodsView::OnCreate(LPCREATESTRUCT create) {
    if (CView::OnCreate(create) == -1)
        return -1;
    return m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                         CRect(0, 0, 0, 0), this, kListId)
               ? 0
               : -1;
}

void MethodsView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    m_list.MoveWindow(0, 0, cx, cy);
}

void MethodsView::OnSetFocus(CWnd*) {
    m_list.SetFocus();
}

void MethodsView::ShowGroups() {
    m_groups = zvr::host::MethodGroup::ListAll();
    m_list.ResetContent();
    for (const auto& group : m_groups)
        m_list.AddString(group.description);
}

void MethodsView::OnOpen() {
    OpenGroup(m_list.GetCurSel());
}

void MethodsView::OpenGroup(int index) {
    if (index < 0 || index >= static_cast<int>(m_groups.size()))
        return;
    // Fetched afresh each time: what a sheet left unapplied is forgotten with it.
    zvr::host::MethodGroup group;
    std::string error;
    if (!group.Load(m_groups[index].method, m_groups[index].number, error)) {
        AfxMessageBox(error.c_str(), MB_ICONEXCLAMATION);
        return;
    }
    m_log("opened " + std::string((LPCTSTR)group.Describe()));
    GroupSheet sheet(group.Group(), this);
    m_open = &group;
    if (sheet.DoModal() == IDOK)
        Store();
    m_open = nullptr;
}

LRESULT MethodsView::OnApplied(WPARAM, LPARAM) {
    if (m_open)
        Store();
    return 0;
}

void MethodsView::Store() {
    std::string error;
    if (m_open->Store(error))
        m_log("stored report method " + std::string((LPCTSTR)m_open->MethodName()));
    else
        AfxMessageBox(error.c_str(), MB_ICONEXCLAMATION);
}
