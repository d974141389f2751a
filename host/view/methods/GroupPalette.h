// GroupPalette: zvr2-view's palette of the groups a report method can take: every kind of definition the
// project's options allow (with the saved definitions under their kinds and the report fields), and the
// ready-made sample groups. The definition chosen then goes through the kind's wizard pages, when it has
// any; Finish confirms it.
#pragma once

#include "platform/datamodel/definitions/DrawDef.h"
#include "platform/mfc/dialogs/CDialog.h"
#include "sheets/fields/RptFieldTree.h"

#include <memory>

class GroupPalette : public CDialog {
public:
    explicit GroupPalette(CWnd* parent);

    // The definition chosen, after IDOK; the caller takes it.
    std::unique_ptr<DrawDef> TakeChosen() { return std::move(m_chosen); }
    // Shows the wizard pages of `def`'s kind, which edit it; true when the user finished them (or the
    // kind has none), false when they were cancelled.
    static bool RunWizard(DrawDef& def, CWnd* parent);

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    void OnDestroy();
    void OnTreeOpen(NMHDR*, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    RptFieldTree m_tree; // owns its items' definitions until the window goes
    std::unique_ptr<DrawDef> m_chosen;
};
