// Def3D: the 3-D plot definition: a contour definition with a data box and a view.
#pragma once

#include "platform/datamodel/definitions/plots/DefContour.h"
#include "platform/framework/types/FRect3D.h"
#include "platform/framework/types/Missing.h"

class Def3D : public DefContour {
    DECLARE_SERIAL(Def3D)
public:
    Def3D() : Def3D(nullptr) {}
    explicit Def3D(LPCTSTR name) : DefContour(name) {}

    void Serialize(CArchive& ar) override;

    // The contour fields, then 29742 view angle and 29743 depth.
    static const FieldDefs& GetFieldDefs();
    const FieldDefs* VGetFieldDefs() const override { return &GetFieldDefs(); }

    // x minimum, y maximum, x maximum, y minimum, z from, z to; -50000.0 is automatic.
    FRect3D m_limits3D{kMissing, kMissing, kMissing, kMissing, kMissing, kMissing};
    double m_viewAngle = 30.0; // degrees, signed
    double m_depthPct = 50.0;
    int m_zDirection = 0;
    int m_msLinePlot = 0; // mass spectra as filled slices, else as sticks
};
