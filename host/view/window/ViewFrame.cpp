/*
 * Runs the main window: it builds a tab for each kind of data that the loaded result has, and
 * routes commands, keys, printing and help to them. Open and OnOpenResult put the data into m_data
 * and then call ShowData, which creates the pages; these point into m_data, so the tabs must be
 * destroyed before the data is replaced. Menu commands and the frame's keys pass through
 * OnCommand, and closing through WindowProc; both first have StoreTypedName store a name still
 * being typed in the peak table, and stop if it cannot be stored.
 */
#include "host/view/window/ViewFrame.h"

#include "graphics/drawing/PlotDrawable3D.h"
#include "host/view/ChromView.h"
#include "host/view/PeakTableView.h"
#include "host/view/RunView.h"
#include "host/view/SamplePlateView.h"
#include "host/view/ViewData.h"
#include "host/view/methods/MethodsView.h"
#include "host/view/window/HelpWindow.h"
#include "host/view/window/OpenResultDialog.h"
#include "host/view/window/OutputFileDialog.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/win32/user/MenuBar.h"
#include "views/plate/PlateDrawable.h"
#include "views/plot/PlotDataSource.h"
#include "views/plot/PlotView3D.h"

namespace {

// The View menu's place in the menu bar, and the help topics of the pages by their views' classes.
constexpr int kViewMenu = 2;
struct PageTopic {
    const CRuntimeClass* cls;
    DWORD topic;
};
// OnHelpHitTest takes the first entry that IsKindOf accepts, so a class derived from another one
// listed here would have to stand before it.
const PageTopic kPageTopics[] = {{RUNTIME_CLASS(PeakTableView), HelpWindow::kContents + 1},
                                 {RUNTIME_CLASS(ChromView), HelpWindow::kContents + 2},
                                 {RUNTIME_CLASS(RunView), HelpWindow::kContents + 3},
                                 {RUNTIME_CLASS(SamplePlateView), HelpWindow::kContents + 4},
                                 {RUNTIME_CLASS(MethodsView), HelpWindow::kContents + 5}};

} // namespace

BEGIN_MESSAGE_MAP(ViewFrame, CFrameWnd)
ON_COMMAND(kOpenResult, OnOpenResult)
ON_COMMAND(kPrint, OnPrint)
ON_COMMAND(kPrintToFile, OnPrintToFile)
ON_UPDATE_COMMAND_UI(kPrint, OnUpdatePrint)
ON_UPDATE_COMMAND_UI(kPrintToFile, OnUpdatePrintToFile)
ON_COMMAND(ID_EDIT_COPY, OnCopyPlot)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateCopyPlot)
ON_COMMAND_RANGE(kFirstPage, kLastPage, OnPage)
ON_COMMAND(kMethodsPage, OnMethodsPage)
ON_COMMAND(ID_HELP_FINDER, OnHelpContents)
ON_COMMAND(kQuit, OnQuit)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

ViewFrame::ViewFrame() = default;
ViewFrame::~ViewFrame() = default;

// The new page is found again by its class, so a class should serve one tab only. Null means that
// the page could not be made.
CView* ViewFrame::AddPage(const CString& title, CRuntimeClass* cls) {
    return m_tabs->AddView(title, cls, nullptr) ? m_tabs->FindTabView(cls) : nullptr;
}

