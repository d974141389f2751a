/*
 * Builds one shared table, on first use, that ties the page's six ids to the limits members of
 * Def3D, and hands it out for a Def3D alone.
 */
#include "sheets/PageFields.h"

#include "platform/datamodel/definitions/plots/Def3D.h"

#include <utility>

namespace PageFields {

const FieldDefs* Box3D(const DrawDef* def) {
    static const FieldDefs box = [] {
        FieldDefs f;
        const Def3D s;
        for (const auto& [id, member] : {std::pair{XMin3D, &s.m_limits3D.left},
                                         {YMax3D, &s.m_limits3D.top},
                                         {XMax3D, &s.m_limits3D.right},
                                         {YMin3D, &s.m_limits3D.bottom},
                                         {ZMin3D, &s.m_limits3D.z0},
                                         {ZMax3D, &s.m_limits3D.z1}})
            f.AppendMember(id, FieldDef::Double, "Def3D", "", "", &s, member);
        return f;
    }();
    // The cast yields null for a null def too, so that case also gets no fields.
    return dynamic_cast<const Def3D*>(def) ? &box : nullptr;
}

} // namespace PageFields
