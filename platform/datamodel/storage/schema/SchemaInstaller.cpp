#include "platform/datamodel/storage/schema/SchemaInstaller.h"

#include <sqlite3.h>

namespace zvr::schema {

namespace {

const char kVersionTable[] = "CREATE TABLE IF NOT EXISTS schema_version ("
                             "version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                             "applied TEXT NOT NULL DEFAULT (datetime('now')))";

std::string Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) {
        return {};
    }
    std::string error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return error;
}

bool ZelvarAttached(sqlite3* db) {
    return sqlite3_db_filename(db, "zelvar") != nullptr;
}

std::string Record(sqlite3* db, const SchemaFile& file) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO schema_version (version, name) VALUES (?, ?)", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        return sqlite3_errmsg(db);
    }
    sqlite3_bind_int(stmt, 1, file.version);
    sqlite3_bind_text(stmt, 2, file.name, -1, SQLITE_STATIC);
    const bool done = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_finalize(stmt);
    return done ? std::string() : std::string(sqlite3_errmsg(db));
}

std::string Apply(sqlite3* db, const SchemaFile& file) {
    std::string error = Exec(db, "BEGIN");
    if (error.empty()) {
        error = Exec(db, file.sql);
    }
    if (error.empty()) {
        error = Record(db, file);
    }
    if (error.empty()) {
        error = Exec(db, "COMMIT");
    }
    if (!error.empty()) {
        Exec(db, "ROLLBACK");
        return std::string("schema file ") + file.name + ": " + error;
    }
    return {};
}

} // namespace

int InstalledVersion(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT max(version) FROM schema_version", -1, &stmt, nullptr) != SQLITE_OK) {
        return 0; // no version table yet
    }
    int version = 0;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        version = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return version;
}

std::string Install(sqlite3* db) {
    if (!ZelvarAttached(db)) {
        return "the database zelvar is not attached";
    }
    if (std::string error = Exec(db, kVersionTable); !error.empty()) {
        return error;
    }
    const int installed = InstalledVersion(db);
    for (const SchemaFile& file : Files()) {
        if (file.version <= installed) {
            continue;
        }
        if (std::string error = Apply(db, file); !error.empty()) {
            return error;
        }
    }
    return {};
}

std::string ZelvarPathFor(const std::string& mainPath) {
    if (mainPath.empty() || mainPath == ":memory:") {
        return mainPath;
    }
    return mainPath + ".zelvar";
}

} // namespace zvr::schema
