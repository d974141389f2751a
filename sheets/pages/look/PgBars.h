// The bars page of bar-like plots (the plate, pattern, suitability RSD and summary and dissolution plots):
// for each of the definition's named points (up to eight) its outline pen, its fill and its size. Only
// the point chosen by the radio buttons is shown and edited.
#pragma once

#include "platform/win32/gdi/Gdi.h"
#include "sheets/MPreviewPage.h"

#include <vector>

class PgBars : public MPreviewPage {
    DECLARE_DYNCREATE(PgBars)
public:
    PgBars(DrawDef* def, int flag);

    BOOL OnSetActive() override;

    // One point of a definition: its name and the members that draw it; null where the definition has
    // none for the point (its controls are then disabled, or hidden for the size).
    struct Point {
        LPCTSTR name;
        LOGPEN* pen;
        LOGBRUSH* brush;
        int* size;
    };
    static std::vector<Point> PointsOf(DrawDef* def);

protected:
    PgBars();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnDataChanged();
    void OnTransparentFill();
    void OnPenColor();
    void OnFillColor();
    void OnCurBarChanged();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

    DECLARE_MESSAGE_MAP()

private:
    // The current point; a point without members when the definition has none.
    Point Current();
    // The number of the point shown, stored with the definition; one it does not name is taken as 0.
    int& CurPoint();
    void EnableCtrls();
    void RedrawColours();

    std::vector<Point> m_points;
};
