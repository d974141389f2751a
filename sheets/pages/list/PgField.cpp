/*
 * Moves a DefField's label, format and summary function between the definition and the controls,
 * and checks on leaving that the function fits the value's type. Most edits just mark the page
 * modified and reach the definition with the next UpdateData(TRUE). Choosing a function exchanges
 * at once, because the label, the suffix controls and the preview all depend on it. FunctionSuits
 * is static and works from two numbers alone, so the legend page applies the same rule to its
 * entries.
 */
#include "sheets/pages/list/PgField.h"

#include "platform/datamodel/definitions/DefField.h"
#include "platform/framework/fields/EnumDefs.h"
#include "platform/framework/ui/FieldExchange.h"

IMPLEMENT_PREVIEW_PAGE(PgField, 16522)

namespace {

constexpr int kLabel = 16524;
constexpr int kFieldWidth = 16530;
constexpr int kFieldWidthSpin = 16532;
constexpr int kDecimals = 16534;
constexpr int kDecimalsSpin = 16536;
constexpr int kDecimalsLabel = 19177;
constexpr int kShowSuffix = 16538;
constexpr int kShowTrailing = 16546;
constexpr int kAlignLeft = 16711; // the alignment's radio group: left, centred, right
constexpr int kAlignCentre = 16713;
constexpr int kAlignRight = 16715;
constexpr int kSuffix = 16542;
constexpr int kSuffixLabel = 16558;
constexpr int kFunction = 16540;
constexpr int kFieldLabelPos = 16527;
constexpr int kTrailing = 16924;
constexpr int kValue = 16926;
// The controls' fields.
constexpr UINT kSuffixField = 29512;
constexpr UINT kFieldFunctionField = 29520;
constexpr UINT kLabelPosField = 29514;
constexpr UINT kTrailingField = 29523;
constexpr UINT kValueField = 29519;

constexpr int kFieldMaxWidth = 500;
constexpr int kMaxDecimals = 20;

// The combos' lines: the summary functions (0 none) and the label's positions.
constexpr UINT kFunctionNames = 16719;
constexpr UINT kLabelPositions = 16528;
// A function that does not suit the field's type.
constexpr UINT kUnsuitable = 16071;

// Summary functions by number.
constexpr int kSum = 3;
constexpr int kMean = 5;
constexpr int kRsd = 6;
constexpr int kStdDev = 7;

} // namespace

BEGIN_MESSAGE_MAP(PgField, MPreviewPage)
ON_CBN_SELCHANGE(kFunction, OnFuncChanged)
ON_EN_CHANGE(kLabel, OnDataChanged)
ON_EN_CHANGE(kFieldWidth, OnDataChanged)
ON_EN_CHANGE(kDecimals, OnDataChanged)
ON_EN_CHANGE(kSuffix, OnDataChanged)
ON_CBN_SELCHANGE(kFieldLabelPos, OnDataChanged)
ON_BN_CLICKED(kShowSuffix, OnDataChanged)
ON_BN_CLICKED(kShowTrailing, OnDataChanged)
ON_BN_CLICKED(kAlignLeft, OnDataChanged)
ON_BN_CLICKED(kAlignCentre, OnDataChanged)
ON_BN_CLICKED(kAlignRight, OnDataChanged)
END_MESSAGE_MAP()

BOOL PgField::FunctionSuits(int function, int type) {
    // No function is accepted for every type, even those that refuse all the others.
    if (function == 0)
        return TRUE;
    switch (type) {
    case FieldDef::Id:
    case FieldDef::Bytes: return FALSE;
    case FieldDef::Text:
    case FieldDef::DateTime:
    case FieldDef::String:
    case FieldDef::Date: // minimum, maximum and count only
        return function != kSum && function != kMean && function != kRsd && function != kStdDev;
    case FieldDef::Enumeration:
    case FieldDef::Boolean:
    case 12: // minimum, maximum only
        // Refuses the whole run from 3 to 7. Function 4 is therefore refused here, although the
        // text and date types above accept it; 2 and 8 pass in both groups.
        return function < kSum || function > kStdDev;
    default: return TRUE;
    }
}

// Null when there is no definition or it is of another class, so each caller tests the result.
DefField* PgField::Field() const {
    return DYNAMIC_DOWNCAST(DefField, m_pDef);
}

int PgField::FieldType() const {
    const DefField* def = Field();
    // A missing definition or field counts as Id, for which FunctionSuits accepts nothing but
    // function 0.
    return def && def->m_field ? def->m_field->Type() : FieldDef::Id;
}

