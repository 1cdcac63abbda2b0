// quorvel-mkedb: makes a settings database from a JSON description.
//   quorvel-mkedb [--settings quorvel.ini] description.json output.edb
// The password is the description's "password", or, with --settings, the settings
// database's password from the program's settings file; exactly one of the two.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "database_description.h"
#include "program_settings.h"
#include "settingsdb/create_settings_database.h"
#include "settingsdb/settings_error.h"

namespace {

// Exit code 2 stands for a wrong command line, while Fail returns 1 when the arguments were
// understood but the work could not be done.
int Usage() {
  std::fprintf(stderr, "usage: quorvel-mkedb [--settings quorvel.ini] description.json output.edb\n");
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "quorvel-mkedb: %s\n", message.c_str());
  return 1;
}

}  // namespace

// Everything that can be refused in the arguments, the description and the choice of password is
// checked before the output is created, so those errors leave an existing output file untouched.
int main(int argc, char** argv) {
  std::optional<std::string> settingsPath;
  std::string descriptionPath;
  std::string outputPath;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // Without a path after it, "--settings" falls through to the next branch and prints the usage.
    // When it is repeated, the last path counts.
    if (argument == "--settings" && i + 1 < argc) {
      settingsPath = argv[++i];
    } else if (argument.starts_with("-")) {
      // A file whose name begins with a dash has to be given as "./-name".
      return Usage();
    } else if (positional == 0) {
      descriptionPath = argument;
      ++positional;
    } else if (positional == 1) {
      outputPath = argument;
      ++positional;
    } else {
      return Usage();
    }
  }
  if (positional != 2) return Usage();

  std::ifstream in(descriptionPath, std::ios::binary);
  if (!in) return Fail("cannot read " + descriptionPath);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  std::string error;
  auto description = quorvel::mkedb::ParseDatabaseDescription(json, error);
  if (!description) return Fail(descriptionPath + ": " + error);

  quorvel::GbkString password;
  if (settingsPath) {
    // Two sources are an error rather than a matter of precedence, so neither password is silently
    // ignored.
    if (description->password) return Fail("the password comes from the description or from --settings, not both");
    if (!std::filesystem::is_regular_file(*settingsPath)) return Fail("cannot read " + *settingsPath);
    password = quorvel::ReadProgramSettings(*settingsPath).settingsDatabasePassword;
  } else if (description->password) {
    password = *description->password;
  } else {
    return Fail("no password: give \"password\" in the description or --settings");
  }

  const std::int32_t code = quorvel::settingsdb::CreateSettingsDatabaseFile(outputPath, description->table, password);
  if (code != quorvel::settingsdb::kSettingsOk) {
    return Fail("cannot write " + outputPath + ": " +
                quorvel::GbkToUtf8(quorvel::settingsdb::SettingsErrorText(code)));
  }
  return 0;
}
