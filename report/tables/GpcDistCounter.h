// GpcDistCounter: counts the GPC peaks with a calculated distribution among a list of
// results, in the database, through a temporary id list. The list lives in a table private to
// the connection and its rows are removed afterwards; a transaction the caller holds is left
// open and untouched, one the counter had to start is ended by it.
#pragma once

#include "platform/framework/types/Ids.h"

class SqlConnection;

class GpcDistCounter {
public:
    // The count, or the database's status made negative when a step failed.
    int Count(const Ids& results);

private:
    int Failed(int status);
    int Finish(int count);

    SqlConnection* m_connection = nullptr;
    bool m_ownTransaction = false;
    int m_list = 0;
};
