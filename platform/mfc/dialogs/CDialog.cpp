#include "platform/mfc/dialogs/CDialog.h"
#include "platform/mfc/app/AfxResource.h"
#include "platform/mfc/app/CWinApp.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CUserException, CException)

void AfxThrowUserException() {
    throw new CUserException;
}

// ---------------------------------------------------------------------------------------------------------
// CDialog

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = (UINT)(ULONG_PTR)lpszTemplateName;
}

CDialog::~CDialog() {
    if (m_hWnd)
        DestroyWindow();
}

const ResDialogTemplate* CDialog::FindTemplate() const {
    if (m_lpDialogTemplate)
        return m_lpDialogTemplate;
    if (!m_lpszTemplateName)
        return nullptr;
    HINSTANCE module = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    HRSRC res = module ? ::FindResource(module, m_lpszTemplateName, RT_DIALOG) : nullptr;
    return res ? ResourceGetDialog(res) : nullptr;
}

BOOL CDialog::CreateDlgIndirect(const ResDialogTemplate* lpDialogTemplate, CWnd* pParentWnd) {
    if (!lpDialogTemplate || m_hWnd)
        return FALSE;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParam(AfxGetInstanceHandle(), lpDialogTemplate,
                                            pParentWnd ? pParentWnd->m_hWnd : nullptr, &AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    return hWnd != nullptr && m_hWnd == hWnd;
}

INT_PTR CDialog::DoModal() {
    const ResDialogTemplate* tmpl = FindTemplate();
    if (!tmpl)
        return -1;
    return DoModalWindow(ModalOwnerOf(m_pParentWnd),
                         [&](HWND owner) { return CreateDlgIndirect(tmpl, CWnd::FromHandle(owner)); });
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = (UINT)(ULONG_PTR)lpszTemplateName;
    m_pParentWnd = pParentWnd;
    return CreateDlgIndirect(FindTemplate(), pParentWnd);
}

BOOL CDialog::CreateIndirect(const ResDialogTemplate* lpDialogTemplate, CWnd* pParentWnd) {
    m_lpDialogTemplate = lpDialogTemplate;
    m_pParentWnd = pParentWnd;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd);
}

void CDialog::EndDialog(int nResult) {
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    bool input = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                 (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
    return input && ::IsDialogMessage(m_hWnd, pMsg);
}

INT_PTR AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG)
        return FALSE;
    CDialog* dialog = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
    return dialog ? dialog->OnInitDialog() : TRUE;
}

// ---------------------------------------------------------------------------------------------------------
// Data exchange

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (!control)
        AfxThrowNotSupportedException();
    m_idLastControl = (UINT)nIDC;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND control = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_idLastControl) {
        if (HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, (int)m_idLastControl)) {
            ::SendMessage(m_pDlgWnd->m_hWnd, WM_NEXTDLGCTL, (WPARAM)control, 1);
            if (m_bEditLastControl)
                ::SendMessage(control, EM_SETSEL, 0, -1);
        }
    }
    AfxThrowUserException();
}

