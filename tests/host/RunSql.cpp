// zvr-run-sql DB SQL: runs the statements SQL on the database DB with its system schema attached
// and commits them; the host's tests damage copies of the demo database with it. SQL may call
// floats(count, value): a BLOB of `count` float32 values, each `value` read as a number ('nan',
// 'inf' and '-inf' too), which SQL alone cannot write.
#include "platform/framework/database/SqlConnection.h"

#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <vector>

namespace {

void Floats(sqlite3_context* context, int, sqlite3_value** args) {
    const sqlite3_int64 count = sqlite3_value_int64(args[0]);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[1]));
    if (count < 0 || !text) {
        sqlite3_result_error(context, "floats(count, value)", -1);
        return;
    }
    const std::vector<float> values(static_cast<size_t>(count), std::strtof(text, nullptr));
    sqlite3_result_blob64(context, values.data(), values.size() * sizeof(float), SQLITE_TRANSIENT);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: zvr-run-sql DB SQL\n", stderr);
        return 2;
    }
    SqlConnection db;
    if (db.Open(argv[1]) != 0 ||
        sqlite3_create_function(db.Handle(), "floats", 2, SQLITE_UTF8, nullptr, Floats, nullptr, nullptr) !=
            SQLITE_OK ||
        db.ExecuteScript(argv[2]) != 0 || db.Commit() != 0) {
        std::fprintf(stderr, "zvr-run-sql: %s failed on %s\n", argv[2], argv[1]);
        return 1;
    }
    return 0;
}
