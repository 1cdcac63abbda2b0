#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "jet_writer.h"

namespace quorvel::testing {

// One medicine of a test herb database; texts UTF-8. Columns not given are NULL.
struct Herb {
  std::string name;
  std::string category;
  std::map<std::string, std::optional<std::string>> columns;
};

struct HelpText {
  int topic;
  std::optional<std::string> text;
};

// The four tables the program reads, shaped as the shipped database has them.
struct HerbData {
  std::vector<std::optional<std::string>> categories;  // drug_lb, in table order
  std::vector<Herb> herbs;                              // drug_zb, in table order
  std::vector<std::string> helpTitles;                  // help_lb
  std::vector<HelpText> helpTexts;                      // help_zb
  bool withHelpTables = true;
  bool withCategoryTable = true;
};

// The drug_zb columns after its key, in table order.
const std::vector<std::string>& DrugColumns();

jet::Database HerbDatabase(const HerbData& data, const std::string& password);

}  // namespace quorvel::testing
