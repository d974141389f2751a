/*
 * Prints three tables, of results, chromatograms and report methods, and words the error for a
 * report method name that is not stored. The first two tables come from one SQL query each, the
 * third from MethodStore, which also supplies the names in the error. Rows are written as they are
 * read, so a failure ends the listing with the earlier tables already printed.
 */
#include "host/DatabaseList.h"

#include "host/CommandLine.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/database/SqlDialect.h"
#include "report/engine/RptMethod.h"

#include <memory>
#include <string>

namespace zvr::host {

namespace {

bool PrintResults(std::FILE* out) {
    DbQuery query("SELECT r.id, r.chrom_id, r.type, (SELECT count(*) FROM peak p WHERE p.result_id = r.id), "
                  "r.name FROM result r ORDER BY r.id");
    UINT id = 0, chrom = 0;
    int type = 0, peaks = 0;
    CString name;
    // Out binds by position, so this order must follow the SELECT list; Next refills the same
    // variables for each row.
    query.Out(id).Out(chrom).Out(type).Out(peaks).Out(name);
    if (!query.Run())
        return false;
    std::fprintf(out, "Results\n%8s %8s %5s %6s  %s\n", "id", "chrom", "type", "peaks", "name");
    while (query.Next())
        std::fprintf(out, "%8u %8u %5d %6d  %s\n", id, chrom, type, peaks, Printable((LPCTSTR)name).c_str());
    return true;
}

// Why a chromatogram's stored data cannot be read whole, from their sizes alone (the values are
// not read), or an empty text; in the SQL of the current connection's engine.
std::string Damage() {
    const auto bytes = [](const char* column) { return SqlDialect::ByteLength(column); };
    const std::string storage = SqlDialect::Storage("c.y_data");
    // The first WHEN that holds decides, so sizes are compared only once the curve is a blob or
    // text and the point count is positive. A sample takes 4 bytes: 1200 points need 4800. A NULL
    // rate is tested by itself, as NOT over a NULL comparison would not hold. In the 3-D data an
    // axis value takes 8 bytes and a grid value 4, so 100 by 50 needs 800, 400 and 20000 bytes;
    // without such data d.chrom_id is NULL and that test is passed over.
    return "CASE WHEN " + storage + " NOT IN ('blob', 'text') THEN 'its curve is stored as ' || " + storage +
           " WHEN c.points <= 0 THEN 'it states ' || c.points || ' points' "
           "WHEN c.sample_rate IS NULL OR NOT (c.sample_rate > 0 AND c.sample_rate < 1e308) "
           "THEN 'it states a sample rate of ' || coalesce(CAST(c.sample_rate AS TEXT), 'none') "
           "WHEN " +
           bytes("c.y_data") +
           " <> c.points * 4 "
           "THEN 'its stored samples are not the ' || c.points || ' it states' "
           "WHEN d.chrom_id IS NOT NULL AND (d.x_count <= 0 OR d.z_count <= 0 OR " +
           bytes("d.x_data") + " <> d.x_count * 8 OR " + bytes("d.z_data") + " <> d.z_count * 8 OR " +
           bytes("d.grid") +
           " <> d.x_count * d.z_count * 4) THEN 'its 3-D data are not the values they state' ELSE '' END";
}

bool PrintChroms(std::FILE* out) {
    // The LEFT JOIN keeps chromatograms that have no 3-D data; an inner join would drop them from
    // the listing.
    const std::string sql = "SELECT c.id, c.type, c.start_time, c.end_time, c.points, c.units, c.name, " +
                            Damage() +
                            " FROM chromatogram c LEFT JOIN chrom3d d ON d.chrom_id = c.id ORDER BY c.id";
    DbQuery query(sql.c_str());
    UINT id = 0;
    int type = 0, points = 0;
    double start = 0.0, end = 0.0;
    CString units, name, damage;
    query.Out(id).Out(type).Out(start).Out(end).Out(points).Out(units).Out(name).Out(damage);
    if (!query.Run())
        return false;
    std::fprintf(out, "Chromatograms\n%8s %5s %15s %8s %7s  %s\n", "id", "type", "minutes", "points", "units",
                 "name");
    while (query.Next()) {
        std::fprintf(out, "%8u %5d %7.2f-%-7.2f %8d %7s  %s\n", id, type, start, end, points,
                     Printable((LPCTSTR)units).c_str(), Printable((LPCTSTR)name).c_str());
        // Damage goes on a line of its own below the row, so a damaged chromatogram is still
        // listed with what it states.
        if (!damage.IsEmpty())
            std::fprintf(out, "%8s damaged: %s\n", "", Printable((LPCTSTR)damage).c_str());
    }
    return true;
}

// Each method with its body's groups and all its groups, counted through its five lists as
// --sheet numbers them; a method that cannot be read shows "-".
bool PrintReportMethods(std::FILE* out) {
    int status = 0;
    // The status tells a failed read from a database without report methods, which prints just the
    // headings.
    const std::vector<MethodStore::Entry> entries = MethodStore::List(Method::Report, &status);
    if (status != 0)
        return false;
    std::fprintf(out, "Report methods\n%8s %6s %6s  %s\n", "id", "body", "groups", "name");
    for (const MethodStore::Entry& entry : entries) {
        std::unique_ptr<CObject> stored(MethodStore::Fetch(entry.id, RUNTIME_CLASS(RptMethod)));
        // Null when nothing was fetched or the object is of another class; the row then shows
        // dashes, distinct from the 0 of a method without groups.
        const auto* method = dynamic_cast<const RptMethod*>(stored.get());
        int groups = 0;
        for (int list = 0; method && list < RptMethod::ListCount; ++list)
            groups += method->Groups(static_cast<RptMethod::List>(list)).GetSize();
        const std::string body = method ? std::to_string(method->Groups(RptMethod::Body).GetSize()) : "-";
        const std::string all = method ? std::to_string(groups) : "-";
        std::fprintf(out, "%8d %6s %6s  %s\n", entry.id, body.c_str(), all.c_str(),
                     Printable((LPCTSTR)entry.name).c_str());
    }
    return true;
}

} // namespace

bool PrintDatabaseList(std::FILE* out) {
    if (!PrintResults(out))
        return false;
    std::fputc('\n', out);
    if (!PrintChroms(out))
        return false;
    std::fputc('\n', out);
    return PrintReportMethods(out);
}

std::string UnknownReportMethod(const std::string& name) {
    std::string names;
    // The first name opens with a bare quote and later ones with a comma before it, giving "A",
    // "B".
    for (const MethodStore::Entry& entry : MethodStore::List(Method::Report))
        names += (names.empty() ? "\"" : ", \"") + std::string((LPCTSTR)entry.name) + "\"";
    return "there is no report method \"" + name + "\"" +
           (names.empty() ? std::string(" (the database holds none)") : "; the report methods are " + names);
}

} // namespace zvr::host
