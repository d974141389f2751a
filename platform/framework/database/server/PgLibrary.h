// The PostgreSQL client library, loaded when the first server connection opens: programs that
// only ever open database files do not load it and the two dozen libraries it brings along.
#pragma once

#include <libpq-fe.h>

#include <string>

namespace zvr::sql {

// The client library's functions this layer calls.
struct PgLibrary {
    decltype(&PQconnectdb) connectdb;
    decltype(&PQstatus) status;
    decltype(&PQerrorMessage) errorMessage;
    decltype(&PQfinish) finish;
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
    decltype(&PQsocket) socket;
    decltype(&PQgetCancel) getCancel;
    decltype(&PQcancel) cancel;
    decltype(&PQfreeCancel) freeCancel;
};

// The library, loaded on the first call; null when it cannot be loaded, with the reason in `error`.
const PgLibrary* Pq(std::string& error);

} // namespace zvr::sql
