/*
 * Draws an export method as title, settings, names of the exported fields and text lines, the last
 * three each behind a switch in the definition. WayFrom and Fetch settle which ids become objects,
 * and DrawObject then works on the object the base class holds. One pen passes through the
 * sections, so each starts where the one before left it. The settings are drawn from the method
 * itself, whose delimiters are changed for the length of that draw.
 */
#include "report/listings/GrpExportMth.h"

#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/methods/Method.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"

IMPLEMENT_SERIAL(GrpExportMth, RptGrp, 1)

void GrpExportMth::Serialize(CArchive& ar) {
    RptGrp::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(GrpExportMth));
}

// The whole text has to equal an entry, so the order of the entries does not matter: "\r\n"
// becomes "[cr][lf]" through its own entry, while "," or two tabs stay as they are.
void GrpExportMth::TranslateDelim(CString& text) {
    static const struct {
        const char* delim;
        const char* name;
    } kNames[] = {{"\t", "[tab]"}, {"\r", "[cr]"}, {"\n", "[lf]"}, {"\r\n", "[cr][lf]"}, {" ", "[space]"}};
    for (const auto& entry : kNames)
        if (text == entry.delim) {
            text = entry.name;
            return;
        }
}

GrpObjList::IdWay GrpExportMth::WayFrom(int dbClass) const {
    if (dbClass != DbMethod)
        return nullptr;
    // Ids of other method types map to 0, which the count leaves out.
    return [](UINT id) { return MethodOfType(Method::Export, id); };
}

CObject* GrpExportMth::Fetch(UINT id) const {
    return FetchMethod(id);
}

CString GrpExportMth::DrawAction(int i, int n) const {
    return Named(i, n, static_cast<const Method*>(Object())->m_name);
}

bool GrpExportMth::IsListed(const CObject* object) const {
    return object && object->IsKindOf(RUNTIME_CLASS(ExportMeth));
}

CObject* GrpExportMth::NewDefault() const {
    return new ExportMeth;
}

CDC* GrpExportMth::DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef*) {
    auto* method = static_cast<ExportMeth*>(Object());
    auto* def = dynamic_cast<DefExportMth*>(m_def);
    dc = m_assist->DrawTitle(dc, method, pen, m_def, 0, 1);
    if (!dc || !def)
        return dc;
    pen.y += 100;
    CString heading;
    if (def->m_settings && !OutsideGrp(dc, pen, rect)) {
        // The delimiters are shown by name and put back, so the method leaves unchanged.
        CString kept[ExportMeth::DelimCount];
        for (int i = 0; i < ExportMeth::DelimCount; ++i) {
            kept[i] = method->m_delims[i];
            TranslateDelim(method->m_delims[i]);
        }
        heading.LoadString(16813);
        dc = m_assist->DrawFields(dc, heading, method->GetReportableFields(), method, pen, m_def, 1, 2);
        pen.y += 100;
        // This comes before the test of dc, so the delimiters are back even when the drawing has
        // failed.
        for (int i = 0; i < ExportMeth::DelimCount; ++i)
            method->m_delims[i] = kept[i];
        if (!dc)
            return dc;
    }
    if (def->m_fieldNames && !OutsideGrp(dc, pen, rect)) {
        CStringArray names;
        for (int i = 0; i < method->m_exported.GetSize(); ++i)
            if (const FieldDef* field = method->m_exported.GetAt(i)) {
                CString name;
                field->GetName(name, 1);
                names.Add(name);
            }
        heading.LoadString(16815);
        dc = m_assist->DrawStrings(dc, heading, &names, pen, m_def, 1, 2);
        pen.y += 100;
        if (!dc)
            return dc;
    }
    if (def->m_textLines)
        dc = DrawTextLines(dc, pen, rect, method->m_textLines, 1, 2);
    return dc;
}
