/*
 * Appends the password clause only when there is a password, so an unprotected file gets the
 * shorter string.
 */
#include "herbdb/units/database_units.h"

namespace quorvel::herbdb {

GbkString BuildConnectionString(const GbkString& path, const GbkString& password) {
  GbkString text = "Provider=Microsoft.Jet.OLEDB.4.0; Data Source=" + path;
  if (!password.empty()) text += ";Jet OLEDB:Database Password=" + password + ";";
  return text;
}

}  // namespace quorvel::herbdb
