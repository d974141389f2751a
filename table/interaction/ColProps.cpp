/*
 * Edits table columns through a working copy, m_work. OnNewColumn fills it from the live column,
 * replacing the "as the field says" markers with the field's real values, and UpdateData(FALSE)
 * shows it. OK, Apply and the step buttons save through UpdateData(TRUE), which runs
 * DoDataExchange: it checks the heading, turns values equal to the field's back into markers and
 * stores them in the live column. Revert changes just the working copy and the controls.
 */
#include "table/interaction/ColProps.h"

#include "platform/framework/fields/EnumDefs.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "table/drawing/TableDrawable.h"
#include "table/interaction/TableInteractor.h"

IMPLEMENT_DYNAMIC(ColProps, MDialog)

namespace {

// Controls of the template.
constexpr UINT kFieldName = 16924;
constexpr UINT kFieldType = 16926;
constexpr UINT kPrevCol = 17105;
constexpr UINT kNextCol = 17107;
constexpr UINT kRevert = 17108;
constexpr UINT kApply = 17109;
constexpr UINT kHeadingControl = 16922;
// Strings: the Cancel button's text before and after an apply, the duplicate heading, type names.
constexpr UINT kCancelText = 16130;
constexpr UINT kCloseText = 16131;
constexpr UINT kDuplicateHeading = 12040;
constexpr UINT kTypeNames = 1378;

// The controls and the column's settings they show; the number settings come first.
const MFieldMap kMap[] = {{16726, 24735}, {16729, 24736}, {kHeadingControl, 24734}, {16907, 24737}};
// FieldsEnable gets this leading part of kMap, so reordering the map changes which controls are
// disabled for a field that is not floating-point.
constexpr int kNumberEntries = 2;
constexpr int kEntries = 4;

CString WithoutSpaces(CString text) {
    text.Remove(' ');
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(ColProps, MDialog)
ON_BN_CLICKED(kNextCol, OnNextCol)
ON_BN_CLICKED(kPrevCol, OnPrevCol)
ON_BN_CLICKED(kRevert, OnRevert)
ON_BN_CLICKED(kApply, OnApply)
END_MESSAGE_MAP()

ColProps::ColProps(TableInteractor* table, ColDef* current, CWnd* parent)
    : MDialog(IDD, parent), m_table(table), m_current(current) {}

BOOL ColProps::OnInitDialog() {
    MDialog::OnInitDialog();
    m_fieldNames.RemoveAll();
    for (int i = 0; i < m_table->NumCols(); ++i) {
        CString name;
        if (const FieldDef* field = m_table->Drawable().GetCol(i)->GetFieldDef()) {
            field->GetName(name, 1);
        }
        // A column without a field adds an empty name, which keeps the positions equal to the
        // column indices that DoDataExchange compares.
        m_fieldNames.Add(WithoutSpaces(name));
    }
    // Fills m_work but does not move it into the mapped controls, so UpdateData(FALSE) has to
    // follow, here and in GoToColumn.
    OnNewColumn();
    UpdateData(FALSE);
    return TRUE;
}

int ColProps::FieldDecimals() const {
    const FieldDef* field = m_current->GetFieldDef();
    return field ? field->GetPrecision() : 0;
}

CString ColProps::FieldName() const {
    CString name;
    if (const FieldDef* field = m_current->GetFieldDef()) {
        field->GetName(name, 1);
    }
    return name;
}

BOOL ColProps::IsFloating() const {
    const int type = m_current->FieldType();
    return type == FieldDef::Float || type == FieldDef::Double;
}

void ColProps::SetCancelText(UINT stringId) {
    CString text;
    if (text.LoadString(stringId)) {
        SetDlgItemText(IDCANCEL, text);
    }
}

void ColProps::OnNewColumn() {
    m_work = *m_current;
    if (m_work.m_heading.IsEmpty()) {
        m_work.m_heading = FieldName();
    }
    // With a field precision of 2, the marker is shown as 2, and saving an unchanged 2 stores the
    // marker again, so the column goes on following its field.
    if (m_work.m_decimals == ColDef::FieldDecimals) {
        m_work.m_decimals = FieldDecimals();
    }
    if (m_work.m_notation == ColDef::FieldNotation) {
        m_work.m_notation = FieldNotation();
    }
    SetDlgItemText(kFieldName, FieldName());
    EnumDefs types;
    types.LoadFromResource(kTypeNames);
    SetDlgItemText(kFieldType, types.GetText(m_current->FieldType()));
    FieldsEnable(this, kMap, kNumberEntries, IsFloating());
    if (CWnd* next = GetDlgItem(kNextCol)) {
        next->EnableWindow(m_current->m_index < m_table->NumCols() - 1);
    }
    if (CWnd* previous = GetDlgItem(kPrevCol)) {
        previous->EnableWindow(m_current->m_index > 0);
    }
    SetCancelText(kCancelText);
}

void ColProps::DoDataExchange(CDataExchange* pDX) {
    MDialog::DoDataExchange(pDX);
    DDX_Fields(pDX, kMap, kEntries, &m_work, ColDef::GetFieldDefs());
    if (!pDX->m_bSaveAndValidate) {
        return;
    }
    // A heading may not pass for another column's field.
    const CString typed = WithoutSpaces(m_work.m_heading);
    for (int i = 0; i < m_fieldNames.GetSize(); ++i) {
        // The column's own field name is allowed. Spaces and case do not count: "unit price"
        // clashes with another column's field "UnitPrice".
        if (i != m_current->m_index && typed.CompareNoCase(m_fieldNames[i]) == 0) {
            // Names the control that Fail returns the focus to. Fail throws, so the message must
            // come before it, and a refused heading leaves the live column untouched.
            pDX->PrepareEditCtrl(kHeadingControl);
            AfxMessageBox(kDuplicateHeading, MB_OK);
            pDX->Fail();
        }
    }
    m_current->m_heading = m_work.m_heading == FieldName() ? CString() : m_work.m_heading;
    if (IsFloating()) {
        m_current->m_decimals =
            m_work.m_decimals == FieldDecimals() ? ColDef::FieldDecimals : m_work.m_decimals;
        m_current->m_notation =
            m_work.m_notation == FieldNotation() ? ColDef::FieldNotation : m_work.m_notation;
    } else {
        // The number controls are disabled for these fields, so their contents are ignored and the
        // markers stored.
        m_current->m_decimals = ColDef::FieldDecimals;
        m_current->m_notation = ColDef::FieldNotation;
    }
    m_current->m_alignment = m_work.m_alignment;
    m_table->OnChangeTblProps(0, 0);
}

void ColProps::OnOK() {
    // A refused save keeps the dialog open.
    if (UpdateData(TRUE)) {
        EndDialog(IDOK);
    }
}

void ColProps::OnApply() {
    if (UpdateData(TRUE)) {
        SetCancelText(kCloseText);
    }
}

void ColProps::OnNextCol() {
    GoToColumn(m_current->m_index + 1);
}

void ColProps::OnPrevCol() {
    GoToColumn(m_current->m_index - 1);
}

BOOL ColProps::GoToColumn(int n) {
    // The bounds are tested first, so a step out of range saves nothing. The save must precede the
    // change of m_current, because DoDataExchange writes to that column.
    if (n < 0 || n >= m_table->NumCols() || !UpdateData(TRUE)) {
        return FALSE;
    }
    CClientDC dc(&m_table->Window());
    m_table->SelectColumn(&dc, m_current, FALSE);
    m_current = m_table->Drawable().GetCol(n);
    m_table->SelectColumn(&dc, m_current, TRUE);
    m_table->MakeColVisible(&dc, m_current);
    OnNewColumn();
    UpdateData(FALSE);
    return TRUE;
}

void ColProps::OnRevert() {
    m_work.m_heading = FieldName();
    m_work.m_decimals = FieldDecimals();
    m_work.m_notation = FieldNotation();
    const int type = m_current->FieldType();
    // Relies on the numeric types lying together from Short to Double in the FieldDef enumeration;
    // those align right, the rest left.
    m_work.m_alignment = type >= FieldDef::Short && type <= FieldDef::Double ? ColDef::Right : ColDef::Left;
    // The live column changes at the next save, where these values become markers and an empty
    // heading.
    UpdateData(FALSE);
}
