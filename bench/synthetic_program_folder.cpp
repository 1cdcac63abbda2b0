/*
 * Makes a program folder for a medicine count on the first request and hands out the same path
 * afterwards. A map that lives as long as the process decides whether a folder is made; files left
 * on disk by an earlier run are overwritten, not reused.
 */
#include "synthetic_program_folder.h"

#include <map>
#include <stdexcept>

#include "jet_writer.h"
#include "program_settings.h"
#include "settings_password.h"
#include "synthetic_herbs.h"

namespace quorvel::bench {

namespace fs = std::filesystem;

namespace {

// Written under a temporary name and renamed, so no benchmark ever opens half a file.
void WriteSyntheticHerbFile(const fs::path& file, int medicines) {
  synthetic::SyntheticOptions options;
  options.medicines = medicines;
  options.seed = 1;
  options.password = jet::HerbDatabasePassword(QUORVEL_SETTINGS_SOURCE);
  const fs::path partial = file.string() + ".partial";
  jet::WriteJet4File(partial.string(), synthetic::MakeSyntheticHerbDatabase(options));
  // The partial file lies in the same folder, so the rename replaces an older drug.dat in one
  // step.
  fs::rename(partial, file);
}

fs::path MakeProgramFolder(int medicines) {
  const fs::path folder = fs::path(QUORVEL_BENCH_DATA_DIR) / ("herbs-" + std::to_string(medicines));
  fs::create_directories(folder);
  WriteSyntheticHerbFile(folder / "drug.dat", medicines);
  fs::copy_file(fs::path(QUORVEL_PROGRAM_DIR) / "flag.edb", folder / "flag.edb", fs::copy_options::overwrite_existing);
  return folder;
}

}  // namespace

const fs::path& SyntheticProgramFolder(int medicines) {
  static std::map<int, fs::path> folders;
  auto found = folders.find(medicines);
  // If making the folder throws, nothing is stored and the next call tries again. Map entries do
  // not move, so references returned earlier stay valid.
  if (found == folders.end()) found = folders.emplace(medicines, MakeProgramFolder(medicines)).first;
  return found->second;
}

std::string SyntheticHerbFile(int medicines) { return (SyntheticProgramFolder(medicines) / "drug.dat").string(); }

const GbkString& ShippedHerbPassword() {
  static const GbkString password = ReadProgramSettings(QUORVEL_SETTINGS_SOURCE).herbDatabasePassword;
  return password;
}

}  // namespace quorvel::bench
