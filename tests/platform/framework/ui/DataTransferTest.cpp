// OLE data transfer in process: a data source on the clipboard with cached and delayed formats, read
// back through a data object and flushed; drags between windows played from the input script onto
// registered drop targets, with refusals, Escape and scrolling near an edge.
#include "platform/framework/ui/MDropTarget.h"
#include "platform/mfc/objects/CFile.h"
#include "platform/mfc/transfer/COleDataObject.h"
#include "platform/mfc/transfer/COleDataSource.h"
#include "platform/win32/kernel/Atom.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/user/UserHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace zvr::user;

namespace {

std::vector<std::string> g_log;
int g_renders = 0; // of the counting source's delayed format

HGLOBAL Text(const std::string& text) {
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(::GlobalLock(block), text.c_str(), text.size() + 1);
    ::GlobalUnlock(block);
    return block;
}

std::string TextOf(HGLOBAL block) {
    if (!block) {
        return "<none>";
    }
    std::string text(static_cast<const char*>(::GlobalLock(block)));
    ::GlobalUnlock(block);
    ::GlobalFree(block);
    return text;
}

// Renders its delayed format into a file and counts the renderings; logs its end.
class CountingSource : public COleDataSource {
public:
    explicit CountingSource(CLIPFORMAT format) : m_format(format) {
        g_renders = 0;
        CacheGlobalData(CF_TEXT, Text("cached"));
        DelayRenderFileData(format);
    }
    ~CountingSource() override { g_log.push_back("source gone"); }
    BOOL OnRenderFileData(LPFORMATETC formatEtc, CFile* file) override {
        if (formatEtc->cfFormat != m_format) {
            return FALSE;
        }
        ++g_renders;
        file->Write("rendered", 9);
        return TRUE;
    }
    CLIPFORMAT m_format;
};

std::string FileText(CFile* file) {
    char bytes[9] = {};
    return file && file->Read(bytes, 9) == 9 ? bytes : "<none>";
}

// Accepts text where x < 100, scrolls near the top edge, and takes the text of a drop.
class TextTarget : public MDropTarget {
public:
    DROPEFFECT WillAccept(CWnd*, COleDataObject* data, CPoint point) override {
        g_log.push_back("over " + std::to_string(point.x));
        return data->IsDataAvailable(CF_TEXT) && point.x < 100 ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    int IsInScrollingArea(CWnd*, CPoint point) override { return point.y < 5 ? 2 : 0; }
    void DoScroll(CWnd*, CPoint, int code) override { g_log.push_back("scroll " + std::to_string(code)); }
    void OnDragLeave(CWnd*) override { g_log.push_back("leave"); }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) override {
        g_log.push_back("drop " + TextOf(data->GetGlobalData(CF_TEXT)) + " at " + std::to_string(point.x));
        return TRUE;
    }
};

class DataTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        ASSERT_TRUE(top.CreateEx(0, AfxDefaultWindowClass(), "Top", WS_POPUP | WS_VISIBLE,
                                 CRect(0, 0, 400, 200), nullptr, 0));
        ASSERT_TRUE(from.Create(nullptr, "From", WS_VISIBLE, CRect(0, 0, 200, 200), &top, 1));
        ASSERT_TRUE(to.Create(nullptr, "To", WS_VISIBLE, CRect(200, 0, 400, 200), &top, 2));
        ASSERT_TRUE(target.Register(&to));
    }
    void TearDown() override {
        target.Revoke();
        top.DestroyWindow();
        ResetForTest();
    }

    CWnd top, from, to;
    TextTarget target;
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(DataTransferTest, TheClipboardHoldsCachedAndDelayedFormatsAndOwnsItsSource) {
    const auto rows = static_cast<CLIPFORMAT>(RegisterClipboardFormat("Row Contents"));
    auto* source = new CountingSource(rows);
    source->SetClipboard();

    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
    EXPECT_TRUE(data.IsDataAvailable(rows));
    EXPECT_FALSE(data.IsDataAvailable(CF_HDROP));
    std::vector<CLIPFORMAT> formats;
    FORMATETC format;
    for (data.BeginEnumFormats(); data.GetNextFormat(&format);) {
        formats.push_back(format.cfFormat);
    }
    EXPECT_EQ(formats, (std::vector<CLIPFORMAT>{CF_TEXT, rows}));

    EXPECT_EQ(TextOf(data.GetGlobalData(CF_TEXT)), "cached");
    EXPECT_EQ(g_renders, 0) << "nothing rendered before it is asked for";
    EXPECT_EQ(FileText(std::unique_ptr<CFile>(data.GetFileData(rows)).get()), "rendered");
    EXPECT_EQ(g_renders, 1);

    // New contents end the old source.
    EXPECT_EQ(g_log, Log{});
    auto* next = new COleDataSource;
    next->CacheGlobalData(CF_TEXT, Text("next"));
    next->SetClipboard();
    EXPECT_EQ(g_log, Log{"source gone"});
    EXPECT_EQ(TextOf(data.GetGlobalData(CF_TEXT)), "next");
    EXPECT_FALSE(data.IsDataAvailable(rows));
}

