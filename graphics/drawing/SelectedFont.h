// SelectedFont: a font of a definition, or one made from a LOGFONT, selected into a device context
// for one drawing step; the previous font goes back when the helper ends.
#pragma once

#include "platform/datamodel/definitions/DrawDef.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CGdiObject.h"

class SelectedFont {
public:
    SelectedFont(CDC* dc, const DrawDef* def, int number) : m_dc(dc) {
        def->CreateFont(dc, m_font, number);
        m_old = dc->SelectObject(&m_font);
    }
    SelectedFont(CDC* dc, const LOGFONT& lf) : m_dc(dc) {
        m_font.CreateFontIndirect(&lf);
        m_old = dc->SelectObject(&m_font);
    }
    ~SelectedFont() { m_dc->SelectObject(m_old); }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;
    void Reselect() { m_dc->SelectObject(&m_font); }

private:
    CDC* m_dc;
    CFont m_font;
    CFont* m_old = nullptr;
};
