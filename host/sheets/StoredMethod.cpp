/*
 * Holds one report method in memory, fetched by name or built from a template, and edits its lists
 * of groups. Load or Create must succeed first, since Add, Remove, Move and Store work on the
 * method they leave behind. The three edits change only the copy in memory until Store writes it,
 * while Create stores at once. ListAll needs no loaded method: it fetches the stored ones in turn
 * and keeps only texts.
 */
#include "host/sheets/StoredMethod.h"

#include "host/DatabaseList.h"
#include "platform/datamodel/definitions/DefPage.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/datamodel/methods/MethodStore.h"

#include <algorithm>

namespace zvr::host {

namespace {

// Indexed by RptMethod::List, so the order here must follow that enumeration.
const char* const kListNames[RptMethod::ListCount] = {"Body", "Page header", "Page footer",
                                                      "First page header", "First page footer"};

// Where a new group stands and how large it is: a page's width, plots taller than the rest.
constexpr int kNewGroupX = 500, kNewGroupY = 200;
constexpr int kNewGroupWidth = 7500;
constexpr int kNewPlotHeight = 4000;
constexpr int kNewGroupHeight = 1000;

} // namespace

const char* StoredMethod::ListName(RptMethod::List list) {
    return kListNames[list];
}

CString StoredMethod::Describe(const RptGrp& group) {
    CString kind;
    PgFactory::GetDefTypeName(group.Def(), kind);
    // A definition without a type name is shown by its class name.
    if (kind.IsEmpty())
        kind = group.Def()->GetRuntimeClass()->m_lpszClassName;
    CString text;
    text.Format("%s (%s)", (LPCTSTR)group.Def()->m_name, (LPCTSTR)kind);
    return text;
}

std::vector<StoredMethod::Outline> StoredMethod::ListAll() {
    std::vector<Outline> outlines;
    for (const MethodStore::Entry& entry : MethodStore::List(Method::Report)) {
        std::unique_ptr<CObject> stored(MethodStore::Fetch(entry.id, RUNTIME_CLASS(RptMethod)));
        const auto* method = dynamic_cast<const RptMethod*>(stored.get());
        if (!method)
            continue;
        Outline& outline = outlines.emplace_back();
        outline.name = (LPCTSTR)entry.name;
        for (int list = 0; list < RptMethod::ListCount; ++list) {
            // A missing group still gets an entry, so that positions in the outline match those in
            // the method, and MethodGroup::Number counts as MethodGroup::Load does.
            const RptGrps& groups = method->Groups(static_cast<RptMethod::List>(list));
            for (int i = 0; i < groups.GetSize(); ++i)
                outline.groups[list].push_back(groups.GetAt(i) && groups.GetAt(i)->Def()
                                                   ? Describe(*groups.GetAt(i))
                                                   : CString("(empty)"));
        }
    }
    return outlines;
}

bool StoredMethod::Load(const std::string& name, std::string& error) {
    const int id = MethodStore::FindByName(name.c_str(), Method::Report);
    // An id of 0 means that no report method has the name, and nothing is fetched.
    m_method.reset(id ? dynamic_cast<RptMethod*>(MethodStore::Fetch(id, RUNTIME_CLASS(RptMethod))) : nullptr);
    MethodStore::Entry entry;
    if (!m_method || !MethodStore::Describe(id, entry)) {
        m_method.reset();
        error = UnknownReportMethod(name);
        return false;
    }
    // Store passes on only the project, so the method itself must carry the id of its row.
    m_method->m_id = static_cast<UINT>(id);
    m_projectId = entry.projectId;
    return true;
}

bool StoredMethod::Create(PgFactory::TemplateType type, const std::string& name, int projectId,
                          std::string& error) {
    if (name.empty()) {
        error = "the new report method needs a name";
        return false;
    }
    // Checked before anything is built, so a taken name leaves the method held so far in place.
    if (MethodStore::FindByName(name.c_str(), Method::Report)) {
        error = "there is a report method \"" + name + "\" already";
        return false;
    }
    m_method.reset(PgFactory::BuildMethod(type));
    if (!m_method) {
        error = "the database holds no such template";
        return false;
    }
    m_method->m_name = name.c_str();
    m_projectId = projectId;
    return Store(error);
}

bool StoredMethod::Store(std::string& error) {
    if (m_method->Store(m_projectId) == 0) {
        error = "cannot store the report method \"" + std::string((LPCTSTR)m_method->m_name) + "\"";
        return false;
    }
    return true;
}

bool StoredMethod::Add(RptMethod::List list, int index, DrawDef* def) {
    RptGrp* group = PgFactory::BuildGrp(def);
    if (!group)
        return false;
    const bool plot = def->IsKindOf(RUNTIME_CLASS(DrawDef2D));
    // A page break takes no room.
    if ((def->m_size.cx <= 0 || def->m_size.cy <= 0) && !def->IsKindOf(RUNTIME_CLASS(DefPage)))
        def->m_size = SIZE{kNewGroupWidth, plot ? kNewPlotHeight : kNewGroupHeight};
    group->Origin(CPoint(kNewGroupX, kNewGroupY));
    RptGrps& groups = m_method->Groups(list);
    // An index out of range goes to the nearest end: in a list of three, -1 inserts at 0 and 9
    // appends at 3.
    groups.InsertAt(std::clamp(index, 0, static_cast<int>(groups.GetSize())), group);
    return true;
}

bool StoredMethod::Remove(RptMethod::List list, int index) {
    RptGrps& groups = m_method->Groups(list);
    if (index < 0 || index >= groups.GetSize())
        return false;
    groups.DeleteAt(index);
    return true;
}

bool StoredMethod::Move(RptMethod::List list, int index, int by) {
    RptGrps& groups = m_method->Groups(list);
    // The target is the group's final position, counted after its removal: moving index 0 by 2 in
    // A, B, C leaves B, C, and inserting at 2 gives B, C, A.
    const int to = index + by;
    if (index < 0 || index >= groups.GetSize() || to < 0 || to >= groups.GetSize())
        return false;
    RptGrp* group = groups.GetAt(index);
    groups.RemoveAt(index);
    groups.InsertAt(to, group);
    return true;
}

} // namespace zvr::host