void PgField::DoDataExchange(CDataExchange* pDX) {
    MPreviewPage::DoDataExchange(pDX);
    DefField* def = Field();
    if (!def)
        return;
    const FieldDefs& fields = DefField::GetFieldDefs();
    DDX_Text(pDX, kLabel, def->m_label);
    if (def->m_field) {
        // Width and decimals go through locals, because the field takes both together in
        // SetFormat. DDV_MinMaxInt throws on a value out of range, so a width of 501 or 21
        // decimals ends the exchange before the format is touched.
        int width = def->m_field->GetWidth();
        int decimals = def->m_field->GetPrecision();
        DDX_Text(pDX, kFieldWidth, width);
        DDV_MinMaxInt(pDX, width, 0, kFieldMaxWidth);
        DDX_Text(pDX, kDecimals, decimals);
        DDV_MinMaxInt(pDX, decimals, 0, kMaxDecimals);
        if (pDX->m_bSaveAndValidate)
            def->m_field->SetFormat(width, decimals);
    }
    DDX_Check(pDX, kShowSuffix, def->m_useSuffix);
    BOOL trailing = def->m_useTrailing;
    DDX_Check(pDX, kShowTrailing, trailing);
    // Stored as exactly 0 or 1, and just when saving; any other check state becomes 0.
    if (pDX->m_bSaveAndValidate)
        def->m_useTrailing = trailing == 1 ? 1 : 0;
    DDX_RadioChoice(pDX, kAlignLeft, def->m_align);
    DDX_Field(pDX, kSuffix, fields.GetDef(kSuffixField), def);
    DDX_CBField(pDX, kFunction, fields.GetDef(kFieldFunctionField), def);
    DDX_CBField(pDX, kFieldLabelPos, fields.GetDef(kLabelPosField), def);
    DDX_Field(pDX, kTrailing, fields.GetDef(kTrailingField), def);
    DDX_Field(pDX, kValue, fields.GetDef(kValueField), def);
}

BOOL PgField::OnInitDialog() {
    // The combos need their lines before the base class runs, since MFC's OnInitDialog makes the
    // first exchange, which selects among them.
    FillComboLines(this, kFunction, kFunctionNames);
    FillComboLines(this, kFieldLabelPos, kLabelPositions);
    MPreviewPage::OnInitDialog();
    // The spin ranges use the same limits as the checks in DoDataExchange, so the arrows cannot
    // reach a number the exchange would refuse.
    SendDlgItemMessage(kFieldWidthSpin, UDM_SETRANGE32, 0, kFieldMaxWidth);
    SendDlgItemMessage(kDecimalsSpin, UDM_SETRANGE32, 0, kMaxDecimals);
    EnableCtrls();
    // The decimals and the trailing text are for floating-point values, the suffix for any number.
    const int type = FieldType();
    // A Double keeps everything enabled, a Long loses the decimals and trailing controls but keeps
    // the suffix box, and a text loses that too.
    if (type != FieldDef::Float && type != FieldDef::Double) {
        for (int id : {kDecimals, kShowTrailing, kDecimalsSpin, kDecimalsLabel})
            EnableDlgItem(this, id, FALSE);
        if (type != FieldDef::Short && type != FieldDef::Long)
            EnableDlgItem(this, kShowSuffix, FALSE);
    }
    return TRUE;
}

void PgField::EnableCtrls() {
    const DefField* def = Field();
    // Reads the function from the definition, not from the combo, so an exchange must come first
    // after a new selection.
    const BOOL function = def && def->m_function != 0;
    EnableDlgItem(this, kSuffix, function);
    EnableDlgItem(this, kSuffixLabel, function);
}

BOOL PgField::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

void PgField::OnDataChanged() {
    SetModified(TRUE);
}

// The label names the function chosen, and the data drawn changes with it.
void PgField::OnFuncChanged() {
    // Stores the chosen function in the definition, which EnableCtrls and the label text below
    // read.
    if (!UpdateData(TRUE))
        return;
    SetModified(TRUE);
    EnableCtrls();
    DefField* def = Field();
    if (!def)
        return;
    EnumDefs names;
    names.LoadFromResource(kFunctionNames);
    // Replaces whatever label was there, including one typed by hand; the UpdateData(FALSE) below
    // brings it into the edit box.
    def->m_label = names.GetText(def->m_function);
    def->m_changed = 1;
    UpdateData(FALSE);
    UpdatePreview();
}

BOOL PgField::OnKillActive() {
    if (!UpdateData(TRUE))
        return FALSE;
    // The exchange above has just stored the function, so the check sees the current selection.
    // FALSE keeps the page active.
    const DefField* def = Field();
    if (!def || FunctionSuits(def->m_function, FieldType()))
        return TRUE;
    AfxMessageBox(kUnsuitable, MB_OK);
    return FALSE;
}
