#pragma once

#include "herbdb/units/database_units.h"
#include "text/gbk.h"

namespace quorvel {

// The herb database: the program's folder joined with "\drug.dat".
GbkString HerbDatabasePath();

// Connects the connection to the herb database with the password setting.
bool ConnectHerbDatabase(herbdb::Connection& connection);

// Connects, binds the record set and opens it on the whole table. True when the connection
// was made, also when the table could not be opened (the database's own box has then been
// shown and the record count reads -1); false, after "不能连接数据库！", when it failed.
bool OpenHerbTable(herbdb::Connection& connection, herbdb::RecordSet& recordSet, const GbkString& table);

// Closes the record set and the connection, as the handlers do when they are done.
void CloseHerbDatabase(herbdb::Connection& connection, herbdb::RecordSet& recordSet);

// Shows "不能连接数据库！" with the stop icon; without a title the box's default one shows.
void ShowCannotConnect(const std::optional<GbkString>& title);

}  // namespace quorvel
