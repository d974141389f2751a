/*
 * Loads a project by name with two queries on one cursor, and keeps its options and the user's
 * privileges as sets of numbers.
 */
#include "platform/framework/database/ProjectContext.h"

#include "platform/framework/database/SqlCursor.h"

void ProjectBase::SetOption(Options n, BOOL on) {
    if (on)
        m_options.insert(n);
    else
        m_options.erase(n);
}

int ProjectContext::LoadProject(LPCTSTR name) {
    SqlCursor cursor(this);
    const CString wanted = name ? name : "";
    int id = 0;
    if (int status = cursor.Statement("select id from project where name = :name"))
        return status;
    cursor.Invar(":name", &wanted);
    cursor.Outvar(1, &id);
    if (int status = cursor.Execute())
        return status;
    // A name that matches no row ends here with a nonzero status.
    if (int status = cursor.Fetch())
        return status;

    std::set<int> options;
    int option = 0;
    if (int status = cursor.Statement("select option_no from project_option where project_id = :id"))
        return status;
    cursor.Invar(":id", &id);
    cursor.Outvar(1, &option);
    if (int status = cursor.Execute())
        return status;
    int status = 0;
    while ((status = cursor.Fetch()) == 0)
        options.insert(option);
    // Running out of rows is the normal end, so a project without options loads with an empty set.
    if (status != SqlCursor::SqlNoData)
        return status;

    // Members change only after both queries succeed, so a failed load leaves the previous project
    // in place.
    m_id = static_cast<UINT>(id);
    m_name = wanted;
    m_options = std::move(options);
    return 0;
}

BOOL ProjectContext::UserHasPrivilege(int privilege) const {
    return !m_restricted || m_privileges.count(privilege) != 0;
}

void ProjectContext::RestrictPrivileges(const std::set<int>& privileges) {
    // From here on an empty set denies every privilege.
    m_restricted = true;
    m_privileges = privileges;
}
