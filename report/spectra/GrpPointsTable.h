// GrpPointsTable: the base of the table groups that print spectra as tables of their points,
// a table for each spectrum, under the definition's title and a line naming that spectrum.
// The groups differ in where their spectra come from (LoadPoints); drawing and the print loop
// are shared. A copy never shares or copies the loaded tables.
#pragma once

#include "platform/framework/types/MObArray.h"
#include "report/engine/RptGrp.h"

class SpectrumPoints;

class GrpPointsTable : public RptGrp {
public:
    explicit GrpPointsTable(DrawDef* def = nullptr) : RptGrp(def, nullptr) {}
    GrpPointsTable(const GrpPointsTable& other) : RptGrp(other) {}
    GrpPointsTable& operator=(const GrpPointsTable& other);
    ~GrpPointsTable() override;

    // The table at the current index; the option gate, the layout placeholder and loading
    // when nothing is loaded come first.
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;
    void ResetData() override;

    const MObArray& Spectra() const { return m_spectra; }
    SpectrumPoints* Table(int i) const;

protected:
    // Loads the tables when none are loaded, for drawing.
    virtual void LoadPoints() = 0;
    // Draws each loaded table in turn under progress action `actionId` (formatted with the
    // table's number and the count); tables after the first start 100 below the pen.
    CDC* PrintTables(CDC* dc, DrawDef* def, UINT actionId);

    MObArray m_spectra{1}; // SpectrumPoints, owned
    int m_index = 0;       // the table being drawn
};
