// The live preview of a report group's sheet draws the group as the report does, on the result it is opened
// for or on the group's sample data, not the placeholder that shows the group's name alone; every group of
// the demo's report methods draws in it. In a preview as small as a sheet's, the demo's plots are laid out
// for it, their numbers apart, and a table shows its page at print size, scrolled; and on every kind of plot
// each pen the pens page offers changes the picture and no other pen does.
#include "host/sheets/GroupPreview.h"
#include "host/reportmethods/DemoReports.h"
#include "host/sheets/StoredMethod.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "platform/win32/metafile/EmfRecord.h"
#include "tests/host/support/DemoMethodsSuite.h"
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/report/support/ReportTestSupport.h"

#include "platform/mfc/drawing/CDC.h"
#include "sheets/DefLook.h"
#include "sheets/MPreviewWnd.h"

#include <cstdlib>

#include <gtest/gtest.h>

using namespace zvr::host;

namespace {

constexpr unsigned kFirstResult = 1;

struct Picture {
    size_t lines = 0; // records that draw lines or curves
    std::vector<std::string> texts;
};

// What the preview draws of the group, into a screen metafile.
Picture DrawPreview(RptGrp& group, const PreviewData& data) {
    GroupPreview preview(group, data, zvr::test::DemoMethodsSuite::kDemoProject);
    CMetaFileDC dc;
    dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
    preview.Draw(&dc, group.Def());
    HENHMETAFILE emf = dc.CloseEnhanced();
    Picture picture;
    for (const zvr::test::PageRecord& record : zvr::test::Records(emf))
        picture.lines += EmfIsPoly(record.type) || EmfIsPolyPoly(record.type) || record.type == EMR_LINETO;
    picture.texts = zvr::test::Texts(emf);
    DeleteEnhMetaFile(emf);
    return picture;
}

// A text of the picture with its bounds on the device.
struct TextBox {
    std::string text;
    CRect bounds;
};

bool IsNumber(const std::string& text) {
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

// The texts the sheet's preview draws of the group in an area of the screen's pixels.
std::vector<TextBox> PreviewTexts(RptGrp& group, const PreviewData& data, CSize area,
                                  CPoint scrolled = CPoint(0, 0)) {
    GroupPreview preview(group, data, zvr::test::DemoMethodsSuite::kDemoProject);
    CMetaFileDC dc;
    dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
    MPreviewWnd::DrawScaled(dc, preview, group.Def(), CRect(CPoint(0, 0), area), scrolled);
    HENHMETAFILE emf = dc.CloseEnhanced();
    std::vector<TextBox> boxes;
    for (const zvr::test::PageRecord& r : zvr::test::Records(emf)) {
        if (r.type != EMR_EXTTEXTOUTW)
            continue;
        std::string text;
        for (LONG i = 0; i < r.I32(44); ++i)
            text += static_cast<char>(r.bytes[static_cast<size_t>(r.I32(48) + 2 * i)]);
        boxes.push_back({text, CRect(r.I32(8), r.I32(12), r.I32(16), r.I32(20))});
    }
    DeleteEnhMetaFile(emf);
    return boxes;
}

// The group drawn as the preview draws it at its printed size on the screen, as pixels.
std::vector<DWORD> PreviewPixels(RptGrp& group, const PreviewData& data) {
    GroupPreview preview(group, data, zvr::test::DemoMethodsSuite::kDemoProject);
    const CRect own = preview.GetBoundingRect();
    const CSize area(own.Width() * 96 / 1000, own.Height() * 96 / 1000);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {40, area.cx, -area.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc.m_hDC, bitmap);
    dc.PatBlt(0, 0, area.cx, area.cy, WHITENESS);
    MPreviewWnd::DrawScaled(dc, preview, group.Def(), CRect(CPoint(0, 0), area));
    const auto* first = static_cast<const DWORD*>(bits);
    std::vector<DWORD> pixels(first, first + static_cast<size_t>(area.cx) * area.cy);
    SelectObject(dc.m_hDC, old);
    DeleteObject(bitmap);
    return pixels;
}

class GroupPreviewTest : public zvr::test::DemoMethodsSuite {
protected:
    static RptGrp& BodyGroup(StoredMethod& method, const char* name, int index) {
        std::string error;
        EXPECT_TRUE(method.Load(name, error)) << error;
        return *method.Method().Groups(RptMethod::Body).GetAt(index);
    }
};

TEST_F(GroupPreviewTest, PlotsAndTablesDrawTheirDataOnAResultAndTheirSampleDataWithoutOne) {
    const PreviewData result{4, {kFirstResult}}, none;
    const struct {
        int index; // in the body of the chromatogram report
        const PreviewData& data;
        size_t minLines;
        const char* text; // a text of the data, beyond the group's name
    } cases[] = {
        {1, result, 1, "Time (min)"},
        {1, none, 3, "Time (min)"},
        {2, result, 0, "Standard 1 result"},
        {2, none, 0, "Peak results"},
    };
    for (const auto& c : cases) {
        StoredMethod method;
        RptGrp& group = BodyGroup(method, "Chromatogram report", c.index);
        const Picture picture = DrawPreview(group, c.data);
        EXPECT_GE(picture.lines, c.minLines) << c.index;
        EXPECT_GT(picture.texts.size(), 2u) << c.index;
        EXPECT_TRUE(zvr::test::Has(picture.texts, c.text)) << c.index << " " << c.text;
        // The group is given back as it came: no context, nothing read.
        EXPECT_EQ(group.Assist(), nullptr);
    }
}

TEST_F(GroupPreviewTest, AChangeToTheDefinitionShowsInTheNextPicture) {
    StoredMethod method;
    RptGrp& group = BodyGroup(method, "Chromatogram report", 1);
    GroupPreview preview(group, {4, {kFirstResult}}, kDemoProject);
    group.Def()->m_name = "Renamed";
    static_cast<DrawDef2D*>(group.Def())->m_title = "A title of the user's";
    CMetaFileDC dc;
    dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
    preview.Draw(&dc, group.Def());
    HENHMETAFILE emf = dc.CloseEnhanced();
    EXPECT_TRUE(zvr::test::Has(zvr::test::Texts(emf), "A title of the user's"));
    DeleteEnhMetaFile(emf);
}

TEST_F(GroupPreviewTest, EveryGroupOfTheDemoMethodsDrawsOnAResult) {
    for (const StoredMethod::Outline& outline : StoredMethod::ListAll()) {
        StoredMethod method;
        std::string error;
        ASSERT_TRUE(method.Load(outline.name, error)) << error;
        for (int list = 0; list < RptMethod::ListCount; ++list) {
            RptGrps& groups = method.Method().Groups(static_cast<RptMethod::List>(list));
            for (int i = 0; i < groups.GetSize(); ++i)
                DrawPreview(*groups.GetAt(i), {4, {kFirstResult}});
        }
    }
}

// The demo's chromatogram, overlay and calibration plots, and what each is previewed on.
struct DemoPlot {
    const char* method;
    int index; // in the method's body
    PreviewData data;
    int lastDrawn; // the last pen that has something to draw: the demo has one calibration curve
};
const DemoPlot kDemoPlots[] = {
    {"Chromatogram report", 1, {4, {kFirstResult}}, 15},
    {"Overlay report", 0, {4, {1, 2, 3, 4, 5, 6, 7, 8}}, 15},
    {"Calibration report", 0, {4, {kFirstResult}}, 4},
    {"Calibration report", 1, {4, {kFirstResult}}, 15},
};

// The headings of a table as the preview draws it: the texts above its first row of data.
std::vector<TextBox> Headings(const std::vector<TextBox>& texts, const char* firstCell) {
    const auto cell = std::find_if(texts.begin(), texts.end(),
                                   [firstCell](const TextBox& t) { return t.text == firstCell; });
    std::vector<TextBox> headings;
    for (const TextBox& t : texts)
        if (cell != texts.end() && t.bounds.bottom <= cell->bounds.top)
            headings.push_back(t);
    return headings;
}

// The texts drawn within `area`, whole or in part: the preview shows no more.
std::vector<TextBox> Within(const std::vector<TextBox>& texts, const CRect& area) {
    std::vector<TextBox> shown;
    for (const TextBox& t : texts)
        if (CRect both; both.IntersectRect(&t.bounds, &area))
            shown.push_back(t);
    return shown;
}

// A table in a preview as small as a sheet's shows its printed page at print size, as a print preview at
// 100 % shows it: all its rows down the page, the page's first columns from its top left, every text large
// enough to read, and, scrolled to the page's right edge, its last column.
TEST_F(GroupPreviewTest, APreviewAsSmallAsASheetsShowsATablesPageAtPrintSizeScrolled) {
    StoredMethod method;
    RptGrp& group = BodyGroup(method, "Chromatogram report", 2);
    const PreviewData data{4, {kFirstResult}};
    const CSize printed = group.Def()->m_size;
    const std::vector<TextBox> onPaper =
        Headings(PreviewTexts(group, data, CSize(printed.cx * 96 / 1000, printed.cy * 96 / 1000)),
                 "Standard 1 result");
    ASSERT_GE(onPaper.size(), 8u) << "the printed page's headings";
    const CRect area(0, 0, 228, 300);
    const std::vector<TextBox> page = PreviewTexts(group, data, area.Size());
    EXPECT_TRUE(std::any_of(page.begin(), page.end(), [](const TextBox& t) { return t.text == "% RSD"; }))
        << "the rows run on down the page, to the last";
    const std::vector<TextBox> texts = Within(page, area);
    for (const TextBox& t : texts)
        EXPECT_GE(t.bounds.Height(), 9) << t.text << ": too small to read";
    const std::vector<TextBox> shown = Headings(texts, "Standard 1 result");
    ASSERT_GE(shown.size(), 2u);
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].text, onPaper[i].text) << "the page's first columns, in its order";

