// PgSecrets: the passwords of a server's connection string kept out of what is shown: a
// connection string masked for messages, and a message (the client library's, say) with them
// taken out. The command compiles this unit in as well, to mask its own arguments at start.
#pragma once

#include <string>

namespace zvr::sql {

// `conninfo` with any password in it replaced by "***", fit to show or log: in a URI, all between
// the user's colon and the last '@' (however the password is written) and a password parameter;
// in a key=value string, the password's value, quoted or not.
std::string MaskedConnection(const std::string& conninfo);
// `text` (a message of the client library, say) with every password of `conninfo` in it, as
// written there or with its escapes decoded, replaced by "***".
std::string HideSecrets(std::string text, const std::string& conninfo);

} // namespace zvr::sql
