#pragma once

// The herb database's password as the program's settings file gives it, for the build tools.

#include <string>

namespace quorvel::jet {

// herb_database/password of the settings file at `iniPath`, in UTF-8. Throws
// std::runtime_error when the file does not exist.
std::string HerbDatabasePassword(const std::string& iniPath);

}  // namespace quorvel::jet
