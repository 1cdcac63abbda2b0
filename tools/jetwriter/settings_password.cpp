/*
 * Tests for a regular file before parsing, so a directory also raises the error, then converts the
 * stored GBK password to UTF-8.
 */
#include "settings_password.h"

#include <filesystem>
#include <stdexcept>

#include "program_settings.h"
#include "text/gbk.h"

namespace quorvel::jet {

std::string HerbDatabasePassword(const std::string& iniPath) {
  if (!std::filesystem::is_regular_file(iniPath)) {
    throw std::runtime_error("no settings file at " + iniPath);
  }
  return GbkToUtf8(ReadProgramSettings(iniPath).herbDatabasePassword);
}

}  // namespace quorvel::jet
