// quorvel-sampledb: builds the sample herb database from its UTF-8 JSON sources.
//   quorvel-sampledb --settings quorvel.ini --out drug.dat drug_zb.json drug_lb.json ...
// Each source holds one table ({"table": ..., "columns": ..., "rows": ...}); the tables are
// written in the order given. The program shows Windows text, so every line break in a
// text or memo is written as CR LF. The password is the settings file's
// herb_database/password.

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "jet_writer.h"
#include "json_description.h"
#include "settings_password.h"
#include "tool_files.h"

namespace {

std::string WithWindowsLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quorvel::jet;
  std::string settings;
  std::string out;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--settings" && i + 1 < argc) {
      settings = argv[++i];
    } else if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else {
      sources.push_back(arg);
    }
  }
  if (settings.empty() || out.empty() || sources.empty()) {
    std::fprintf(stderr, "usage: quorvel-sampledb --settings quorvel.ini --out drug.dat table.json...\n");
    return 2;
  }
  try {
    Database database;
    database.password = HerbDatabasePassword(settings);
    for (const std::string& source : sources) {
      Table table;
      try {
        table = TableFromJson(ReadWholeFile(source));
      } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(source + ": " + e.what());
      }
      for (std::vector<Value>& row : table.rows) {
        for (Value& value : row) {
          if (auto* text = std::get_if<std::string>(&value)) *text = WithWindowsLineBreaks(*text);
        }
      }
      database.tables.push_back(std::move(table));
    }
    WriteJet4File(out, database);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorvel-sampledb: %s\n", e.what());
    return 1;
  }
  return 0;
}
