// The live preview of a report group's sheet draws the group as the report does, on the result it is opened
// for or on the group's sample data, not the placeholder that shows the group's name alone; every group of
// the demo's report methods draws in it.
#include "host/sheets/GroupPreview.h"
#include "host/reportmethods/DemoReports.h"
#include "host/sheets/StoredMethod.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "platform/win32/metafile/EmfRecord.h"
#include "tests/host/support/DemoMethodsSuite.h"
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/report/support/ReportTestSupport.h"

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

} // namespace
