// GroupPreview: the live preview of a report group's property sheet, drawn as the report draws the
// group: on the results or chromatograms the sheet was opened for or, with none, on the sample data the
// group makes of its definition. While the sheet is open the group draws in a generation context of the
// preview's own, for the project its method belongs to; its data are read afresh for every picture, so
// that the picture follows each change a page makes. The group is given back without either. A preview too
// small for the group lays it out for a smaller size of its own.
#pragma once

#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/ui/MDrawable.h"
#include "report/engine/RgAssist.h"

#include <vector>

class RptGrp;

namespace zvr::host {

// What a sheet is opened for: ids of one database class (3 chromatograms, 4 results), or none.
struct PreviewData {
    int dbClass = 0;
    std::vector<unsigned> ids;
};

class GroupPreview : public MDrawable {
public:
    // `group` outlives the preview; `projectId` is its method's project (0: none, no options).
    GroupPreview(RptGrp& group, const PreviewData& data, int projectId);
    ~GroupPreview() override;
    GroupPreview(const GroupPreview&) = delete;
    GroupPreview& operator=(const GroupPreview&) = delete;

    CDC* Draw(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc) override;
    // The group's own size at the origin, a group without one 3 : 2; or the size it is laid out for.
    CRect GetBoundingRect() override;
    // The group is laid out for the rectangle's size until it is given its own again.
    int SetBoundingRect(const CRect& rect, CDC* dc) override;

private:
    CSize OwnSize() const;

    // The project, read with its options.
    class Project : public ProjectBase {
    public:
        explicit Project(int id);
    };
    // A context that keeps its messages to itself (a failure to read is the report's to tell, not the
    // preview's) and never pumps messages in the middle of a paint.
    class Context : public RgAssist {
    public:
        Context() {
            m_generating = 1;
            m_pump = 0;
        }
    };

    RptGrp& m_group;
    CSize m_laidOut; // empty: the group's own size
    Project m_project;
    Context m_context;
};

} // namespace zvr::host
