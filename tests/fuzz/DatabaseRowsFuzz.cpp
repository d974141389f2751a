// Overwrites values in the rows of the small demo database with any bytes, then fetches and reads
// every chromatogram, result, calibration curve, sweep and stored method the data model knows. Every
// change is rolled back after the input.
//
// Input: records of a table byte, a column byte, a row byte, a kind byte (integer, real, text, blob or
// null) and, for all kinds but null, a length byte and that many value bytes.
#include "host/demo/DemoDatabase.h"
#include "platform/datamodel/CalCurveDb.h"
#include "platform/datamodel/Chrom2D.h"
#include "platform/datamodel/Chrom3D.h"
#include "platform/datamodel/DbQuery.h"
#include "platform/datamodel/MethodStore.h"
#include "platform/datamodel/Result.h"
#include "platform/datamodel/SweepTool.h"
#include "platform/framework/SqlConnection.h"
#include "tests/fuzz/FuzzSupport.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Table {
    std::string name;
    std::vector<std::string> columns;
};

struct Demo {
    SqlConnection connection;
    std::vector<Table> tables;
};

// The small demo database, built once in a temporary folder, with its tables and columns.
Demo& TheDemo() {
    static Demo* demo = [] {
        std::string folder = (std::filesystem::temp_directory_path() / "zvr-fuzz-XXXXXX").string();
        if (!mkdtemp(folder.data()))
            std::abort();
        const std::string path = folder + "/demo.db";
        zvr::demo::DemoOptions options;
        options.seed = 7;
        options.small = true;
        if (!zvr::demo::BuildDemoDatabase(path, options).empty())
            std::abort();
        auto* made = new Demo;
        if (made->connection.Open(path.c_str()) != 0)
            std::abort();
        SqlConnection::SetCurrent(&made->connection);
        sqlite3* db = made->connection.Handle();
        sqlite3_stmt* names = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM main.sqlite_master WHERE type = 'table' ORDER BY name", -1,
                           &names, nullptr);
        while (sqlite3_step(names) == SQLITE_ROW)
            made->tables.push_back({reinterpret_cast<const char*>(sqlite3_column_text(names, 0)), {}});
        sqlite3_finalize(names);
        for (Table& table : made->tables) {
            sqlite3_stmt* columns = nullptr;
            sqlite3_prepare_v2(db, ("PRAGMA main.table_info(\"" + table.name + "\")").c_str(), -1, &columns,
                               nullptr);
            while (sqlite3_step(columns) == SQLITE_ROW)
                table.columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(columns, 1)));
            sqlite3_finalize(columns);
        }
        return made;
    }();
    return *demo;
}

// Applies one record of the input; false when the input has ended.
bool Overwrite(Demo& demo, const uint8_t*& at, const uint8_t* end) {
    if (end - at < 4)
        return false;
    const Table& table = demo.tables[at[0] % demo.tables.size()];
    const std::string& column = table.columns[at[1] % table.columns.size()];
    const int row = at[2];
    const int kind = at[3] % 5;
    at += 4;
    size_t length = 0;
    if (kind != 4) {
        if (at == end)
            return false;
        length = *at;
        ++at;
        length = std::min<size_t>(length, end - at);
    }
    const std::string sql = "UPDATE main.\"" + table.name + "\" SET \"" + column +
                            "\" = ? WHERE rowid = (SELECT rowid FROM main.\"" + table.name +
                            "\" ORDER BY rowid LIMIT 1 OFFSET " + std::to_string(row) + ")";
    sqlite3_stmt* update = nullptr;
    if (sqlite3_prepare_v2(demo.connection.Handle(), sql.c_str(), -1, &update, nullptr) == SQLITE_OK) {
        int64_t number = 0;
        std::memcpy(&number, at, std::min(length, sizeof number));
        double real = 0;
        std::memcpy(&real, at, std::min(length, sizeof real));
        switch (kind) {
        case 0:
            sqlite3_bind_int64(update, 1, number);
            break;
        case 1:
            sqlite3_bind_double(update, 1, real);
            break;
        case 2:
            sqlite3_bind_text(update, 1, reinterpret_cast<const char*>(at), int(length), SQLITE_TRANSIENT);
            break;
        case 3:
            sqlite3_bind_blob(update, 1, at, int(length), SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_null(update, 1);
        }
        sqlite3_step(update);
    }
    sqlite3_finalize(update);
    at += length;
    return true;
}

std::vector<UINT> Ids(LPCTSTR sql) {
    std::vector<UINT> ids;
    int id = 0;
    DbQuery query(sql);
    query.Out(id);
    for (bool more = query.First(); more; more = query.Next())
        ids.push_back(static_cast<UINT>(id));
    return ids;
}

// Everything the data model reads of the rows, read whole.
void ReadEverything() {
    for (UINT id : Ids("SELECT id FROM chromatogram ORDER BY id")) {
        std::unique_ptr<ChromDB> chrom(ChromDB::FetchPoly(id));
        if (auto* c3 = dynamic_cast<Chrom3D*>(chrom.get())) {
            std::unique_ptr<Itr3D> grid(c3->Read());
            std::unique_ptr<Itr3D> part(c3->Read(5.0, 10.0, 200.0, 220.0));
        }
        if (auto* c2 = dynamic_cast<Chrom2D*>(chrom.get())) {
            std::unique_ptr<Itr2D> curve(c2->Read());
            std::unique_ptr<Itr2D> part(c2->Read(10.0, 20.0));
        }
    }
    for (UINT id : Ids("SELECT id FROM result ORDER BY id")) {
        std::unique_ptr<Result> result(Result::FetchPoly(id));
        for (int i = 0; result && i < result->m_peaks.GetSize(); ++i)
            std::unique_ptr<Itr2D>(result->m_peaks.GetAt(i)->ReadSkim(11));
    }
    for (UINT id : Ids("SELECT id FROM calcurve ORDER BY id")) {
        std::unique_ptr<CalCurveDb> curve(CalCurveDb::FetchPoly(id));
        if (curve)
            std::unique_ptr<Itr2D>(curve->Read(50));
    }
    for (UINT id : Ids("SELECT id FROM sweep ORDER BY id")) {
        SweepTool sweep;
        sweep.Fetch(id);
    }
    for (UINT id : Ids("SELECT id FROM method ORDER BY id"))
        delete MethodStore::Fetch(id);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Demo& demo = TheDemo();
    demo.connection.BeginIfNeeded();
    const uint8_t* end = data + size;
    for (const uint8_t* at = data; Overwrite(demo, at, end);) {
    }
    ReadEverything();
    demo.connection.Rollback();
    return 0;
}
