// quorvel-synthdb: writes a synthetic herb database for benchmarks.
//   quorvel-synthdb --medicines N [--seed S] [--settings quorvel.ini] --out herbs.dat
// --settings takes the password from the settings file's herb_database/password.

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "jet_writer.h"
#include "settings_password.h"
#include "synthetic_herbs.h"

// Options come strictly in name and value pairs, so the loop takes two arguments per round. Each
// std::exception, from a mistyped option to a failed build, ends in the handler below with the
// usage text and exit code 1.
int main(int argc, char** argv) {
  quorvel::synthetic::SyntheticOptions options;
  std::string settings;
  std::string out;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (i + 1 >= argc) throw std::invalid_argument("missing value after " + arg);
      const std::string value = argv[++i];
      // std::stoi throws on text without a leading number or out of int's range; a negative count
      // passes here and is rejected by MakeSyntheticHerbDatabase.
      if (arg == "--medicines") options.medicines = std::stoi(value);
      else if (arg == "--seed") options.seed = std::stoull(value);
      else if (arg == "--settings") settings = value;
      else if (arg == "--out") out = value;
      else throw std::invalid_argument("unknown option " + arg);
    }
    if (out.empty()) throw std::invalid_argument("--out is needed");
    if (!settings.empty()) options.password = quorvel::jet::HerbDatabasePassword(settings);
    // The database is built completely in memory before WriteJet4File is called, so a rejected
    // count never reaches the output file.
    quorvel::jet::WriteJet4File(out, quorvel::synthetic::MakeSyntheticHerbDatabase(options));
  } catch (const std::exception& e) {
    std::fprintf(stderr,
                 "quorvel-synthdb: %s\nusage: quorvel-synthdb --medicines N [--seed S] [--settings quorvel.ini] "
                 "--out herbs.dat\n",
                 e.what());
    return 1;
  }
  return 0;
}
