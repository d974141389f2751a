#include "host/DatabaseList.h"

#include "platform/datamodel/storage/DbQuery.h"

namespace zvr::host {

namespace {

bool PrintResults(std::FILE* out) {
    DbQuery query("SELECT r.id, r.chrom_id, r.type, (SELECT count(*) FROM peak p WHERE p.result_id = r.id), "
                  "r.name FROM result r ORDER BY r.id");
    UINT id = 0, chrom = 0;
    int type = 0, peaks = 0;
    CString name;
    query.Out(id).Out(chrom).Out(type).Out(peaks).Out(name);
    if (!query.Run())
        return false;
    std::fprintf(out, "Results\n%8s %8s %5s %6s  %s\n", "id", "chrom", "type", "peaks", "name");
    while (query.Next())
        std::fprintf(out, "%8u %8u %5d %6d  %s\n", id, chrom, type, peaks, (LPCTSTR)name);
    return true;
}

bool PrintChroms(std::FILE* out) {
    DbQuery query("SELECT id, type, start_time, end_time, points, units, name FROM chromatogram ORDER BY id");
    UINT id = 0;
    int type = 0, points = 0;
    double start = 0.0, end = 0.0;
    CString units, name;
    query.Out(id).Out(type).Out(start).Out(end).Out(points).Out(units).Out(name);
    if (!query.Run())
        return false;
    std::fprintf(out, "Chromatograms\n%8s %5s %15s %8s %7s  %s\n", "id", "type", "minutes", "points", "units",
                 "name");
    while (query.Next())
        std::fprintf(out, "%8u %5d %7.2f-%-7.2f %8d %7s  %s\n", id, type, start, end, points, (LPCTSTR)units,
                     (LPCTSTR)name);
    return true;
}

} // namespace

bool PrintDatabaseList(std::FILE* out) {
    if (!PrintResults(out))
        return false;
    std::fputc('\n', out);
    return PrintChroms(out);
}

} // namespace zvr::host
