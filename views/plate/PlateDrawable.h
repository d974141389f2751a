// PlateDrawable: draws a sample plate or vial tray with its wells into any device context.
// It lays out one WellGrob per position of a plate layout (PlateDef), keeps the part of the
// plate asked for (the view), that part widened to the viewport's aspect (the fitted view,
// which is what is drawn) and a stack of earlier views, and draws by a display definition
// (DefPlate).
//
// World units are those of the plate layout, y upwards: the full view is (0, height, width, 0).
// The viewport is the bounding rectangle, grown to at least 200 x 200 logical units, less a
// margin of 50 on every side. Geometry that would make a degenerate view is refused by its
// result (0 or the zero rectangle) and changes nothing.
#pragma once

#include "platform/framework/types/FRect.h"
#include "platform/framework/ui/MDrawable.h"
#include "views/plate/WellGrob.h"

#include <vector>

class CDC;
class DefPlate;
class DrawDef;
class MDC;
class PlateDef;

class PlateDrawable : public MDrawable {
public:
    // Without a display definition the drawable makes and owns a default one.
    explicit PlateDrawable(DefPlate* def);
    ~PlateDrawable() override;
    PlateDrawable(const PlateDrawable&) = delete;
    PlateDrawable& operator=(const PlateDrawable&) = delete;

    // A definition of another class than DefPlate is not taken; the plate draws as before.
    CDC* Draw(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc) override;
    int SetBoundingRect(const CRect& rect, CDC* dc) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;

    using MDrawable::SetDrawDef;
    // Takes the display definition; an owned current one is deleted, a borrowed one only when
    // deleteOld is set.
    virtual void SetDrawDef(DefPlate* def, int deleteOld);
    DefPlate* GetDrawDef() const { return m_def; }
    // Takes the layout by the same rule, lays out its wells and shows the whole plate. A layout
    // that cannot be laid out (PlateDef::IsValid) is refused with a message on the board and
    // not taken: the answer is then 0 and the drawable unchanged.
    int SetPlateDef(PlateDef* def, int deleteOld);
    PlateDef* GetPlateDef() const { return m_plateDef; }

    int NewView(FRect& v);
    // A rectangle of the viewport, in logical units.
    int NewView(CRect& r);
    int FullView();
    FRect PercentCurrView(double pct);
    FRect FitViewToViewport(const FRect& v) const;
    FRect ClipViewToFullView(const FRect& v) const;
    int PushZoom();
    int PopZoom();
    void DeleteZoomStack() { m_zoomStack.clear(); }
    void DeleteLastZoomFromStack();
    int IsZoomed() const { return !m_zoomStack.empty(); }
    int GetZoomStackSize() const { return static_cast<int>(m_zoomStack.size()); }
    int IsReporting() const { return m_reporting; }

    WellGrob* GetWellGrob(const CString& label) const;
    WellGrob* GetWellGrob(const void* data) const;
    WellGrob* SetWellData(const CString& label, void* data);

    const WellGrobs& Wells() const { return m_wells; }
    const FRect& GetFullView() const { return m_fullView; }
    const FRect& GetView() const { return m_view; }
    const FRect& GetFittedView() const { return m_fittedView; }
    // The fitted view, set by a scroll that keeps the viewport's aspect: the view is it cut to
    // the plate.
    void SetScrolledView(const FRect& fitted);
    const CRect& GetViewport() const { return m_viewport; }
    // The full plate on the viewport, cut to the viewport: where the plate shows.
    CRect VisiblePlate() const;
    // A print shows the whole plate when every well shows whole; else exactly the part shown, with
    // only the wells that show whole in it, so that no well is cut at the page's edge. Named for
    // the page's heading: those wells ("wells B,3 to G,11" by their corners, or running numbers
    // by their runs, "wells 5 to 9, 30", or by their count when they make many runs), "no whole
    // well" when none shows whole, and empty for the whole plate.
    CString PrintedWells() const;

protected:
    virtual void DrawViewport(CDC* dc);
    virtual void DrawXYPlate(CDC* dc);
    virtual void DrawMdlBPlate(CDC* dc);
    virtual void DrawMdlNPlate(CDC* dc);
    virtual void DrawMdlPPlate(CDC* dc);
    virtual void DrawHP100Plate(CDC* dc);
    virtual void DrawWellGrobs(CDC* dc);

private:
    // The mapping a print changes, kept from its start to its end.
    struct Mapping {
        CRect bounds;
        CRect viewport;
        FRect view;
        FRect fittedView;
    };

    // Whether the fitted view shows the whole of the well.
    bool ShowsWhole(const WellGrob& well) const;
    // The wells the fitted view shows whole, in the order of the layout.
    std::vector<const WellGrob*> WellsShownWhole() const;
    // Whether a print shows only a part: not every well shows whole.
    bool PrintsPart() const;

    void CalcWellGrobsXY();
    void CalcWellGrobsMdlB();
    void CalcWellGrobsMdlN();
    void CalcWellGrobsMdlP();
    void CalcWellGrobsHP100();
    // Appends a well of that label and radius at (x, y).
    void AddWell(const CString& label, double x, double y, double radius);
    // The circular trays: `count` positions on a circle.
    void AddRing(double cx, double cy, double radius, double startAngle, double step, int count,
                 int firstLabel, int labelStep, double wellRadius);

    Mapping m_printSaved;
    FRect m_fullView;
    FRect m_view;
    FRect m_fittedView;
    CRect m_viewport;
    std::vector<FRect> m_zoomStack; // earlier views, newest last
    DefPlate* m_def = nullptr;
    int m_ownsDef = 0;
    int m_reporting = 0;
    int m_savedTransparent = 0;
    bool m_printingPart = false; // while a part is printed, only the wells it shows whole are drawn
    PlateDef* m_plateDef = nullptr;
    int m_ownsPlateDef = 0;
    WellGrobs m_wells;
};