// Builds the tabs, the View menu and the title from m_data. It replaces m_tabs without destroying
// its window, so a caller that has old tabs must take them down first. On FALSE some pages may
// already exist, and the caller must not go on with them.
BOOL ViewFrame::ShowData() {
    zvr::host::ViewData& data = *m_data;
    m_tabs = std::make_unique<MTabWnd>();
    if (!m_tabs->CreateWnd(this, nullptr, nullptr))
        return FALSE;
    auto* peaks = static_cast<PeakTableView*>(AddPage("Peaks", RUNTIME_CLASS(PeakTableView)));
    auto* chrom = static_cast<ChromView*>(AddPage("Chromatogram", RUNTIME_CLASS(ChromView)));
    if (!peaks || !chrom)
        return FALSE;
    peaks->SetLog(m_log);
    peaks->ShowPeaks(data.result, data.unit);
    chrom->SetLog(m_log);
    // The result's peaks belong to its own chromatogram. When another one is shown, as its id
    // tells, null is passed so that they are not drawn on a signal they were not found in.
    const bool resultsOwn = data.chrom->m_id == data.result.m_chromId;
    chrom->Show(*data.chrom, data.chromDef, resultsOwn ? &data.result.m_peaks : nullptr);
    // The 3-D and plate pages exist only when there is data for them, so the numbers of the pages
    // after them vary: the report methods are page 2 with neither and page 4 with both.
    if (data.run) {
        auto* run = static_cast<RunView*>(AddPage("3-D", RUNTIME_CLASS(RunView)));
        if (!run)
            return FALSE;
        run->SetLog(m_log);
        CString caption = data.RunName(), none;
        none.Format("\n(result %u has no 3-D data of its own)", data.result.m_id);
        if (!data.RunIsResults())
            caption += none;
        run->Show(*data.run, data.runDef, caption);
    }
    if (data.plate) {
        auto* plate = static_cast<SamplePlateView*>(AddPage("Plate", RUNTIME_CLASS(SamplePlateView)));
        if (!plate)
            return FALSE;
        plate->SetLog(m_log);
        plate->Show(*data.plate, data.plateDef, *data.sampleSet, data.plateName);
    }
    auto* methods = static_cast<MethodsView*>(AddPage("Report methods", RUNTIME_CLASS(MethodsView)));
    if (!methods)
        return FALSE;
    methods->SetLog(m_log);
    methods->SetPreviewResult(data.result.m_id);
    methods->ShowGroups();

    // The View menu names the pages, with their tabs' mnemonics.
    if (HMENU pages = ::GetSubMenu(::GetMenu(m_hWnd), kViewMenu)) {
        // ShowData runs again for each result opened, so the entries of the previous pages go
        // first. Deleting at position 0 works because the rest move up.
        while (::GetMenuItemCount(pages) > 0)
            ::DeleteMenu(pages, 0, MF_BYPOSITION);
        // The command ids follow the tab order from kFirstPage, which OnPage relies on to get the
        // tab back. Tabs past kLastPage get no entry.
        for (int i = 0; i < m_tabs->GetNumTabs() && kFirstPage + i <= kLastPage; ++i)
            ::AppendMenu(pages, MF_STRING, kFirstPage + i, "&" + m_tabs->FindTabTitle(i));
    }
    CString title;
    title.Format("Result %u: %s - zvr2-view", data.result.m_id, (LPCTSTR)data.result.m_name);
    SetWindowText(title);
    RecalcLayout();
    m_tabs->SwitchToTab(0);
    return TRUE;
}

// Takes over the data and shows the frame at `where`. The log and the data must be set before
// ShowData, which hands both to the pages.
BOOL ViewFrame::Open(std::unique_ptr<zvr::host::ViewData> data, const CRect& where, const ViewLog& log) {
    m_log = log;
    m_data = std::move(data);
    HMENU menu = ::LoadMenu(nullptr, MAKEINTRESOURCE(kMenuId));
    if (!menu || !Create(nullptr, "zvr2-view", WS_OVERLAPPEDWINDOW, where)) {
        // A menu not yet attached to a window is not destroyed with one, so it is freed here.
        if (menu)
            ::DestroyMenu(menu);
        return FALSE;
    }
    ::SetMenu(m_hWnd, menu);
    if (!ShowData())
        return FALSE;
    // The hook holds its own copy of the log and does not refer to the frame; WindowProc removes
    // it on WM_DESTROY.
    zvr::user::SetHelpHook([log](const zvr::user::HelpRecord& request) { HelpWindow::Answer(request, log); });
    ShowWindow(SW_SHOW);
    UpdateWindow();
    m_tabs->GetCurrentView()->SetFocus();
    return TRUE;
}

// Null while there are no tabs, as when commands arrive before ShowData has run, so callers check
// it.
CView* ViewFrame::CurrentView() const {
    return m_tabs ? m_tabs->GetCurrentView() : nullptr;
}

bool ViewFrame::CanPrint() const {
    CView* view = CurrentView();
    return view && !view->IsKindOf(RUNTIME_CLASS(MethodsView));
}

