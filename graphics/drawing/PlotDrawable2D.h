// PlotDrawable2D: a two-dimensional plot of graphic objects inside a plot area, with up to four
// scales, axis titles, scroll-bar room, a read-out line, an alternate axis, a grid and a zoom
// stack. A feature word switches its parts; the definition gives its limits and looks.
#pragma once

#include "graphics/drawing/Grob.h"
#include "graphics/drawing/PlotDrawable.h"
#include "graphics/drawing/PlotScale.h"
#include "platform/framework/types/FSize.h"
#include "platform/mfc/collections/CObList.h"

#include <initializer_list>
#include <vector>

// One earlier view of the zoom stack, as fractions of the full ranges.
struct PlotZoomEntry {
    FRect m_main{0.0, 0.0, -1.0, 0.0};
    FRect m_alt{0.0, 0.0, -1.0, 0.0};
};

// What a plot on screen shows of its data: the plot area, the full range and the view of it, and how many
// earlier views the zoom stack holds. The drawable takes and gives it whole.
struct PlotViewState {
    CRect plotArea;
    FRect fullView;
    FRect view;
    int zoomDepth = 0;
};

class PlotDrawable2D : public PlotDrawable {
public:
    // The feature word. The side bits are sides of the device; the rotation decides which world
    // axis a side shows.
    enum PlotFeature : long {
        LeftScale = 0x1,
        LeftScaleLabel = 0x2,
        TopScale = 0x4,
        TopScaleLabel = 0x8,
        RightScale = 0x10,
        RightScaleLabel = 0x20,
        BottomScale = 0x40,
        BottomScaleLabel = 0x80,
        LeftScrollBar = 0x200,
        TopScrollBar = 0x400,
        RightScrollBar = 0x800,
        BottomScrollBar = 0x1000,
        NoZoomTracker = 0x4000,
        ReadoutLine = 0x10000,
        HideXTitles = 0x20000,
        HideYTitles = 0x40000,
        RightAltAxis = 0x200000,
        TopAltAxis = 0x400000,
        LeftAltAxis = 0x800000,
        BottomAltAxis = 0x1000000,
    };
    static constexpr long ScrollBarBits = 0x1E00;
    // What only a plot on screen shows: a printed or exported plot leaves them out.
    static constexpr long ScreenOnlyBits = LeftScrollBar | BottomScrollBar | ReadoutLine;
    static constexpr long AltAxisBits = 0x1E00000;
    // The alternate axis with its label bit, on the side opposite the y scale, by rotation.
    static constexpr long AltAxisSide[4] = {0x200020, 0x400008, 0x800002, 0x1000080};
    // A zoom narrower than this fraction of the full range is refused.
    static constexpr double ZoomLimit = 5e-5;

    enum ScalingType { ScaleIndividual = 1, ScaleCommon = 2, ScaleNormalized = 3 };
    enum ScaleType { ScaleLeft = 0, ScaleRight = 1, ScaleBottom = 2, ScaleTop = 3 };

    // One visible object's sub-plot in stacked mode.
    struct SubPlotInfo {
        CRect m_area;
        FRect m_fullView;
        FRect m_view;
        Grob* m_grob = nullptr; // not owned
    };
    // The titles shown on the device sides and their extents.
    struct PlotLabelInfo {
        CString m_right, m_left, m_bottom, m_top;
        CSize m_leftExtent, m_topExtent, m_rightExtent, m_bottomExtent;
    };
    // Room of the value labels.
    struct ScaleLabelInfo {
        int hValueWidth = 0;
        int hValueHeight = 0;
        int vValueWidth = 0;
        int vValueHeight = 0;
    };

    explicit PlotDrawable2D(DrawDef2D* def = nullptr);
    PlotDrawable2D(const PlotDrawable2D&) = delete;
    PlotDrawable2D& operator=(const PlotDrawable2D&) = delete;
    ~PlotDrawable2D() override;

    // MDrawable and PlotDrawable
    CDC* Draw(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc) override;
    int SetBoundingRect(const CRect& rect, CDC* dc) override;
    using PlotDrawable::SetDrawDef;
    void SetDrawDef(DrawDef2D* def, int deleteOld) override;
    void DrawViewport(CDC* dc) override;

    // Operations of every 2-D plot, in this order.
    virtual void NewView();
    virtual void DrawVerticalScales(CDC* dc);
    virtual void DrawHorizontalScales(CDC* dc);
    virtual void AddGrob(Grob* grob, int rescale);
    virtual void DeleteGrob(Grob* grob, int rescale);
    virtual void RemoveGrob(Grob* grob, int rescale);
    virtual void SetScaling(ScalingType x, ScalingType y, double factor);
    virtual void UpdateZoomAxes(FRect& r);
    virtual void DrawHorizontalScale(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale,
                                     const FRect& view);
    virtual void DrawVerticalScale(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale,
                                   const FRect& view);
    virtual void DrawMajorVerticalTick(CDC* dc, const PlotScale& scale, ScaleType type, int withLabel,
                                       const FRect& view, double value, CString label);
    virtual void DrawMajorHorizontalTick(CDC* dc, const PlotScale& scale, ScaleType type, int withLabel,
                                         const FRect& view, double value, CString label);

