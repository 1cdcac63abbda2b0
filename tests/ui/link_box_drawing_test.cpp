// What the link box draws: its caption or its target, centred on one line, however long.

#include <gtest/gtest.h>

#include <QImage>

#include "ui/centred_line.h"
#include "ui/hyper_linker_control.h"
#include "ui_test_support.h"

namespace quorvel {
namespace {

class LinkBoxDrawing : public ::testing::Test {
 protected:
  testing::MainWindowFixture main_;
  ui::HyperLinker& box_ = main_.Form().超级链接框1;

  void SetUp() override { box_.SetLeft(10); }
  QImage Shows(const QString& caption, const QString& target = QStringLiteral("team@example.com")) {
    box_.SetCaption(QStringToGbk(caption));
    box_.SetLinkTarget(QStringToGbk(target));
    return box_.Widget()->grab().toImage();
  }
};

TEST_F(LinkBoxDrawing, WithoutACaptionItShowsItsTargetTheAddress) {
  const QImage address = Shows(QStringLiteral("team@example.com"), QString());
  EXPECT_EQ(Shows(QString()), address);
  EXPECT_NE(Shows(QStringLiteral("mailto:team@example.com"), QString()), address);
}

// A text far wider than the box shows its middle, exactly as a shorter text with the same
// middle does.
TEST_F(LinkBoxDrawing, AMillionCharactersShowTheirMiddleAsAShortTextDoes) {
  const auto around = [](qsizetype side) { return QString(side, u'x') + QStringLiteral("中") + QString(side, u'x'); };
  const QImage shortText = Shows(around(100));
  EXPECT_EQ(Shows(around(500000)), shortText);
  EXPECT_NE(Shows(around(100) + u'x'), shortText);  // a middle half a character off shows
}

TEST(CentredLine, AFittingTextIsShownWholeInTheMiddle) {
  const QFontMetricsF metrics(QFont{});
  for (const QString& text : {QString(), QStringLiteral("欢迎使用! Quorvel"), QStringLiteral("a & b")}) {
    const ui::CentredLine line = ui::CentreLine(text, metrics, 308);
    EXPECT_EQ(line.shown, text);
    EXPECT_DOUBLE_EQ(line.width, metrics.horizontalAdvance(text));
    EXPECT_DOUBLE_EQ(line.left, (308 - line.width) / 2);
  }
  // Every kind of white space is a blank.
  EXPECT_EQ(ui::CentreLine(QStringLiteral("a\r\nb\tc"), metrics, 308).shown, QStringLiteral("a  b c"));
}

TEST(CentredLine, ALongTextKeepsOnlyWhatReachesIntoTheBox) {
  const QFontMetricsF metrics(QFont{});
  const QString text = QString(300000, u'x') + QStringLiteral("中") + QString(300000, u'x');
  const ui::CentredLine line = ui::CentreLine(text, metrics, 308);
  EXPECT_LT(line.shown.size(), 2000);
  EXPECT_LE(line.left, 0);
  EXPECT_GE(line.left + line.width, 308);
  // The middle character stands in the middle of the box.
  const qsizetype middle = line.shown.indexOf(QStringLiteral("中"));
  ASSERT_GE(middle, 0);
  const qreal middleLeft = line.left + metrics.horizontalAdvance(line.shown.left(middle));
  EXPECT_NEAR(middleLeft + metrics.horizontalAdvance(QStringLiteral("中")) / 2, 154, 1);
}

}  // namespace
}  // namespace quorvel
