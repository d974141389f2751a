// PgSecrets: the passwords of a server's connection string kept out of what is shown: a
// connection string masked, the server it names for messages, and a message (the client
// library's, say) with them taken out. The command compiles this unit in as well, to mask its own
// arguments at start.
#pragma once

#include <string>

namespace zvr::sql {

// `conninfo` with any secret in it replaced by "***", for where the string itself must stand (the
// process's arguments): in a URI, all between the user's colon and the last '@' (however the
// password is written) and the value of a password or sslpassword parameter, its key written in
// any case, escaped, with blanks, with an escaped '=' or after a '#'; in a key=value string, the
// value of such a key, quoted or not.
std::string MaskedConnection(const std::string& conninfo);
// The server and database that a server's connection string names, fit for messages: its scheme,
// host and port, its database and the host, hostaddr, port and dbname parameters of its query,
// never the string as given (its user, password and other parameters). Anything else (a file's
// path) as MaskedConnection gives it.
std::string ServerName(const std::string& conninfo);
// `text` (a message of the client library, say) with every password of `conninfo` in it, as
// written there or with its escapes decoded, replaced by "***".
std::string HideSecrets(std::string text, const std::string& conninfo);

} // namespace zvr::sql
