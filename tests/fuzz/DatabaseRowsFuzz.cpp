// Overwrites values in the rows of the small demo database (its spectral libraries too) with any
// bytes, then fetches and reads every object of the kinds whose tables the input touched: chromatograms,
// results with their distributions, spectra and library spectra with their chemical structures,
// calibration curves, sweeps and stored methods. Which tables each kind reads is learnt once, from the
// statements its first reading prepares; an input that touches only tables no kind reads reads nothing.
// Every change is rolled back after the input.
//
// Input: records of a table byte, a column byte, a row byte, a kind byte (integer, real, text, blob or
// null) and, for all kinds but null, a length byte and that many value bytes.
#include "host/demo/DemoDatabase.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/datamodel/results/CalCurveDb.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/results/SweepTool.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/datamodel/signals/Library.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/structure/StructureLib.h"
#include "tests/fuzz/FuzzSupport.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The kinds of object the data model reads, as bits.
enum Kind : unsigned {
    kChromatograms = 1,
    kResults = 2,
    kSpectra = 4,
    kCurves = 8,
    kSweeps = 16,
    kMethods = 32,
    kLibrarySpectra = 64,
};

struct Table {
    std::string name; // with its schema
    std::vector<std::string> columns;
    unsigned kinds = 0; // the kinds whose reading reads the table
};

struct Demo {
    SqlConnection connection;
    std::vector<Table> tables;
};

void LearnKinds(Demo& demo);

// The temporary folder of the demo database, removed when the process ends.
const std::string& Folder() {
    static const std::string folder = [] {
        std::string made = (std::filesystem::temp_directory_path() / "zvr-fuzz-XXXXXX").string();
        if (!mkdtemp(made.data()))
            std::abort();
        return made;
    }();
    static const int removal = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    });
    (void)removal;
    return folder;
}

// The small demo database, built once in a temporary folder, with its tables and columns.
Demo& TheDemo() {
    static Demo* demo = [] {
        const std::string& folder = Folder();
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
        // Every input is rolled back: keep the journals in memory, off the disk.
        sqlite3_exec(db, "PRAGMA main.journal_mode = MEMORY; PRAGMA zelvar.journal_mode = MEMORY", nullptr,
                     nullptr, nullptr);
        // The main tables first, then the libraries', so that a table byte keeps its table.
        for (const std::string schema : {"main", "zelvar"}) {
            sqlite3_stmt* names = nullptr;
            sqlite3_prepare_v2(
                db,
                ("SELECT name FROM " + schema + ".sqlite_master WHERE type = 'table' ORDER BY name").c_str(),
                -1, &names, nullptr);
            while (sqlite3_step(names) == SQLITE_ROW) {
                const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(names, 0));
                made->tables.push_back({schema + ".\"" + name + "\"", {}});
            }
            sqlite3_finalize(names);
        }
        for (Table& table : made->tables) {
            const size_t dot = table.name.find('.');
            sqlite3_stmt* columns = nullptr;
            sqlite3_prepare_v2(
                db,
                ("PRAGMA " + table.name.substr(0, dot) + ".table_info(" + table.name.substr(dot + 1) + ")")
                    .c_str(),
                -1, &columns, nullptr);
            while (sqlite3_step(columns) == SQLITE_ROW)
                table.columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(columns, 1)));
            sqlite3_finalize(columns);
        }
        LearnKinds(*made);
        return made;
    }();
    return *demo;
}