// A flush leaves the clipboard what was rendered and lets the source go, so that nothing asks a source
// whose window may be gone: not a reader, nor the owner's end as the program ends.
TEST_F(DataTransferTest, FlushingRendersEveryDelayedFormatAtOnceAndLetsTheSourceGo) {
    const auto rows = static_cast<CLIPFORMAT>(RegisterClipboardFormat("Row Contents"));
    const auto nothing = static_cast<CLIPFORMAT>(RegisterClipboardFormat("Rendered as nothing"));
    auto* source = new CountingSource(rows);
    source->DelayRenderFileData(nothing);
    source->SetClipboard();
    COleDataSource::FlushClipboard();
    EXPECT_EQ(g_renders, 1);
    EXPECT_EQ(g_log, Log{"source gone"});

    COleDataObject data;
    data.AttachClipboard();
    EXPECT_EQ(FileText(std::unique_ptr<CFile>(data.GetFileData(rows)).get()), "rendered");
    EXPECT_EQ(FileText(std::unique_ptr<CFile>(data.GetFileData(nothing)).get()), "<none>");
    data.Release();
    ::DestroyWindow(::GetClipboardOwner());
    EXPECT_EQ(g_renders, 1);
    EXPECT_EQ(g_log, Log{"source gone"});
}

TEST_F(DataTransferTest, ADragIsDroppedOnTheWindowUnderTheRelease) {
    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, Text("rows"));
    Script().MouseMove(from.m_hWnd, {50, 50}).MouseMove(to.m_hWnd, {150, 50}).Release(to.m_hWnd, {40, 60});
    EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY), static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    // The release moves the mouse there first; the drop asks once more.
    EXPECT_EQ(g_log, (Log{"over 150", "over 40", "over 40", "drop rows at 40"}));
}

TEST_F(DataTransferTest, RefusedDropsEscapeAndAnEndedScriptDropNothing) {
    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, Text("rows"));
    // Released where the target refuses: no drop, the target hears the drag leave.
    Script().MouseMove(to.m_hWnd, {40, 50}).Release(to.m_hWnd, {150, 50});
    EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_EQ(g_log, (Log{"over 40", "over 150", "over 150", "leave"}));

    // Only moving is allowed, the target only copies.
    g_log.clear();
    Script().Release(to.m_hWnd, {40, 50});
    EXPECT_EQ(source.DoDragDrop(DROPEFFECT_MOVE), static_cast<DROPEFFECT>(DROPEFFECT_NONE));

    g_log.clear();
    Script().MouseMove(to.m_hWnd, {40, 50}).Key(VK_ESCAPE).Release(to.m_hWnd, {40, 50});
    EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_EQ(g_log, (Log{"over 40", "leave"}));
    Script().Clear();

    g_log.clear();
    Script().MouseMove(to.m_hWnd, {40, 50});
    EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_EQ(g_log, (Log{"over 40", "leave"}));
}

TEST_F(DataTransferTest, ADragRestingNearAnEdgeScrollsAndStillDrops) {
    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, Text("rows"));
    Script().MouseMove(to.m_hWnd, {40, 2}).MouseMove(to.m_hWnd, {40, 3}).Release(to.m_hWnd, {40, 3});
    EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY), static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    EXPECT_EQ(g_log, (Log{"scroll 2", "scroll 2", "scroll 2", "over 40", "drop rows at 40"}));
}
