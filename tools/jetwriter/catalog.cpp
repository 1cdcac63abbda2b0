/*
 * Describes the system catalog and produces its content. One function gives the column layout, one
 * lists the objects that get a row, and one turns an object into cells, which the caller encodes
 * with that same layout. Cells are filled by position, so the column table and the cell numbers
 * must be changed together.
 */
#include "catalog.h"

#include "jet_text.h"
#include "jetformat/byte_order.h"

namespace quorvel::jet {

using namespace jetformat;

namespace {

// Parent of the three containers; it gets no row of its own. The container ids lie far above
// ordinary page numbers, which serve as the ids of tables.
constexpr std::int32_t kRootId = 0x0F000000;
constexpr std::int32_t kTablesId = 0x0F000001;
constexpr std::int32_t kDatabasesId = 0x0F000002;
constexpr std::int32_t kRelationshipsId = 0x0F000003;
constexpr std::int16_t kTableObject = 1;
constexpr std::int16_t kContainerObject = 3;
// Only the top bit is set, which makes the signed value negative; CatalogCells casts it back to
// unsigned and stores the same bits.
constexpr std::int32_t kSystemObjectFlag = static_cast<std::int32_t>(0x80000000u);
// Column flags of system-table columns.
constexpr std::uint8_t kSystemFixed = 0x13;
// Differs from kSystemFixed only in the lowest bit; kSystemOwner adds 0x20 to this value.
constexpr std::uint8_t kSystemVariable = 0x12;
constexpr std::uint8_t kSystemOwner = 0x32;

}  // namespace

TableLayout CatalogLayout() {
  struct Spec {
    const char16_t* name;
    JetType type;
    std::uint8_t flags;
    std::uint16_t length;
  };
  // Lengths are in bytes, so 510 holds 255 UTF-16 units; the memo and OLE columns carry 0. The
  // order here gives the cell numbers used in CatalogCells, for example 7 for Flags.
  static constexpr Spec kColumns[] = {
      {u"Id", kJetLong, kSystemFixed, 4},
      {u"ParentId", kJetLong, kSystemFixed, 4},
      {u"Name", kJetText, kSystemVariable, 510},
      {u"Type", kJetInteger, kSystemFixed, 2},
      {u"DateCreate", kJetDateTime, kSystemFixed, 8},
      {u"DateUpdate", kJetDateTime, kSystemFixed, 8},
      {u"Owner", kJetBinary, kSystemOwner, 510},
      {u"Flags", kJetLong, kSystemFixed, 4},
      {u"Database", kJetMemo, kSystemVariable, 0},
      {u"Connect", kJetMemo, kSystemVariable, 0},
      {u"ForeignName", kJetText, kSystemVariable, 510},
      {u"RmtInfoShort", kJetBinary, kSystemVariable, 510},
      {u"RmtInfoLong", kJetOle, kSystemVariable, 0},
      {u"Lv", kJetOle, kSystemVariable, 0},
      {u"LvProp", kJetOle, kSystemVariable, 0},
      {u"LvModule", kJetOle, kSystemVariable, 0},
      {u"LvExtra", kJetOle, kSystemVariable, 0},
  };
  TableLayout table;
  table.name = u"MSysObjects";
  table.system = true;
  for (const Spec& spec : kColumns) {
    ColumnLayout column;
    column.name = spec.name;
    column.type = spec.type;
    column.flags = spec.flags;
    column.length = spec.length;
    AppendColumn(table, std::move(column));
  }
  return table;
}

std::vector<CatalogObject> CatalogObjects(const std::vector<std::pair<std::u16string, std::uint32_t>>& tables) {
  std::vector<CatalogObject> objects = {
      {u"Tables", kTablesId, kRootId, kContainerObject, kSystemObjectFlag},
      {u"Databases", kDatabasesId, kRootId, kContainerObject, kSystemObjectFlag},
      {u"Relationships", kRelationshipsId, kRootId, kContainerObject, kSystemObjectFlag},
      {u"MSysObjects", static_cast<std::int32_t>(kCatalogDefinitionPage), kTablesId, kTableObject, kSystemObjectFlag},
  };
  for (const auto& [name, page] : tables) {
    // A table's id is its first definition page: a definition starting on page 57 gives id 57.
    // Flags of 0 set these tables apart from the system objects above.
    objects.push_back({name, static_cast<std::int32_t>(page), kTablesId, kTableObject, 0});
  }
  return objects;
}

std::vector<Cell> CatalogCells(const CatalogObject& object, double date) {
  // One cell for each of the 17 columns of CatalogLayout. Cell 6 and those from 8 on are not
  // filled and keep their initial state.
  std::vector<Cell> cells(17);
  SetFixedCell(cells[0], 4);
  PutU32(cells[0].bytes.data(), static_cast<std::uint32_t>(object.id));
  SetFixedCell(cells[1], 4);
  PutU32(cells[1].bytes.data(), static_cast<std::uint32_t>(object.parentId));
  cells[2].present = true;
  // The name is stored as plain UTF-16LE, so "Tables" takes 12 bytes. It has no fixed size, hence
  // present is set by hand and SetFixedCell is not used.
  cells[2].bytes = EncodeJetText(object.name, false);
  SetFixedCell(cells[3], 2);
  PutU16(cells[3].bytes.data(), static_cast<std::uint16_t>(object.type));
  SetFixedCell(cells[4], 8);
  PutDouble(cells[4].bytes.data(), date);
  cells[5] = cells[4];
  SetFixedCell(cells[7], 4);
  PutU32(cells[7].bytes.data(), static_cast<std::uint32_t>(object.flags));
  return cells;
}

}  // namespace quorvel::jet
