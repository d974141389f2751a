// PgShareOut: one long job on a server cut in pieces that several sessions run at once. The
// caller's session starts at once; further sessions connect on threads of their own meanwhile and
// join in, each taking the next piece that no session has taken. A session that cannot connect
// (the server's limit reached, say) leaves its share to the others, and one that fails a piece
// gives it back to the caller's session, so the job never fails for want of them, nor for what
// fails on them alone.
#pragma once

#include "platform/framework/database/server/PgSession.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zvr::sql {

// Runs run(session, piece) for every piece in [0, pieces) on `session` and on up to `helpers`
// further sessions connected with `conninfo`; empty when every piece succeeded, else the failure
// of a piece on `session`, after which no piece is begun. A piece that failed on a further
// session runs again on `session`, after the others. `run` must be safe to call on several
// threads at once, each with a session of its own, and to call again for a piece that failed.
std::string ShareOut(PgSession& session, const std::string& conninfo, int64_t pieces, int helpers,
                     const std::function<std::string(PgSession& session, int64_t piece)>& run);

} // namespace zvr::sql
