// The record set's positioning, counting, reading and finding, as the handlers rely on them.
#include <gtest/gtest.h>

#include "herb_fixture.h"
#include "message_box_recorder.h"

namespace quorvel::testing {
namespace {

using herbdb::kSourceSql;
using herbdb::kSourceTable;

// Calls the record set functions on a small herb database and checks what each call returned and
// where it left the current record. The position is not read directly: the tests infer it from a
// field's text and from IsPastLastRecord. Open fills an Opened, which holds a connection and the
// record set bound to it. Where error boxes matter, a MessageBoxRecorder is set up before the
// calls it watches. Moves and searches change the current record, so the order of calls within a
// test counts.
class RecordSetTest : public HerbFileTest {
 protected:
  // Hides the fixture's Open to add the check that the source did open. ASSERT_TRUE returns from
  // this helper alone, so the calling test still runs its remaining lines after a failure.
  static void Open(Opened& o, const std::string& source, int kind) {
    HerbFileTest::Open(o, source, kind);
    ASSERT_TRUE(o.opened) << source;
  }
};

TEST_F(RecordSetTest, AClosedRecordSetCountsMinusOneAndReadsNothing) {
  herbdb::RecordSet never;
  // Starts non-empty so that the comparison with "" below shows that a failed read clears the
  // text.
  GbkString text = "left over";
  EXPECT_FALSE(never.IsOpen());
  // -1 keeps a closed record set apart from an open one without records, which counts 0.
  EXPECT_EQ(herbdb::RecordCount(never), -1);
  EXPECT_EQ(herbdb::FieldCount(never), -1);
  // Closed counts as past the last record, so a loop that runs until then ends at once.
  EXPECT_TRUE(herbdb::IsPastLastRecord(never));
  EXPECT_FALSE(herbdb::MoveFirst(never));
  EXPECT_FALSE(herbdb::MoveNext(never));
  EXPECT_FALSE(herbdb::MoveToRecord(never, 0));
  EXPECT_FALSE(herbdb::ReadFieldText(never, 0, text));
  EXPECT_EQ(text, "");
  EXPECT_EQ(herbdb::GetFieldName(never, 0), "");
  EXPECT_FALSE(herbdb::FindNextRecord(never, "LB=01", 1));
  herbdb::CloseRecordSet(never);  // nothing to close

  Opened o;
  Open(o, "drug_lb", kSourceTable);
  herbdb::CloseRecordSet(o.recordSet);
  EXPECT_EQ(herbdb::RecordCount(o.recordSet), -1);
  EXPECT_TRUE(herbdb::IsPastLastRecord(o.recordSet));
}

TEST_F(RecordSetTest, OtherKindsOrCursorLocationsFailAtOnceWithoutABox) {
  MessageBoxRecorder boxes;
  Opened o;
  Open(o, "drug_lb", kSourceTable);
  for (const int kind : {0, 3, -1}) EXPECT_FALSE(herbdb::OpenRecordSet(o.recordSet, Gbk("drug_lb"), kind));
  // 0 and 4 lie just outside the accepted locations 1 to 3.
  for (const int location : {0, 4}) {
    EXPECT_FALSE(herbdb::OpenRecordSet(o.recordSet, Gbk("select * from drug_lb"), kSourceSql, location));
  }
  // Refused before anything is done: the open record set stays as it was.
  EXPECT_EQ(herbdb::RecordCount(o.recordSet), 4);
  // No close is needed in between: a successful open replaces the record set that was open, here
  // first the 4 records of drug_lb by the 12 of help_lb.
  for (const int location : {1, 2, 3}) {
    EXPECT_TRUE(herbdb::OpenRecordSet(o.recordSet, Gbk("select * from help_lb"), kSourceSql, location));
    EXPECT_EQ(herbdb::RecordCount(o.recordSet), 12);
  }
  EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(RecordSetTest, PastTheLastRecordIsFoundByMovingAndMovingBack) {
  Opened o;
  Open(o, "select 药物名称 from drug_zb where 编号=2 or 编号=3", kSourceSql);
  EXPECT_FALSE(herbdb::IsPastLastRecord(o.recordSet));
  EXPECT_EQ(FieldText(o.recordSet, 0), "桂枝");  // the test moved back
  EXPECT_TRUE(herbdb::MoveNext(o.recordSet));
  EXPECT_FALSE(herbdb::IsPastLastRecord(o.recordSet));
  EXPECT_EQ(FieldText(o.recordSet, 0), "人参");
  // Leaving the last record still counts as a move and returns true; the call after it, made from
  // past the end, returns false. A loop over the records therefore has to stop on
  // IsPastLastRecord, not on MoveNext.
  EXPECT_TRUE(herbdb::MoveNext(o.recordSet));  // from the last record, past it
  EXPECT_TRUE(herbdb::IsPastLastRecord(o.recordSet));
  EXPECT_FALSE(herbdb::MoveNext(o.recordSet));
  GbkString text = "x";
  EXPECT_FALSE(herbdb::ReadFieldText(o.recordSet, 0, text));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(herbdb::MoveFirst(o.recordSet));
  EXPECT_EQ(FieldText(o.recordSet, 0), "桂枝");
}

TEST_F(RecordSetTest, AnEmptyResultIsOpenWithNoRecords) {
  Opened o;
  Open(o, "select 药物名称 from drug_zb where 药物名称='无此药'", kSourceSql);
  EXPECT_EQ(herbdb::RecordCount(o.recordSet), 0);
  // The fields come from the statement, so their count and names are there even without a row.
  EXPECT_EQ(herbdb::FieldCount(o.recordSet), 1);
  EXPECT_EQ(GbkToUtf8(herbdb::GetFieldName(o.recordSet, 0)), "药物名称");
  EXPECT_TRUE(herbdb::IsPastLastRecord(o.recordSet));
  EXPECT_FALSE(herbdb::MoveFirst(o.recordSet));
  EXPECT_FALSE(herbdb::MoveToRecord(o.recordSet, 0));
}

TEST_F(RecordSetTest, MoveToRecordCountsFromTheFirst) {
  Opened o;
  Open(o, GbkToUtf8(RecordSelectText()) + "药物名称='麻黄'", kSourceSql);
  // Both rows carry the same name, so the alias in field 3 tells them apart. Going to 1 and then
  // to 0 shows that n counts from the first record and not from the current one. 2 and 99 are past
  // the two rows: the move still returns true, but the field reads empty.
  const std::vector<std::pair<int, std::string>> cases = {{1, "第二条"}, {0, "龙沙"}, {2, ""}, {99, ""}};
  for (const auto& [n, alias] : cases) {
    EXPECT_TRUE(herbdb::MoveToRecord(o.recordSet, n)) << n;
    EXPECT_EQ(FieldText(o.recordSet, 3), alias) << n;
    EXPECT_EQ(herbdb::IsPastLastRecord(o.recordSet), n >= 2) << n;
  }
}

TEST_F(RecordSetTest, ReadFieldTextOutsideTheFieldsGivesEmptyAndFalse) {
  Opened o;
  Open(o, "drug_lb", kSourceTable);
  for (const int index : {-1, 2, 100}) {
    GbkString text = "old";
    EXPECT_FALSE(herbdb::ReadFieldText(o.recordSet, index, text)) << index;
    EXPECT_EQ(text, "") << index;
    EXPECT_EQ(herbdb::GetFieldName(o.recordSet, index), "") << index;
  }
  EXPECT_EQ(GbkToUtf8(herbdb::GetFieldName(o.recordSet, 1)), "类别名称");
}

TEST_F(RecordSetTest, FindNextRecordReadsTheNumberAfterTheEqualsSignAsDecimal) {
  // As octal, 010 would find 帮助8 and 09 would be no number. With several matches the first in
  // table order wins: LB<>0 stops at 帮助1, and LB>=12.5 finds none because the highest LB is 12.
  // The quoted '5' is accepted for a number column here, while a select reports a type mismatch
  // for 编号='1'.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"LB=00", "帮助0"},   {"LB=01", "帮助1"},       {"LB=09", "帮助9"},   {"LB=010", "帮助10"},
      {"LB=012", "帮助12"}, {"LB = 3", "帮助3"},      {"[LB]=2", "帮助2"},  {"lb=4", "帮助4"},
      {"LB>11", "帮助12"},  {"LB<>0", "帮助1"},       {"LB<=0", "帮助0"},   {"LB='5'", "帮助5"},
      {"LB>=12.5", ""},     {"内容='帮助3'", "帮助3"}, {"内容 LIKE '帮助1*'", "帮助1"},
      {"内容 like '*之二'", "帮助1之二"},
  };
  for (const auto& [criterion, text] : cases) {
    // Opened anew for each case, because a record set remembers its position and its last
    // criterion.
    Opened o;
    Open(o, "help_zb", kSourceTable);
    herbdb::MoveFirst(o.recordSet);
    EXPECT_EQ(herbdb::FindNextRecord(o.recordSet, Gbk(criterion), 1), !text.empty()) << criterion;
    EXPECT_EQ(FieldText(o.recordSet, 1), text) << criterion;
    EXPECT_EQ(herbdb::IsPastLastRecord(o.recordSet), text.empty()) << criterion;
  }
}

TEST_F(RecordSetTest, FindNextRecordWithATopicWithoutTextEndsPastTheLast) {
  Opened o;
  Open(o, "help_zb", kSourceTable);
  herbdb::MoveFirst(o.recordSet);
  // The topics go from LB 10 to 12, so this valid criterion has no match, and the failed forward
  // search runs off the end.
  EXPECT_FALSE(herbdb::FindNextRecord(o.recordSet, "LB=011", 1));
  EXPECT_TRUE(herbdb::IsPastLastRecord(o.recordSet));
  EXPECT_EQ(FieldText(o.recordSet, 1), "");
}

TEST_F(RecordSetTest, FindNextRecordStartsAtTheCurrentRecordAndRepeatsTheLastCriterion) {
  Opened o;
  Open(o, "help_zb", kSourceTable);
  EXPECT_FALSE(herbdb::FindNextRecord(o.recordSet, "", 1));  // no criterion yet
  ASSERT_TRUE(herbdb::FindNextRecord(o.recordSet, "LB=01", 1));
  EXPECT_EQ(FieldText(o.recordSet, 1), "帮助1");
  ASSERT_TRUE(herbdb::FindNextRecord(o.recordSet, "", 1));  // the current record meets it
  EXPECT_EQ(FieldText(o.recordSet, 1), "帮助1");
  // The search includes the current record, so without this step it would find 帮助1 again.
  herbdb::MoveNext(o.recordSet);
  ASSERT_TRUE(herbdb::FindNextRecord(o.recordSet, "", 1));
  EXPECT_EQ(FieldText(o.recordSet, 1), "帮助1之二");
  herbdb::MoveNext(o.recordSet);
  EXPECT_FALSE(herbdb::FindNextRecord(o.recordSet, "", 1));
  EXPECT_TRUE(herbdb::IsPastLastRecord(o.recordSet));
  // Backward from past the last record.
  ASSERT_TRUE(herbdb::FindNextRecord(o.recordSet, "LB=1", -1));
  // 帮助1之二 is the last row of the table, so the backward search meets it before 帮助1.
  EXPECT_EQ(FieldText(o.recordSet, 1), "帮助1之二");
  EXPECT_FALSE(herbdb::FindNextRecord(o.recordSet, "LB=99", -1));
  GbkString text = "x";
  EXPECT_FALSE(herbdb::ReadFieldText(o.recordSet, 1, text));  // before the first record
  // From before the first record, a forward search reaches the very first row.
  ASSERT_TRUE(herbdb::FindNextRecord(o.recordSet, "LB=0", 1));
  EXPECT_EQ(FieldText(o.recordSet, 1), "帮助0");
}

TEST_F(RecordSetTest, AnInvalidCriterionGivesFalseWithoutABoxAndDoesNotMove) {
  MessageBoxRecorder boxes;
  for (const std::string criterion : {"LB=", "无此列=1", "LB==1", "LB=1 and LB=2", "LB", "=1", "LB=1)", "内容=1x"}) {
    Opened o;
    Open(o, "help_zb", kSourceTable);
    // Record 2 is neither the first nor past the end, so its text shows that nothing moved. A
    // valid criterion without a match would have left it.
    herbdb::MoveToRecord(o.recordSet, 2);
    EXPECT_FALSE(herbdb::FindNextRecord(o.recordSet, Gbk(criterion), 1)) << criterion;
    EXPECT_EQ(FieldText(o.recordSet, 1), "帮助2") << criterion;
  }
  Opened o;
  Open(o, "help_zb", kSourceTable);
  // LB=1 has matches in this table, so the false comes from the direction 0 alone.
  EXPECT_FALSE(herbdb::FindNextRecord(o.recordSet, "LB=1", 0));  // no such direction
  EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(RecordSetTest, ClosingOrReconnectingTheConnectionClosesItsRecordSets) {
  MessageBoxRecorder boxes;
  Opened o;
  Open(o, "drug_lb", kSourceTable);
  EXPECT_TRUE(herbdb::CloseConnection(o.connection));
  EXPECT_FALSE(o.connection.IsOpen());
  EXPECT_EQ(herbdb::RecordCount(o.recordSet), -1);
  EXPECT_TRUE(herbdb::CloseConnection(o.connection));  // closing again is fine

  // The record set stays bound: the next connect and open need no new binding.
  ASSERT_TRUE(herbdb::ConnectAccessDatabase(o.connection, Path(), Gbk(kPassword)));
  ASSERT_TRUE(herbdb::OpenRecordSet(o.recordSet, Gbk("help_lb"), kSourceTable));
  // Connecting again while help_lb is open closes it too, with no CloseConnection before.
  ASSERT_TRUE(herbdb::ConnectAccessDatabase(o.connection, Path(), Gbk(kPassword)));
  EXPECT_EQ(herbdb::RecordCount(o.recordSet), -1);
  EXPECT_TRUE(boxes.Seen().empty());

  // Opening on a closed connection is a database error.
  herbdb::CloseConnection(o.connection);
  EXPECT_FALSE(herbdb::OpenRecordSet(o.recordSet, Gbk("help_lb"), kSourceTable));
  herbdb::RecordSet unbound;
  EXPECT_FALSE(herbdb::OpenRecordSet(unbound, Gbk("help_lb"), kSourceTable));
  // One box for each of the two failed opens: a record set that never had a connection gets the
  // same message as one whose connection was closed.
  ASSERT_EQ(boxes.Seen().size(), 2u);
  for (const auto& box : boxes.Seen()) {
    EXPECT_EQ(box.text, "连接无法用于执行此操作。在此上下文中它可能已被关闭或无效。");
  }
}

}  // namespace
}  // namespace quorvel::testing
