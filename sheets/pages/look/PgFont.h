// The fonts page: face, size, style and colour of each named font of a definition, with FontSample, a
// small window that shows the current font on the background the definition puts behind it.
#pragma once

#include "sheets/ChoiceButtons.h"
#include "sheets/MPreviewPage.h"

#include "platform/win32/text/GdiText.h"

class FontSample : public CWnd {
public:
    explicit FontSample(DrawDef* def) : m_pDef(def) {}

    // Thousandths of an inch, from the screen's physical size.
    void OnPrepareDC(CDC* pDC);

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    COLORREF Background() const;

    DrawDef* m_pDef;
};

class PgFont : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgFont)
public:
    BOOL OnInitDialog() override;

    // Adds each face that the font enumeration offers to the face box (the LPARAM).
    static int LoadFontNames(ENUMLOGFONTEX* font, NEWTEXTMETRICEX* metrics, int fontType, LPARAM lParam);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnDataChanged();
    void OnPropChanged();
    void OnSizeChanged();
    void OnChangeWhichFont(UINT nID);
    void OnChangeColor();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    ChoiceButtons Buttons();
    // The font shown; a stored index out of range is taken as 0.
    int& CurrentIndex();
    void FillFaces();
    // Leaves out the fonts that the definition's class does not use, moving the current font off them.
    void DisableFonts();

    CButton m_bold;
    CButton m_color;
    CComboBox m_size;
    CComboBox m_face;
    CString m_faceName;
    FontSample m_sample;
};
