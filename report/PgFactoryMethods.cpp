// The factory's report methods: the wizard's templates and the default method of each kind
// of database object, fetched by their fixed names.
#include "platform/datamodel/results/CalCurveDb.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/results/ResultSet.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/signals/Library.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "report/engine/PgFactory.h"
#include "report/engine/RptMethod.h"

#include <memory>

namespace {

// The name of an unsaved object.
constexpr UINT kPlaceholderName = 61443;

// BuildMethod uses the template number as an index here, so the order must match
// PgFactory::TemplateType: WizardPDA is 4 and picks the fifth entry, "Wizard PDA". A template
// added to the enum needs its name at the same position.
const char* const kTemplates[] = {
    "Wizard Individual",
    "Wizard Summary All",
    "Wizard Blank",
    "Wizard SS Sum Plot",
    "Wizard PDA",
    "Wizard MS",
    "Wizard GPC",
    "Wizard GPCV",
    "Wizard Dissolution",
    "Wizard Pattern Match",
    "Wizard Light Scattering",
};

struct KindName {
    int kind;
    const char* name;
};

const KindName kChromKinds[] = {{1, "Default Chrom Derived"},
                                {2, "Default Chrom 2D"},
                                {3, "Default Chrom 3DPDA"},
                                {4, "Default Chrom 3DTMD"},
                                {5, "Default Chrom 3DAMD"}};
// The numbers are those that Result::GetResultType returns. Type 7 has no row, so a result of that
// type gets no default method.
const KindName kResultKinds[] = {{1, "Default Result LC"},     {2, "Default Result GPC"},
                                 {3, "Default Result PDA"},    {4, "Default Result MS"},
                                 {5, "Default Result CE"},     {6, "Default Result GPCV"},
                                 {8, "Default Result GC"},     {9, "Default Result LS"},
                                 {10, "Default Result SubLS"}, {11, "Default Result GPC3D"}};
const KindName kCurveKinds[] = {{1, "Default CalCurve"}, {6, "Default GPC Calcurve"}};
// Kinds 1 and 8 share one stored method.
const KindName kMethodKinds[] = {
    {1, "Default Inst Mth"}, {8, "Default Inst Mth"},       {2, "Default Proc Mth"},   {3, "Default Rpt Mth"},
    {4, "Default Mth Set"},  {5, "Default Sample Set Mth"}, {12, "Default Export Mth"}};
const KindName kLibraryKinds[] = {{1, "Default Library PDA"}, {2, "Default Library MS"}};

// The array is taken by reference so that its length N is deduced, and each table can grow without
// a count to keep in step.
template <size_t N> const char* NameOfKind(const KindName (&kinds)[N], int kind) {
    for (const KindName& entry : kinds)
        if (entry.kind == kind)
            return entry.name;
    return nullptr;
}

// The stored report method of that name; null when there is none or it is no report method.
RptMethod* FetchReportMethod(const char* name) {
    // The smart pointer owns the fetched object until the cast has shown what it is. Only a real
    // RptMethod is released to the caller; any other object is deleted on return.
    std::unique_ptr<Method> method(Method::FetchPoly(name, Method::Report));
    auto* report = dynamic_cast<RptMethod*>(method.get());
    if (report)
        method.release();
    return report;
}

// The name of the default method for one object of a class with a method of its own.
const char* DefaultName(int dbClass, UINT id) {
    // The per-kind classes look up the object's type by its id; the others need no lookup. The
    // names are literals, so the caller must not free them.
    switch (dbClass) {
    case DbVial:
    case 9: return "Default Vial";
    case DbChromatogram: return NameOfKind(kChromKinds, ChromDB::TypeFromId(id));
    case DbResult: return NameOfKind(kResultKinds, Result::GetResultType(id));
    case DbCalCurve:
    case 8: return NameOfKind(kCurveKinds, CalCurveDb::TypeFromId(id));
    case DbPeakGPC: return "Default Distribution";
    case DbMethod: return NameOfKind(kMethodKinds, Method::TypeFromID(id));
    case DbInjection: return "Default Injection";
    case DbLibrary: return NameOfKind(kLibraryKinds, Library::GetType(id));
    case DbUVLibSpectrum: return "Default Spectra PDA";
    case DbMSLibSpectrum: return "Default Spectra MS";
    default: return nullptr;
    }
}

} // namespace

RptMethod* PgFactory::BuildMethod(TemplateType type) {
    // The cast turns a negative number into a very large one, so the single comparison below
    // rejects values on both sides of the table.
    const auto index = static_cast<unsigned>(type);
    if (index >= std::size(kTemplates))
        return nullptr;
    RptMethod* method = FetchReportMethod(kTemplates[index]);
    if (method) {
        method->m_name.LoadString(kPlaceholderName);
        // With id 0 the copy no longer carries the identity of the stored template.
        method->m_id = 0;
    }
    return method;
}

RptMethod* PgFactory::BuildMethod(int dbClass, const Ids& ids) {
    if (ids.GetSize() == 0)
        return nullptr;
    // Only the first id decides, so a mixed list gets the default method of its first object's
    // kind.
    const UINT id = ids.GetAt(0);
    RptMethod* method = nullptr;
    if (dbClass == DbSampleSet || dbClass == DbResultSet) {
        // A set gets the method of its first member.
        Ids members;
        if (dbClass == DbSampleSet)
            ChromDB::GetSampleSetOfChroms(id, members);
        else
            ResultSet::GetResultSetOfResults(id, members);
        // The recursion goes one level deep, since neither class passed on is a set. A set without
        // members ends at the empty-list check and gives null.
        return BuildMethod(dbClass == DbSampleSet ? DbChromatogram : DbResult, members);
    }
    if (const char* name = DefaultName(dbClass, id))
        method = FetchReportMethod(name);
    // Only the name is replaced here; unlike in the template overload, the id stays that of the
    // stored method.
    if (method)
        method->m_name.LoadString(kPlaceholderName);
    return method;
}
