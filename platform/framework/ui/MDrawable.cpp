/*
 * Gives drawables their default behaviour: printing a page sets the mapping and then calls the
 * virtual Draw, which a derived class overrides to produce output.
 */
#include "platform/framework/ui/MDrawable.h"

#include "platform/mfc/drawing/CDC.h"

MDrawable::~MDrawable() = default;

CDC* MDrawable::Draw(CDC* dc, DrawDef* def) {
    // The definition is set first, because the one-argument Draw works from the held one.
    SetDrawDef(def);
    return Draw(dc);
}

CDC* MDrawable::Draw(CDC* dc) {
    return dc;
}

int MDrawable::SetDrawDef(DrawDef*) {
    return 0;
}

int MDrawable::SetBoundingRect(const CRect& rect, CDC*) {
    m_boundingRect = rect;
    return 1;
}

CRect MDrawable::GetBoundingRect() {
    return m_boundingRect;
}

void MDrawable::OnBeginPrinting(CDC*, CPrintInfo*) {}

void MDrawable::OnPrepareDC(CDC* dc, CPrintInfo*) {
    OnPrepareDC(dc);
}

void MDrawable::OnPrint(CDC* dc, CPrintInfo*) {
    OnPrepareDC(dc);
    Draw(dc);
}

void MDrawable::OnEndPrinting(CDC*, CPrintInfo*) {}

int MDrawable::Print(const char*, int) {
    return 0;
}

void MDrawable::OnPrepareDC(CDC* dc) {
    if (!dc)
        return;
    // A thousand logical units to the device's logical inch, y downwards.
    dc->SetMapMode(MM_ANISOTROPIC);
    // The extents take effect only in a scalable mapping mode, so the mode is set before them. At
    // 96 pixels per inch, 500 units cover 48 pixels.
    dc->SetWindowExt(1000, 1000);
    dc->SetViewportExt(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY));
}
