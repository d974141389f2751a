/*
 * Binds the client library's functions by name at run time. The first call of Pq loads the library
 * and has ResolveAll fill a table of function pointers; the outcome, table or error text, stays in
 * one static that later calls share. A failed load is therefore remembered too: later calls report
 * the same reason without trying again.
 */
#include "platform/framework/database/server/PgLibrary.h"

#include "platform/framework/database/server/PgConnectAhead.h"

#include <dlfcn.h>

namespace zvr::sql {

namespace {

// Fills the connecting part of the table through its base, then the rest, and stops at the first
// name not found. A function added to PgLibrary needs its lookup here as well: without it the
// pointer stays null while this still returns true.
bool ResolveAll(void* handle, PgLibrary& pq) {
    return ResolveConnectCalls(handle, pq) && ResolvePq(handle, "PQerrorMessage", pq.errorMessage) &&
           ResolvePq(handle, "PQresultStatus", pq.resultStatus) &&
           ResolvePq(handle, "PQresultErrorMessage", pq.resultErrorMessage) &&
           ResolvePq(handle, "PQresultErrorField", pq.resultErrorField) &&
           ResolvePq(handle, "PQclear", pq.clear) && ResolvePq(handle, "PQntuples", pq.ntuples) &&
           ResolvePq(handle, "PQnfields", pq.nfields) && ResolvePq(handle, "PQftype", pq.ftype) &&
           ResolvePq(handle, "PQfname", pq.fname) && ResolvePq(handle, "PQgetvalue", pq.getvalue) &&
           ResolvePq(handle, "PQgetlength", pq.getlength) && ResolvePq(handle, "PQgetisnull", pq.getisnull) &&
           ResolvePq(handle, "PQcmdTuples", pq.cmdTuples) &&
           ResolvePq(handle, "PQtransactionStatus", pq.transactionStatus) &&
           ResolvePq(handle, "PQsetNoticeProcessor", pq.setNoticeProcessor) &&
           ResolvePq(handle, "PQsendQueryPrepared", pq.sendQueryPrepared) &&
           ResolvePq(handle, "PQsetSingleRowMode", pq.setSingleRowMode) &&
           ResolvePq(handle, "PQgetResult", pq.getResult) &&
           ResolvePq(handle, "PQenterPipelineMode", pq.enterPipelineMode) &&
           ResolvePq(handle, "PQexitPipelineMode", pq.exitPipelineMode) &&
           ResolvePq(handle, "PQpipelineStatus", pq.pipelineStatus) &&
           ResolvePq(handle, "PQpipelineSync", pq.pipelineSync) &&
           ResolvePq(handle, "PQsendPrepare", pq.sendPrepare) &&
           ResolvePq(handle, "PQsendDescribePrepared", pq.sendDescribePrepared) &&
           ResolvePq(handle, "PQsendQuery", pq.sendQuery) &&
           ResolvePq(handle, "PQsetnonblocking", pq.setnonblocking) &&
           ResolvePq(handle, "PQflush", pq.flush) && ResolvePq(handle, "PQisBusy", pq.isBusy) &&
           ResolvePq(handle, "PQconsumeInput", pq.consumeInput) &&
           ResolvePq(handle, "PQgetCancel", pq.getCancel) && ResolvePq(handle, "PQcancel", pq.cancel) &&
           ResolvePq(handle, "PQfreeCancel", pq.freeCancel);
}

struct Loaded {
    PgLibrary pq{};
    bool ok = false;
    std::string error;
};

} // namespace

const PgLibrary* Pq(std::string& error) {
    // The language runs this initializer once even when several threads call first; the others
    // wait for it to end.
    static const Loaded loaded = [] {
        Loaded l;
        void* handle = dlopen(kPqLibraryFile, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            // Read right after the failed load, since a later dl call can replace the message; it
            // may be null, and then the file name stands in.
            const char* why = dlerror();
            l.error =
                std::string("cannot load the PostgreSQL client library: ") + (why ? why : kPqLibraryFile);
            return l;
        }
        l.ok = ResolveAll(handle, l.pq);
        if (!l.ok)
            l.error = std::string("the PostgreSQL client library ") + kPqLibraryFile + " lacks a function";
        return l; // the library stays loaded for the life of the process
    }();
    // A partly filled table is never handed out. `error` is written on failure alone, so after a
    // success it still holds whatever the caller had in it.
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.pq;
}

} // namespace zvr::sql