    // Features
    void SetFeatures(long features);
    void AddFeature(long features);
    void SubtractFeature(long features);
    // On: no scroll-bar room and no read-out line until switched off again.
    void SetReporting(int on);
    // Hands the definition to the caller, who owns it from now on.
    DrawDef2D* DetachDrawDef();

    // Views as fractions of a full range, and back.
    static FRect GetNDC(const FRect& full, const FRect& view);
    static FRect CalcView(FRect ndc, FRect full);
    void SetScalingRect(FRect r);
    // The highlighted object (or object 0) gives the views the scales show; returns the
    // highlighted object or null.
    Grob* SetGrobView();
    void SetClippingRegion(CDC* dc, const CRect& r);
    void CalculateScales();
    void DrawGrid(CDC* dc);

    // Zoom stack
    void PushZoom();
    void PopZoom();
    void DeleteZoomStack();
    int IsZoomed() const { return m_zoomStack.GetCount() > 0 ? 1 : 0; }
    int GetZoomStackSize() const { return static_cast<int>(m_zoomStack.GetCount()); }
    void SetAltAxis(const FRect& r);

    // The view state. A state of a shallower zoom stack drops the later views; a deeper one leaves the stack.
    PlotViewState GetViewState() const;
    void SetViewState(const PlotViewState& state);
    // A stacked sub-plot's own area and views, at the plot's zoom depth.
    PlotViewState GetSubPlotState(int index) const;

    // Steps that a plot on screen runs between paints.
    void ArrangeElements(CDC* dc);
    int HasAltScales() const;
    void EraseScaleRect(CDC* dc, ScaleType type);
    void CalculateZAxisOffsets(FSize& offset);
    void DrawBottomLabel(CDC* dc);

    // Public state: the report groups and the views read it directly.
    CRect m_clipRect; // extra clip limit; all zero means none
    CRect m_plotArea;
    RotationAngle m_rotation = Rotate0;
    MDC::OriginPosition m_originPosition = MDC::OriginLeft;
    std::vector<SubPlotInfo> m_subPlots; // stacked mode only
    int m_forcedScales = 0;
    CRect m_leftScrollRect, m_rightScrollRect, m_topScrollRect, m_bottomScrollRect;
    CRect m_leftScaleRect, m_rightScaleRect, m_topScaleRect, m_bottomScaleRect;
    FRect m_scalingRect; // axis limits asked for; -50000.0 is automatic
    PlotScale m_scale{};
    PlotScale m_altScale{};
    FRect m_fullView;
    FRect m_altFullView;
    FRect m_view;
    FRect m_altView;
    CString m_leftTitle, m_rightTitle, m_topTitle, m_bottomTitle; // as for rotation 0
    int m_layoutNeeded = 1;
    long m_features = 0;
    long m_scrollBarMask = 0;
    long m_savedFeatures = 0;
    Grobs m_grobs;
    ScalingType m_xScaling = ScaleCommon;
    ScalingType m_yScaling = ScaleCommon;
    double m_normFactor = 1.0;
    int m_zOffsetOn = 0, m_zGrid = 0;
    int m_zAngle = 0;  // degrees
    int m_zOffset = 0; // percent of the plot area height
    CRect m_margins;   // outer margins
    CPtrList m_zoomStack{10};

protected:
    // Layout
    void ArrangeOnePlotElements(CDC* dc);
    void AddLabelExtents(CDC* dc, int, CRect& margins, PlotLabelInfo& info);
    void ArrangeScales(CDC* dc, const PlotLabelInfo& info, const ScaleLabelInfo& scaleInfo,
                       const CSize& scrollBar);
    // The depth of the scale band on a side: its value labels and the band, the band alone when
    // the side has a scale without labels, else nothing.
    int BandDepth(ScaleType side, const ScaleLabelInfo& info) const;
    // Normalises r and makes it the current view unless it is too small; true when taken.
    bool SetZoomView(FRect& r);
    void SetAxisRects(int index, FRect& full, FRect& view);

    // Scale computation
    void CalculateScale(const FRect& view, PlotScale& scale);
    int GetScaleLabelWidthH(CDC* dc, int pixels, const FRect& view, int n, PlotScale& scale);
    int GetScaleLabelWidthV(CDC* dc, int pixels, const FRect& view, int n, PlotScale& scale);
    void GetScaleLabelInfo(CDC* dc, int n, const CRect& margins, ScaleLabelInfo& info);
    void AdjustScales(CDC* dc);

    // The axis limits of the definition as the scaling rectangle, with the full and current
    // views they give.
    void SetViewsFromLimits();

