#pragma once

// Program folders for the benchmarks on large herb databases: drug.dat a synthetic database
// of the given number of medicines (seed 1, the shipped settings' password) and flag.edb the
// shipped one. Each is made on its first use in a run, under the build's bench-data folder,
// so a run always measures what the generator writes today, and every benchmark of the
// run shares it.

#include <filesystem>
#include <string>

#include "text/gbk.h"

namespace quorvel::bench {

const std::filesystem::path& SyntheticProgramFolder(int medicines);

// The folder's drug.dat as a local path.
std::string SyntheticHerbFile(int medicines);

// The herb-database password of the shipped settings file.
const GbkString& ShippedHerbPassword();

}  // namespace quorvel::bench