// Applies one record of the input, adding the kinds its table feeds; false when the input has ended.
bool Overwrite(Demo& demo, const uint8_t*& at, const uint8_t* end, unsigned& kinds) {
    if (end - at < 4)
        return false;
    const Table& table = demo.tables[at[0] % demo.tables.size()];
    kinds |= table.kinds;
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
    const std::string sql = "UPDATE " + table.name + " SET \"" + column +
                            "\" = ? WHERE rowid = (SELECT rowid FROM " + table.name +
                            " ORDER BY rowid LIMIT 1 OFFSET " + std::to_string(row) + ")";
    sqlite3_stmt* update = nullptr;
    if (sqlite3_prepare_v2(demo.connection.Handle(), sql.c_str(), -1, &update, nullptr) == SQLITE_OK) {
        int64_t number = 0;
        std::memcpy(&number, at, std::min(length, sizeof number));
        double real = 0;
        std::memcpy(&real, at, std::min(length, sizeof real));
        switch (kind) {
        case 0: sqlite3_bind_int64(update, 1, number); break;
        case 1: sqlite3_bind_double(update, 1, real); break;
        case 2:
            sqlite3_bind_text(update, 1, reinterpret_cast<const char*>(at), int(length), SQLITE_TRANSIENT);
            break;
        case 3: sqlite3_bind_blob(update, 1, at, int(length), SQLITE_TRANSIENT); break;
        default: sqlite3_bind_null(update, 1);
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

std::vector<IdentDate> SpectrumIds() {
    std::vector<IdentDate> ids;
    UINT id = 0;
    OraDate dated;
    DbQuery query("SELECT id, dated FROM spectrum ORDER BY id");
    query.Out(id).Out(dated);
    for (bool more = query.First(); more; more = query.Next())
        ids.emplace_back(id, dated);
    return ids;
}

std::vector<IdentDate> LibrarySpectrumIds() {
    std::vector<IdentDate> ids;
    for (UINT library : Ids("SELECT id FROM zelvar.library ORDER BY id")) {
        IdentDates inLibrary;
        Library::FetchAllSpectraIDs(library, inLibrary);
        for (int i = 0; i < inLibrary.GetSize(); ++i)
            ids.push_back(inLibrary[i]);
    }
    return ids;
}

// A stored chemical structure expanded, measured and drawn into a small raster, as a spectrum plot does.
void DrawStructure(const std::vector<BYTE>& stored) {
    static HDC canvas = [] {
        HDC made = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader = {40, 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        SelectObject(made, CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0));
        return made;
    }();
    HGLOBAL memory = nullptr;
    if (!PAL_DuplicateMem(stored, &memory))
        return;
    PltDrawBlock block;
    BYTE failed = 0;
    PLT_ExpandStructure(&memory, &failed, &block.atoms, &block.bonds);
    block.dc = canvas;
    block.structure = memory;
    PLT_FindStructSize(&block);
    PLT_DrawStructure(&block, RECT{0, 0, 32, 32}, 0);
    PAL_FreeMem(memory);
}

void ReadSpectrum(IdentDate ident) {
    std::unique_ptr<Spectrum> spectrum(Spectrum::MakeFetchPoly(ident));
    if (!spectrum)
        return;
    Itr2D::MinMaxInfo extremes = Itr2D::SeededInfo();
    spectrum->Data()->GetMinMaxInfo(&extremes);
    if (auto* wiley = dynamic_cast<MSSpectrumWiley*>(spectrum.get()))
        DrawStructure(wiley->m_structure);
}

void ReadChromatograms() {
    for (UINT id : Ids("SELECT id FROM chromatogram ORDER BY id")) {
        std::unique_ptr<ChromDB> chrom(ChromDB::FetchPoly(id));
        if (auto* c3 = dynamic_cast<Chrom3D*>(chrom.get())) {
            std::unique_ptr<Itr3D> grid(c3->Read());
            std::unique_ptr<Itr3D> part(c3->Read(5.0, 10.0, 200.0, 220.0));
        }
        if (auto* pda = dynamic_cast<Chrom3DPDA*>(chrom.get()))
            std::unique_ptr<Itr2D>(pda->ReadDarkSpectrum());
        if (auto* c2 = dynamic_cast<Chrom2D*>(chrom.get())) {
            std::unique_ptr<Itr2D> curve(c2->Read());
            std::unique_ptr<Itr2D> part(c2->Read(10.0, 20.0));
        }
    }
}

void ReadResults() {
    for (UINT id : Ids("SELECT id FROM result ORDER BY id")) {
        std::unique_ptr<Result> result(Result::FetchPoly(id));
        for (int i = 0; result && i < result->m_peaks.GetSize(); ++i) {
            Peak* peak = result->m_peaks.GetAt(i);
            std::unique_ptr<Itr2D>(peak->ReadSkim(11));
            if (auto* gpc = dynamic_cast<PeakGPC*>(peak))
                gpc->FetchDists();
        }
    }
}

void ReadSpectra() {
    for (const IdentDate& ident : SpectrumIds())
        ReadSpectrum(ident);
}

void ReadLibrarySpectra() {
    for (const IdentDate& ident : LibrarySpectrumIds())
        ReadSpectrum(ident);
}

void ReadCurves() {
    for (UINT id : Ids("SELECT id FROM calcurve ORDER BY id")) {
        std::unique_ptr<CalCurveDb> curve(CalCurveDb::FetchPoly(id));
        if (curve)
            std::unique_ptr<Itr2D>(curve->Read(50));
    }
}

void ReadSweeps() {
    for (UINT id : Ids("SELECT id FROM sweep ORDER BY id")) {
        SweepTool sweep;
        sweep.Fetch(id);
    }
}

void ReadMethods() {
    for (UINT id : Ids("SELECT id FROM method ORDER BY id"))
        delete MethodStore::Fetch(id);
}

const std::pair<unsigned, void (*)()> kReaders[] = {
    {kChromatograms, ReadChromatograms},
    {kResults, ReadResults},
    {kSpectra, ReadSpectra},
    {kCurves, ReadCurves},
    {kSweeps, ReadSweeps},
    {kMethods, ReadMethods},
    {kLibrarySpectra, ReadLibrarySpectra},
};

// What the data model reads of the rows of the given kinds, read whole.
void Read(unsigned kinds) {
    for (const auto& [kind, read] : kReaders)
        if (kinds & kind)
            read();
}

// Adds a table that a statement being prepared reads to the set.
int NoteRead(void* tables, int action, const char* table, const char*, const char* schema, const char*) {
    if (action == SQLITE_READ && table && schema)
        static_cast<std::set<std::string>*>(tables)->insert(std::string(schema) + ".\"" + table + "\"");
    return SQLITE_OK;
}

// Reads each kind once, noting the tables its statements read.
void LearnKinds(Demo& demo) {
    sqlite3* db = demo.connection.Handle();
    for (const auto& [kind, read] : kReaders) {
        std::set<std::string> tables;
        sqlite3_set_authorizer(db, NoteRead, &tables);
        read();
        sqlite3_set_authorizer(db, nullptr, nullptr);
        for (Table& table : demo.tables)
            if (tables.count(table.name))
                table.kinds |= kind;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Demo& demo = TheDemo();
    demo.connection.BeginIfNeeded();
    const uint8_t* end = data + size;
    unsigned kinds = 0;
    for (const uint8_t* at = data; Overwrite(demo, at, end, kinds);) {
    }
    Read(kinds);
    demo.connection.Rollback();
    return 0;
}
