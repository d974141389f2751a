// Definitions of the calibration tables: the points of LC curves joined with their
// results, the level averages of LC curves, the points of GPC curves, and the
// molecular-weight distribution slices of GPC peaks.
#pragma once

#include "platform/datamodel/definitions/tables/DefTable.h"

class DefLCCalPtTable : public DefTable {
    DECLARE_SERIAL(DefLCCalPtTable)
public:
    DefLCCalPtTable() : DefLCCalPtTable(nullptr) {}
    explicit DefLCCalPtTable(char const* name) : DefTable(name) {}
};

class DefLCCalAvgTable : public DefTable {
    DECLARE_SERIAL(DefLCCalAvgTable)
public:
    DefLCCalAvgTable() : DefLCCalAvgTable(nullptr) {}
    explicit DefLCCalAvgTable(char const* name) : DefTable(name) {}
};

class DefGPCCalTable : public DefTable {
    DECLARE_SERIAL(DefGPCCalTable)
public:
    DefGPCCalTable() : DefGPCCalTable(nullptr) {}
    explicit DefGPCCalTable(char const* name) : DefTable(name) {}
};

// Archive (schema 1), after the DefTable part: the slice selection and the slice count.
class DefGPCDistTable : public DefTable {
    DECLARE_SERIAL(DefGPCDistTable)
public:
    // Which slices of a peak's distribution are listed.
    enum { SlicesAll = 0, Slices100 = 1, SlicesN = 2, SlicesMarkers = 3, SlicesMoments = 4 };

    DefGPCDistTable() : DefGPCDistTable(nullptr) {}
    explicit DefGPCDistTable(char const* name) : DefTable(name) {}

    void Serialize(CArchive& ar) override;

    int m_sliceMode = SlicesAll;
    int m_sliceCount = 20;
};