    GroupPreview preview(group, data, kDemoProject);
    const CSize pageSize = MPreviewWnd::PageSize(preview, group.Def(), area);
    ASSERT_GT(pageSize.cx, area.Width()) << "a page wider than the preview";
    const auto last =
        std::max_element(onPaper.begin(), onPaper.end(),
                         [](const TextBox& a, const TextBox& b) { return a.bounds.left < b.bounds.left; });
    const std::vector<TextBox> right =
        Within(PreviewTexts(group, data, area.Size(), CPoint(pageSize.cx - area.Width(), 0)), area);
    EXPECT_TRUE(
        std::any_of(right.begin(), right.end(), [&](const TextBox& t) { return t.text == last->text; }))
        << last->text << ": the last column, scrolled to";
}

TEST_F(GroupPreviewTest, APreviewAsSmallAsASheetsLaysThePlotOutWithItsNumbersApart) {
    for (const DemoPlot& plot : kDemoPlots) {
        StoredMethod method;
        RptGrp& group = BodyGroup(method, plot.method, plot.index);
        const std::vector<TextBox> texts = PreviewTexts(group, plot.data, CSize(228, 300));
        std::vector<const TextBox*> numbers;
        for (const TextBox& t : texts)
            if (IsNumber(t.text))
                numbers.push_back(&t);
        EXPECT_GE(numbers.size(), 4u) << group.Def()->m_name << ": the scales are numbered";
        for (size_t i = 0; i < numbers.size(); ++i)
            for (size_t j = i + 1; j < numbers.size(); ++j) {
                CRect both;
                EXPECT_FALSE(both.IntersectRect(&numbers[i]->bounds, &numbers[j]->bounds))
                    << group.Def()->m_name << ": " << numbers[i]->text << " and " << numbers[j]->text;
            }
    }
}

