// ResultSet: the results processed together as one set.
#pragma once

#include "platform/framework/types/Ids.h"

class ResultSet {
public:
    // Appends the results of result set `id`, in the order they were made.
    static void GetResultSetOfResults(UINT id, Ids& results);
};
