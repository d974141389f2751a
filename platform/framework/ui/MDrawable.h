// The drawing interface of everything that draws a definition into a device context:
// plots, tables, report groups and plates. The order of the virtual operations is fixed;
// every drawable keeps it.
#pragma once

#include "platform/mfc/objects/CRect.h"

class CBitmap;
class CDC;
class DrawDef;
struct CPrintInfo;

class MDrawable {
public:
    MDrawable() = default;
    MDrawable(const MDrawable&) = default;
    MDrawable& operator=(const MDrawable&) = default;

    virtual ~MDrawable();
    // Takes `def` (SetDrawDef) and draws it.
    virtual CDC* Draw(CDC* dc, DrawDef* def);
    // Draws the held definition; the base draws nothing.
    virtual CDC* Draw(CDC* dc);
    // The base holds no definition and answers 0.
    virtual int SetDrawDef(DrawDef* def);
    // Keeps the rectangle to draw in; answers 1.
    virtual int SetBoundingRect(const CRect& rect, CDC* dc);
    virtual CRect GetBoundingRect();
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    // Prepares the device context with the static OnPrepareDC.
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info);
    // Prepares the device context and draws.
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);

    // Sets the mapping every drawable draws in: logical units of a thousandth of an inch,
    // y growing downwards.
    static void OnPrepareDC(CDC* dc);
    // Prints the drawable as a document of that title; answers 0, since this system has no
    // printer of its own (a host prints through OnBeginPrinting, OnPrint and OnEndPrinting).
    int Print(const char* title, int selection);

    int m_redraw = 1;            // SaveBitmap of a plot works only while set
    CBitmap* m_bitmap = nullptr; // the saved drawing; owned by the drawable that made it
    CRect m_boundingRect;        // where to draw, in logical units
};
