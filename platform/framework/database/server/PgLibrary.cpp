#include "platform/framework/database/server/PgLibrary.h"

#include "platform/framework/database/server/PgConnectAhead.h"

#include <dlfcn.h>

namespace zvr::sql {

namespace {

template <class F> bool Resolve(void* handle, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(handle, name));
    return function != nullptr;
}

bool ResolveAll(void* handle, PgLibrary& pq) {
    return ResolveConnectCalls(handle, pq) && Resolve(handle, "PQerrorMessage", pq.errorMessage) &&
           Resolve(handle, "PQresultStatus", pq.resultStatus) &&
           Resolve(handle, "PQresultErrorMessage", pq.resultErrorMessage) &&
           Resolve(handle, "PQresultErrorField", pq.resultErrorField) &&
           Resolve(handle, "PQclear", pq.clear) && Resolve(handle, "PQntuples", pq.ntuples) &&
           Resolve(handle, "PQnfields", pq.nfields) && Resolve(handle, "PQftype", pq.ftype) &&
           Resolve(handle, "PQfname", pq.fname) && Resolve(handle, "PQgetvalue", pq.getvalue) &&
           Resolve(handle, "PQgetlength", pq.getlength) && Resolve(handle, "PQgetisnull", pq.getisnull) &&
           Resolve(handle, "PQcmdTuples", pq.cmdTuples) &&
           Resolve(handle, "PQtransactionStatus", pq.transactionStatus) &&
           Resolve(handle, "PQsetNoticeProcessor", pq.setNoticeProcessor) &&
           Resolve(handle, "PQsendQueryPrepared", pq.sendQueryPrepared) &&
           Resolve(handle, "PQsetSingleRowMode", pq.setSingleRowMode) &&
           Resolve(handle, "PQgetResult", pq.getResult) &&
           Resolve(handle, "PQenterPipelineMode", pq.enterPipelineMode) &&
           Resolve(handle, "PQexitPipelineMode", pq.exitPipelineMode) &&
           Resolve(handle, "PQpipelineStatus", pq.pipelineStatus) &&
           Resolve(handle, "PQpipelineSync", pq.pipelineSync) &&
           Resolve(handle, "PQsendPrepare", pq.sendPrepare) &&
           Resolve(handle, "PQsendDescribePrepared", pq.sendDescribePrepared) &&
           Resolve(handle, "PQsendQuery", pq.sendQuery) &&
           Resolve(handle, "PQsetnonblocking", pq.setnonblocking) && Resolve(handle, "PQflush", pq.flush) &&
           Resolve(handle, "PQisBusy", pq.isBusy) && Resolve(handle, "PQconsumeInput", pq.consumeInput) &&
           Resolve(handle, "PQgetCancel", pq.getCancel) && Resolve(handle, "PQcancel", pq.cancel) &&
           Resolve(handle, "PQfreeCancel", pq.freeCancel);
}

struct Loaded {
    PgLibrary pq{};
    bool ok = false;
    std::string error;
};

} // namespace

const PgLibrary* Pq(std::string& error) {
    static const Loaded loaded = [] {
        Loaded l;
        void* handle = dlopen(kPqLibraryFile, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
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
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.pq;
}

} // namespace zvr::sql
