/*
 * Keeps the process's outputs off its database: the database file and its schema file are
 * registered with OutputFile, and output paths are later checked against that registration.
 */
#include "host/DatabaseFiles.h"

#include "platform/datamodel/storage/schema/SchemaInstaller.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/win32/kernel/files/OutputFile.h"

namespace zvr::host {

void ProtectDatabaseFiles(const std::string& database) {
    // A server's connection string names no local file, so there is nothing to register.
    if (SqlConnection::NamesServer(database.c_str()))
        return;
    zvr::win32::OutputFile::Protect(database);
    zvr::win32::OutputFile::Protect(zvr::schema::ZelvarPathFor(database));
}

bool IsDatabaseFile(const std::string& output, std::string& error) {
    if (!zvr::win32::OutputFile::IsProtected(output))
        return false;
    error = "refusing to write " + output + ": it is the database or its system schema";
    return true;
}

} // namespace zvr::host
