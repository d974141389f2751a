// DrawDef: the base of every report-object definition. A definition has a name, a
// changed flag that editing sets, a size, eight fonts by number, each with its text
// colour, and the pen, font and point its property pages show. Definitions are stored as
// archives in the method table (MethodStore); the saved ones are named report groups.
// DrawDefs: a list of definitions.
#pragma once

#include "platform/framework/types/MObArray.h"
#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CString.h"
#include "platform/win32/gdi/Gdi.h"

class CDC;
class CFont;
class DrawDefs;
class FieldDefs;

class DrawDef : public CObject {
    DECLARE_SERIAL(DrawDef)
public:
    enum { FontCount = 8 };
    // Method-table type of stored definitions.
    enum { StoredType = 20 };
    // Archive steps of the definition classes. One number serves the whole family: a step of a base
    // class changes the archive of every class derived from it, and a definition holding another as a
    // plain member writes both with the same number. A new step takes a number above every class's.
    enum : UINT {
        // The settings the property pages edit: the pen, font and point shown, and the plot kinds'
        // further settings (the spectra plot's baselines and processing and others).
        PagesSchema = 3,
        // The spectra table's spline baseline options.
        TableSplineSchema = 4,
        // Of every class that follows the family's number; the table classes and the plain 2-D plot
        // still write their own older numbers, without the steps above.
        Schema = VERSIONABLE_SCHEMA | TableSplineSchema,
    };
    enum { PenChoices = 16, PointChoices = 8 };

    DrawDef();
    explicit DrawDef(LPCTSTR name);
    DrawDef(const DrawDef&) = default;
    DrawDef& operator=(const DrawDef&) = default;
    ~DrawDef() override = default;

    void Serialize(CArchive& ar) override;

    // Font `font` for the device context: its height becomes the character height in the
    // DC's logical units. Without a DC (or one without a handle) the stored font, its
    // height in points. A number outside 0..7 gives font 0.
    void GetLogFont(CDC* dc, LOGFONT& lf, int font) const;
    // Creates font `font` for the device context; nonzero on success.
    BOOL CreateFont(CDC* dc, CFont& out, int font) const;
    BOOL CreateFontA(CDC* dc, CFont& out, int font) const { return CreateFont(dc, out, font); }
    // Sets font `font` from a LOGFONT whose height is in points.
    void SetLogFont(const LOGFONT& lf, int font);
    COLORREF GetFontColor(int font) const;
    void SetFontColor(int font, COLORREF color);

    // The fields through which the definition's settings are edited; null for a
    // definition without such a list.
    virtual const FieldDefs* VGetFieldDefs() const { return nullptr; }

    // A new object of the same class holding the same settings (an archive round trip).
    DrawDef* Clone() const;

    // Storage in the method table; see MethodStore. Store gives the id, or 0 on failure.
    int Store(int projectId = 0);
    // Stores as Store does; 0 on success, else the database's status (nonzero).
    int Save(int projectId = 0);
    static DrawDef* Fetch(int id);
    static BOOL Exists(LPCTSTR name);
    static BOOL Remove(int id);
    // Removes every saved definition of that name; 0 on success (also when there is none),
    // else the database's status.
    static int Remove(LPCTSTR name);
    // Appends every saved definition to `defs`, by name; one whose archive cannot be read is
    // left out (the message board says so). FALSE when the saved ones cannot be listed.
    static BOOL FetchAll(DrawDefs& defs);

    CString m_name;
    int m_changed = 0;
    SIZE m_size{0, 0};
    int m_id = 0; // the method-table id once stored, else 0
    LOGFONT m_fonts[FontCount];
    COLORREF m_fontColors[FontCount];
    // The pen, font and point that the look pages show; each page keeps it to what the class has.
    int m_curPen = 0, m_curFont = 0, m_curPoint = 0;

    // Set while a report is generated: fonts keep their stored size whatever the screen.
    static int m_bIgnoreFontScaling;

private:
    static int InRange(int index, int count) { return index >= 0 && index < count ? index : 0; }
    static int Clamp(int font) { return InRange(font, FontCount); }
};

class DrawDefs : public MObArray {
public:
    explicit DrawDefs(int ownsElements = 1) : MObArray(ownsElements, RUNTIME_CLASS(DrawDef)) {}

    DrawDef* GetAt(int i) const { return static_cast<DrawDef*>(MObArray::GetAt(i)); }
};
