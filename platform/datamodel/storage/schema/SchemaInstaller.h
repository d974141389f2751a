// The versioned schema of the data model, embedded into the build, and the
// installer that brings a database up to date with it.
#pragma once

#include <span>
#include <string>

struct sqlite3;

namespace zvr::schema {

struct SchemaFile {
    int version;      // the file's number, NNN of NNN_name.sql
    const char* name; // the file name
    const char* sql;  // the script
};

// Every schema file, in ascending version.
std::span<const SchemaFile> Files();

// The highest version recorded in the database, 0 for a database without schema.
int InstalledVersion(sqlite3* db);

// Applies every schema file newer than the installed version, each in its own
// transaction, and records it in the version table. The database "zelvar" must
// be attached. Returns an empty string on success, else what failed; a failed
// file leaves the database at the previous version.
std::string Install(sqlite3* db);

// The file attached as "zelvar" beside a main database file.
std::string ZelvarPathFor(const std::string& mainPath);

} // namespace zvr::schema
