// DefChrom: the chromatogram plot definition: overlay, gradient curves, the notice, and
// how integrated peaks are annotated (baselines, markers, labels, fraction marks).
#pragma once

#include "platform/datamodel/definitions/DrawDef2D.h"

class DefChrom : public DrawDef2D {
    DECLARE_SERIAL(DefChrom)
public:
    // Shape of a baseline end marker.
    enum MarkerType : int { Triangle = 0, Diamond = 1, Cross = 2, Bar = 3 };

    DefChrom() : DefChrom(nullptr) {}
    explicit DefChrom(LPCTSTR name) : DrawDef2D(name) {}

    void Serialize(CArchive& ar) override;

    // The 2-D plot's fields, then those of the chromatogram page, by id.
    enum ChromFieldId : UINT {
        MarkerSizeField = 29468,
        LabelPlacementField = 29469,
        TickStartField = 29570, // the fraction tick marks: start, end and interval
        TickEndField = 29571,
        TickIntervalField = 29572,
    };
    static const FieldDefs& GetFieldDefs();

    int m_overlay = 1; // all chromatograms in one plot
    int m_showGradA = 0, m_showGradB = 0, m_showGradC = 0, m_showGradD = 0, m_showFlow = 0;
    COLORREF m_noticeColor = RGB(192, 0, 0);
    int m_annotateHighlightedOnly = 0;
    int m_baselines = 1;
    int m_markers = 1;
    int m_startMarker = Triangle, m_endMarker = Triangle, m_valleyMarker = Bar;
    int m_markerSize = 8; // device units
    int m_names = 1;
    int m_times = 1;
    int m_unnamedTags = 0;
    int m_pdaMsNames = 0;
    int m_msTimeChoice = 0;
    int m_labelPlacement = 0; // 0..2 tick at the apex, 3 arrow from the start, 4 from the end
    int m_arrows = 1;
    int m_emptyTicks = 0;
    int m_type3Names = 1;
    int m_labelTick = 1;
    COLORREF m_peakLabelColor = RGB(0, 0, 128);
    int m_fractions = 0, m_fractionNumbers = 1;
    double m_fractionStart = 0.0, m_fractionEnd = 0.0;
    double m_fractionInterval = 30.0; // seconds
    int m_firstOnlyTicks = 0;         // in an overlay only the first chromatogram forces its tick marks
};
