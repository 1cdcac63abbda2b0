// Opening a link as the desktop does, and the link box that opens its target when clicked.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "temp_folder.h"
#include "ui/hyper_linker_control.h"
#include "ui/link_opening.h"
#include "ui_test_support.h"

namespace quorvel {
namespace {

const QString kMailLink = QStringLiteral("mailto:team@example.com");

TEST(LinkOpening, FillsADesktopEntrysExecLineWithTheLink) {
  const std::pair<QString, QStringList> cases[] = {
      {"browser %u", {"browser", kMailLink}},
      {"browser --new-window %U %i", {"browser", "--new-window", kMailLink}},
      {"\"/opt/my browser/run\" %f", {"/opt/my browser/run", kMailLink}},
      {"browser", {"browser", kMailLink}},
      {"", {}},
  };
  for (const auto& [exec, command] : cases) {
    EXPECT_EQ(ui::ExpandDesktopExec(exec, kMailLink), command) << exec.toStdString();
  }
}

// A desktop of the test's own. Its PATH holds only its xdg-open and xdg-mime, and the web
// browser that its desktop entry names; each program writes down the arguments it got.
class DesktopLinkOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_ / "bin");
    std::filesystem::create_directories(folder_ / "data/applications");
    Keep("PATH", (folder_ / "bin").string());
    Keep("XDG_DATA_HOME", (folder_ / "data").string());
    Keep("XDG_DATA_DIRS", (folder_ / "none").string());
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        qputenv(name.c_str(), *value);
      } else {
        qunsetenv(name.c_str());
      }
    }
  }

  // xdg-open ends with `status`; with `waitForGate` it first reads a line from the FIFO gate.
  void InstallOpener(int status, bool waitForGate = false) {
    std::string body = "printf '%s\\n' \"$@\" > '" + Record("xdg-open") + "'\n";
    if (waitForGate) {
      mkfifo((folder_ / "gate").c_str(), 0600);
      body += "read line < '" + (folder_ / "gate").string() + "'\n";
    }
    Script("bin/xdg-open", body + "exit " + std::to_string(status) + "\n");
  }
  // xdg-mime names the browser's desktop entry for web pages; without `entry` the entry
  // it names does not exist.
  void InstallWebPageHandler(bool entry = true) {
    Script("bin/xdg-mime", "[ \"$*\" = 'query default text/html' ] && echo browser.desktop\n");
    Script("bin/browser", "printf '%s\\n' \"$@\" > '" + Record("browser") + "'\n");
    if (entry) {
      std::ofstream(folder_ / "data/applications/browser.desktop")
          << "[Desktop Entry]\nType=Application\nName=Browser\nExec=" << (folder_ / "bin/browser").string()
          << " %u\nMimeType=text/html;\n";
    }
  }
  void NoWebPageHandler() { Script("bin/xdg-mime", "exit 4\n"); }
  void OpenTheGate() { std::ofstream(folder_ / "gate") << "go\n"; }

  // What the program wrote down, one argument a line; empty when it never ran.
  std::string ArgumentsOf(const std::string& program) const {
    std::ifstream in(Record(program));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Waits for the browser, which runs on its own once started.
  bool BrowserRan() const {
    return QTest::qWaitFor([this] { return !ArgumentsOf("browser").empty(); });
  }

  // The answer of an opening; nothing when none came.
  static std::optional<bool> Open(const QString& link) {
    std::optional<bool> opened;
    ui::OpenLink(link, [&opened](bool answer) { opened = answer; });
    if (!QTest::qWaitFor([&opened] { return opened.has_value(); })) return std::nullopt;
    return opened;
  }

 private:
  void Keep(const std::string& name, const std::string& value) {
    saved_.emplace_back(name, qEnvironmentVariableIsSet(name.c_str()) ? std::optional(qgetenv(name.c_str()))
                                                                      : std::nullopt);
    qputenv(name.c_str(), QByteArray::fromStdString(value));
  }
  std::string Record(const std::string& program) const { return (folder_ / ("args-of-" + program)).string(); }
  void Script(const std::string& name, const std::string& body) {
    std::ofstream(folder_ / name) << "#!/bin/sh\n" << body;
    std::filesystem::permissions(folder_ / name, std::filesystem::perms::owner_all);
  }

  testing::TempFolder folder_;
  std::vector<std::pair<std::string, std::optional<QByteArray>>> saved_;
};

