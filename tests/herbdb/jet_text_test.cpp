// Jet text into GBK: every UCS-2 unit becomes what the general GB18030 converter makes of
// it, in plain and compressed Jet 4 text, surrogates included; Jet 3 text stays as stored.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringEncoder>
#include <QStringView>
#include <string>
#include <vector>

#include "herbdb/jet/jet_text.h"
#include "text/gbk.h"

namespace quorvel::testing {
namespace {

std::vector<std::uint8_t> Ucs2(const std::u16string& units) {
  std::vector<std::uint8_t> bytes;
  for (const char16_t u : units) {
    bytes.push_back(static_cast<std::uint8_t>(u));
    bytes.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  return bytes;
}

GbkString Decode(const std::vector<std::uint8_t>& bytes, bool jet4 = true) {
  return herbdb::DecodeJetText(bytes.data(), bytes.size(), jet4);
}

// The converter taken unit by unit: a leading U+FEFF or U+FFFE is a character here, not a
// byte-order mark.
GbkString General(const std::u16string& units) {
  QStringEncoder encoder("GB18030", QStringConverter::Flag::Stateless);
  const QByteArray bytes = encoder.encode(QStringView(units.data(), static_cast<qsizetype>(units.size())));
  return GbkString(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

TEST(JetTextTest, EveryUnitBecomesWhatTheGeneralConverterMakesOfIt) {
  int wrong = 0;
  for (char32_t u = 0; u < 0x10000; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    // After a letter, so that U+FEFF does not store as the mark of compressed text.
    const std::u16string text = {u'a', static_cast<char16_t>(u)};
    if (Decode(Ucs2(text)) != General(text) && ++wrong <= 5) ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(u);
  }
  EXPECT_EQ(wrong, 0);
}

TEST(JetTextTest, PlainCompressedAndSurrogateTexts) {
  const std::u16string herb = u"麻黄 Herba Ephedrae，·€";
  std::vector<std::uint8_t> compressed = {0xFF, 0xFE, 'a', 0xB7, 0x00, 0x6F, 0x83, 0x00, 'b'};  // a·, 药, b
  struct Case {
    const char* what;
    std::vector<std::uint8_t> stored;
    GbkString text;
  };
  const std::vector<Case> cases = {
      {"plain", Ucs2(herb), General(herb)},
      {"empty", {}, ""},
      {"compressed, with a stretch of plain UCS-2", compressed, General(u"a·药b")},
      {"an odd last byte is no character", {0x6F, 0x83, 0x41}, Gbk("药")},
      {"a surrogate pair", Ucs2(u"草\U00020000木"), General(u"草\U00020000木")},
      {"a lone surrogate", Ucs2(std::u16string{u'木', static_cast<char16_t>(0xD800), u'草'}),
       General(std::u16string{u'木', static_cast<char16_t>(0xD800), u'草'})},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.stored), c.text) << c.what;
  const GbkString gbk = Gbk("甘草");
  EXPECT_EQ(Decode({gbk.begin(), gbk.end()}, false), gbk);
}

}  // namespace
}  // namespace quorvel::testing
