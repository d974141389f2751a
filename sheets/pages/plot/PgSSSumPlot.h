// The system-suitability summary plot pages: the plotted field, picked from a field tree, with the plot's
// switches and limit lines; and what the x axis shows, a second field or the injections in turn.
#pragma once

#include "sheets/MPreviewPage.h"
#include "sheets/fields/RptFieldTree.h"

#include <memory>

class DefSSSumPlot;
class FieldDef;

// What the two pages share: a field tree whose choice is copied into the definition.
class PgSSFieldPage : public MPreviewPage {
    DECLARE_DYNAMIC(PgSSFieldPage)
public:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;
    BOOL OnWizardFinish() override;

protected:
    PgSSFieldPage(DrawDef* def, UINT templateId, int flag, int treeId);

    DefSSSumPlot* Plot() const;
    // The field of the definition that the tree chooses.
    virtual std::unique_ptr<FieldDef>& ChosenField(DefSSSumPlot& plot) const = 0;
    virtual void EnableCtrls() = 0;
    void OnChange();
    void OnSelchanging(NMHDR* header, LRESULT* result);
    void OnDestroy();

    RptFieldTree m_tree;
    int m_treeId;
    BOOL m_bInitializing = FALSE;

    DECLARE_MESSAGE_MAP()
};

class PgSSSumPlot : public PgSSFieldPage {
    DECLARE_DYNCREATE(PgSSSumPlot)
public:
    PgSSSumPlot(DrawDef* def, int flag);
    BOOL OnKillActive() override;

protected:
    PgSSSumPlot();
    void DoDataExchange(CDataExchange* pDX) override;
    std::unique_ptr<FieldDef>& ChosenField(DefSSSumPlot& plot) const override;
    void EnableCtrls() override;
    void OnDataChange();

    DECLARE_MESSAGE_MAP()
};

class PgSSSumXAxis : public PgSSFieldPage {
    DECLARE_DYNCREATE(PgSSSumXAxis)
public:
    PgSSSumXAxis(DrawDef* def, int flag);
    BOOL OnKillActive() override;

protected:
    PgSSSumXAxis();
    void DoDataExchange(CDataExchange* pDX) override;
    std::unique_ptr<FieldDef>& ChosenField(DefSSSumPlot& plot) const override;
    void EnableCtrls() override;

    DECLARE_MESSAGE_MAP()
};
