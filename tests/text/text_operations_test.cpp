#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QStringEncoder>

#include "text/gbk.h"
#include "text/text_operations.h"

namespace quorvel {
namespace {

struct SpanCase {
  const char* text;
  int start;
  int length;
  const char* expected;
};

TEST(ReplaceTextSpan, DeletesBytesByOneBasedPosition) {
  const SpanCase cases[] = {
      {"abcdef", 1, 1, "bcdef"},   {"abcdef", 3, 2, "abef"},  {"abcdef", 0, 1, "bcdef"},
      {"abcdef", -4, 2, "cdef"},   {"abcdef", 9, 2, "abcdef"}, {"abcdef", 5, 99, "abcd"},
      {"abcdef", 2, 0, "abcdef"},  {"abcdef", 2, -3, "abcdef"}, {"", 1, 1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceTextSpan(c.text, c.start, c.length), c.expected) << c.text << " " << c.start << " " << c.length;
  }
}

TEST(ReplaceTextSpan, InsertsTheReplacementAtTheStart) {
  EXPECT_EQ(ReplaceTextSpan("abcdef", 3, 2, GbkString("XY")), "abXYef");
  EXPECT_EQ(ReplaceTextSpan("abc", 7, 1, GbkString("!")), "abc!");
}

TEST(ReplaceTextSpan, TurnsAQuotedAliasIntoItsHeading) {
  // Removing byte 1 and then byte 15 of a 16-byte quoted alias leaves the 14-byte heading.
  const GbkString alias = "'" + Gbk("【药物名称】：") + "'";
  ASSERT_EQ(alias.size(), 16u);
  EXPECT_EQ(ReplaceTextSpan(ReplaceTextSpan(alias, 1, 1), 15, 1), Gbk("【药物名称】："));
}

TEST(ValueToText, WritesPlainDecimal) {
  EXPECT_EQ(ValueToText(-3), "-3");
  EXPECT_EQ(ValueToText(0), "0");
  EXPECT_EQ(ValueToText(12), "12");
  EXPECT_EQ(ValueToText(-2147483648LL), "-2147483648");
}

TEST(DoubleSingleQuotes, DoublesEveryQuote) {
  EXPECT_EQ(DoubleSingleQuotes("it's ''x"), "it''s ''''x");
  EXPECT_EQ(DoubleSingleQuotes(""), "");
}

TEST(Gbk, HeadingsAreFourteenBytes) {
  for (const char* heading : {"【药物名称】：", "【类    别】：", "【生 长 地】：", "【附    注】："}) {
    EXPECT_EQ(Gbk(heading).size(), 14u) << heading;
  }
}

TEST(Gbk, RoundTripsThroughQtWithoutLoss) {
  const GbkString text = Gbk("麻黄 Ephedra 𠀀");  // the last one lies outside GBK, GB18030 keeps it
  EXPECT_EQ(QStringToGbk(GbkToQString(text)), text);
  EXPECT_EQ(GbkToUtf8(text), "麻黄 Ephedra 𠀀");
  EXPECT_EQ(Gbk("麻黄"), "\xC2\xE9\xBB\xC6");
}

// Every text is converted as by a converter of its own: a character cut off at the end of one
// text never takes the next text's first bytes or code units.
TEST(Gbk, EachTextIsConvertedOnItsOwn) {
  const char* const gbkTexts[] = {"\xC2", "\xE9\xBB\xC6", "\x81\x30", "\x89\x38" "abc", "\xC2\xE9"};
  for (const std::string_view gbk : gbkTexts) {
    QStringDecoder fresh("GB18030");
    EXPECT_EQ(GbkToQString(gbk), fresh.decode(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size()))))
        << GbkToUtf8(gbk);
  }
  const QString texts[] = {QString(QChar(0xD840)), QString(QChar(0xDC00)) + u'x', QStringLiteral("麻黄")};
  for (const QString& text : texts) {
    QStringEncoder fresh("GB18030");
    const QByteArray expected = fresh.encode(text);
    EXPECT_EQ(QStringToGbk(text), std::string(expected.constData(), static_cast<size_t>(expected.size())));
  }
}

}  // namespace
}  // namespace quorvel
