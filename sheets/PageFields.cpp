#include "sheets/PageFields.h"

#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"

#include <utility>

namespace PageFields {
namespace {

// One double member of a sample object per id.
template <class Def>
void AddDoubles(FieldDefs& fields, const Def& sample,
                std::initializer_list<std::pair<UINT, const double*>> members) {
    for (const auto& [id, member] : members)
        fields.AppendMember(id, FieldDef::Double, sample.GetRuntimeClass()->m_lpszClassName, "", "", &sample,
                            member);
}

} // namespace

const FieldDefs* Plot2D() {
    static const FieldDefs fields = [] {
        FieldDefs f;
        DrawDef2D s;
        AddDoubles(f, s,
                   {{ScalingPct, &s.m_yScalingPct},
                    {XMin, &s.m_limits.left},
                    {YMax, &s.m_limits.top},
                    {XMax, &s.m_limits.right},
                    {YMin, &s.m_limits.bottom},
                    {NormValue, &s.m_normFactor}});
        f.GetDef(ScalingPct)->SetRange(0.1, 100.0);
        f.AppendMember(LegendTitle, FieldDef::String, "DrawDef2D", "", "", &s, &s.m_legendTitle);
        return f;
    }();
    return &fields;
}

const FieldDefs* Chrom() {
    static const FieldDefs fields = [] {
        FieldDefs f(*Plot2D());
        DefChrom s;
        AddDoubles(f, s,
                   {{TickStart, &s.m_fractionStart},
                    {TickEnd, &s.m_fractionEnd},
                    {TickInterval, &s.m_fractionInterval}});
        f.AppendMember(MarkerSize, FieldDef::Long, "DefChrom", "", "", &s, &s.m_markerSize);
        f.AppendMember(LabelPlacement, FieldDef::Long, "DefChrom", "", "", &s, &s.m_labelPlacement);
        f.GetDef(TickInterval)->SetRange(0.0, 1e9);
        f.GetDef(MarkerSize)->SetRange(0, 100);
        f.GetDef(LabelPlacement)->SetRange(0, 4);
        return f;
    }();
    return &fields;
}

const FieldDefs* Box3D(const DrawDef* def) {
    static const FieldDefs box = [] {
        FieldDefs f;
        Def3D s;
        AddDoubles(f, s,
                   {{XMin3D, &s.m_limits3D.left},
                    {YMax3D, &s.m_limits3D.top},
                    {XMax3D, &s.m_limits3D.right},
                    {YMin3D, &s.m_limits3D.bottom},
                    {ZMin3D, &s.m_limits3D.z0},
                    {ZMax3D, &s.m_limits3D.z1}});
        return f;
    }();
    return dynamic_cast<const Def3D*>(def) ? &box : nullptr;
}

} // namespace PageFields
