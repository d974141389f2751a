// PlotDrawable: the drawing interface of every plot. Holds the plot definition (owned only
// when the drawable made it), the reporting flag, an off-screen copy of the last drawing and
// the print cycle of one plot on one page.
#pragma once

#include "platform/framework/ui/MDrawable.h"

class DrawDef2D;

class PlotDrawable : public MDrawable {
public:
    // Without a definition the drawable makes a default chromatogram definition and owns it.
    explicit PlotDrawable(DrawDef2D* def = nullptr);
    // A copy shares the definition but owns neither it nor the bitmap.
    PlotDrawable(const PlotDrawable& other);
    PlotDrawable& operator=(const PlotDrawable& other);
    ~PlotDrawable() override;

    CDC* Draw(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc) override;
    using MDrawable::SetDrawDef;
    CRect GetBoundingRect() override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;

    virtual void SetDrawDef(DrawDef2D* def, int deleteOld);
    virtual void DrawViewport(CDC* dc);

    int IsReporting() const { return m_reporting; }
    DrawDef2D* GetDrawDef() const { return m_def; }

    // An off-screen copy of the plot, for the host; 1 on success.
    int SaveBitmap(CDC* dc);
    int DrawSavedBitmap(CDC* dc);

protected:
    CRect m_savedRect; // the bounding rectangle kept over a print job
    int m_reporting = 0;
    DrawDef2D* m_def = nullptr;
    int m_printFill = 0; // the fill switches kept over a print job: 1 background, 2 plot area
    int m_ownsDef = 0;
};
