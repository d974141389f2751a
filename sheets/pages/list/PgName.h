// The report group name page: the name of a definition, and its saving into the database as a named
// report group that other report methods can use. A group of the same name is replaced once the user
// agrees, and only after the new one is stored; the views of the active document hear of the group.
#pragma once

#include "platform/framework/ui/MEdit.h"
#include "sheets/MPreviewPage.h"

#include <vector>

class PgName : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgName)
public:
    // The hints the views of the active document get with a copy of the saved definition.
    enum : LPARAM { HintGroupStored = 0x7FFFFFFA, HintGroupReplaced = 0x7FFFFFF9 };

    void EnableCtrls();
    MEdit& Edit() { return m_edit; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnDataChanged();
    void OnSaveGrp();
    DECLARE_MESSAGE_MAP()

private:
    // Stores the definition as a new group, then removes the groups of `replaced`; the status of the
    // store (0 on success).
    int Store(const std::vector<int>& replaced);
    // Tells the views of the active document, if there is one, with a copy of the definition.
    void TellViews(LPARAM hint);

    MEdit m_edit;
};
