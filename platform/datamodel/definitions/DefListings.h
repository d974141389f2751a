// The definitions of the listing groups that print stored methods: which sections each
// listing shows. The report-method listing (DefRptMth) adds the method's text lines when
// asked; the export-method listing (DefExportMth) has three sections; the instrument-method
// listing (DefInstMth), the method-set listing (DefMthSet) and the processing-method listing
// (DefProcMth) and the sample-set-method listing (DefSampleSetMth) are table definitions,
// whose look serves their small tables. The system-information (DefSysInfo), sample-set
// (DefSampleSet) and acquisition-log (DefErrorLog) listings have no switches of their own.
// Every listing orders what it lists by its order-by keys (the table kinds by the table's).
//
// Archives, after the base part: the switches in the order they are declared; the listings
// based on DrawDef then hold their order-by keys from schema 3 on (schema 1 had none).
#pragma once

#include "platform/datamodel/definitions/DrawDef.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/fields/FieldDefs.h"

// The base of the listings that are not tables: the keys that order what they list.
class DefListing : public DrawDef {
    DECLARE_SERIAL(DefListing)
public:
    DefListing() : DefListing(nullptr) {}
    explicit DefListing(LPCTSTR name) : DrawDef(name) {}

    void Serialize(CArchive& ar) override;

    FieldDefPtrs m_orderBy{1}; // FieldOrder keys, owned
};

// The order-by keys of any kind of definition that orders what it reports (tables, 2-D plots,
// pattern-match results, composites, fields and listings); null for a kind without them.
FieldDefPtrs* OrderByKeys(DrawDef* def);
const FieldDefPtrs* OrderByKeys(const DrawDef* def);

class DefRptMth : public DefListing {
    DECLARE_SERIAL(DefRptMth)
public:
    DefRptMth() : DefRptMth(nullptr) {}
    explicit DefRptMth(LPCTSTR name) : DefListing(name) {}

    void Serialize(CArchive& ar) override;

    int m_textLines = 1;
};

class DefExportMth : public DefListing {
    DECLARE_SERIAL(DefExportMth)
public:
    DefExportMth() : DefExportMth(nullptr) {}
    explicit DefExportMth(LPCTSTR name) : DefListing(name) {}

    void Serialize(CArchive& ar) override;

    int m_settings = 1;
    int m_fieldNames = 1;
    int m_textLines = 1;
};

class DefInstMth : public DefTable {
    DECLARE_SERIAL(DefInstMth)
public:
    DefInstMth() : DefInstMth(nullptr) {}
    explicit DefInstMth(LPCTSTR name) : DefTable(name) {}

    void Serialize(CArchive& ar) override;

    int m_channels = 1;
    int m_setup = 1; // the instruments' own fields, and the text of a text method
    int m_events = 1;
    int m_gradient = 1;
    int m_textLines = 1;
};

class DefMthSet : public DefTable {
    DECLARE_SERIAL(DefMthSet)
public:
    DefMthSet() : DefMthSet(nullptr) {}
    explicit DefMthSet(LPCTSTR name) : DefTable(name) {}

    void Serialize(CArchive& ar) override;

    int m_general = 1;
    int m_gpcSets = 1;
    int m_lines = 1;
    int m_derived = 1;
    int m_textLines = 1;
};

class DefProcMth : public DefTable {
    DECLARE_SERIAL(DefProcMth)
public:
    DefProcMth() : DefProcMth(nullptr) {}
    explicit DefProcMth(LPCTSTR name) : DefTable(name) {}

    void Serialize(CArchive& ar) override;

    int m_general = 1;
    int m_events = 1;
    int m_components = 1;
    int m_groups = 1;
    int m_suitLimits = 1;
    int m_defaults = 1;
    int m_textLines = 1;
    int m_patMatch = 1;
    int m_noiseDrift = 1;
};

class DefSampleSetMth : public DefTable {
    DECLARE_SERIAL(DefSampleSetMth)
public:
    DefSampleSetMth() : DefSampleSetMth(nullptr) {}
    explicit DefSampleSetMth(LPCTSTR name) : DefTable(name) {}

    void Serialize(CArchive& ar) override;

    int m_general = 1;
    int m_lines = 1;
    int m_amounts = 1;
    int m_mws = 1;
    int m_moments = 1;
    int m_kalphas = 1;
    int m_textLines = 1;
    int m_dissolution = 1;
};

class DefSysInfo : public DefListing {
    DECLARE_SERIAL(DefSysInfo)
public:
    DefSysInfo() : DefSysInfo(nullptr) {}
    explicit DefSysInfo(LPCTSTR name) : DefListing(name) {}
};

class DefSampleSet : public DefListing {
    DECLARE_SERIAL(DefSampleSet)
public:
    DefSampleSet() : DefSampleSet(nullptr) {}
    explicit DefSampleSet(LPCTSTR name) : DefListing(name) {}
};

class DefErrorLog : public DefListing {
    DECLARE_SERIAL(DefErrorLog)
public:
    DefErrorLog() : DefErrorLog(nullptr) {}
    explicit DefErrorLog(LPCTSTR name) : DefListing(name) {}
};
