// The listing, object and dissolution plot pages: what the listing of a method, a set or a vial shows, the
// information object's kind and layout, and how a dissolution plot or a plate is drawn.
#pragma once

#include "sheets/MPreviewPage.h"

#include <initializer_list>

// The base of the check-box pages of a listing. Parts that the project's options do not offer are hidden;
// they are switched off in the definition when the page is committed, not when it is shown, so that a
// user who only looks and cancels keeps the method's settings.
class PgListing : public MPreviewPage {
    DECLARE_DYNAMIC(PgListing)
public:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;

protected:
    using MPreviewPage::MPreviewPage;
    // Hides the checks, and clears them in the definition, unless the project offers what they show.
    void HideUnless(BOOL offered, std::initializer_list<int> ids);
};

class PgInstMth : public PgListing {
    DECLARE_PREVIEW_PAGE(PgInstMth)
public:
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChange() { OnModifiedLook(); }

    DECLARE_MESSAGE_MAP()
};

class PgProcMth : public PgListing {
    DECLARE_PREVIEW_PAGE(PgProcMth)
public:
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class PgMthSet : public PgListing {
    DECLARE_PREVIEW_PAGE(PgMthSet)
public:
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class PgSampleSetMth : public PgListing {
    DECLARE_PREVIEW_PAGE(PgSampleSetMth)
public:
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class PgExportMth : public PgListing {
    DECLARE_PREVIEW_PAGE(PgExportMth)
protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class PgManTune : public PgListing {
    DECLARE_PREVIEW_PAGE(PgManTune)
protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class PgCompStatus : public PgListing {
    DECLARE_PREVIEW_PAGE(PgCompStatus)
protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class PgVial : public PgListing {
    DECLARE_PREVIEW_PAGE(PgVial)
public:
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class PgInfo : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgInfo)
public:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInfoChanged();

    DECLARE_MESSAGE_MAP()

private:
    void EnableCtrls();
};

class PgPlate : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgPlate)
public:
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class PgDissPlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgDissPlot)
public:
    BOOL OnSetActive() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDataChange() { OnModifiedData(); }

    DECLARE_MESSAGE_MAP()
};
