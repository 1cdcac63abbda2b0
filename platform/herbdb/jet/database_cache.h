#pragma once

// Jet files opened once and shared across connections while the file stays the same: same
// device and inode, same size, same modification time. A file is mapped, not copied; one
// that was cut short while mapped is opened anew.

#include <memory>
#include <string>

#include "herbdb/jet/jet_database.h"

namespace quorvel::herbdb {

// The database at the local path; nullptr when the file cannot be read or is no Jet
// database (or its catalogue is damaged).
std::shared_ptr<const JetDatabase> OpenJetDatabase(const std::string& localPath);

// Drops every file opened so far, so the next connection opens its file again (for
// measuring the first read after start-up).
void ForgetCachedDatabases();

}  // namespace quorvel::herbdb
