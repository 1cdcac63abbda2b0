#pragma once

#include <string>

#include "text/gbk.h"

namespace quorvel {

// The configuration settings of the program's settings file, as GBK texts.
struct ProgramSettings {
  GbkString herbDatabasePassword;
  GbkString settingsDatabasePassword;
  GbkString creditText;
  GbkString creditAddress;
};

// The settings file's name beside the executable.
inline constexpr const char* kProgramSettingsFileName = "quorvel.ini";

// Reads the settings file at `utf8Path`. A missing file or key gives empty values.
ProgramSettings ReadProgramSettings(const std::string& utf8Path);

// The settings of the running program: the file beside the executable, read once.
const ProgramSettings& CurrentProgramSettings();

// For tests: the settings the program's logic uses from now on.
void SetProgramSettingsForTesting(const ProgramSettings& settings);

}  // namespace quorvel
