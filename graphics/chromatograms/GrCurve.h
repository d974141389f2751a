// GrCurve: the graphic object of one curve: a line through the points of a curve iterator,
// point markers, labels at the curve's maxima and the title. It measures the curve's extent for
// the plot's scales and answers picks against the line and the markers.
#pragma once

#include "graphics/drawing/Grob.h"
#include "platform/mfc/collections/CObArray.h"

class Data1DBuffer;

// One label of a curve, at a point in world units.
struct CurveLabel {
    double x = 0.0;
    double y = 0.0;
    CString text;
};

class GrCurve : public Grob {
    DECLARE_DYNAMIC(GrCurve)
public:
    // What a label shows: x, y, the given text, or (stick spectra) the value buffer at the point.
    enum LabelData { LabelX = 0, LabelY = 1, LabelText = 2, LabelValue = 3 };

    GrCurve();
    GrCurve(const GrCurve& other);
    GrCurve& operator=(const GrCurve& other);
    ~GrCurve() override;

    // Takes `curve` as the data; `own` says whether this object deletes it. With `recompute`
    // the extent is measured at once.
    void Init(Itr2D* curve, int recompute, int own);

    void Draw(MDC* dc, DrawDef2D* def, int index) override;
    int Picked(MDC* dc, DrawDef2D* def, PickRegion region) override;
    FRect GetMinMax(DrawDef2D* def, FRect limits) override;

    // Rebuilds the labels: one at the greatest y, or one at every maximum of its window of
    // `width` x units. `values` is for subclasses.
    virtual void SetLabels(int on, int fontIndex, double width, int allMaxima, LabelData what,
                           const CString& text, const Data1DBuffer* values);
    // Leaves out the labels whose value is smaller than `least` in magnitude: those of maxima that
    // do not stand out of the noise around zero of a plot whose full scale the caller knows.
    void DropLabelsUnder(double least);
    virtual void DrawLabels(MDC* dc, DrawDef2D* def);
    virtual void DrawLabel(MDC* dc, CString text, FPoint at);

    int GetLabelCount() const { return static_cast<int>(m_labels.GetSize()); }
    bool HasLabels() const { return m_labelsOn && GetLabelCount() > 0; }
    // Above a curve whose maxima carry labels, the automatic extent leaves this share of its height
    // for the label over the highest one, so that it stands over its peak inside the frame instead
    // of being pushed down onto it or aside.
    static constexpr double LabelledTop = 0.15;
    const CurveLabel& GetLabel(int i) const { return *static_cast<const CurveLabel*>(m_labels.GetAt(i)); }

protected:
    void ClearMaxes();
    void AddLabel(double x, double y, LabelData what, const CString& text);

    CPtrArray m_labels; // owned CurveLabel*, in the order made
    int m_labelsOn = 0;
    int m_labelFont = 0;
    int m_ownsCurve = 0;

    // The pen of the line: the object's own pen when it has one, else from the definition's pen
    // table or a default. The caller deletes it unless it is the object's own pen.
    CPen* MakeLinePen(MDC* dc, DrawDef2D* def) const;

private:
    void CopyCommon(const GrCurve& other);
    void DrawMarkers(MDC* dc, DrawDef2D* def);
    int PickedLine(const FRect& rect) const;
};
