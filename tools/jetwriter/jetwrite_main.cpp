// quorvel-jetwrite: writes a Jet 4 database from a JSON description.
//   quorvel-jetwrite [--settings quorvel.ini] [--created "YYYY-MM-DD HH:MM:SS"] description.json out.mdb
// --settings takes the password from the settings file's herb_database/password instead
// of the description's "password".

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "jet_writer.h"
#include "json_description.h"
#include "settings_password.h"
#include "tool_files.h"

int main(int argc, char** argv) {
  using namespace quorvel::jet;
  std::string settings;
  std::string created;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--settings" || arg == "--created") && i + 1 < argc) {
      (arg == "--settings" ? settings : created) = argv[++i];
    } else if (arg.starts_with("--")) {
      files.clear();
      break;
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) {
    std::fprintf(stderr,
                 "usage: quorvel-jetwrite [--settings quorvel.ini] [--created \"YYYY-MM-DD HH:MM:SS\"] "
                 "description.json out.mdb\n");
    return 2;
  }
  try {
    Database database = DatabaseFromJson(ReadWholeFile(files[0]));
    if (!settings.empty()) database.password = HerbDatabasePassword(settings);
    if (!created.empty()) database.created = ParseDateTimeText(created);
    WriteJet4File(files[1], database);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorvel-jetwrite: %s\n", e.what());
    return 1;
  }
  return 0;
}