// Offers a command to the page shown, then to the report methods' page, then to the frame itself.
// The first to handle it ends the search, so a page's own handler wins over the frame's.
BOOL ViewFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    CView* view = CurrentView();
    if (view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The report methods' commands work from every page.
    CView* methods = m_tabs ? m_tabs->FindTabView(RUNTIME_CLASS(MethodsView)) : nullptr;
    // When the methods' page is the one shown it has already been asked, and is not asked twice.
    if (methods && methods != view && methods->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL ViewFrame::PreTranslateMessage(MSG* pMsg) {
    // GetKeyState is negative while a key is down: this takes Ctrl without Shift, and leaves
    // Ctrl+Shift combinations to the base class.
    if (pMsg->message == WM_KEYDOWN && ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_SHIFT) >= 0) {
        const UINT command = pMsg->wParam == 'Q' ? UINT{kQuit} : pMsg->wParam == 'O' ? UINT{kOpenResult} : 0u;
        // A plot's page has no key of its own for copying; the table's keeps its own.
        if (pMsg->wParam == 'C' && ShowsPlot()) {
            SendMessage(WM_COMMAND, ID_EDIT_COPY);
            return TRUE;
        }
        if (command) {
            // Sent with lParam 0, as a menu would, so that OnCommand stores a name being typed
            // before the command runs.
            SendMessage(WM_COMMAND, command);
            return TRUE;
        }
    }
    return CFrameWnd::PreTranslateMessage(pMsg);
}

void ViewFrame::OnOpenResult() {
    OpenResultDialog dialog(m_data->result.m_id, this);
    if (dialog.DoModal() != IDOK || dialog.Chosen() == m_data->result.m_id)
        return;
    // The new result is loaded into an object of its own, so a failed load leaves the present
    // pages and their data untouched.
    auto data = std::make_unique<zvr::host::ViewData>();
    std::string error;
    if (!data->Load(dialog.Chosen(), error)) {
        AfxMessageBox(error.c_str(), MB_ICONEXCLAMATION);
        return;
    }
    // The views point into the data they show: they go first.
    m_tabs->DestroyWindow();
    m_tabs.reset();
    m_data = std::move(data);
    // The old pages and data are gone by now, so there is nothing to fall back to and the frame
    // closes.
    if (!ShowData()) {
        AfxMessageBox("The result cannot be shown.", MB_ICONEXCLAMATION);
        DestroyWindow();
        return;
    }
    m_tabs->GetCurrentView()->SetFocus();
    m_log("opened result " + std::to_string(m_data->result.m_id));
}

// Gives the first obstacle to printing, or an empty string when there is none. Both ways of
// printing need the PDF writer; the print service matters only for `toService`.
std::string ViewFrame::WhyNotPrinted(bool toService) {
    if (!zvr::host::ViewPrint::CanWritePdf())
        return "Nothing can be printed: the PDF writer library cannot be loaded.";
    if (toService && !zvr::host::ViewPrint::HasPrintService())
        return "There is no print service to print to (its command, lp, is not installed).\n\n"
               "File > Print to PDF file prints the page into a file.";
    return {};
}

zvr::host::PageHeading ViewFrame::Heading() const {
    const zvr::host::ViewData& data = *m_data;
    CView* view = CurrentView();
    CString what;
    // The heading depends on the page: the run's name, the sample set with its plate, or, for
    // other pages and for a plate without a sample set, the result.
    if (dynamic_cast<RunView*>(view)) {
        what = data.RunName();
    } else if (auto* plate = dynamic_cast<SamplePlateView*>(view); plate && data.sampleSet) {
        what.Format("Sample set %s on plate %s", (LPCTSTR)data.sampleSet->m_name, (LPCTSTR)data.plateName);
        // A zoomed plate prints the part shown: the heading says which wells.
        if (const CString wells = plate->Drawable()->PrintedWells(); !wells.IsEmpty())
            what += ": " + wells;
    } else {
        what.Format("Result %u: %s", data.result.m_id, (LPCTSTR)data.result.m_name);
    }
    return {(LPCTSTR)what, (LPCTSTR)m_tabs->GetCurrentTabTitle()};
}

void ViewFrame::OnPrint() {
    if (!CanPrint())
        return;
    std::string error = WhyNotPrinted(true);
    // An obstacle found beforehand skips the printing; otherwise ToPrinter reports its own failure
    // through the same string, so NotPrinted serves both cases.
    if (error.empty() && zvr::host::ViewPrint::ToPrinter(*CurrentView(), Heading(), error))
        m_log("printed " + std::string((LPCTSTR)m_tabs->GetCurrentTabTitle()) + " to the print service");
    else
        NotPrinted(error);
}

void ViewFrame::NotPrinted(const std::string& why) {
    // The log gets the first line only, while the message box shows the whole text. Without a line
    // break find gives npos and substr keeps everything.
    m_log("not printed: " + why.substr(0, why.find('\n')));
    AfxMessageBox(why.c_str(), MB_ICONEXCLAMATION);
}

void ViewFrame::OnPrintToFile() {
    OutputFileDialog dialog("pdf", m_tabs->GetCurrentTabTitle() + ".pdf", "PDF files (*.pdf)|*.pdf||", this);
    dialog.m_ofn.lpstrTitle = "Print to PDF file";
    if (!CanPrint())
        return;
    if (dialog.DoModal() != IDOK) {
        // A plain cancel leaves the refusal empty and passes without a message.
        if (!dialog.Refusal().empty())
            NotPrinted(dialog.Refusal());
        return;
    }
    const std::string path = (LPCTSTR)dialog.GetPathName();
    std::string error = WhyNotPrinted(false);
    if (error.empty() && zvr::host::ViewPrint::ToFile(*CurrentView(), Heading(), path, error))
        m_log("printed " + std::string((LPCTSTR)m_tabs->GetCurrentTabTitle()) + " to " + path);
    else
        NotPrinted(error);
}

void ViewFrame::OnUpdatePrint(CCmdUI* ui) {
    // The entry is enabled under the conditions that OnPrint checks again when the command
    // arrives.
    ui->Enable(CanPrint() && zvr::host::ViewPrint::HasPrintService() && zvr::host::ViewPrint::CanWritePdf());
}

void ViewFrame::OnUpdatePrintToFile(CCmdUI* ui) {
    ui->Enable(CanPrint() && zvr::host::ViewPrint::CanWritePdf());
}

void ViewFrame::OnCopyPlot() {
    CView* view = CurrentView();
    // A 2-D plot copies through its interactor and a 3-D one through its drawable; on other pages
    // neither cast succeeds and nothing happens.
    if (auto* plot = dynamic_cast<PlotView2D*>(view))
        plot->GetInteractor()->CopyToClipboard();
    else if (auto* run = dynamic_cast<PlotView3D*>(view))
        PlotDataSource::CopyToClipboard(run->GetDrawable());
}

void ViewFrame::OnUpdateCopyPlot(CCmdUI* ui) {
    ui->Enable(ShowsPlot());
}

bool ViewFrame::ShowsPlot() const {
    CView* view = CurrentView();
    return dynamic_cast<PlotView2D*>(view) || dynamic_cast<PlotView3D*>(view);
}

// True means that the caller may go on: there is no peak table, or StoreEdit raised no objection.
// On false the user has been told why and the caller must drop its command or the closing.
bool ViewFrame::StoreTypedName() {
    auto* peaks =
        m_tabs ? static_cast<TableView*>(m_tabs->FindTabView(RUNTIME_CLASS(PeakTableView))) : nullptr;
    CString why;
    if (!peaks || peaks->GetInteractor()->StoreEdit(&why))
        return true;
    // Brings the peak table forward so that the cell is in view behind the message. OnPage is
    // called directly, because a WM_COMMAND would come back here through OnCommand.
    OnPage(kFirstPage + static_cast<UINT>(m_tabs->FindTabForView(RUNTIME_CLASS(PeakTableView))));
    if (why.IsEmpty())
        why = "The name typed into the peak table could not be stored.";
    AfxMessageBox(why + "\n\nEscape in its cell leaves the name as it was.", MB_ICONEXCLAMATION);
    return false;
}

void ViewFrame::OnPage(UINT id) {
    // An id below kFirstPage comes out negative and is refused, as is one past the last tab:
    // kFirstPage + 3 does nothing when there are three tabs.
    const int page = static_cast<int>(id - kFirstPage);
    if (page < 0 || page >= m_tabs->GetNumTabs())
        return;
    m_tabs->SwitchToTab(page);
    if (CView* view = CurrentView())
        view->SetFocus();
}

void ViewFrame::OnMethodsPage() {
    // Looked up by class, since the page's number depends on which other pages exist.
    OnPage(kFirstPage + static_cast<UINT>(m_tabs->FindTabForView(RUNTIME_CLASS(MethodsView))));
}

void ViewFrame::OnHelpContents() {
    WinHelp(0, HELP_FINDER);
}

void ViewFrame::OnQuit() {
    // Goes through WM_CLOSE, so quitting takes the same path as the window's close box.
    SendMessage(WM_CLOSE);
}

LRESULT ViewFrame::OnHelpHitTest(WPARAM, LPARAM lParam) {
    CView* view = CurrentView();
    if (!view)
        return 0;
    // The point comes in client coordinates and GetWindowRect gives screen ones, so it is
    // converted before the two are compared.
    CPoint at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    ClientToScreen(&at);
    CRect area;
    view->GetWindowRect(&area);
    // Points outside the page shown, such as on the tabs, have no topic, which 0 reports.
    if (!area.PtInRect(at))
        return 0;
    for (const PageTopic& page : kPageTopics)
        if (view->IsKindOf(page.cls))
            return page.topic;
    return 0;
}

BOOL ViewFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A command of the menu or of the frame's keys leaves what is being typed; a control's notice does not.
    if (lParam == 0 && !StoreTypedName())
        return TRUE;
    return CFrameWnd::OnCommand(wParam, lParam);
}

LRESULT ViewFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Returning without the base class's handling keeps the window open.
    if (message == WM_CLOSE && !StoreTypedName())
        return 0;
    if (message == WM_DESTROY) {
        // The hook goes first, so that it starts no new help window while the frame comes down;
        // the pages follow while m_data still exists.
        zvr::user::SetHelpHook(nullptr);
        if (m_tabs)
            m_tabs->DestroyWindow();
        ::PostQuitMessage(0);
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}
