/*
 * Opens a Jet database by reading its catalogue once, then hands out tables by name, reading each
 * from the file the first time it is asked for. The public constructors lead to the private one,
 * which sizes both memory budgets from the file before the catalogue read needs the first of them.
 * The catalogue is fixed from then on and is searched without the lock; the mutex covers the
 * tables already read and the allowance they draw on.
 */
#include "herbdb/jet/jet_database.h"

#include "herbdb/jet/gbk_chars.h"
#include "herbdb/jet/jet_table_reader.h"

namespace quorvel::herbdb {

namespace {

constexpr std::uint32_t kCatalogPage = 2;
constexpr std::int64_t kLocalTable = 1;

}  // namespace

JetDatabase::JetDatabase(std::vector<std::uint8_t> bytes) : JetDatabase(std::make_shared<const JetFile>(std::move(bytes))) {}

JetDatabase::JetDatabase(std::unique_ptr<MappedFile> mapping)
    : JetDatabase(std::make_shared<const JetFile>(std::move(mapping))) {}

JetDatabase::JetDatabase(std::shared_ptr<const JetFile> file)
    : file_(std::move(file)),
      longValueAllowance_(kLongValueBytesPerFileByte * file_->Size()),
      keptColumns_(std::make_shared<KeptColumnBudget>(file_->Size() / kFileBytesPerKeptTextByte)) {
  const auto objects = ReadJetTable(file_, kCatalogPage, "MSysObjects", longValueAllowance_, nullptr,
                                    std::vector<GbkString>{"Id", "Name", "Type"})
                           .table;
  Value idScratch;
  Value nameScratch;
  Value typeScratch;
  for (std::size_t row = 0; row < objects->RowCount(); ++row) {
    const Value& id = objects->At(row, 0, idScratch);
    const Value& name = objects->At(row, 1, nameScratch);
    const Value& type = objects->At(row, 2, typeScratch);
    if (id.IsNull() || name.type != ValueType::kText || type.IsNull() || type.integer != kLocalTable) continue;
    // The low 24 bits of the Id are the definition page: 0x80000005, negative as an integer, gives
    // page 5.
    catalog_.emplace_back(name.text, static_cast<std::uint32_t>(id.integer) & 0xFFFFFF);
  }
}

std::shared_ptr<const Table> JetDatabase::LoadTable(std::string_view name) const {
  for (const auto& [tableName, page] : catalog_) {
    if (!TextEqualsIgnoringCase(tableName, name)) continue;
    // One table is read at a time, so each is read once and counted once.
    const std::lock_guard lock(mutex_);
    for (const auto& [readPage, table] : tables_) {
      if (readPage == page) return table;
    }
    TableRead read = ReadJetTable(file_, page, tableName, longValueAllowance_, keptColumns_);
    // Cannot wrap below zero, since the read throws once its long values exceed the allowance. A
    // read that throws is neither charged nor kept, so the next call tries again.
    longValueAllowance_ -= read.longValueBytes;
    tables_.emplace_back(page, read.table);
    return read.table;
  }
  return nullptr;
}

std::vector<GbkString> JetDatabase::TableNames() const {
  std::vector<GbkString> names;
  for (const auto& entry : catalog_) names.push_back(entry.first);
  return names;
}

}  // namespace quorvel::herbdb
