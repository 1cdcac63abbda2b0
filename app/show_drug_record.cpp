/*
 * Looks a medicine up by its exact name and appends one matching record to the pane, which callers
 * empty beforehand.
 */
#include "show_drug_record.h"

#include "herb_database.h"
#include "record_display.h"
#include "text/text_operations.h"

namespace quorvel {

void ShowDrugRecord(herbdb::Connection& connection, herbdb::RecordSet& recordSet, ui::EditBox& pane,
                    const GbkString& name, int n) {
  if (!ConnectHerbDatabase(connection)) {
    ShowCannotConnect(std::nullopt);
    return;
  }
  herbdb::UseConnection(recordSet, connection);
  // Doubling the quotes keeps the name inside its literal: a'b is sent as 'a''b'.
  const GbkString statement = DrugSelectText() + Gbk("药物名称='") + DoubleSingleQuotes(name) + "'";
  herbdb::OpenRecordSet(recordSet, statement, herbdb::kSourceSql);
  // Without a match there is no record to move to, and the pane stays as the caller left it.
  if (herbdb::RecordCount(recordSet) <= 0) return;
  herbdb::MoveToRecord(recordSet, n);
  AppendRecordDisplay(recordSet, pane);
}

}  // namespace quorvel
