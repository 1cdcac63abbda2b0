#pragma once

#include <optional>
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

// The settings file read, and what is wrong with it when it cannot serve the program.
struct CheckedProgramSettings {
  ProgramSettings settings;
  // As the user is told it, naming the file: missing, unreadable, empty, not UTF-8 INI text,
  // or without a password key. A password key with an empty value is no problem: it is an
  // empty password.
  std::optional<GbkString> problem;
};

// Reads the settings file at `localPath` (bytes as the system names the file).
CheckedProgramSettings ReadCheckedProgramSettings(const std::string& localPath);

// The same, for the build tools: a missing file or key gives empty values.
ProgramSettings ReadProgramSettings(const std::string& localPath);

// Start-up: the settings file beside the executable becomes the running program's settings.
// When it cannot serve, the runtime-error stop says what is wrong with which file.
void LoadProgramSettings();

// The settings of the running program; read from beside the executable on first use when
// start-up has not loaded them.
const ProgramSettings& CurrentProgramSettings();

// For tests: the settings the program's logic uses from now on.
void SetProgramSettingsForTesting(const ProgramSettings& settings);

}  // namespace quorvel
