// Points of stored calibration curves: CalPointLC (amount against response, by level),
// CalPointGPC (retention volume against log molecular weight, with its viscosity-law
// coordinates) and CalAvg, the average of one level of an LC curve.
#pragma once

#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/objects/CObject.h"

class CalPoint : public CObject {
    DECLARE_DYNAMIC(CalPoint)
public:
    double m_x = kMissing;
    double m_y = kMissing;
    int m_mark = 0; // nonzero: left out of the fit
    UINT m_resultId = 0;
    int m_level = 0;

protected:
    CalPoint() = default;
};

class CalPointLC : public CalPoint {
    DECLARE_DYNCREATE(CalPointLC)
public:
    // Field ids of a point's own values.
    enum : UINT {
        FieldLevel = 31850,
        FieldAmount = 31851,
        FieldResponse = 31852,
        FieldExcluded = 31853,
        FieldResultId = 31854
    };

    CalPointLC() = default;
    // The point's own values, for tables of points; none of them is a database column.
    static const FieldDefs& GetFieldDefs();
};

class CalPointGPC : public CalPoint {
    DECLARE_DYNCREATE(CalPointGPC)
public:
    enum : UINT {
        FieldRetVol = 31860,
        FieldLogMw = 31861,
        FieldExcluded = 31862,
        FieldVLX = 31863,
        FieldVLY = 31864,
        FieldVLExcluded = 31865,
        FieldResultId = 31866
    };

    CalPointGPC() = default;
    static const FieldDefs& GetFieldDefs();
    double RtOrVe() const { return m_x; }       // retention time or volume
    double LogMwOrLogHv() const { return m_y; } // log molecular weight (or hydrodynamic volume)

    double m_vlX = kMissing; // viscosity-law x
    double m_vlY = kMissing; // viscosity-law y: the hydrodynamic volume
    int m_vlMark = 0;
};

class CalAvg : public CObject {
    DECLARE_DYNCREATE(CalAvg)
public:
    enum : UINT { FieldLevel = 31870, FieldAmount = 31871, FieldResponse = 31872, FieldDeviation = 31873 };

    CalAvg() = default;
    static const FieldDefs& GetFieldDefs();

    int m_level = 0;
    double m_x = kMissing;
    double m_y = kMissing;
    double m_deviation = 0.0; // sample standard deviation of the level's responses: its error bar
};
