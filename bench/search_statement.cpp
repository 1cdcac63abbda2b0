/*
 * Builds the search statement from the form's window, runs it on the form's own record set and
 * reads each hit in full, so one call covers connecting, searching, fetching and closing.
 */
#include "search_statement.h"

#include <benchmark/benchmark.h>

#include "advanced_condition.h"
#include "herb_database.h"
#include "record_display.h"

namespace quorvel::bench {

int ReadEveryRecord(herbdb::RecordSet& recordSet) {
  // Counted, as RunAdvancedSearch walks its hits.
  const int rows = herbdb::RecordCount(recordSet);
  const int fields = herbdb::FieldCount(recordSet);
  GbkString text;
  herbdb::MoveFirst(recordSet);
  for (int row = 0; row < rows; ++row) {
    for (int i = 0; i < fields; ++i) {
      herbdb::ReadFieldText(recordSet, i, text);
      // Nothing else uses the text, so this keeps the compiler from dropping the read.
      benchmark::DoNotOptimize(text.data());
    }
    herbdb::MoveNext(recordSet);
  }
  return rows;
}

int RunSearchStatement(MainForm& form) {
  if (!ConnectHerbDatabase(form.数据库连接1)) return -1;
  herbdb::UseConnection(form.记录集1, form.数据库连接1);
  const GbkString statement = DrugSelectText() + BuildAdvancedCondition(form.window);
  const bool opened = herbdb::OpenRecordSet(form.记录集1, statement, herbdb::kSourceSql);
  // A failed open still goes on to the close below; only a failed connection returns before it.
  const int hits = opened ? ReadEveryRecord(form.记录集1) : -1;
  CloseHerbDatabase(form.数据库连接1, form.记录集1);
  return hits;
}

}  // namespace quorvel::bench
