/*
 * Runs a one-value query bound to :id; no row and null both give 0.
 */
#include "platform/datamodel/DbQuery.h"

int DbQuery::LookUp(LPCTSTR sql, int id) {
    int value = 0;
    int isNull = 0;
    DbQuery query(sql);
    if (!query.In(":id", id).Out(value, &isNull).First() || isNull) {
        return 0;
    }
    return value;
}
