// RptMethod: the stored report method: page geometry, two report fonts with their colours
// (the error log's heading and lines) and five ordered lists of report groups: body, page
// header, page footer, first-page header and first-page footer.
#pragma once

#include "platform/datamodel/methods/Method.h"
#include "platform/mfc/objects/CRect.h"
#include "platform/win32/gdi/Gdi.h"
#include "report/engine/RptGrp.h"

class RptMethod : public Method {
    DECLARE_SERIAL(RptMethod)
public:
    enum PgSize { Letter = 0, Legal = 1, Tabloid = 2, A4 = 3, A3 = 4 };
    enum List { Body = 0, Header = 1, Footer = 2, FirstHeader = 3, FirstFooter = 4, ListCount = 5 };

    explicit RptMethod(const char* name = nullptr);
    RptMethod(const RptMethod& other);
    RptMethod& operator=(const RptMethod& other);
    virtual RptMethod* Clone() const { return new RptMethod(*this); }

    PgSize PageSize() const { return m_pageSize; }
    void PageSize(PgSize size) { m_pageSize = size; }
    int Rotated() const { return m_rotated; }
    void Rotated(int rotated) { m_rotated = rotated; }
    CRect Margins() const { return m_margins; }
    void Margins(const CRect& margins) { m_margins = margins; }
    // Thousandths of an inch, width and height exchanged when rotated. A size outside the
    // five known ones is taken as letter.
    CSize GetPageSize() const;
    CPoint DrawingOrigin() const { return CPoint(m_margins.left, m_margins.top); }

    RptGrps& Groups(List list) { return m_lists[list]; }
    const RptGrps& Groups(List list) const { return m_lists[list]; }

    static int PointTo1000(int points);
    // Whether the user's language is Japanese: new methods then print on A4 in a Japanese font.
    static bool UserReadsJapanese();
    int IsEmpty() const;
    int HasSignOff() const;
    static int IsSignOffField(int fieldId);
    void ResetData();

    static const FieldDefs* GetFieldDefs();
    virtual const FieldDefs* VGetFieldDefs() const { return GetFieldDefs(); }
    const FieldDefs* GetReportableFields() const override { return GetFieldDefs(); }

    // Stores the method, then purges the report methods marked removed; the id, or 0.
    int Store(int projectId = 0);
    // Deletes the removed report methods; 0 on success.
    static int Purge();

    void Serialize(CArchive& ar) override;

    LOGFONT m_fonts[2];
    COLORREF m_colors[2] = {0, 0};

private:
    PgSize m_pageSize = Letter;
    int m_rotated = 0;
    CRect m_margins{500, 500, 500, 500};
    RptGrps m_lists[ListCount];
};