TEST_F(DesktopLinkOpening, TheSchemesHandlerOpensTheLinkWhenItEndsWell) {
  InstallOpener(0);
  InstallWebPageHandler();
  EXPECT_EQ(Open(kMailLink), true);
  EXPECT_EQ(ArgumentsOf("xdg-open"), "mailto:team@example.com\n");  // one argument, no shell
  EXPECT_EQ(ArgumentsOf("browser"), "");
}

// xdg-open without a mail program says "no method available" and ends with status 3.
TEST_F(DesktopLinkOpening, WhenTheSchemesHandlerFailsTheWebPageHandlerGetsTheLink) {
  InstallOpener(3);
  InstallWebPageHandler();
  EXPECT_EQ(Open(kMailLink), true);
  EXPECT_EQ(ArgumentsOf("xdg-open"), "mailto:team@example.com\n");
  ASSERT_TRUE(BrowserRan());
  EXPECT_EQ(ArgumentsOf("browser"), "mailto:team@example.com\n");
}

TEST_F(DesktopLinkOpening, WithoutTheSchemesHandlerTheWebPageHandlerGetsTheLink) {
  InstallWebPageHandler();  // and no xdg-open at all
  EXPECT_EQ(Open(kMailLink), true);
  ASSERT_TRUE(BrowserRan());
  EXPECT_EQ(ArgumentsOf("browser"), "mailto:team@example.com\n");
}

TEST_F(DesktopLinkOpening, NothingOpensTheLinkWhenBothWaysFail) {
  InstallOpener(3);
  NoWebPageHandler();
  EXPECT_EQ(Open(kMailLink), false);
  InstallWebPageHandler(false);  // a handler is named, but its entry is missing
  EXPECT_EQ(Open(kMailLink), false);
}

TEST_F(DesktopLinkOpening, TheEventLoopGoesOnWhileTheSchemesHandlerRuns) {
  InstallOpener(0, true);
  int ticks = 0;
  QTimer timer;
  timer.callOnTimeout([&] { ++ticks; });
  timer.start(5);
  std::optional<bool> opened;
  ui::OpenLink(kMailLink, [&opened](bool answer) { opened = answer; });
  ASSERT_TRUE(QTest::qWaitFor([this] { return !ArgumentsOf("xdg-open").empty(); }));  // it waits at its gate
  ASSERT_TRUE(QTest::qWaitFor([&ticks] { return ticks >= 3; }));
  EXPECT_FALSE(opened.has_value());
  OpenTheGate();
  EXPECT_TRUE(QTest::qWaitFor([&opened] { return opened.has_value(); }));
  EXPECT_EQ(opened, std::optional(true));
}

class LinkBox : public DesktopLinkOpening {
 protected:
  testing::MainWindowFixture main_;
  ui::HyperLinkerControl& control_ = static_cast<ui::HyperLinkerControl&>(main_.Form().超级链接框1);
  ui::LinkWidget& link_ = *control_.Link();

  void SetUp() override {
    DesktopLinkOpening::SetUp();
    control_.SetLeft(10);
    control_.SetCaption(Gbk("欢迎使用！"));
    control_.SetLinkTarget("team@example.com");
  }
  void Click(Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(&link_, button);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !link_.IsOpening(); })) << "no answer from the desktop";
  }
};

TEST_F(LinkBox, TakesTheOpenedColourOnlyWhenTheLinkWasOpened) {
  InstallOpener(3);
  NoWebPageHandler();
  Click(Qt::RightButton);
  EXPECT_EQ(ArgumentsOf("xdg-open"), "");  // only the left button opens
  Click();
  EXPECT_EQ(ArgumentsOf("xdg-open"), "mailto:team@example.com\n");
  EXPECT_EQ(link_.CurrentColour(), ui::kLinkColour);
  InstallWebPageHandler();
  Click();
  EXPECT_TRUE(BrowserRan());
  EXPECT_EQ(link_.CurrentColour(), ui::kLinkOpenedColour);
  // Hovering shows its own colour; leaving shows the opened one again.
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QApplication::sendEvent(&link_, &enter);
  EXPECT_EQ(link_.CurrentColour(), ui::kLinkHoverColour);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&link_, &leave);
  EXPECT_EQ(link_.CurrentColour(), ui::kLinkOpenedColour);
}

TEST_F(LinkBox, ASchemeHandlerThatEndsWellOpensItAtOnce) {
  InstallOpener(0);
  InstallWebPageHandler();
  Click();
  EXPECT_EQ(link_.CurrentColour(), ui::kLinkOpenedColour);
  EXPECT_EQ(ArgumentsOf("browser"), "");
}

}  // namespace
}  // namespace quorvel
