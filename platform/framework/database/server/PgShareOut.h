// PgShareOut: one long job on a server cut in pieces that several sessions run at once. The
// caller's session starts at once; further sessions connect on threads of their own meanwhile and
// join in, each taking the next piece that no session has taken. A session that cannot connect
// (the server's limit reached, say) leaves its share to the others, so the job never fails for
// want of them.
#pragma once

#include "platform/framework/database/server/PgSession.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zvr::sql {

// Runs run(session, piece) for every piece in [0, pieces) on `session` and on up to `helpers`
// further sessions connected with `conninfo`, each piece once; empty when all succeeded, else the
// first failure, after which no piece is begun. `run` must be safe to call on several threads at
// once, each with a session of its own.
std::string ShareOut(PgSession& session, const std::string& conninfo, int64_t pieces, int helpers,
                     const std::function<std::string(PgSession& session, int64_t piece)>& run);

} // namespace zvr::sql
