// Grob: the base of every graphic object of a 2-D plot. It holds what all objects share (data
// extent, current view, pen and pen numbers, title, curve iterator) and the two routines that
// label a point: with a tick mark and with an arrow. Grobs is the plot's object list.
#pragma once

#include "graphics/drawing/MDC.h"
#include "platform/framework/types/MObArray.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/objects/CString.h"

class CPen;
class DrawDef2D;
class Itr2D;

class Grob : public CObject {
    DECLARE_DYNAMIC(Grob)
public:
    Grob();
    Grob(const Grob& other);
    Grob& operator=(const Grob& other);
    // Deletes the pen, and the curve iterator when it came from the common copy; an iterator
    // that a subclass sets is released by that subclass.
    ~Grob() override;

    // Always a plain Grob with the common state.
    virtual Grob* Clone();
    // Draws the title; the int is the object's index in the plot, unused here.
    virtual void Draw(MDC* dc, DrawDef2D* def, int index);
    virtual int Picked(MDC* dc, DrawDef2D* def, PickRegion region);
    // The extent, a degenerate range widened by one unit; `limits` are the plot's axis limits.
    virtual FRect GetMinMax(DrawDef2D* def, FRect limits);
    // The pick square of 25 device units around `point`, and the point, in world units.
    virtual PickRegion CalcPickRegion(MDC* dc, CPoint point);

    void SetTitle(const CString& title, int font, int line, MDC::TitleLocation where);
    void DrawTitle(MDC* dc, DrawDef2D* def);
    // A label written across the plot's x axis at `at`, with a tick of tickNear/tickFar device
    // units. placement: 0 automatic, 1 upper side, other lower side. Sets the font's escapement.
    void DrawLabelWithTick(MDC* dc, LOGFONTA& font, FPoint at, const CString& text, int placement,
                           int tickNear, int tickFar);
    // What DrawLabelWithTick writes at `at`: the device point, the text's height (its breadth
    // across the plot's x axis), and whether it keeps its margin on the lower side.
    struct TickLabel {
        CPoint point;
        int height = 0;
        bool lowerFits = false;
    };
    TickLabel MeasureTickLabel(MDC* dc, LOGFONTA& font, FPoint at, const CString& text, int tickNear);
    // A label beside `at`, with an arrow pointing at `target` when withArrow is nonzero.
    void DrawLabelWithArrow(MDC* dc, LOGFONTA& font, FPoint at, FPoint target, const CString& text,
                            int withArrow);

    FRect m_extent;        // data extent: left x min, right x max, top y max, bottom y min
    FRect m_view;          // the current view, the world rectangle the object is drawn in
    int m_altPen = 0;      // drawn in the alternate pen; marks the plot's highlighted object
    int m_visible = 1;     // 0: neither drawn nor scaled
    CPen* m_pen = nullptr; // owned: deleted with the object
    int m_penNumber = 0;   // into the definition's pen table
    int m_altPenNumber = 0;
    int m_marker = 0; // point style of the definition
    CString m_title;
    int m_titleFont = 0;
    int m_titleLine = 1;
    MDC::TitleLocation m_titleLocation = MDC::TopLeft;
    Itr2D* m_curve = nullptr;     // the data iterator, released by the subclass that sets it
    CString m_name;               // the object's name, the left title of its stacked sub-plot
    double m_refValue = kMissing; // the curve's y at the definition's normalisation x
    double m_pickedX = 0.0;
    double m_pickedY = 0.0;
    int m_annotate = 0; // set at every drawing by objects that annotate their data

protected:
    // Set while m_curve is the copy that the common copy made, which this object then deletes.
    // A subclass that manages the iterator itself takes it over and clears the flag.
    int m_ownsCurveCopy = 0;

private:
    void CopyCommon(const Grob& other);
};

// The plot's objects; an owning list deletes them.
class Grobs : public MObArray {
public:
    Grobs() : MObArray(1) {}
    Grobs(const Grobs& other);
    Grobs& operator=(const Grobs& other);

    Grob* GetAt(int i) const { return static_cast<Grob*>(MObArray::GetAt(i)); }
    Grob* operator[](int i) const { return GetAt(i); }
    // Searches from `start` upwards; the position of the first match goes to `index`.
    int Find(const Grob* object, int& index, int start = 0) const;
};
