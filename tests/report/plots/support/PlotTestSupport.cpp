/*
 * Records a report group's drawing in an enhanced metafile, or walks the pages of a generated
 * report, and gives tests the texts found there to compare.
 */
#include "tests/report/plots/support/PlotTestSupport.h"

#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptGrp.h"
#include "report/output/RgRepGen.h"
#include "tests/report/support/ReportTestSupport.h"

#include <algorithm>

namespace zvr::test {

std::vector<std::string> DrawTexts(RptGrp& group, RgRepGen& gen) {
    group.SetAssist(&gen);
    CMetaFileDC dc;
    dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
    group.Draw(&dc, group.Def());
    HENHMETAFILE emf = dc.CloseEnhanced();
    auto texts = Texts(emf);
    // CloseEnhanced hands the handle over, so it is freed here, once the texts are out as strings.
    DeleteEnhMetaFile(emf);
    return texts;
}

int CountInReport(RgRepGen& gen, const std::string& text) {
    int count = 0;
    for (int p = 0; p < gen.NumPages(); ++p) {
        const auto texts = Texts(gen.Page(p));
        count += static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
    return count;
}

} // namespace zvr::test
