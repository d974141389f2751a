// WellGrob: one well or vial position of a plate: its label, centre and bounding square in
// world units of the plate, the host's object for the sample in it (never owned), its
// selection and the texts shown for it. WellGrobs: the array of a plate's wells, with
// look-ups by label, address and host data, each answering the first match in array order.
#pragma once

#include "platform/framework/types/FRect.h"
#include "platform/framework/types/MObArray.h"
#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CRect.h"
#include "platform/mfc/objects/CString.h"

class DefPlate;
class MDC;

class WellGrob : public CObject {
    DECLARE_DYNAMIC(WellGrob)
public:
    WellGrob() { InitClass(); }
    WellGrob(const CString& label, const FRect& bounds, void* data);
    WellGrob(const WellGrob& other) : CObject() { CopyClass(other); }
    virtual WellGrob& operator=(const WellGrob& other);

    WellGrob* Clone() const { return new WellGrob(*this); }
    static double Square(double v) { return v * v; }

    // Draws the circle by the well's state and, unless hideLabels is set or the labels are
    // switched off, its text centred in it; nothing for a well outside the context's area.
    virtual void Draw(MDC* mdc, DefPlate* def, int hideLabels);
    // Nonzero when the logical point lies in the well's circle.
    virtual int Picked(MDC* mdc, const CPoint& p);
    // Nonzero when the well's text fits its circle's square on the device.
    virtual int WellLabelTextFits(MDC* mdc);

    // The text drawn for the well: the display label, else the label.
    const CString& ShownLabel() const { return m_displayLabel.IsEmpty() ? m_label : m_displayLabel; }
    // The text of the well's tooltip: the tip text, else the label.
    const CString& TipText() const { return m_tipText.IsEmpty() ? m_label : m_tipText; }

    CString m_label;
    double m_x = 0.0; // centre, world units
    double m_y = 0.0;
    FRect m_bounds;
    void* m_data = nullptr;
    int m_selected = 0;
    CString m_displayLabel;
    CString m_tipText;

protected:
    virtual int HitTest(const FPoint& p);
    void InitClass();
    void CopyClass(const WellGrob& other);

private:
    // The device rectangle of the bounds; false when it misses the context's area.
    bool DeviceRect(MDC* mdc, CRect& r) const;
};

class WellGrobs : public MObArray {
public:
    explicit WellGrobs(int ownsElements = 1) : MObArray(ownsElements, RUNTIME_CLASS(WellGrob)) {}
    WellGrobs(const WellGrobs& other) : MObArray(1, RUNTIME_CLASS(WellGrob)) {
        AssignClones<WellGrob>(other);
    }
    WellGrobs& operator=(const WellGrobs& other) {
        AssignClones<WellGrob>(other);
        return *this;
    }

    WellGrob* GetAt(int i) const { return static_cast<WellGrob*>(MObArray::GetAt(i)); }
    WellGrob* operator[](int i) const { return GetAt(i); }

    BOOL Find(const CString& label, int* index = nullptr) const;
    BOOL Find(const WellGrob* well, int* index = nullptr) const;
    const WellGrob* FindData(const void* data, int* index = nullptr) const;
    WellGrob* FindData(const void* data, int* index = nullptr);

private:
    template <class Match> int IndexOf(Match match) const;
};
