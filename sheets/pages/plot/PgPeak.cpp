/*
 * Lets the user pick the peak types and the two smallest values for several unrelated definition
 * classes through one dialog. A table maps each class to a function that finds its switches and
 * one that describes its limits; FindBlock looks the class up once, at construction, and the page
 * keeps the two pointers. DoDataExchange then writes the switches straight through the first
 * pointer and the limits through the field descriptions and m_pDef. The switches belong to the
 * definition, so it must outlive the page.
 */
#include "sheets/pages/plot/PgPeak.h"

#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/ui/FieldExchange.h"

#include <vector>

namespace {

constexpr UINT kFirstLimit = 29593;
constexpr UINT kSecondLimit = 29594;
// The position is the index into the definition's switch array, so the order matters and not the
// id: 17029 is switch 4 and 16614 is switch 5.
constexpr int kFlagIds[PgPeak::FlagCount] = {16591, 16600, 16606, 16611, 17029, 16614};
constexpr int kFirstEdit = 16581, kFirstSpin = 16737;
constexpr int kSecondEdit = 16585, kSecondSpin = 16741;

template <class Def, class Limit1, class Limit2>
FieldDefs LimitFields(const Def& sample, const Limit1& first, const Limit2& second) {
    // The classes may store a limit as float or as double, so the field type is taken from the
    // member's size: one as large as a float becomes Float, a larger one Double.
    auto type = [](const auto& limit) {
        return sizeof limit == sizeof(float) ? FieldDef::Float : FieldDef::Double;
    };
    FieldDefs list;
    list.AppendMember(kFirstLimit, type(first), "Peak", "minimum1", "Minimum area", &sample, &first);
    list.AppendMember(kSecondLimit, type(second), "Peak", "minimum2", "Minimum height", &sample, &second);
    for (int i = 0; i < list.GetSize(); ++i)
        list.GetAt(i)->SetFormat(10, 2);
    return list;
}

// Where each class keeps its peak selection: the switches, and the limits' fields read off a sample.
struct Place {
    // The exact class this entry serves. The flags function casts without a run-time check, so it
    // may be called only after the class has matched.
    CRuntimeClass* cls;
    int* (*flags)(DrawDef* def);
    const FieldDefs& (*limits)();
};

template <class Def> int* RejectFlags(DrawDef* def) {
    return static_cast<Def*>(def)->m_peakReject.accept;
}
// One sample and one field list exist per class, made on first use. The sample is declared first
// because the list is built from its members.
template <class Def> const FieldDefs& RejectLimits() {
    static const Def s;
    static const FieldDefs fields = LimitFields(s, s.m_peakReject.minimum1, s.m_peakReject.minimum2);
    return fields;
}
template <class Def> int* FilterFlags(DrawDef* def) {
    return static_cast<Def*>(def)->m_peakFilter.typeSwitches;
}
template <class Def> const FieldDefs& FilterLimits() {
    static const Def s;
    static const FieldDefs fields = LimitFields(s, s.m_peakFilter.minimum1, s.m_peakFilter.minimum2);
    return fields;
}
int* SumFlags(DrawDef* def) {
    return static_cast<DefSSSumPlot*>(def)->m_reject.accept;
}
const FieldDefs& SumLimits() {
    static const DefSSSumPlot s;
    static const FieldDefs fields = LimitFields(s, s.m_reject.minimum1, s.m_reject.minimum2);
    return fields;
}
// The overall %RSD plot keeps the selection where the %RSD plot does.
int* RSDFlags(DrawDef* def) {
    return static_cast<DefSSRSDPlot*>(def)->m_acceptTypes;
}
// The fields are laid out from a DefSSRSDPlot sample and serve DefSSOverallRSD too.
const FieldDefs& RSDLimits() {
    static const DefSSRSDPlot s;
    static const FieldDefs fields = LimitFields(s, s.m_rejectMin1, s.m_rejectMin2);
    return fields;
}

// A new kind of definition needs an entry here, with a switch array of at least FlagCount ints; a
// class derived from a listed one needs its own entry too.
const std::vector<Place>& Places() {
    static const std::vector<Place> places = {
        {RUNTIME_CLASS(DefTable), &RejectFlags<DefTable>, &RejectLimits<DefTable>},
        {RUNTIME_CLASS(DefSSSumPlot), &SumFlags, &SumLimits},
        {RUNTIME_CLASS(DefSSPeakPlot), &FilterFlags<DefSSPeakPlot>, &FilterLimits<DefSSPeakPlot>},
        {RUNTIME_CLASS(DefSSRSDPlot), &RSDFlags, &RSDLimits},
        {RUNTIME_CLASS(DefSSOverallRSD), &RSDFlags, &RSDLimits},
        {RUNTIME_CLASS(DefPurity), &FilterFlags<DefPurity>, &FilterLimits<DefPurity>},
        {RUNTIME_CLASS(DefMatchPlot), &FilterFlags<DefMatchPlot>, &FilterLimits<DefMatchPlot>},
        {RUNTIME_CLASS(DefTriplePlot), &FilterFlags<DefTriplePlot>, &FilterLimits<DefTriplePlot>},
    };
    return places;
}

} // namespace