// The demo's other plots with a pens page, each on the data its report is run on (a dissolution plot on
// its sample data: its preview reads results and chromatograms alone).
const DemoPlot kOtherPlots[] = {
    {"Spectra report", 0, {22, {1}}, 15},
    {"Extract report", 1, {4, {7, 8}}, 3},
    {"Suitability report", 0, {18, {2}}, 15},
    {"Suitability summary report", 1, {18, {2}}, 15},
    {"Suitability peak report", 0, {4, {4, 5}}, 15},
    {"Distribution report", 0, {4, {10}}, 0},
    {"Distribution report", 1, {4, {10}}, 15},
    {"Diode-array report", 0, {4, {7, 8}}, 15},
    {"Diode-array report", 1, {4, {7, 8}}, 15},
    {"Diode-array report", 2, {4, {7, 8}}, 15},
    {"Diode-array report", 3, {4, {7, 8}}, 15},
    {"Dissolution report", 1, {}, 3},
    {"Spectrum index report", 0, {4, {7}}, 15},
    {"Pattern match report", 0, {4, {3}}, 15},
    {"Triple plot report", 0, {4, {7}}, 15},
};

// Each pen the pens page offers, widened, changes the picture (up to the last the demo's data reach), and
// all the others widened together leave it as it was.
void ExpectOfferedPensAloneDraw(RptGrp& group, const DemoPlot& plot) {
    auto& def = static_cast<DrawDef2D&>(*group.Def());
    const std::vector<DWORD> before = PreviewPixels(group, plot.data);
    const EnumDefs names = DefLook::PenNames(&def);
    const LOGPEN* const was = def.m_pens;
    std::vector<LOGPEN> kept(was, was + DrawDef2D::PenCount);
    for (int pen = 0; pen < DrawDef2D::PenCount; ++pen) {
        if (names.GetAt(pen).m_text.IsEmpty() || pen > plot.lastDrawn)
            continue;
        def.m_pens[pen].lopnWidth.x = 40;
        EXPECT_NE(PreviewPixels(group, plot.data), before)
            << def.m_name << ": pen " << pen << " \"" << names.GetAt(pen).m_text << "\" draws nothing";
        def.m_pens[pen] = kept[static_cast<size_t>(pen)];
    }
    for (int pen = 0; pen < DrawDef2D::PenCount; ++pen)
        if (names.GetAt(pen).m_text.IsEmpty())
            def.m_pens[pen].lopnWidth.x = 40;
    EXPECT_EQ(PreviewPixels(group, plot.data), before) << def.m_name << ": a pen not offered draws";
    std::copy(kept.begin(), kept.end(), def.m_pens);
}

TEST_F(GroupPreviewTest, EveryPenThePensPageOffersForThePlotChangesItAndNoOtherDoes) {
    for (const auto& plots : {std::vector<DemoPlot>(std::begin(kDemoPlots), std::end(kDemoPlots)),
                              std::vector<DemoPlot>(std::begin(kOtherPlots), std::end(kOtherPlots))})
        for (const DemoPlot& plot : plots) {
            StoredMethod method;
            ExpectOfferedPensAloneDraw(BodyGroup(method, plot.method, plot.index), plot);
        }
}

// The difference plot's zero line is drawn in the pen the triple plot keeps for it.
TEST_F(GroupPreviewTest, TheTriplePlotsZeroLineTakesItsOwnPen) {
    StoredMethod method;
    RptGrp& group = BodyGroup(method, "Triple plot report", 0);
    const PreviewData data{4, {7}};
    const std::vector<DWORD> before = PreviewPixels(group, data);
    static_cast<DefTriplePlot*>(group.Def())->m_zeroPen.lopnWidth.x = 40;
    EXPECT_NE(PreviewPixels(group, data), before);
}

} // namespace
