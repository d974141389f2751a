// The connection of a user to the database of one project: the project's name and
// options, and the user's privileges.
#pragma once

#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/database/SqlConnection.h"

#include <set>

class ProjectContext : public SqlConnection, public ProjectBase {
public:
    // The current connection as a project context; null when there is none or it is a
    // plain connection (no project: no options and no privileges).
    static ProjectContext* Current() { return dynamic_cast<ProjectContext*>(SqlConnection::Current()); }

    // Makes the project of that name current: its id and its options from the tables
    // project and project_option. 0 on success; nonzero when it is missing or unreadable.
    int LoadProject(LPCTSTR name);

    // A user holds every privilege unless the host restricts them.
    BOOL UserHasPrivilege(int privilege) const;
    void RestrictPrivileges(const std::set<int>& privileges);
    const CString& GetUserName() const { return m_user; }
    void SetUserName(LPCTSTR user) { m_user = user; }

private:
    CString m_user;
    bool m_restricted = false;
    std::set<int> m_privileges;
};
