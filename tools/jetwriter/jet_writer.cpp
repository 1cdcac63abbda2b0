/*
 * Builds a complete Jet 4 database in memory and optionally saves it to a file. Names, password
 * and date are checked first; then come the table definitions, the catalog rows that point to
 * them, the table rows, and finally the usage maps, header and global map. Definitions refer to
 * usage-map rows before those exist, so MapSlots hands out their places in advance, and WriteJet4
 * must later add the maps in exactly that order.
 */
#include "jet_writer.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <set>
#include <stdexcept>

#include "catalog.h"
#include "data_page.h"
#include "header_page.h"
#include "jet_text.h"
#include "name_rules.h"
#include "page_file.h"
#include "row_encoding.h"
#include "row_page_writer.h"
#include "table_definition.h"
#include "table_layout.h"
#include "table_rows_writer.h"
#include "usage_map.h"

namespace quorvel::jet {

using namespace jetformat;

namespace {

constexpr std::uint32_t kFirstUsageMapPage = 3;
// Usage-map rows (69 bytes each) kept on one page.
constexpr std::size_t kMapsPerPage = 50;
constexpr std::size_t kMaxColumns = 255;
constexpr double kUnixEpochDays = 25569;  // 1970-01-01 as days since 1899-12-30

// Whole days plus the fraction of the day in UTC: 43200 seconds after midnight add 0.5.
double Now() {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return kUnixEpochDays + static_cast<double>(seconds) / 86400.0;
}

// `what` goes into the error text, because the conversion itself cannot tell which name was
// malformed.
std::u16string CheckedName(const std::string& utf8, const std::string& what) {
  std::u16string name;
  try {
    name = Utf8ToUtf16(utf8);
  } catch (const std::invalid_argument&) {
    throw std::invalid_argument(what + " is not valid UTF-8");
  }
  const std::string problem = NameProblem(name);
  if (!problem.empty()) throw std::invalid_argument(what + " \"" + utf8 + "\": " + problem);
  return name;
}

JetType JetTypeOf(ColumnType type) {
  switch (type) {
    case ColumnType::Long:
      return kJetLong;
    case ColumnType::Text:
      return kJetText;
    case ColumnType::Memo:
      return kJetMemo;
    case ColumnType::Double:
      return kJetDouble;
    case ColumnType::Boolean:
      return kJetBoolean;
    case ColumnType::DateTime:
      return kJetDateTime;
  }
  // Reached only by a value that is none of the enumerators above, such as one cast from an
  // integer.
  throw std::invalid_argument("unknown column type");
}

TableLayout LayoutOf(const Table& table) {
  TableLayout layout;
  layout.name = CheckedName(table.name, "table name");
  if (table.columns.empty()) throw std::invalid_argument("table \"" + table.name + "\" has no columns");
  if (table.columns.size() > kMaxColumns) throw std::invalid_argument("table \"" + table.name + "\" has over 255 columns");
  std::set<std::u16string> seen;
  for (const Column& source : table.columns) {
    ColumnLayout column;
    column.name = CheckedName(source.name, "column name in table \"" + table.name + "\"");
    // Names are compared by their NameKey, so two spellings with the same key count as duplicates.
    if (!seen.insert(NameKey(column.name)).second) {
      throw std::invalid_argument("table \"" + table.name + "\" has two columns named \"" + source.name + "\"");
    }
    column.type = JetTypeOf(source.type);
    if (source.type == ColumnType::Text) {
      if (source.size < 1 || source.size > 255) {
        throw std::invalid_argument("text column \"" + source.name + "\" must hold 1 to 255 characters");
      }
      // Stored in bytes, two per UTF-16 unit: a size of 255 gives 510.
      column.length = static_cast<std::uint16_t>(2 * source.size);
    }
    column.compressedUnicode = source.type == ColumnType::Text || source.type == ColumnType::Memo;
    AppendColumn(layout, std::move(column));
  }
  return layout;
}

// Numbers the usage-map rows: MSysObjects first, then each table; per table its owned and
// free-page maps, then two per memo column.
struct MapSlots {
  std::size_t next = 0;
  // Slot 53 becomes row 3 on page 4, since 50 maps share a page and the first of these pages is 3.
  std::uint32_t Take() {
    const std::size_t slot = next++;
    return PageRowPointer(kFirstUsageMapPage + static_cast<std::uint32_t>(slot / kMapsPerPage),
                          static_cast<std::uint32_t>(slot % kMapsPerPage));
  }
};

std::size_t LongValueColumns(const TableLayout& layout) {
  std::size_t count = 0;
  for (const ColumnLayout& column : layout.columns) count += column.IsLongValue() ? 1 : 0;
  return count;
}

// The input keeps a pointer to the layout, which must neither move nor be destroyed while the
// input is in use. WriteJet4 therefore fills its vector of layouts completely before it calls
// this.
TableDefinitionInput DefinitionInput(const TableLayout& layout, std::size_t rows, MapSlots& slots) {
  TableDefinitionInput input;
  input.table = &layout;
  input.rowCount = static_cast<std::uint32_t>(rows);
  // The order of the Take calls is a contract with WriteJet4, which collects the page lists in the
  // same order: owned, free, then a pair for each long-value column.
  input.ownedMap = slots.Take();
  input.freeMap = slots.Take();
  for (const ColumnLayout& column : layout.columns) {
    if (!column.IsLongValue()) continue;
    LongValueMaps maps;
    maps.column = column.number;
    maps.owned = slots.Take();
    maps.free = slots.Take();
    input.longValueMaps.push_back(maps);
  }
  return input;
}

// Roughly the pages the file will take, so that its buffer seldom grows: texts take at
// most two bytes a UTF-8 byte.
std::size_t EstimatedPages(const Database& database) {
  std::size_t bytes = 0;
  for (const Table& table : database.tables) {
    for (const std::vector<Value>& row : table.rows) {
      for (const Value& value : row) {
        const auto* text = std::get_if<std::string>(&value);
        bytes += text != nullptr ? 2 * text->size() + 12 : 8;
      }
    }
  }
  // Reckons with 3800 row bytes a page, two pages per table and 16 more: one table with 38000
  // bytes gives 28. A wrong guess only affects how often the buffer grows.
  return 16 + 2 * database.tables.size() + bytes / 3800;
}

}  // namespace

std::vector<std::uint8_t> WriteJet4(const Database& database) {
  std::u16string password;
  try {
    password = Utf8ToUtf16(database.password);
  } catch (const std::invalid_argument&) {
    throw std::invalid_argument("the password is not valid UTF-8");
  }
  if (password.size() > kMaxPasswordChars) throw std::invalid_argument("the password is longer than 20 characters");
  if (password.find(u'\0') != std::u16string::npos) throw std::invalid_argument("the password holds a NUL character");
  // Zero, a negative number or NaN fails the comparison and selects the current time; infinity
  // passes it and is rejected on the next line.
  const double created = database.created.days > 0 ? database.created.days : Now();
  if (!std::isfinite(created)) throw std::invalid_argument("the creation date is not a number");

  const TableLayout catalogLayout = CatalogLayout();
  std::vector<TableLayout> layouts;
  // The catalog's own name is entered first, so a table whose name has the same key is refused as
  // a duplicate.
  std::set<std::u16string> tableNames = {NameKey(catalogLayout.name)};
  // Two maps per table and two per long-value column, so a table with one memo column adds 4. The
  // count must match the slots taken later, because it decides how many map pages are set aside.
  std::size_t mapCount = 2 + 2 * LongValueColumns(catalogLayout);
  for (const Table& table : database.tables) {
    layouts.push_back(LayoutOf(table));
    if (!tableNames.insert(NameKey(layouts.back().name)).second) {
      throw std::invalid_argument("two tables are named \"" + table.name + "\"");
    }
    mapCount += 2 + 2 * LongValueColumns(layouts.back());
  }

  PageFile file;
  file.Reserve(EstimatedPages(database));
  // Takes pages 0 to 2 at once, so that the catalog definition can go to page 2 and the usage maps
  // start at page 3; their contents follow later.
  for (std::uint32_t page = 0; page < kFirstUsageMapPage; ++page) file.AddPage();
  // Rounds up: 50 maps fit on one page, 51 need two.
  const std::size_t usageMapPages = (mapCount + kMapsPerPage - 1) / kMapsPerPage;
  for (std::size_t i = 0; i < usageMapPages; ++i) InitDataPage(file.Page(file.AddPage()), 0);

  // Definitions first, so the catalog knows every table's page.
  MapSlots slots;
  std::vector<TableDefinitionInput> definitions;
  // The catalog takes the first slots, so it has to come before the tables. Its row count is not
  // known yet and is set once the objects are listed.
  definitions.push_back(DefinitionInput(catalogLayout, 0, slots));
  std::vector<std::pair<std::u16string, std::uint32_t>> catalogTables;
  std::vector<std::vector<std::uint32_t>> definitionPages;
  for (std::size_t t = 0; t < layouts.size(); ++t) {
    definitions.push_back(DefinitionInput(layouts[t], database.tables[t].rows.size(), slots));
    // The size of the finished definition decides how many pages to add, and the first of them
    // becomes the table's id in the catalog.
    const std::vector<std::uint8_t> bytes = BuildTableDefinition(definitions.back());
    std::vector<std::uint32_t> pages(TableDefinitionPageCount(bytes.size()));
    for (std::uint32_t& page : pages) page = file.AddPage();
    WriteTableDefinition(file, pages, bytes);
    catalogTables.emplace_back(layouts[t].name, pages.front());
    definitionPages.push_back(std::move(pages));
  }

  const std::vector<CatalogObject> objects = CatalogObjects(catalogTables);
  RowPageWriter catalogRows(file, kCatalogDefinitionPage);
  std::vector<std::uint8_t> row;
  for (const CatalogObject& object : objects) {
    EncodeRow(catalogLayout, CatalogCells(object, created), row);
    catalogRows.Add(row);
  }
  definitions.front().rowCount = static_cast<std::uint32_t>(objects.size());
  // Only page 2 is handed over, so the catalog's definition has to fit on a single page.
  WriteTableDefinition(file, {kCatalogDefinitionPage}, BuildTableDefinition(definitions.front()));

  // The pages of each map, in the order the slots were numbered.
  std::vector<std::vector<std::uint32_t>> mapPages;
  mapPages.push_back(catalogRows.Pages());
  // The free-page map names just the last catalog page. There is one, because CatalogObjects
  // returns at least its four fixed entries.
  mapPages.push_back({catalogRows.Pages().back()});
  // CatalogCells fills none of these columns, so their maps are empty, but they must still be
  // added: without them the maps of the tables would move to lower slots.
  for (std::size_t m = 0; m < LongValueColumns(catalogLayout); ++m) {
    mapPages.push_back({});
    mapPages.push_back({});
  }
  for (std::size_t t = 0; t < layouts.size(); ++t) {
    const WrittenTable written = WriteTableRows(file, layouts[t], database.tables[t], definitionPages[t].front());
    mapPages.push_back(written.data.owned);
    mapPages.push_back(written.data.withRoom);
    // Relies on one entry per long-value column in column order, the order in which
    // DefinitionInput took the slots.
    for (const PageSets& values : written.longValues) {
      mapPages.push_back(values.owned);
      mapPages.push_back(values.withRoom);
    }
  }

  // Rows are numbered as they are added, so going through the slots in order puts slot 53 at row 3
  // of page 4, where the definition already points. This waits until the data pages are known.
  for (std::size_t slot = 0; slot < mapPages.size(); ++slot) {
    const std::vector<std::uint8_t> mapRow = BuildUsageMap(mapPages[slot], file);
    AddDataPageRow(file.Page(kFirstUsageMapPage + static_cast<std::uint32_t>(slot / kMapsPerPage)), mapRow);
  }
  // The header and the global map are written last, when the rows and their maps have taken their
  // pages.
  WriteHeaderPage(file.Page(0), password, created);
  WriteGlobalUsageMap(file);
  return file.TakeBytes();
}

void WriteJet4File(const std::string& path, const Database& database) {
  // The bytes are complete before the file is opened, so a database that is rejected leaves an
  // existing file untouched.
  const std::vector<std::uint8_t> bytes = WriteJet4(database);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot create " + path);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a full disk may show only now; the check therefore
  // comes after it.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace quorvel::jet
