// StoredMethod: a report method of the current database as a person builds it: fetched by name, made
// from one of the wizard's templates, its groups added, removed and moved within their lists, and stored
// over its own row (a new one for a new method), so that the next report made with it shows the change.
#pragma once

#include "report/engine/PgFactory.h"
#include "report/engine/RptMethod.h"

#include <memory>
#include <string>
#include <vector>

namespace zvr::host {

class StoredMethod {
public:
    // A method as a list of the database's methods shows it: its name and, per list, its groups' texts.
    struct Outline {
        std::string name;
        std::vector<CString> groups[RptMethod::ListCount];
    };

    // The name of a list of groups on screen: "Body", "Page header" and so on.
    static const char* ListName(RptMethod::List list);
    // A group as a list shows it: its name and what it is ("Chromatogram (chromatogram plot)").
    static CString Describe(const RptGrp& group);
    // Every stored report method, by name.
    static std::vector<Outline> ListAll();

    // Fetches the method of that name; false with the reason.
    bool Load(const std::string& name, std::string& error);
    // Makes a new method named `name` in project `projectId` from template `type` and stores it; false
    // with the reason (no such template stored, a name taken or empty, a refusal to store).
    bool Create(PgFactory::TemplateType type, const std::string& name, int projectId, std::string& error);
    // Writes the method over its row; false with the reason.
    bool Store(std::string& error);

    // Builds the group of `def` and puts it at `index` of `list` (clipped to the list), where it takes
    // the definition; a new group without a size gets a page's width. False, the definition left to the
    // caller, when its kind has no report group.
    bool Add(RptMethod::List list, int index, DrawDef* def);
    // Removes group `index` of `list`; false when there is none.
    bool Remove(RptMethod::List list, int index);
    // Moves group `index` of `list` by `by` places within the list; false when it cannot go there.
    bool Move(RptMethod::List list, int index, int by);

    RptMethod& Method() const { return *m_method; }
    int ProjectId() const { return m_projectId; }

private:
    std::unique_ptr<RptMethod> m_method;
    int m_projectId = 0;
};

} // namespace zvr::host
