// DissGrob: one dissolution series of a plot, the points of one bath and vessel of one
// component taken from a row group of the dissolution plot group: sampling time against the
// dissolved amount or percentage, with markers, lines between the points, the bath's final
// point and its limit point with their labels. The bath information comes from the
// sample-set method of the series' result.
#pragma once

#include "graphics/drawing/Grob.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/Missing.h"

class RgAssist;
class RowArray;

class DissGrob : public Grob {
public:
    enum { BathA = 0, BathB = 1 };

    // The fields are cloned into the object's own list.
    DissGrob(RowArray* rows, RgAssist* assist, FieldDefPtrs fields);
    DissGrob(const DissGrob& other);
    DissGrob& operator=(const DissGrob& other);
    ~DissGrob() override = default;

    // Reads the baths' claimed amounts, limit points and final-point flags for the
    // series' component from the sample-set method of its first row's result.
    void LoadBathInfo();
    FRect GetMinMax(DrawDef2D* def, FRect limits) override;
    void Draw(MDC* dc, DrawDef2D* def, int index) override;

    RowArray* m_rows;   // not owned: a row group of the plot group
    RgAssist* m_assist; // keeps the user interface alive on long series
    FieldDefPtrs m_fields{1};
    double m_specTime[2] = {kMissing, kMissing};
    double m_specPct[2] = {kMissing, kMissing};
    BYTE m_finalPoint[2] = {0, 0};
    int m_vessel = 0;
    CString m_bath;
    BYTE m_bathFound[2] = {0, 0};
    double m_claimed[2] = {kMissing, kMissing};

private:
    struct Span;
    void CloneFields(const FieldDefPtrs& fields);
    const FieldDef* Field(UINT id) const;
    double Value(UINT id, const void* row) const;
    void Pump(int i) const;
    // Whether the bath lettered `bath` ends its series in a final point.
    bool FinalBath(const CString& bath) const;
    // The limit point of bath `b` in the plot's y mode; missing sides stay Missing.
    double SpecY(int b, int percent) const;
    Span Range(bool x, int yPercent, int spec) const;
};