namespace {

std::string TextOf(HWND control) {
    int n = ::GetWindowTextLength(control);
    std::string text((size_t)n + 1, '\0');
    text.resize((size_t)::GetWindowText(control, text.data(), n + 1));
    return text;
}

bool OnlyBlanksFrom(const char* p) {
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == 0;
}

// A whole integer in [lo, hi] with optional blanks around it.
bool ParseInteger(const std::string& text, long long lo, long long hi, long long& out) {
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    if (lo >= 0 && *p == '-')
        return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    if (end == p || errno || !OnlyBlanksFrom(end) || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

bool ParseReal(const std::string& text, double& out) {
    const char* p = text.c_str();
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(p, &end);
    if (end == p || errno == ERANGE || !OnlyBlanksFrom(end) || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

[[noreturn]] void FailWith(CDataExchange* pDX, const CString& message) {
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    pDX->Fail();
}

template <class T> void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi) {
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseInteger(TextOf(control), lo, hi, v))
            FailWith(pDX, "Please enter an integer.");
        value = (T)v;
    } else {
        ::SetWindowText(control, std::to_string((long long)value).c_str());
    }
}

template <class T> void ExchangeReal(CDataExchange* pDX, int nIDC, T& value, int digits) {
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseReal(TextOf(control), v))
            FailWith(pDX, "Please enter a number.");
        value = (T)v;
    } else {
        char text[64];
        std::snprintf(text, sizeof text, "%.*g", digits, (double)value);
        ::SetWindowText(control, text);
    }
}

} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    ExchangeInteger(pDX, nIDC, value, INT32_MIN, INT32_MAX);
}
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    ExchangeInteger(pDX, nIDC, value, 0, UINT32_MAX);
}
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
    ExchangeInteger(pDX, nIDC, value, INT32_MIN, INT32_MAX);
}
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
    ExchangeReal(pDX, nIDC, value, FLT_DIG);
}
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    ExchangeReal(pDX, nIDC, value, DBL_DIG);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = TextOf(control).c_str();
    else
        ::SetWindowText(control, value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = (int)::SendMessage(control, BM_GETCHECK, 0, 0);
    else
        ::SendMessage(control, BM_SETCHECK, (value >= 0 && value <= 2) ? value : 0, 0);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    do {
        if (::SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessage(control, BM_GETCHECK, 0, 0))
                    value = index;
            } else {
                ::SendMessage(control, BM_SETCHECK, index == value, 0);
            }
            ++index;
        }
        control = ::GetWindow(control, GW_HWNDNEXT);
    } while (control && !(::GetWindowLong(control, GWL_STYLE) & WS_GROUP));
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessage(control, CB_GETCURSEL, 0, 0);
    else
        ::SendMessage(control, CB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = TextOf(control).c_str();
    else if (::SendMessage(control, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)value) == CB_ERR)
        ::SetWindowText(control, value);
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = TextOf(control).c_str();
        return;
    }
    LRESULT index = ::SendMessage(control, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCTSTR)value);
    if (index == CB_ERR)
        ::SetWindowText(control, value);
    else
        ::SendMessage(control, CB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessage(control, LB_GETCURSEL, 0, 0);
    else
        ::SendMessage(control, LB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        auto index = (int)::SendMessage(control, LB_GETCURSEL, 0, 0);
        value.Empty();
        if (index != LB_ERR) {
            std::string text((size_t)::SendMessage(control, LB_GETTEXTLEN, (WPARAM)index, 0) + 1, '\0');
            text.resize((size_t)::SendMessage(control, LB_GETTEXT, (WPARAM)index, (LPARAM)text.data()));
            value = text.c_str();
        }
    } else if (::SendMessage(control, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)value) == LB_ERR) {
        ::SendMessage(control, LB_SETCURSEL, (WPARAM)-1, 0);
    }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.m_hWnd)
        return;
    HWND control = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(control))
        AfxThrowNotSupportedException();
}

// ---------------------------------------------------------------------------------------------------------
// Validation: only when saving, against the control that was exchanged last.

namespace {

std::string Number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", DBL_DIG, v);
    return text;
}

void CheckRange(CDataExchange* pDX, bool inRange, const char* kind, const std::string& lo,
                const std::string& hi) {
    if (!pDX->m_bSaveAndValidate || inRange)
        return;
    CString message;
    message.Format("Please enter %s between %s and %s.", kind, lo.c_str(), hi.c_str());
    FailWith(pDX, message);
}

} // namespace

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        CString message;
        message.Format("Enter no more than %d characters.", nChars);
        FailWith(pDX, message);
    }
    if (!pDX->m_bSaveAndValidate && pDX->m_idLastControl && pDX->m_bEditLastControl)
        ::SendDlgItemMessage(pDX->m_pDlgWnd->m_hWnd, (int)pDX->m_idLastControl, EM_LIMITTEXT, (WPARAM)nChars,
                             0);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    CheckRange(pDX, value >= minVal && value <= maxVal, "an integer", std::to_string(minVal),
               std::to_string(maxVal));
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    CheckRange(pDX, value >= minVal && value <= maxVal, "an integer", std::to_string(minVal),
               std::to_string(maxVal));
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
    CheckRange(pDX, value >= minVal && value <= maxVal, "an integer", std::to_string(minVal),
               std::to_string(maxVal));
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
    CheckRange(pDX, value >= minVal && value <= maxVal, "a number", Number(minVal), Number(maxVal));
}

void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal) {
    CheckRange(pDX, value >= minVal && value <= maxVal, "a number", Number(minVal), Number(maxVal));
}

// ---------------------------------------------------------------------------------------------------------
// Message boxes

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT) {
    HWND owner = ::GetActiveWindow();
    if (!owner && AfxGetMainWnd())
        owner = AfxGetMainWnd()->m_hWnd;
    CWinApp* app = AfxGetApp();
    return ::MessageBox(owner, lpszText, app ? app->m_pszAppName : nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp == (UINT)-1 ? nIDPrompt : nIDHelp);
}
