#include "sheets/pages/look/Pg3DScaling.h"
#include "platform/framework/types/Missing.h"

#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/framework/ui/FieldExchange.h"
#include "sheets/MPreviewSheet.h"
#include "sheets/PageFields.h"

IMPLEMENT_PREVIEW_PAGE(Pg3DScaling, 16045)

namespace {

enum : UINT {
    k3DCurrentValues = 17000,
    k3DXRangeMessage = 16758,
    k3DYRangeMessage = 16759,
    kZRangeMessage = 16769,
};
constexpr double k3DStep = 0.1;
constexpr double k3DAutomatic = kMissing;

// Edit, spin and field of each limit, in the order of Limits().
struct Limit {
    UINT edit;
    UINT spin;
    UINT field;
};
constexpr Limit kLimits[] = {
    {17120, 16436, PageFields::XMin3D}, {16143, 16437, PageFields::XMax3D},
    {16940, 16438, PageFields::YMin3D}, {16218, 16439, PageFields::YMax3D},
    {16220, 16440, PageFields::ZMin3D}, {16221, 16529, PageFields::ZMax3D},
};

// Each axis: its limits' places in Limits(), the message of a range that is not positive.
struct Axis {
    int min;
    int max;
    UINT message;
};
constexpr Axis kAxes[] = {{0, 1, k3DXRangeMessage}, {2, 3, k3DYRangeMessage}, {4, 5, kZRangeMessage}};

} // namespace

BEGIN_MESSAGE_MAP(Pg3DScaling, MPreviewPage)
ON_EN_KILLFOCUS(17120, OnScaleChange)
ON_EN_KILLFOCUS(16143, OnScaleChange)
ON_EN_KILLFOCUS(16940, OnScaleChange)
ON_EN_KILLFOCUS(16218, OnScaleChange)
ON_EN_KILLFOCUS(16220, OnScaleChange)
ON_EN_KILLFOCUS(16221, OnScaleChange)
ON_EN_CHANGE(17120, OnModify)
ON_EN_CHANGE(16143, OnModify)
ON_EN_CHANGE(16940, OnModify)
ON_EN_CHANGE(16218, OnModify)
ON_EN_CHANGE(16220, OnModify)
ON_EN_CHANGE(16221, OnModify)
ON_BN_CLICKED(k3DCurrentValues, OnGetNewValues)
END_MESSAGE_MAP()

bool Pg3DScaling::HasAllEdits() const {
    for (const Limit& limit : kLimits)
        if (!GetDlgItem((int)limit.edit))
            return false;
    return true;
}

std::array<double, 6> Pg3DScaling::Limits() const {
    std::array<double, 6> values{};
    const FieldDefs* fields = PageFields::Box3D(m_pDef);
    for (size_t i = 0; fields && i < values.size(); ++i)
        fields->GetDef(kLimits[i].field)->Get(m_pDef, values[i]);
    return values;
}

void Pg3DScaling::DoDataExchange(CDataExchange* pDX) {
    MPreviewPage::DoDataExchange(pDX);
    const FieldDefs* fields = PageFields::Box3D(m_pDef);
    if (!fields || !HasAllEdits())
        return;
    for (const Limit& limit : kLimits)
        DDX_Field(pDX, (int)limit.edit, fields->GetDef(limit.field), m_pDef, 0, 1);
}

BOOL Pg3DScaling::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    if (const FieldDefs* fields = PageFields::Box3D(m_pDef))
        for (const Limit& limit : kLimits)
            FieldSpin(limit.spin, this, fields->GetDef(limit.field), k3DStep);
    EnableItems(*this, {k3DCurrentValues}, m_nFlag);
    return TRUE;
}

void Pg3DScaling::OnModify() {
    SetModified(TRUE);
}

void Pg3DScaling::OnScaleChange() {
    std::array<double, 6> before = Limits();
    UpdateData(TRUE);
    if (Limits() == before)
        return;
    SetModified(TRUE);
    UpdatePreview();
}

void Pg3DScaling::OnGetNewValues() {
    UpdateData(TRUE);
    SetModified(TRUE);
    if (auto* sheet = DYNAMIC_DOWNCAST(MPreviewSheet, GetParent()))
        sheet->SendToOwner(MPreviewSheet::kFetch3DLimits, m_pDef);
    UpdateData(FALSE);
    UpdatePreview();
}

BOOL Pg3DScaling::OnKillActive() {
    if (!UpdateData(TRUE))
        return FALSE;
    std::array<double, 6> values = Limits();
    for (const Axis& axis : kAxes) {
        double low = values[axis.min], high = values[axis.max];
        if (low == k3DAutomatic || high == k3DAutomatic || high - low > 0)
            continue;
        AfxMessageBox(axis.message);
        GotoDlgCtrl(GetDlgItem((int)kLimits[axis.max].edit));
        return FALSE;
    }
    return TRUE;
}