IMPLEMENT_DYNCREATE(PgPeak, MPreviewPage)

PgPeak::PgPeak(DrawDef* def, int flag) : MPreviewPage(def, 16835, flag), m_block(FindBlock(def)) {}

// MFC's dynamic creation needs a constructor without arguments. With a null definition the block
// stays empty, and the exchange and the spins are skipped.
PgPeak::PgPeak() : PgPeak(nullptr, 1) {}

// The switches are listed one by one, so a larger FlagCount needs a further line here as well as
// an id in kFlagIds.
BEGIN_MESSAGE_MAP(PgPeak, MPreviewPage)
ON_EN_CHANGE(kFirstEdit, OnChanged)
ON_EN_CHANGE(kSecondEdit, OnChanged)
ON_BN_CLICKED(kFlagIds[0], OnChanged)
ON_BN_CLICKED(kFlagIds[1], OnChanged)
ON_BN_CLICKED(kFlagIds[2], OnChanged)
ON_BN_CLICKED(kFlagIds[3], OnChanged)
ON_BN_CLICKED(kFlagIds[4], OnChanged)
ON_BN_CLICKED(kFlagIds[5], OnChanged)
END_MESSAGE_MAP()

PgPeak::Block PgPeak::FindBlock(DrawDef* def) {
    if (!def)
        return {};
    for (const Place& place : Places())
        if (def->GetRuntimeClass() == place.cls)
            return {place.flags(def), &place.limits()};
    return {};
}

void PgPeak::DoDataExchange(CDataExchange* pDX) {
    // Without a block there is nothing to exchange. FindBlock sets both pointers or neither, so
    // this test covers the limits used below.
    if (!m_block.flags)
        return;
    for (int i = 0; i < FlagCount; ++i)
        DDX_Check(pDX, kFlagIds[i], m_block.flags[i]);
    DDX_Field(pDX, kFirstEdit, m_block.limits->GetDef(kFirstLimit), m_pDef);
    DDX_Field(pDX, kSecondEdit, m_block.limits->GetDef(kSecondLimit), m_pDef);
}

BOOL PgPeak::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    if (m_block.limits) {
        FieldSpin(kFirstSpin, this, m_block.limits->GetDef(kFirstLimit), 1.0);
        FieldSpin(kSecondSpin, this, m_block.limits->GetDef(kSecondLimit), 1.0);
    }
    // The first switch does not apply to the suitability summaries.
    const CRuntimeClass* cls = m_pDef ? m_pDef->GetRuntimeClass() : nullptr;
    // The box is greyed, not left out of the exchange: its stored value is shown and written back
    // unchanged.
    if (cls == RUNTIME_CLASS(DefSSSumPlot) || cls == RUNTIME_CLASS(DefSSRSDPlot) ||
        cls == RUNTIME_CLASS(DefSSOverallRSD))
        EnableDlgItem(this, kFlagIds[0], FALSE);
    return TRUE;
}
