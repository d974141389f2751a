// PlateDef: the layout of a sample plate or vial tray: its type, size, rows and columns,
// pitches, offsets, stagger and how its wells are named. Stored by name in the method table.
//
// A stored layout is checked when it is read (and a layout built in code before it is laid
// out): every size is a finite number, sizes and pitches are not negative, and rows times
// columns stays within MaxWells, which no real plate reaches, so a damaged row cannot make
// a viewer allocate without bound.
#pragma once

#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CString.h"

class PlateDef : public CObject {
    DECLARE_SERIAL(PlateDef)
public:
    // Method-table type of stored plate layouts.
    enum { StoredType = 21 };
    enum Type { Rectangular = 0, MdlB = 1, MdlN = 2, MdlP = 3, HP100 = 4 };
    enum StartCorner { TopLeft = 0, BottomLeft = 1, TopRight = 2, BottomRight = 3 };
    enum ShiftMode { NoShift = 0, OddShifted = 1, EvenShifted = 2 };
    // The largest real plates hold 3,456 wells; a layout with more is refused.
    static constexpr int MaxWells = 10000;

    PlateDef() = default;
    explicit PlateDef(LPCTSTR name) : m_name(name) {}

    void Serialize(CArchive& ar) override;

    // The letters of a 1-based index, counted as spreadsheet columns are: 1 "A", 26 "Z",
    // 27 "AA", 52 "AZ", 53 "BA". An index below 1 gives an empty string.
    static CString MakeLabel(int index);

    // Whether the layout can be laid out; when not, `error` says why in one sentence.
    bool IsValid(CString* error = nullptr) const;

    // Storage in the method table, as for definitions: Store gives the id, or 0 on failure;
    // Fetch gives null for a missing row or a damaged archive (with a message on the board).
    int Store(int projectId = 0);
    static PlateDef* Fetch(int id);
    static PlateDef* Fetch(LPCTSTR name);

    CString m_name;
    int m_id = 0; // the method-table id once stored, else 0

    int m_type = Rectangular;
    int m_startCorner = TopLeft;
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_wellDiameter = 0.0f;
    int m_rows = 0;
    int m_columns = 0;
    float m_rowPitch = 0.0f;
    float m_colPitch = 0.0f;
    float m_topOffset = 0.0f;
    float m_leftOffset = 0.0f;
    float m_rowShift = 0.0f;
    float m_colShift = 0.0f;
    int m_rowShiftMode = NoShift;
    int m_colShiftMode = NoShift;
    BYTE m_colLetters = 0;
    BYTE m_rowLetters = 0;
    BYTE m_rowColNames = 0;
    BYTE m_serpentine = 0;
    BYTE m_rowsFirst = 0;
};
