/*
 * Gathers the steps for reaching the Access file drug.dat: building its path, connecting with the
 * configured password, opening a table and closing again. The result of OpenHerbTable speaks for
 * the connection alone, so callers judge the table by its record count.
 */
#include "herb_database.h"

#include "program_settings.h"
#include "runtime/message_box.h"
#include "runtime/program_directory.h"

namespace quorvel {

GbkString HerbDatabasePath() { return GetProgramDirectory() + "\\drug.dat"; }

bool ConnectHerbDatabase(herbdb::Connection& connection) {
  return herbdb::ConnectAccessDatabase(connection, HerbDatabasePath(),
                                       CurrentProgramSettings().herbDatabasePassword);
}

void CloseHerbDatabase(herbdb::Connection& connection, herbdb::RecordSet& recordSet) {
  // The record set goes first because it works through the connection closed after it.
  herbdb::CloseRecordSet(recordSet);
  herbdb::CloseConnection(connection);
}

void ShowCannotConnect(const std::optional<GbkString>& title) {
  ShowMessageBox(Gbk("不能连接数据库！"), kMessageBoxStop, title);
}

bool OpenHerbTable(herbdb::Connection& connection, herbdb::RecordSet& recordSet, const GbkString& table) {
  if (!ConnectHerbDatabase(connection)) {
    ShowCannotConnect(Gbk("Quorvel"));
    return false;
  }
  herbdb::UseConnection(recordSet, connection);
  herbdb::OpenRecordSet(recordSet, table, herbdb::kSourceTable);
  return true;
}

}  // namespace quorvel