    // Drawing
    // The plot area's fill, frame and grid, and its clipping region.
    void DrawPlotArea(CDC* dc);
    // The plot's objects in the plot area, after its fill and before their labels. A drawable that
    // draws more there draws it here, with contexts that take the viewport's labels.
    virtual void DrawObjects(CDC* dc);
    // The device position of a value of the axis along device x (horizontal) or device y.
    int DevicePosition(const MDC& map, double value, bool horizontal) const;
    void DrawZGrid(CDC* dc);
    void DrawTick(CDC* dc, ScaleType type, int length, int position);
    void DrawTickLabel(CDC* dc, const CString& text, CSize extent, ScaleType type, int offset, int position);
    void DrawScaleLabel(CDC* dc, const CString& title, ScaleType type);

    bool Upright() const { return m_rotation == Rotate0 || m_rotation == Rotate180; }
    bool Has(long features) const { return (m_features & features) != 0; }
    // The stored title that the rotation brings to a device side; empty when its axis titles
    // are hidden.
    const CString& SideTitle(ScaleType side) const;
    int CountVisible() const;
    // Whether the read-out line needs its own room under the plot.
    bool ReadoutNeedsRoom(const PlotLabelInfo& info) const;
    // The room the axis titles take on each side.
    CRect TitleRoom(const PlotLabelInfo& info) const;
    // Calls f(v) for v = first, first + step, ... while v < end, and returns the value that
    // ended the walk. A step lost in the magnitude of v, or a view of NaN, ends it early.
    template <class F> static double ForEachTick(double first, double step, double end, F f);
    // Whether the ticks from first by step up to end are few enough for an axis `length` device units
    // long: limits far beyond the largest step of the table would put them closer than a device unit.
    static bool TicksFit(double first, double step, double end, int length);
    // The device units the plot area spans along the device's x or y axis, no more than the device
    // has: ticks beyond its edges are as useless as ticks closer than a unit.
    int AxisRoom(CDC* dc, bool horizontal) const;
    // Whole device units of a double, with NaN and huge values held in range.
    static int DeviceUnits(double v);

    // The labels of the viewport while it is drawn, null at other times: every context that draws
    // in the plot area takes them (MDC::SetLabels), so that they stand clear of what it draws.
    PlotLabels* m_labels = nullptr;

private:
    // The definition's y-axis title stands in the left title for the life of the object.
    class LeftTitleOverride {
    public:
        LeftTitleOverride(CString& title, const CString& yTitle);
        ~LeftTitleOverride() { m_title = m_saved; }
        LeftTitleOverride(const LeftTitleOverride&) = delete;
        LeftTitleOverride& operator=(const LeftTitleOverride&) = delete;

    private:
        CString& m_title;
        CString m_saved;
    };
    // What the stacked passes change and put back afterwards.
    struct StackedSaved {
        CRect scaleRects[4]; // left, right, bottom, top
        CRect plotArea;
        CString leftTitle;
    };
    StackedSaved SaveForStacking() const;
    void RestoreAfterStacking(const StackedSaved& saved);
    // One sub-plot's area, with the four scale bands moved to abut it.
    void PlaceSubPlot(const CRect& area);
    // A sub-plot's left title: the definition's y title, else the object's name.
    void ShowSubPlotTitle(const Grob* g);
    // The x and y ranges of `from` that common scaling shares, copied into `to`.
    void TakeCommonRanges(FRect& to, const FRect& from) const;

    void ApplyDefinition();
    void Rescale();
    // Deletes the zoom stack's views beyond the first `depth`.
    void DropZoomsBeyond(int depth);
    // Takes the object out of the list; false when it is not there.
    bool TakeOutGrob(Grob* grob, int rescale);
    // Empties the list into a vector, for the stacked passes, and fills it back.
    std::vector<Grob*> TakeAllGrobs();
    void PutBackGrobs(const std::vector<Grob*>& all);
    // Of the sides given, in order: the frame lines of those with a scale when the plot has no frame of its
    // own, their titles, their scales (with the alternate axis where the side takes it).
    void DrawScaleFrames(CDC* dc, std::initializer_list<ScaleType> sides);
    void DrawScaleTitles(CDC* dc, std::initializer_list<ScaleType> sides);
    void DrawScalesOf(CDC* dc, std::initializer_list<ScaleType> sides);
    // The ticks of one scale along the horizontal or the vertical device axis.
    void DrawScaleTicks(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale, const FRect& view,
                        bool horizontal);
    void DrawMajorTick(CDC* dc, int decimals, ScaleType type, int withLabel, const FRect& view, double value,
                       const CString& label, bool horizontal);
    int ScaleLabelWidth(CDC* dc, int pixels, const FRect& view, bool horizontal, const double (&ends)[2],
                        int32_t& decimals);
    void DrawStacked(CDC* dc, int visible);
    void ArrangeStacked(CDC* dc);
    int LabelWidth(CDC* dc, int pixels, bool alternate, bool horizontal);
};

template <class F> double PlotDrawable2D::ForEachTick(double first, double step, double end, F f) {
    constexpr int kMaxTicks = 100000;
    double v = first;
    for (int i = 0; v < end && i < kMaxTicks; i++) {
        f(v);
        double next = v + step;
        if (!(next > v))
            return next;
        v = next;
    }
    return v;
}
