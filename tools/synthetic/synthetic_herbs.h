#pragma once

// Large made-up herb databases for benchmarks: the four tables of the real one (drug_zb,
// drug_lb, help_lb, help_zb) with any number of medicines over the 11 categories. Names
// are unique Chinese words; memo lengths follow the real entries (mostly 60 to 400
// characters, a few over 1,100, i.e. over 2 KB as Jet stores them). The same seed gives
// the same database.

#include <cstdint>
#include <string>

#include "jet_writer.h"

namespace quorvel::synthetic {

struct SyntheticOptions {
  int medicines = 10000;
  std::uint64_t seed = 1;
  std::string password;  // UTF-8
};

jet::Database MakeSyntheticHerbDatabase(const SyntheticOptions& options);

// The i-th medicine name of a seed's sequence (i from 0); unique within it.
std::string SyntheticMedicineName(std::uint64_t seed, int index);

}  // namespace quorvel::synthetic
