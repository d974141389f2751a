// The versioned schema of the data model, embedded into the build, and the
// installer that brings a database up to date with it, on a database file or a server.
#pragma once

#include <span>
#include <string>

class SqlConnection;

namespace zvr::schema {

struct SchemaFile {
    int version;      // the file's number, NNN of NNN_name.sql
    const char* name; // the file name
    const char* sql;  // the script, in SQLite's dialect
};

// Every schema file, in ascending version.
std::span<const SchemaFile> Files();

// The highest version recorded in the database, 0 for a database without schema.
int InstalledVersion(SqlConnection& db);

// Applies every schema file newer than the installed version, each in its own
// transaction, and records it in the version table. A database file must have the
// database "zelvar" attached; on a server the schema "zelvar" is made. Returns an empty
// string on success, else what failed; a failed file leaves the database at the
// previous version.
std::string Install(SqlConnection& db);

// The file attached as "zelvar" beside a main database file.
std::string ZelvarPathFor(const std::string& mainPath);

} // namespace zvr::schema
