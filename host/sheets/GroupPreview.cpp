#include "host/sheets/GroupPreview.h"

#include "platform/datamodel/storage/DbQuery.h"
#include "report/engine/RptGrp.h"

#include <cstdlib>

namespace zvr::host {

namespace {

// A group without a size of its own (a new one) is shown this wide, two thirds as high.
constexpr int kUnsizedWidth = 7500;

} // namespace

GroupPreview::Project::Project(int id) {
    m_id = static_cast<UINT>(id);
    if (id == 0)
        return;
    DbQuery name("SELECT name FROM project WHERE id = :id");
    name.In(":id", id).Out(m_name).First();
    int option = 0;
    DbQuery options("SELECT option_no FROM project_option WHERE project_id = :id");
    options.In(":id", id).Out(option);
    if (options.Run())
        while (options.Next())
            m_options.insert(option);
}

GroupPreview::GroupPreview(RptGrp& group, const PreviewData& data, int projectId)
    : m_group(group), m_project(projectId) {
    const char* user = std::getenv("USER");
    m_context.SetUserNameTypeProj(user ? user : "", "Analyst", &m_project, "");
    m_context.m_dbClass = data.dbClass;
    for (unsigned id : data.ids)
        m_context.m_ids.Add(id);
    m_group.ResetData();
    m_group.SetAssist(&m_context);
}

GroupPreview::~GroupPreview() {
    m_group.ResetData();
    m_group.SetAssist(nullptr);
}

CSize GroupPreview::OwnSize() const {
    const DrawDef* def = m_group.Def();
    const int width = def && def->m_size.cx > 0 ? def->m_size.cx : kUnsizedWidth;
    const int height = def && def->m_size.cy > 0 ? def->m_size.cy : width * 2 / 3;
    return CSize(width, height);
}

CRect GroupPreview::GetBoundingRect() {
    return CRect(CPoint(0, 0), m_laidOut.cx > 0 && m_laidOut.cy > 0 ? m_laidOut : OwnSize());
}

int GroupPreview::SetBoundingRect(const CRect& rect, CDC*) {
    m_laidOut = rect.Size() == OwnSize() ? CSize() : rect.Size();
    return 1;
}

CDC* GroupPreview::Draw(CDC* dc, DrawDef* def) {
    // Read again: a page may have changed which data the group shows, or how it reads them.
    m_group.ResetData();
    m_context.m_pen = CPoint(-m_group.Origin().x, -m_group.Origin().y);
    DrawDef* own = m_group.Def();
    if (!own || m_laidOut.cx <= 0 || m_laidOut.cy <= 0)
        return m_group.Draw(dc, def);
    // The group takes its extent from its definition: it has the laid-out size while it draws.
    const CSize size = own->m_size;
    own->m_size = m_laidOut;
    dc = m_group.Draw(dc, def);
    own->m_size = size;
    return dc;
}

CDC* GroupPreview::Draw(CDC* dc) {
    return Draw(dc, m_group.Def());
}

} // namespace zvr::host
