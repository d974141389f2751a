// The PostgreSQL client library, loaded when the first server connection opens: programs that
// only ever open database files do not load it and the two dozen libraries it brings along.
#pragma once

#include "platform/framework/database/server/PgConnecting.h"

#include <libpq-fe.h>

#include <string>

namespace zvr::sql {

// The client library's functions this layer calls, connecting's among them.
struct PgLibrary : PgConnectCalls {
    decltype(&PQerrorMessage) errorMessage;
    decltype(&PQresultStatus) resultStatus;
    decltype(&PQresultErrorMessage) resultErrorMessage;
    decltype(&PQresultErrorField) resultErrorField;
    decltype(&PQclear) clear;
    decltype(&PQntuples) ntuples;
    decltype(&PQnfields) nfields;
    decltype(&PQftype) ftype;
    decltype(&PQfname) fname;
    decltype(&PQgetvalue) getvalue;
    decltype(&PQgetlength) getlength;
    decltype(&PQgetisnull) getisnull;
    decltype(&PQcmdTuples) cmdTuples;
    decltype(&PQtransactionStatus) transactionStatus;
    decltype(&PQsetNoticeProcessor) setNoticeProcessor;
    decltype(&PQsendQueryPrepared) sendQueryPrepared;
    decltype(&PQsetSingleRowMode) setSingleRowMode;
    decltype(&PQgetResult) getResult;
    decltype(&PQenterPipelineMode) enterPipelineMode;
    decltype(&PQexitPipelineMode) exitPipelineMode;
    decltype(&PQpipelineStatus) pipelineStatus;
    decltype(&PQpipelineSync) pipelineSync;
    decltype(&PQsendPrepare) sendPrepare;
    decltype(&PQsendDescribePrepared) sendDescribePrepared;
    decltype(&PQsendQuery) sendQuery;
    decltype(&PQsetnonblocking) setnonblocking;
    decltype(&PQflush) flush;
    decltype(&PQisBusy) isBusy;
    decltype(&PQconsumeInput) consumeInput;
    decltype(&PQgetCancel) getCancel;
    decltype(&PQcancel) cancel;
    decltype(&PQfreeCancel) freeCancel;
};

// The library, loaded on the first call; null when it cannot be loaded, with the reason in `error`.
const PgLibrary* Pq(std::string& error);

} // namespace zvr::sql
