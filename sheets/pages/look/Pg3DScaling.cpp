/*
 * Edits the six limits of a three-dimensional plot's box through field definitions, so the page
 * needs no knowledge of the definition's class. The table kLimits ties each edit to its spin and
 * field, and kAxes pairs the limits by their places in it. Edits are stored in the definition when
 * they lose the focus, and Limits() reads them back from there for comparison and checking. The
 * owner can supply current values on request, and OnKillActive() holds the page while a range is
 * empty or reversed.
 */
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
    kXMinEdit = 17120,
    kXMaxEdit = 16143,
    kYMinEdit = 16940,
    kYMaxEdit = 16218,
    kZMinEdit = 16220,
    kZMaxEdit = 16221,
    k3DXMinSpin = 16436,
    k3DXMaxSpin = 16437,
    k3DYMinSpin = 16438,
    k3DYMaxSpin = 16439,
    k3DZMinSpin = 16440,
    k3DZMaxSpin = 16529,
};
constexpr double k3DStep = 0.1;
constexpr double k3DAutomatic = kMissing;

// Edit, spin and field of each limit, in the order of Limits().
struct Limit {
    UINT edit;
    UINT spin;
    UINT field;
};
// The order matters: Limits() returns its values by these places, and kAxes refers to them by
// number. A change here must be matched in both.
constexpr Limit kLimits[] = {
    {kXMinEdit, k3DXMinSpin, PageFields::XMin3D}, {kXMaxEdit, k3DXMaxSpin, PageFields::XMax3D},
    {kYMinEdit, k3DYMinSpin, PageFields::YMin3D}, {kYMaxEdit, k3DYMaxSpin, PageFields::YMax3D},
    {kZMinEdit, k3DZMinSpin, PageFields::ZMin3D}, {kZMaxEdit, k3DZMaxSpin, PageFields::ZMax3D},
};

// Each axis: its limits' places in Limits(), the message of a range that is not positive.
struct Axis {
    int min;
    int max;
    UINT message;
};
// The entry {2, 3} means that the y axis runs from the third value of Limits() to the fourth.
constexpr Axis kAxes[] = {{0, 1, k3DXRangeMessage}, {2, 3, k3DYRangeMessage}, {4, 5, kZRangeMessage}};

} // namespace

BEGIN_MESSAGE_MAP(Pg3DScaling, MPreviewPage)
ON_EN_KILLFOCUS(kXMinEdit, OnScaleChange)
ON_EN_KILLFOCUS(kXMaxEdit, OnScaleChange)
ON_EN_KILLFOCUS(kYMinEdit, OnScaleChange)
ON_EN_KILLFOCUS(kYMaxEdit, OnScaleChange)
ON_EN_KILLFOCUS(kZMinEdit, OnScaleChange)
ON_EN_KILLFOCUS(kZMaxEdit, OnScaleChange)
ON_EN_CHANGE(kXMinEdit, OnModify)
ON_EN_CHANGE(kXMaxEdit, OnModify)
ON_EN_CHANGE(kYMinEdit, OnModify)
ON_EN_CHANGE(kYMaxEdit, OnModify)
ON_EN_CHANGE(kZMinEdit, OnModify)
ON_EN_CHANGE(kZMaxEdit, OnModify)
ON_BN_CLICKED(k3DCurrentValues, OnGetNewValues)
END_MESSAGE_MAP()

bool Pg3DScaling::HasAllEdits() const {
    for (const Limit& limit : kLimits)
        if (!GetDlgItem((int)limit.edit))
            return false;
    return true;
}

// Reads the definition and not the edits, so typed text shows up here after an UpdateData(TRUE).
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
    // The spins take their fields from the same table as the edits, so a spin and its edit work on
    // one limit. A definition without box fields gets no spins set up.
    if (const FieldDefs* fields = PageFields::Box3D(m_pDef))
        for (const Limit& limit : kLimits)
            FieldSpin(limit.spin, this, fields->GetDef(limit.field), k3DStep);
    EnableItems(*this, {k3DCurrentValues}, m_nFlag);
    return TRUE;
}

// Marks the page while the user types; the number is not read until the edit loses the focus, as
// it may be incomplete.
void Pg3DScaling::OnModify() {
    SetModified(TRUE);
}

void Pg3DScaling::OnScaleChange() {
    // Taken before the save for comparison. The exact comparison of doubles is enough, as the
    // question is whether the stored values changed at all, not by how much.
    std::array<double, 6> before = Limits();
    UpdateData(TRUE);
    if (Limits() == before)
        return;
    SetModified(TRUE);
    UpdatePreview();
}

// The edits are saved first, so the reload below does not bring back older numbers over typed
// ones. The owner then writes its limits into the definition, and UpdateData(FALSE) shows them.
// Without a sheet the stored values are simply shown again.
void Pg3DScaling::OnGetNewValues() {
    UpdateData(TRUE);
    SetModified(TRUE);
    if (auto* sheet = DYNAMIC_DOWNCAST(MPreviewSheet, GetParent()))
        sheet->SendToOwner(MPreviewSheet::kFetch3DLimits, m_pDef);
    UpdateData(FALSE);
    UpdatePreview();
}

// Saves first, since the check works on the definition's values. The loop stops at the first
// refused axis, so one message appears at a time.
BOOL Pg3DScaling::OnKillActive() {
    if (!UpdateData(TRUE))
        return FALSE;
    std::array<double, 6> values = Limits();
    for (const Axis& axis : kAxes) {
        double low = values[axis.min], high = values[axis.max];
        // An automatic end accepts the axis. With y limits of 3 and 3 the difference is 0, so the
        // y message appears and the focus goes to kLimits[3], the edit of the y maximum.
        if (low == k3DAutomatic || high == k3DAutomatic || high - low > 0)
            continue;
        AfxMessageBox(axis.message);
        GotoDlgCtrl(GetDlgItem((int)kLimits[axis.max].edit));
        return FALSE;
    }
    return TRUE;
}
