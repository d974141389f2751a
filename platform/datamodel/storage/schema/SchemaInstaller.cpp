#include "platform/datamodel/storage/schema/SchemaInstaller.h"

#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/database/SqlCursor.h"
#include "platform/framework/database/SqlDialect.h"

namespace zvr::schema {

namespace {

const char kVersionTable[] = "CREATE TABLE IF NOT EXISTS schema_version ("
                             "version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                             "applied TEXT NOT NULL DEFAULT (datetime('now')))";

// What a server needs beside the schema files: the system schema; the numbers behind
// "name.nextval" as native sequences, each made on its first use; and an id numbering that
// passes the ids that rows bring along, as SQLite's rowids do.
const char kServerSetup[] = R"(
CREATE SCHEMA IF NOT EXISTS zelvar;
CREATE OR REPLACE FUNCTION zvr_nextval(name text) RETURNS bigint LANGUAGE plpgsql AS $$
BEGIN
    RETURN nextval(lower(name)::regclass);
EXCEPTION WHEN undefined_table THEN
    EXECUTE format('CREATE SEQUENCE IF NOT EXISTS %I', lower(name));
    RETURN nextval(lower(name)::regclass);
END $$;
CREATE OR REPLACE FUNCTION zvr_follow_id() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.id > coalesce(pg_sequence_last_value(TG_ARGV[0]::regclass), 0) THEN
        PERFORM setval(TG_ARGV[0]::regclass, NEW.id);
    END IF;
    RETURN NEW;
END $$;
)";

// After the files, on a server: curves and grids are stored as they are, never compressed (they
// hardly compress, and a long one is read in a piece); tables numbered by the server follow
// the ids that rows bring along.
const char kServerFinish[] = R"(
DO $$ DECLARE c record; BEGIN
    FOR c IN SELECT n.nspname AS s, r.relname AS t, a.attname AS col FROM pg_attribute a
             JOIN pg_class r ON r.oid = a.attrelid JOIN pg_namespace n ON n.oid = r.relnamespace
             WHERE r.relkind = 'r' AND n.nspname IN (current_schema(), 'zelvar') AND a.attnum > 0
             AND NOT a.attisdropped AND a.atttypid = 'bytea'::regtype AND a.attstorage <> 'e' LOOP
        EXECUTE format('ALTER TABLE %I.%I ALTER COLUMN %I SET STORAGE EXTERNAL', c.s, c.t, c.col);
    END LOOP;
    FOR c IN SELECT n.nspname AS s, r.relname AS t, r.oid AS id FROM pg_attribute a
             JOIN pg_class r ON r.oid = a.attrelid JOIN pg_namespace n ON n.oid = r.relnamespace
             WHERE r.relkind = 'r' AND n.nspname IN (current_schema(), 'zelvar') AND a.attname = 'id'
             AND a.attidentity = 'd' AND NOT EXISTS (SELECT 1 FROM pg_trigger g WHERE g.tgrelid = r.oid
             AND g.tgname = 'zvr_follow_id') LOOP
        EXECUTE format('CREATE TRIGGER zvr_follow_id BEFORE INSERT ON %I.%I FOR EACH ROW EXECUTE FUNCTION '
                       'zvr_follow_id(%L)', c.s, c.t, pg_get_serial_sequence(format('%I.%I', c.s, c.t), 'id'));
    END LOOP;
END $$;
)";

// The first column of the first row of `sql` as a number, with `table` bound to :table when
// given; 0 without a row.
int Number(SqlConnection& db, const char* sql, const CString* table = nullptr) {
    SqlCursor cursor(&db);
    int value = 0;
    int status = cursor.Statement(sql);
    status = status || !table ? status : cursor.Invar(":table", table);
    status = status ? status : cursor.Outvar(1, &value);
    status = status ? status : cursor.Execute();
    return status == 0 && cursor.Fetch() == 0 ? value : 0;
}

// Runs `sql` in the dialect of the database, in the transaction open or a new one.
std::string Run(SqlConnection& db, const char* sql) {
    std::string error;
    db.ExecuteScript(SqlDialect::Script(sql, SqlDialect::OnServer(&db)).c_str(), &error);
    return error;
}

std::string Committed(SqlConnection& db, std::string error) {
    if (error.empty() && db.Commit() != 0)
        error = "commit failed";
    if (!error.empty())
        db.Rollback();
    return error;
}

std::string Record(SqlConnection& db, const SchemaFile& file) {
    SqlCursor cursor(&db);
    const CString name = file.name;
    int status = cursor.Statement("INSERT INTO schema_version (version, name) VALUES (:version, :name)");
    status = status ? status : cursor.Invar(":version", &file.version);
    status = status ? status : cursor.Invar(":name", &name);
    status = status ? status : cursor.Execute();
    return status ? "cannot record the version" : "";
}

std::string Apply(SqlConnection& db, const SchemaFile& file) {
    std::string error = Run(db, file.sql);
    if (error.empty())
        error = Record(db, file);
    error = Committed(db, error);
    return error.empty() ? error : std::string("schema file ") + file.name + ": " + error;
}

} // namespace

int InstalledVersion(SqlConnection& db) {
    const CString table = "schema_version";
    return Number(db, SqlDialect::TableCount(db), &table) > 0
               ? Number(db, "SELECT max(version) FROM schema_version")
               : 0;
}

std::string Install(SqlConnection& db) {
    if (!db.IsOpen())
        return "the database is not open";
    const bool server = SqlDialect::OnServer(&db);
    if (!server && Number(db, "SELECT count(*) FROM pragma_database_list WHERE name = 'zelvar'") == 0)
        return "the database zelvar is not attached";
    std::string error = server ? Committed(db, Run(db, kServerSetup)) : "";
    if (error.empty())
        error = Committed(db, Run(db, kVersionTable));
    if (!error.empty())
        return error;
    const int installed = InstalledVersion(db);
    for (const SchemaFile& file : Files()) {
        if (file.version <= installed)
            continue;
        if (error = Apply(db, file); !error.empty())
            return error;
    }
    return server ? Committed(db, Run(db, kServerFinish)) : "";
}

std::string ZelvarPathFor(const std::string& mainPath) {
    if (mainPath.empty() || mainPath == ":memory:") {
        return mainPath;
    }
    return mainPath + ".zelvar";
}

} // namespace zvr::schema
