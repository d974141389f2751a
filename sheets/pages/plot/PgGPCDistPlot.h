// The molecular-weight distribution pages: which distribution fields a distribution, viscosity-law or
// light-scattering plot draws, chosen by name, with its display switches; and the slices a distribution
// table lists.
#pragma once

#include "sheets/MPreviewPage.h"

class DefGPCDistPlot;

// What the plot pages share; each kind offers some of the controls.
class PgDistPlotPage : public MPreviewPage {
    DECLARE_DYNAMIC(PgDistPlotPage)
public:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    BOOL OnWizardFinish() override;

protected:
    struct Layout {
        int firstY;   // the first of the eight y fields the page offers; 8: none
        bool xField;  // the x field is chosen (the general distribution and Rayleigh plots')
        bool altAxis; // the alternative axis switch
        bool markers; // the marker switches and the axis direction
        bool needsY;  // one of the first two y fields must be chosen
    };
    PgDistPlotPage(DrawDef* def, UINT templateId, int flag, const Layout& layout);

    void DoDataExchange(CDataExchange* pDX) override;
    void OnChange() { OnModifiedData(); }
    void OnChangeDist();

    DECLARE_MESSAGE_MAP()

private:
    DefGPCDistPlot* Plot() const;
    // The x field's name of a plot that chooses it; null for the others.
    CString* XField() const;
    // A field chosen by name: the stored name's index in the list, and the name of the chosen entry back.
    // A name not in the list shows no choice and, with none made, is kept as it is.
    void ExchangeName(CDataExchange* pDX, int comboId, const class EnumDefs& list, CString& name);
    void EnableCtrls();

    Layout m_layout;
};

#define DECLARE_DIST_PLOT_PAGE(class_name)                                                                   \
    class class_name : public PgDistPlotPage {                                                               \
        DECLARE_DYNCREATE(class_name)                                                                        \
    public:                                                                                                  \
        class_name(DrawDef* def, int flag);                                                                  \
                                                                                                             \
    protected:                                                                                               \
        class_name();                                                                                        \
    };

DECLARE_DIST_PLOT_PAGE(PgGPCGenDistPlot)
DECLARE_DIST_PLOT_PAGE(PgGPCDistPlot)
DECLARE_DIST_PLOT_PAGE(PgGPCVLawPlot)
DECLARE_DIST_PLOT_PAGE(PgGPCLSConformPlot)
DECLARE_DIST_PLOT_PAGE(PgGPCLSRayPlot)
DECLARE_DIST_PLOT_PAGE(PgGPCLSDebeyePlot)

class PgGPCDistTable : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgGPCDistTable)
public:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChange() { OnModifiedData(); }
    void OnEnable();

    DECLARE_MESSAGE_MAP()

private:
    void EnableNumSlices();
};
