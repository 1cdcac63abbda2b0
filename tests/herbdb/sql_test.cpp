// The statements the program sends and their plain neighbours, run on a drug.dat-shaped
// file: which rows come back, in which order, under which field names; and the error box
// with a closed record set for statements the database cannot run.
#include <gtest/gtest.h>

#include "herb_fixture.h"
#include "message_box_recorder.h"
#include "text/text_operations.h"

namespace quorvel::testing {
namespace {

using herbdb::kSourceSql;
using herbdb::kSourceTable;

// Runs select statements and table names through the fixture's Open or OpenRecordSet and compares
// rows, field names and error boxes with lists of cases. Cases are written in UTF-8, while the
// database layer works in GBK, so texts are converted on the way in and out. Every case gets its
// own Opened, so no open record set carries over to the next. A statement that runs must give its
// row count and no box; one that cannot run must give exactly one box and a count of -1.
class SqlTest : public HerbFileTest {};

// Ends at the point where a condition can be appended. RecordSelectText is GBK, so it is converted
// before being joined to the UTF-8 conditions below.
const std::string kRecordSelect = GbkToUtf8(RecordSelectText());

// Empty rows mean a statement that runs and finds nothing, not one that fails. The field number
// starts at 0, and a NULL field is expected as "".
struct SqlCase {
  std::string sql;
  int field;
  std::vector<std::string> rows;  // the field of every row, in order
};

TEST_F(SqlTest, StatementsGiveTheirRowsInTableOrder) {
  const std::string names = "select 药物名称 from drug_zb where ";
  // NOT binds tighter than AND: in not 药物名称 like '%[草黄]%' and 类别='补虚药', a NOT over the whole
  // condition would also return 桂枝, whose category is 解表药. NULL stays unknown even under NOT, so
  // the 补虚药 medicine without a name is absent there, and also from like '%%'. It does appear as
  // the last "" where only its category or number is tested.
  const std::vector<SqlCase> cases = {
      // The exact-name lookup, as the record display sends it.
      {kRecordSelect + "药物名称='麻黄'", 3, {"龙沙", "第二条"}},
      {kRecordSelect + "药物名称='It''s草'", 0, {"It's草"}},
      {kRecordSelect + "药物名称='麻'", 0, {}},
      // The category query of the tree.
      {"select 药物名称,类别 from drug_zb where 类别='解表药'", 0, {"麻黄", "桂枝", "麻黄"}},
      {"select 药物名称,类别 from drug_zb where 类别='泻下药'", 0, {}},
      // The multi-field search: no field (every named medicine), one, two, a quote, wildcards.
      {kRecordSelect + "药物名称 like '%%'",
       0,
       {"麻黄", "桂枝", "人参", "It's草", "麻黄", "Herb ABC", "沖", "沘", "丄", "甘草 ", "ＡＢ草", "乤"}},
      {kRecordSelect + "功能主治 like '%发汗%'", 0, {"麻黄", "桂枝"}},
      {kRecordSelect + "功能主治 like '%发汗%' and 附注 like '%孕妇%'", 0, {"麻黄"}},
      {kRecordSelect + "附注 like '%''%'", 0, {"It's草"}},
      {kRecordSelect + "药物名称 like '%_黄%'", 0, {"麻黄", "麻黄"}},
      {kRecordSelect + "药物名称 like '%草'", 0, {"It's草", "ＡＢ草"}},
      {kRecordSelect + "植物形态1 like '%第二%'", 0, {"麻黄"}},
      // Letter case is ignored (ASCII and full-width), blanks are not.
      {names + "药物名称='herb abc'", 0, {"Herb ABC"}},
      {names + "药物名称='ａｂ草'", 0, {"ＡＢ草"}},
      {names + "药物名称='甘草'", 0, {}},
      {names + "药物名称='甘草 '", 0, {"甘草 "}},
      // Two-byte characters whose second byte looks like ASCII are one character.
      {names + "药物名称='丄'", 0, {"丄"}},
      {names + "药物名称 like '沖'", 0, {"沖"}},
      {names + "药物名称 like '[沖沘]'", 0, {"沖", "沘"}},
      {names + "药物名称 like '[!沖]'", 0, {"沘", "丄", "乤"}},
      {names + "药物名称 like '[a-h]%'", 0, {"Herb ABC"}},
      {names + "not 药物名称 like '%[草黄]%' and 类别='补虚药'", 0, {"人参", "Herb ABC"}},
      // NULL, NOT, OR, parentheses and numbers.
      {"select 类别 from drug_zb where 药物名称 is null", 0, {"补虚药"}},
      {names + "植物形态2 is null and 类别='解表药'", 0, {"桂枝", "麻黄"}},
      {names + "植物形态2 is not null and 类别='解表药'", 0, {"麻黄"}},
      {names + "not 类别='解表药' and 类别<>'清热药'", 0, {"人参", "It's草", "Herb ABC", "甘草 ", ""}},
      {names + "(类别='解表药' or 类别='补虚药') and 编号>3", 0, {"It's草", "麻黄", "Herb ABC", "甘草 ", ""}},
      {names + "药物名称 = null", 0, {}},
      {"select 内容 from help_zb where LB>=10", 0, {"帮助10", "帮助12"}},
      {"select 内容 from help_zb where LB<2", 0, {"帮助0", "帮助1", "帮助1之二"}},
      {"select 内容 from help_zb where LB<=1 and LB<>0", 0, {"帮助1", "帮助1之二"}},
      {"select 内容 from help_zb where LB=1.0 or LB=-3", 0, {"帮助1", "帮助1之二"}},
      // Other spellings: brackets, table.column, upper case, double quotes, a semicolon.
      {"select [药物名称] as [名称] from [drug_zb] where [编号]=2;", 0, {"桂枝"}},
      {"select drug_zb.药物名称 from drug_zb where drug_zb.编号=3", 0, {"人参"}},
      {"SELECT 药物名称 FROM DRUG_ZB WHERE 类别 = \"补虚药\" AND 编号 < 4", 0, {"人参"}},
      {"select * from drug_lb", 1, {"解表药", "补虚药", "清热药", "泻下药"}},
      {"select *, 编号 from drug_lb where 编号=4", 2, {"4"}},
      // & joins texts; an absent part joins as empty text.
      {"select 药物名称 & '/' & 类别 as x from drug_zb where 编号 <= 2", 0, {"麻黄/解表药", "桂枝/解表药"}},
      {"select 植物形态1 & 植物形态2 as f from drug_zb where 编号 >= 2 and 编号 <= 4",
       0,
       {"常绿乔木。", "多年生草本。", "只有第二段。"}},
      {"select 编号 & 'x', 'literal' from drug_zb where 编号 = 7", 0, {"7x"}},
      {"select 编号 & 'x', 'literal' from drug_zb where 编号 = 7", 1, {"literal"}},
  };
  // The second round finds the memo texts its conditions read kept from the first.
  for (const int round : {1, 2}) {
    for (const auto& c : cases) {
      // Declared before the open so that a box shown during it is recorded.
      MessageBoxRecorder boxes;
      Opened o;
      Open(o, c.sql);
      EXPECT_TRUE(o.opened) << c.sql;
      // The count tells an open result without rows, 0, from a closed record set, -1; the list of
      // rows alone could be empty for both.
      EXPECT_EQ(herbdb::RecordCount(o.recordSet), static_cast<int>(c.rows.size())) << round << ": " << c.sql;
      EXPECT_EQ(FieldOfAllRows(o.recordSet, c.field), c.rows) << round << ": " << c.sql;
      EXPECT_TRUE(boxes.Seen().empty()) << c.sql;
    }
  }
}

TEST_F(SqlTest, WholeTablesComeInTableOrder) {
  // 帮助1之二 has LB 1 but comes last, so rows keep the order of the table and are not sorted by
  // number. There is no topic 11 in help_zb. HELP_LB shows that the letter case of a table name
  // does not matter.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"drug_lb", {"解表药", "补虚药", "清热药", "泻下药"}},
      {"help_lb",
       {"主题1", "主题2", "主题3", "主题4", "主题5", "主题6", "主题7", "主题8", "主题9", "主题10", "主题11", "主题12"}},
      {"help_zb",
       {"帮助0", "帮助1", "帮助2", "帮助3", "帮助4", "帮助5", "帮助6", "帮助7", "帮助8", "帮助9", "帮助10", "帮助12",
        "帮助1之二"}},
      {"HELP_LB", {"主题1", "主题2", "主题3", "主题4", "主题5", "主题6", "主题7", "主题8", "主题9", "主题10", "主题11",
                   "主题12"}},
  };
  for (const auto& [table, rows] : cases) {
    Opened o;
    Open(o, table, kSourceTable);
    EXPECT_TRUE(o.opened) << table;
    EXPECT_EQ(FieldOfAllRows(o.recordSet, 1), rows) << table;
  }
}

TEST_F(SqlTest, RecordSelectGivesTheTwelveFieldsUnderTheirQuotedAliases) {
  Opened o;
  Open(o, kRecordSelect + "药物名称='麻黄'");
  ASSERT_EQ(herbdb::FieldCount(o.recordSet), 12);
  // Two medicines have this name; the one compared is the first in table order, where the record
  // set stands after opening.
  EXPECT_EQ(CurrentRow(o.recordSet),
            (std::vector<std::string>{"麻黄", "解表药", "Herba Ephedrae", "龙沙", "来源文字", "草本状小灌木，高20～40cm。",
                                      "生长地文字", "采制文字", "化学成分文字", "性味文字", "发汗散寒，宣肺平喘。",
                                      "孕妇慎用。"}));
  // The blanks pad each label to 8 bytes. With the two brackets and the colon, at 2 bytes each,
  // every heading is 14 bytes long.
  const std::vector<std::string> headings = {"【药物名称】：", "【类    别】：", "【英文名称】：", "【别    名】：",
                                             "【来    源】：", "【植物形态】：", "【生 长 地】：", "【采    制】：",
                                             "【化学成分】：", "【性    味】：", "【功能主治】：", "【附    注】："};
  for (int i = 0; i < 12; ++i) {
    const GbkString name = herbdb::GetFieldName(o.recordSet, i);
    // 14 bytes of heading and the two single quotes, which stay part of the field name. Removing
    // the first quote shifts the closing one from byte 16 to 15, which is why the second removal
    // below works at 15.
    EXPECT_EQ(name.size(), 16u) << i;
    EXPECT_EQ(GbkToUtf8(name), "'" + headings[static_cast<std::size_t>(i)] + "'");
    // The record display's two byte removals leave the 14-byte heading.
    EXPECT_EQ(GbkToUtf8(ReplaceTextSpan(ReplaceTextSpan(name, 1, 1), 15, 1)), headings[static_cast<std::size_t>(i)]);
  }
}

TEST_F(SqlTest, FieldNamesAreAliasesColumnNamesOrNumberedExpressions) {
  Opened o;
  Open(o, "select 药物名称 as 名, 类别, [编号] as [号 码], 药物名称 & 类别, 'x' & 'y' as \"q\", 植物形态1 & 植物形态2 "
          "from drug_zb");
  std::vector<std::string> names;
  for (int i = 0; i < herbdb::FieldCount(o.recordSet); ++i) names.push_back(GbkToUtf8(herbdb::GetFieldName(o.recordSet, i)));
  // A field without an alias or a plain column is named Expr and 1000 plus its position from 0:
  // the fourth gives Expr1003. The aliased fifth still takes up its number, so the sixth is
  // Expr1005 and not Expr1004. Brackets around an alias are dropped, while double quotes stay in
  // the name.
  EXPECT_EQ(names, (std::vector<std::string>{"名", "类别", "号 码", "Expr1003", "\"q\"", "Expr1005"}));
}

TEST_F(SqlTest, StatementsThatCannotRunShowTheDatabaseErrorAndLeaveTheRecordSetClosed) {
  const std::string where = "select * from drug_zb where ";
  // A column that the table in FROM does not have is reported as a parameter without a value, not
  // as a syntax error; help_zb.LB counts as such when only drug_zb is selected from. Errors within
  // a condition quote all the text after where, not just the faulty place. An undoubled quote, as
  // in 'It's草', ends the text after It and leaves the rest without an operator.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"selec * from drug_zb", "无效的 SQL语句；期待 'DELETE'、'INSERT'、'PROCEDURE'、'SELECT'、或 'UPDATE'。"},
      {"select from drug_zb", "SELECT 语句包含一个保留字或者拼写错误或遗漏的参数名，或标点符号不正确。"},
      {"select 药物名称 drug_zb", "SELECT 语句包含一个保留字或者拼写错误或遗漏的参数名，或标点符号不正确。"},
      {"select 药物名称 as from drug_zb", "SELECT 语句包含一个保留字或者拼写错误或遗漏的参数名，或标点符号不正确。"},
      {"select * from", "FROM 子句语法错误。"},
      {"select * from drug_zb 药物名称='x'", "FROM 子句语法错误。"},
      {"select * from drug_zz", "Microsoft Jet 数据库引擎找不到输入表或查询 'drug_zz'。 确定它是否存在，以及它的名称的拼写是否正确。"},
      {"select 无此列 from drug_zb", "至少一个参数没有被指定值。"},
      {where + "无此列='x'", "至少一个参数没有被指定值。"},
      {where + "help_zb.LB=1", "至少一个参数没有被指定值。"},
      {where + "药物名称='x", "查询表达式 '药物名称='x' 中 字符串的语法错误。"},
      {where + "药物名称=", "查询表达式 '药物名称=' 中 语法错误 (操作符丢失)。"},
      {where + "药物名称='It's草'", "查询表达式 '药物名称='It's草'' 中 语法错误 (操作符丢失)。"},
      {where + "药物名称='a' 类别='b'", "查询表达式 '药物名称='a' 类别='b'' 中 语法错误 (操作符丢失)。"},
      {where + "(药物名称='a'", "查询表达式 '(药物名称='a'' 中 语法错误 (操作符丢失)。"},
      {where + "药物名称 like", "查询表达式 '药物名称 like' 中 语法错误 (操作符丢失)。"},
      {where + "药物名称 is 1", "查询表达式 '药物名称 is 1' 中 语法错误 (操作符丢失)。"},
      {where + "药物名称 @ 1", "查询表达式 '药物名称 @ 1' 中 语法错误 (操作符丢失)。"},
      {where + "类别=1", "标准表达式中数据类型不匹配。"},
      {where + "编号='1'", "标准表达式中数据类型不匹配。"},
      {where + "药物名称", "标准表达式中数据类型不匹配。"},
      {"select * from [drug_zb", "名称 '[drug_zb' 的括号无效。"},
      {"select * from drug_zb; x", "在 SQL 语句结尾之后找到字符。"},
      {"", "命令文本未对命令对象设置。"},
  };
  for (const auto& [sql, message] : cases) {
    MessageBoxRecorder boxes;
    Opened o;
    // A good open comes first, so that the -1 below proves the failed open closed something. It
    // shows no box of its own, or the count of one would not hold.
    Open(o, "select * from drug_lb");
    ASSERT_EQ(herbdb::RecordCount(o.recordSet), 4);
    // The open closes the open record set first, then fails.
    EXPECT_FALSE(herbdb::OpenRecordSet(o.recordSet, Gbk(sql), kSourceSql)) << sql;
    EXPECT_EQ(herbdb::RecordCount(o.recordSet), -1) << sql;
    EXPECT_TRUE(herbdb::IsPastLastRecord(o.recordSet)) << sql;
    // ASSERT, because the lines below read the first box and there must be one.
    ASSERT_EQ(boxes.Seen().size(), 1u) << sql;
    EXPECT_EQ(boxes.Seen()[0].text, message) << sql;
    EXPECT_EQ(boxes.Seen()[0].title, "信息：");
    EXPECT_EQ(boxes.Seen()[0].icon, 0);
  }
}

TEST_F(SqlTest, AMissingTableGivenAsTableNameShowsTheErrorBox) {
  MessageBoxRecorder boxes;
  Opened o;
  Open(o, "drug_zz", kSourceTable);
  // SqlTest uses the fixture's Open unchanged, so a failed open is only noted in opened and the
  // test can go on to examine it.
  EXPECT_FALSE(o.opened);
  EXPECT_EQ(herbdb::RecordCount(o.recordSet), -1);
  ASSERT_EQ(boxes.Seen().size(), 1u);
  // The same message as for a select from a missing table.
  EXPECT_EQ(boxes.Seen()[0].text,
            "Microsoft Jet 数据库引擎找不到输入表或查询 'drug_zz'。 确定它是否存在，以及它的名称的拼写是否正确。");
}

}  // namespace
}  // namespace quorvel::testing
