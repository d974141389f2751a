#include "sheets/DefLook.h"

#include "platform/datamodel/definitions/DefShape.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/samples/DefPlate.h"
#include "sheets/PenRoles.h"

#include <initializer_list>
#include <string>

namespace {

EnumDefs Names(std::initializer_list<LPCTSTR> texts) {
    EnumDefs names;
    for (LPCTSTR text : texts)
        names.Add(names.GetSize(), text);
    return names;
}

EnumDefs NumberedNames(const char* stem, int count) {
    EnumDefs names;
    for (int i = 1; i <= count; ++i)
        names.Add(i - 1, (std::string(stem) + " " + std::to_string(i)).c_str());
    return names;
}

} // namespace

DefLook DefLook::Of(DrawDef* def) {
    // A plot's background is its plot area's, its header the band of titles and scales around it, and the
    // further switch prints it without fills.
    if (auto* plot = dynamic_cast<DrawDef2D*>(def))
        return {plot->m_pens,        DrawDef2D::PenCount, &plot->m_noAreaFill, &plot->m_areaColor,
                &plot->m_noBackFill, &plot->m_backColor,  &plot->m_printNoFill};
    // A table's backgrounds are "transparent" while they take the window colour; the further switch shows
    // it in the system's colours on screen.
    if (auto* table = dynamic_cast<DefTable*>(def)) {
        LOGPEN* pens = &table->PenAt(DefTable::PenFrame);
        return {pens,
                DefTable::PenCount,
                &table->m_sysBkColor,
                &table->m_bkColor,
                &table->m_sysHeadColor,
                &table->m_headColor,
                &table->m_look.systemColors};
    }
    if (auto* shape = dynamic_cast<DefShape*>(def))
        return {&shape->m_pen, 1, &shape->m_transparent, &shape->m_backColor};
    // A plate's background is its body; the further switch prints it as if transparent.
    if (auto* plate = dynamic_cast<DefPlate*>(def))
        return {nullptr, 0,       &plate->m_transparent,        &plate->m_plateColor,
                nullptr, nullptr, &plate->m_transparentPrinting};
    return {};
}

EnumDefs DefLook::PenNames(const DrawDef* def) {
    if (auto* plot = dynamic_cast<const DrawDef2D*>(def))
        return PenRoles::Names(*plot);
    if (dynamic_cast<const DefTable*>(def))
        return Names({"Frame", "Separators", "Grid"});
    if (dynamic_cast<const DefShape*>(def))
        return Names({"Line"});
    return {};
}

EnumDefs DefLook::FontNames(const DrawDef* def) {
    if (dynamic_cast<const DrawDef2D*>(def))
        return NumberedNames("Font", DrawDef::FontCount);
    if (dynamic_cast<const DefTable*>(def))
        return Names({"Title", "Headings", "Data", "Faulted", "Highlighted"});
    if (dynamic_cast<const DefPlate*>(def))
        return Names({"Labels"});
    return Names({"Text"});
}

int& DefLook::Current(DrawDef* def, Choice choice) {
    static int s_none = 0;
    if (!def)
        return s_none = 0;
    switch (choice) {
    case Pen: return def->m_curPen;
    case Font: return def->m_curFont;
    case Point: return def->m_curPoint;
    }
    return s_none = 0;
}
