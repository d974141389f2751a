/*
 * Draws and prints the text, picture and page-break groups, and holds the print step that other
 * groups borrow. Text and pictures print through StandardPrint, which reports to the assist and
 * hands over to the base class; their Draw methods end in Finish. A page break has no printed
 * drawing: its Print asks the assist for a new page and returns the context to continue on.
 */
#include "report/items/GrpText.h"

#include "foundation/MBitmap.h"
#include "platform/datamodel/definitions/DefBitmap.h"
#include "platform/datamodel/definitions/DefPage.h"
#include "platform/datamodel/definitions/DefText.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "report/engine/RgAssist.h"

#include <cstring>

IMPLEMENT_SERIAL(GrpText, RptGrp, 1)
IMPLEMENT_SERIAL(GrpBitmap, RptGrp, 1)
IMPLEMENT_SERIAL(GrpPage, RptGrp, 1)

namespace {

// The base call is qualified because Serialize is virtual: a plain call would come back to the
// derived Serialize that called this helper, without end.
void SerializeOwn(RptGrp& group, CArchive& ar, const CRuntimeClass* cls) {
    group.RptGrp::Serialize(ar);
    ar.SerializeClass(cls);
}

// The tracker on screen, and the pen below the group.
CDC* Finish(RptGrp& group, CDC* dc) {
    if (!dc->IsPrinting()) {
        group.LPtoDP(dc);
        group.Tracker().Draw(dc);
    }
    if (group.Assist())
        group.Assist()->m_pen.y = group.GetBoundingRect().bottom;
    return dc;
}

} // namespace

CDC* GrpText::StandardPrint(RptGrp& group, CDC* dc, DrawDef* def) {
    if (RgAssist* assist = group.Assist()) {
        assist->Step(16619);
    }
    // Qualified for the same reason as in SerializeOwn: the derived Print methods call this
    // function, and a virtual call would enter them again.
    return group.RptGrp::Print(dc, def);
}

void GrpText::Serialize(CArchive& ar) {
    SerializeOwn(*this, ar, RUNTIME_CLASS(GrpText));
}

CDC* GrpText::Print(CDC* dc, DrawDef* def) {
    // A stopped run leaves the text out and returns the context unchanged; without an assist there
    // is nobody to ask, and printing goes on.
    if (m_assist && !m_assist->OkToContinue())
        return dc;
    return StandardPrint(*this, dc, def);
}

CDC* GrpText::Draw(CDC* dc, DrawDef* def) {
    if (WantsPlaceholder(dc))
        return RptGrp::Draw(dc, def);
    auto* text = dynamic_cast<DefText*>(m_def);
    if (!text || !m_assist)
        return RptGrp::Draw(dc, def);
    CFont font;
    text->CreateFont(dc, font, 0);
    DCScope scope(dc);
    scope.Select(&font);
    scope.BkMode(TRANSPARENT);
    scope.TextColor(text->GetFontColor(0));
    CRect r = GetBoundingRect();
    m_assist->DrawData(dc, CString(), text->m_text, ValueOnly, text->m_align, r);
    // Restores the context first, so the tracker in Finish is not drawn with the text's font,
    // colour and background mode.
    scope.Restore();
    return Finish(*this, dc);
}

void GrpBitmap::Serialize(CArchive& ar) {
    SerializeOwn(*this, ar, RUNTIME_CLASS(GrpBitmap));
}

CDC* GrpBitmap::Draw(CDC* dc, DrawDef* def) {
    if (WantsPlaceholder(dc))
        return RptGrp::Draw(dc, def);
    auto* picture = dynamic_cast<DefBitmap*>(m_def);
    const CRect r = GetBoundingRect();
    if (picture && !picture->m_picture.empty()) {
        const std::vector<BYTE>& bytes = picture->m_picture;
        if (picture->m_kind == DefBitmap::EnhMetafile) {
            // The handle is a new metafile made from a copy of the bytes, so it must be deleted
            // here after playing. Bytes that are no valid metafile give null, and no picture is
            // drawn.
            if (HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data())) {
                PlayEnhMetaFile(dc->GetSafeHdc(), emf, &r);
                DeleteEnhMetaFile(emf);
            }
        } else if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size())) {
            std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
            GlobalUnlock(block);
            {
                // The inner braces end the bitmap object before its memory block is freed.
                MBitmap dib(block);
                dib.Paint(dc, r, nullptr, nullptr, SRCCOPY);
            }
            GlobalFree(block);
        }
    }
    return Finish(*this, dc);
}

void GrpPage::Serialize(CArchive& ar) {
    SerializeOwn(*this, ar, RUNTIME_CLASS(GrpPage));
}

CDC* GrpPage::Print(CDC* dc, DrawDef*) {
    if (!m_assist)
        return dc;
    m_assist->Step(16619);
    // When the assist refuses the break, the report continues on the current page with the pen
    // where it was.
    if (!m_assist->AllowPageBreak())
        return dc;
    CDC* next = m_assist->StartNewPage(dc->GetSafeHdc());
    // The definition's height becomes a gap at the top of the new page: a height of 200 puts the
    // pen 200 units further down. A null context means no page was started, and the pen stays.
    if (next && m_def)
        m_assist->m_pen.y += m_def->m_size.cy;
    return next;
}

CDC* GrpPage::Draw(CDC* dc, DrawDef* def) {
    return dc->IsPrinting() ? dc : RptGrp::Draw(dc, def);
}
