// The extract pages: the chromatograms and spectra an extract plot derives from each 3-D run, and the
// spectra of an extract table, edited as rows of an embedded table, with the plot's label settings and the
// table's title and range.
#pragma once

#include "sheets/MPreviewPage.h"
#include "table/windows/TableControl.h"

class FieldDefs;
class MObArray;
struct TableNotifyInfo;

// What the three pages share: the table of extracts, which edits the definition's row objects in place
// and keeps the definition's list in step as rows are appended, deleted and moved.
class PgExtractPage : public MPreviewPage {
    DECLARE_DYNAMIC(PgExtractPage)
protected:
    PgExtractPage(DrawDef* def, UINT templateId, int flag, int tableId);

    // Takes over the template's table with the columns of `fields`, the extra styles and the rows.
    void InitTable(const FieldDefs& fields, unsigned styles);
    void DeleteColumns(std::initializer_list<UINT> fields);
    void DoDataExchange(CDataExchange* pDX) override;

    // The definition's list of extracts; null without a definition of the page's class.
    virtual MObArray* Rows() const = 0;
    virtual CObject* NewRow() const = 0;
    // Whether a row leaves the cell of `field` empty.
    virtual bool CellEmpty(const CObject* row, UINT field) const = 0;
    // A cell is about to change to `text`; FALSE refuses it.
    virtual BOOL CellChanging(CObject* row, UINT field, const CString& text) = 0;

    void OnChangeReset() { OnModifiedData(); }
    void OnCellChanged(UINT id, NMHDR* header, LRESULT* result);
    void OnDeleteRow(UINT id, NMHDR* header, LRESULT* result);
    void OnMoveRow(UINT id, NMHDR* header, LRESULT* result);
    void OnTableModified(UINT id, NMHDR* header, LRESULT* result);
    void OnTableAppendRow(UINT id, NMHDR* header, LRESULT* result);
    void OnCellHasData(UINT id, NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

    TableControl m_table{0};
    int m_tableId;
};

class PgChromExtractPlot : public PgExtractPage {
    DECLARE_PREVIEW_PAGE(PgChromExtractPlot)
public:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnWizardFinish() override;

protected:
    MObArray* Rows() const override;
    CObject* NewRow() const override;
    bool CellEmpty(const CObject* row, UINT field) const override;
    BOOL CellChanging(CObject* row, UINT field, const CString& text) override;
};

// What the two spectrum pages share: rows of spectrum extracts, with the derivative-and-smoothing rule.
class PgSpectExtractPage : public PgExtractPage {
    DECLARE_DYNAMIC(PgSpectExtractPage)
protected:
    using PgExtractPage::PgExtractPage;

    CObject* NewRow() const override;
    bool CellEmpty(const CObject* row, UINT field) const override;
    BOOL CellChanging(CObject* row, UINT field, const CString& text) override;
};

class PgSpectExtractPlot : public PgSpectExtractPage {
    DECLARE_PREVIEW_PAGE(PgSpectExtractPlot)
public:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    MObArray* Rows() const override;
    void OnLabelChange();

    DECLARE_MESSAGE_MAP()

private:
    void EnableCtrls();
};

class PgExtractTable : public PgSpectExtractPage {
    DECLARE_PREVIEW_PAGE(PgExtractTable)
public:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnWizardFinish() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    MObArray* Rows() const override;

    DECLARE_MESSAGE_MAP()
};
