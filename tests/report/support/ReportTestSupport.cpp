/*
 * Builds report groups on fresh definitions and reads back what they draw. Drawing is checked
 * through enhanced metafiles: Records cuts one into its records, PlacedTexts picks out the text
 * records, and Texts keeps just their strings, which DrawOnScreen and PrintAlone return. Listed
 * instead runs a listing's count directly, without generating a report.
 */
#include "ReportTestSupport.h"

#include "DbRows.h"

#include "platform/datamodel/definitions/DefInfo.h"
#include "platform/datamodel/definitions/DefPage.h"
#include "platform/datamodel/definitions/DefShape.h"
#include "platform/datamodel/definitions/DefText.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "platform/win32/kernel/Resource.h"
#include "report/engine/RptMethod.h"
#include "report/items/GrpInfo.h"
#include "report/items/GrpLine.h"
#include "report/items/GrpText.h"
#include "report/listings/GrpObjList.h"
#include "report/output/RgRepGen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace zvr::test {

void UseHostStrings() {
    // The initialiser of a static runs once per program, so a failed load is reported on the first
    // call and not tried again.
    static bool loaded = [] {
        const char* shared = std::getenv("ZVR_SHARED");
        const std::string path = std::string(shared ? shared : ".") + "/host/zvr2-report-resources.txt";
        std::string error;
        EXPECT_NE(ResourceLoadModule(path.c_str(), &error), nullptr) << error;
        return true;
    }();
    (void)loaded;
}

namespace {

template <class G, class D> RptGrp* Place(D* def, CPoint origin, CSize size) {
    def->m_size = size;
    auto* group = new G(def);
    group->Origin(origin);
    return group;
}

// Fonts of 10 points, Arial.
void TenPoints(DrawDef& def) {
    for (LOGFONT& lf : def.m_fonts) {
        lf = LOGFONT{};
        // A negative height asks for the height of the characters, not of the whole cell.
        lf.lfHeight = -10;
        lf.lfWeight = 400;
        std::strcpy(lf.lfFaceName, "Arial");
    }
}

} // namespace

DrawDef* TextDef(const char* text, CSize size, int align) {
    auto* def = new DefText("text");
    TenPoints(*def);
    def->m_text = text;
    def->m_align = align;
    def->m_size = size;
    return def;
}

RptGrp* TextGroup(const char* text, CPoint origin, CSize size, int align) {
    auto* group = new GrpText(TextDef(text, size, align));
    group->Origin(origin);
    return group;
}

RptGrp* InfoGroup(int kind, const char* label, CPoint origin, CSize size, int labelPos, int align) {
    auto* def = new DefInfo("info");
    TenPoints(*def);
    def->m_kind = kind;
    def->m_label = label;
    def->m_labelPos = labelPos;
    def->m_align = align;
    return Place<GrpInfo>(def, origin, size);
}

RptGrp* PageBreak(int height) {
    auto* def = new DefPage("page break");
    return Place<GrpPage>(def, CPoint(0, 0), CSize(0, height));
}

RptGrp* LineGroup(int direction, CPoint origin, CSize size) {
    auto* def = new DefLine("line");
    def->m_direction = direction;
    return Place<GrpLine>(def, origin, size);
}

// The offset counts from the start of the record, its 8-byte header included, and four bytes must
// follow it. Copying avoids any demand on alignment.
LONG PageRecord::I32(size_t at) const {
    LONG v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

std::vector<PageRecord> Records(HENHMETAFILE emf) {
    std::vector<PageRecord> records;
    // Without a buffer the call returns the size needed; the second call fills the bytes.
    const UINT size = GetEnhMetaFileBits(emf, 0, nullptr);
    std::vector<BYTE> bytes(size);
    GetEnhMetaFileBits(emf, size, bytes.data());
    for (size_t at = 0; at + 8 <= bytes.size();) {
        DWORD type, length;
        std::memcpy(&type, &bytes[at], 4);
        std::memcpy(&length, &bytes[at + 4], 4);
        // A record's length includes its type and length fields, so it is at least 8; a length of
        // 0 would keep the loop on the same spot, and one past the end would read beyond the
        // buffer.
        if (length < 8 || at + length > bytes.size())
            break;
        records.push_back({type, std::vector<BYTE>(bytes.begin() + at, bytes.begin() + at + length)});
        at += length;
    }
    return records;
}

std::vector<PlacedText> PlacedTexts(HENHMETAFILE emf) {
    std::vector<PlacedText> texts;
    for (const PageRecord& r : Records(emf)) {
        if (r.type != EMR_EXTTEXTOUTW)
            continue;
        // Byte 44 holds the number of characters and byte 48 where the string starts, counted from
        // the start of the record. Characters take two bytes, low byte first, and only the low one
        // is kept, so texts come back right up to U+00FF and no further.
        const LONG count = r.I32(44), offset = r.I32(48);
        std::string text;
        for (LONG i = 0; i < count; ++i)
            text += static_cast<char>(r.bytes[static_cast<size_t>(offset + 2 * i)]);
        texts.push_back({text, r.I32(12), r.I32(36)});
    }
    return texts;
}

std::vector<std::string> Texts(HENHMETAFILE emf) {
    std::vector<std::string> texts;
    for (const PlacedText& t : PlacedTexts(emf))
        texts.push_back(t.text);
    return texts;
}

std::vector<std::string> DrawOnScreen(RptGrp& group) {
    CMetaFileDC dc;
    dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
    group.Draw(&dc, group.Def());
    HENHMETAFILE emf = dc.CloseEnhanced();
    auto texts = Texts(emf);
    // The handle is the caller's to delete once closed, and the texts have to be read before that.
    DeleteEnhMetaFile(emf);
    return texts;
}

std::vector<std::string> PrintAlone(RgRepGen& gen, RptGrp* group, const char* name) {
    // The method is local and owns the group, so the group must not be used after the call; the
    // returned texts are copies.
    RptMethod method(name);
    method.Groups(RptMethod::Body).Add(group);
    EXPECT_EQ(gen.GenerateReport(&method), 0);
    std::vector<std::string> all;
    for (int p = 0; p < gen.NumPages(); ++p)
        for (std::string& t : Texts(gen.Page(p)))
            all.push_back(t);
    return all;
}

int CountInLog(RgRepGen& gen, const std::string& text) {
    int n = 0;
    // Adds 1 per message that holds the text, however often it occurs there.
    for (int i = 0; i < gen.LastErrorLog().GetSize(); ++i)
        n += std::string((LPCTSTR)gen.LastErrorLog()[i]).find(text) != std::string::npos;
    return n;
}

std::vector<UINT> Listed(RgRepGen& gen, GrpObjList& group, int dbClass, const std::vector<UINT>& ids) {
    group.SetAssist(&gen);
    group.ResetData();
    gen.m_dbClass = dbClass;
    gen.m_ids.RemoveAll();
    for (UINT id : ids)
        gen.m_ids.Add(id);
    // Called for its effect, not its result: the ids are read from the group afterwards. The class
    // and ids set on the generator stay there after the call.
    group.GetNumObjs();
    return Values(group.ObjectIds());
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    // Compares whole strings, unlike CountInLog, which accepts a part.
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace zvr::test
