// DynSplitterWnd: a static splitter whose panes the host adds and removes at run time, all in one
// column (row mode: panes stacked top to bottom) or all in one row (column mode: side by side). Each pane
// keeps its share of the splitter's height or width (the ratios, which sum to 1), so that PropSize can
// give the panes their proportions again when the splitter is resized; a dragged bar sets new shares.
// A splitter cannot be empty: while no pane is there, a DummySplitterView drawing nothing fills it.
#pragma once

#include "platform/mfc/windows/CSplitterWnd.h"

#include <vector>

class DummySplitterView : public CView {
    DECLARE_DYNCREATE(DummySplitterView)
public:
    void OnDraw(CDC*) override {}
};

class DynSplitterWnd : public CSplitterWnd {
    DECLARE_DYNAMIC(DynSplitterWnd)
public:
    enum SplitterMode { Rows = 0, Columns = 1 };

    DynSplitterWnd() = default;

    BOOL Create(CWnd* parent, CCreateContext* context, SplitterMode mode);
    // A new last pane of the class; null when it cannot be made.
    CWnd* AddPane(CRuntimeClass* cls, SIZE initialSize, BOOL initialUpdate);
    // Removes the nth pane (from 1) of that class or a class derived from it.
    BOOL RemovePane(CRuntimeClass* cls, int nth);

    using CSplitterWnd::GetPane;
    CWnd* GetPane(int index) const;
    // The nth pane (from 1) of that kind; null when there is none.
    CWnd* GetPane(CRuntimeClass* cls, int nth) const;
    int GetPaneCount() const { return m_paneCount; }
    void GetPaneInfo(int index, int& current, int& minimum) const;
    void SetPaneInfo(int index, int ideal, int minimum);
    using CSplitterWnd::IsChildPane;
    BOOL IsChildPane(CWnd* wnd, int& index);
    void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE);
    void MoveWindow(const RECT* rect, BOOL repaint = TRUE);

    SplitterMode GetMode() const { return m_mode; }
    const std::vector<double>& GetRatios() const { return m_ratios; }
    BOOL IsDummyShown() const { return m_dummyShown; }

    // Ideal sizes for a new splitter size from the ratios; the last pane takes what rounding leaves.
    virtual void PropSize(int cx, int cy);
    // Each pane's share of the ideal sizes' sum, or of the client height (width) by current sizes.
    virtual void RecalcSplitterRatios(BOOL fromIdeal);
    // Puts the placeholder in while count is 0 and takes it out once count is positive.
    virtual void CheckDummyView(int count, BOOL initialUpdate);

protected:
    CWnd* AddRowPane(CRuntimeClass* cls, SIZE size);
    CWnd* AddColumnPane(CRuntimeClass* cls, SIZE size);
    BOOL RemoveRowPane(CRuntimeClass* cls, int nth);
    BOOL RemoveColumnPane(CRuntimeClass* cls, int nth);
    void StopTracking(BOOL accept) override;

private:
    // The splitter's information along the panes' direction: rows for rows, columns for columns.
    struct Line {
        int& count;
        int& maxCount;
        CRowColInfo*& info;
        bool rows;
    };
    Line Along(bool rows);
    int InfoSize() const { return m_mode == Rows ? m_nMaxRows : m_nMaxCols; }
    const CRowColInfo* Info() const { return m_mode == Rows ? m_pRowInfo : m_pColInfo; }
    CRowColInfo* Info() { return m_mode == Rows ? m_pRowInfo : m_pColInfo; }
    CWnd* PaneAt(bool rows, int index) const { return rows ? GetPane(index, 0) : GetPane(0, index); }
    int FindPane(bool rows, CRuntimeClass* cls, int nth) const;
    CWnd* AddLinePane(bool rows, CRuntimeClass* cls, SIZE size);
    BOOL RemoveLinePane(bool rows, CRuntimeClass* cls, int nth);

    CCreateContext m_context;
    int m_paneCount = 0;
    SplitterMode m_mode = Rows;
    std::vector<double> m_ratios;
    BOOL m_dummyShown = FALSE;
};
