// Test helper: the small demo database with the demo's report methods, made once per test program and
// opened in its project, as the host opens it; the property sheet of one group of a stored method, opened
// as the host opens it (with the group's live preview), its pages shown and driven as a user drives them,
// and what it applies stored in the method; a method's stored archive and the text of its next report.
#pragma once

#include "host/sheets/MethodGroup.h"
#include "sheets/MPreviewSheet.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zvr::test {

class MethodSheets {
public:
    MethodSheets();
    ~MethodSheets();

    struct Method {
        std::string name;
        int groups = 0;
    };
    // The stored report methods, by name, with their number of groups.
    std::vector<Method> Methods() const;
    // The number of the method's first group whose definition is of exactly that class; 0 when none is.
    int FindGroup(const std::string& method, const char* defClass) const;
    // The method's stored archive, as read back from the database; with `edit`, as it reads once the
    // definition of group `number` is edited so.
    std::vector<BYTE> Archive(const std::string& method) const;
    std::vector<BYTE> Archive(const std::string& method, int number,
                              const std::function<void(DrawDef&)>& edit) const;
    // The text of the method's report on the demo's ids for it, without the time it was made.
    std::string ReportText(const std::string& method) const;

    class Sheet {
    public:
        Sheet(const std::string& method, int number);
        ~Sheet();

        bool HasPages() { return m_sheet->GetPageCount() > 0; }
        std::string Class() const;
        DrawDef& Def() const;
        // Every page made active in turn, as a user clicks its tab; false at the first that is not.
        bool ShowEveryPage();
        // The first page of exactly that class made active.
        bool Show(CRuntimeClass* page);
        CPropertyPage& Page() { return *m_sheet->GetActivePage(); }
        HWND Item(int id);
        // A user's click, typing (the page hears EN_CHANGE) or choice of a combo's line; a tree's item,
        // found by its text under the root item of that text, selected.
        void Click(int id);
        void Type(int id, const char* text);
        void Choose(int id, int line);
        bool Select(int treeId, const char* folder, const char* item);
        // OK pressed: true when the sheet took it, and then what it applied is stored in the method.
        bool PressOk();

    private:
        host::MethodGroup m_group;
        std::unique_ptr<MPreviewSheet> m_sheet;
    };

private:
    struct Resources;
    std::unique_ptr<Resources> m_resources;
};

} // namespace zvr::test
