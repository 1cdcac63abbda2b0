// Damaged Jet files: any bytes are taken as a database file; its header, password,
// catalogue and every table are read and every field shown. A damaged part may be refused
// when it is read, but nothing may crash, hang, trip a sanitizer or fail once read.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "herbdb/jet/jet_database.h"
#include "herbdb/jet/jet_error.h"
#include "herbdb/sql/query.h"
#include "herbdb/units/field_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::shared_ptr<const quorvel::herbdb::JetDatabase> database;
  try {
    database = std::make_shared<const quorvel::herbdb::JetDatabase>(std::vector<std::uint8_t>(data, data + size));
  } catch (const std::exception&) {
    return 0;
  }
  database->PasswordMatches("password");
  database->PasswordMatches("\xC3\xDC\xC2\xEB");
  for (const auto& name : database->TableNames()) {
    std::shared_ptr<const quorvel::herbdb::Table> table;
    try {
      table = database->LoadTable(name);
    } catch (const std::exception&) {
      continue;
    }
    if (!table) continue;
    for (std::size_t r = 0; r < table->RowCount(); ++r) {
      for (std::size_t c = 0; c < table->ColumnCount(); ++c) {
        // A table that was read decodes every cell, its rows checked as it was read; but a
        // memo's data, on pages of their own, are read only now, and may be refused.
        std::string text;
        quorvel::herbdb::Value scratch;
        try {
          quorvel::herbdb::FieldText(table->At(r, c, scratch), text);
        } catch (const quorvel::herbdb::JetError&) {
          if (!table->Columns()[c].longValue) __builtin_trap();
        }
      }
    }
    // A query over it, as the record display sends one; one over a damaged memo is refused.
    const auto load = [&](std::string_view) { return table; };
    try {
      quorvel::herbdb::RunSelect("select * from t where " + (table->ColumnCount() ? table->Columns()[0].name : "x") +
                                     " is not null",
                                 load);
    } catch (const quorvel::herbdb::JetError&) {
      if (!table->Columns()[0].longValue) __builtin_trap();
    }
  }
  return 0;
}
