// ViewFrame: the main window of zvr2-view, a frame around a tab window with a page per view: the
// result's peak table, the 2-D plot of its chromatogram, the 3-D view of a photodiode-array run and the
// plate of a sample set, the last two when the database has them, and the groups of the report methods.
// Its menu (a host resource) holds the commands: open another result, print the page shown to the print
// service or to a PDF file (the pages' own menus print as File > Print does; a print that cannot be made
// says why), copy, the pages, help and quit (also Ctrl+Q). A command goes to the page shown,
// then to the report methods page, then to the frame. Closing it ends the program. Help asked for in it
// (Shift+F1 and a click names the page clicked) opens the help window. A peak's name still being typed is
// stored before any command of the menu (or its keys) and before the window closes; when it cannot be,
// the frame says why, shows it, and neither carries out the command nor closes.
#pragma once

#include "foundation/MTabWnd.h"
#include "host/view/PageMenu.h"
#include "host/view/ViewLog.h"
#include "host/view/window/ViewPrint.h"
#include "platform/mfc/windows/CFrameWnd.h"

#include <memory>

namespace zvr::host {
struct ViewData;
}

class ViewFrame : public CFrameWnd {
public:
    // The menu and its commands (the pages' commands follow kFirstPage, one a page).
    enum : UINT {
        kMenuId = 30100,
        kOpenResult = 30101,
        kPrint = zvr::host::kPrintPageCommand,
        kPrintToFile = 30103,
        kQuit = 30109,
        kFirstPage = 30110,
        kLastPage = 30119,
        kMethodsPage = 30120
    };

    ViewFrame();
    ~ViewFrame() override;

    // Makes the window with its menu and its pages for `data` and shows it.
    BOOL Open(std::unique_ptr<zvr::host::ViewData> data, const CRect& where, const ViewLog& log);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnOpenResult();
    void OnPrint();
    void OnPrintToFile();
    void OnUpdatePrint(CCmdUI* ui);
    void OnUpdatePrintToFile(CCmdUI* ui);
    void OnCopyPlot();
    void OnUpdateCopyPlot(CCmdUI* ui);
    void OnPage(UINT id);
    void OnMethodsPage();
    void OnHelpContents();
    void OnQuit();
    LRESULT OnHelpHitTest(WPARAM, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Adds a page with a view of class `cls`; the view, null when it cannot be made.
    CView* AddPage(const CString& title, CRuntimeClass* cls);
    // The tab window with the pages of the data shown, each view showing its part, and the View menu's
    // items for them; FALSE when one cannot be made.
    BOOL ShowData();
    // The view of the page shown; null when there is none.
    CView* CurrentView() const;
    // The page shown can print (the methods page cannot).
    bool CanPrint() const;
    // Why nothing can be printed to the print service (`toService`) or to a file; empty when it can.
    static std::string WhyNotPrinted(bool toService);
    // Tells the log and the user why the page was not printed.
    void NotPrinted(const std::string& why);
    // The heading of the page shown when it is printed: what it shows, and its tab's title.
    zvr::host::PageHeading Heading() const;
    // The current page shows a plot, which Edit > Copy copies.
    bool ShowsPlot() const;
    // Stores a peak's name still being typed into its cell; false, with the cell shown and why said,
    // when it cannot be stored.
    bool StoreTypedName();

    std::unique_ptr<zvr::host::ViewData> m_data;
    std::unique_ptr<MTabWnd> m_tabs;
    ViewLog m_log;
};
