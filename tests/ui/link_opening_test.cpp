/*
 * Checks how a link becomes the command that opens it in the desktop's web-page program. One test
 * expands Exec lines directly. The other sets up a small desktop configuration in a temporary
 * folder, looks up the handler there, starts the command it gets and reads back the argument the
 * handler script wrote down. The environment variables that point to that configuration are set
 * only for the lookup.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "temp_folder.h"
#include "ui/link_opening.h"

namespace quorvel {
namespace {

TEST(LinkOpening, FillsADesktopEntrysExecLineWithTheLink) {
  const QString link = QStringLiteral("mailto:team@example.com");
  // The codes %u, %U and %f are replaced by the link, and %i is dropped. A line without a code
  // gets the link added at the end, quotes keep a path with a blank together, and an empty line
  // gives an empty command.
  const std::pair<QString, QStringList> cases[] = {
      {"browser %u", {"browser", link}},
      {"browser --new-window %U %i", {"browser", "--new-window", link}},
      {"\"/opt/my browser/run\" %f", {"/opt/my browser/run", link}},
      {"browser", {"browser", link}},
      {"", {}},
  };
  for (const auto& [exec, command] : cases) EXPECT_EQ(ui::ExpandDesktopExec(exec, link), command) << exec.toStdString();
}

// A desktop whose web-page handler is a script that writes down its arguments.
TEST(LinkOpening, StartsTheProgramRegisteredForWebPagesWithTheLink) {
  testing::TempFolder folder;
  const auto script = folder / "record-link";
  const auto record = folder / "opened.txt";
  // Written aside and renamed, so the record appears complete.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record.string() << ".part' && mv '"
                        << record.string() << ".part' '" << record.string() << "'\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  std::filesystem::create_directories(folder / "data/applications");
  std::ofstream(folder / "data/applications/record-link.desktop")
      << "[Desktop Entry]\nType=Application\nName=Record\nExec=" << script.string() << " %u\nMimeType=text/html;\n";
  std::filesystem::create_directories(folder / "config");
  // The name after text/html has to match the file name of the desktop entry written above, or the
  // lookup does not find the script.
  std::ofstream(folder / "config/mimeapps.list") << "[Default Applications]\ntext/html=record-link.desktop\n";
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString((folder / "data").string()));
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((folder / "config").string()));

  const auto command = ui::WebPageHandlerCommand(QStringLiteral("mailto:team@example.com"));
  qunsetenv("XDG_DATA_HOME");
  qunsetenv("XDG_CONFIG_HOME");
  ASSERT_TRUE(command.has_value());
  // The first element is the program and the rest are its arguments; the check above makes sure
  // there is a command to take apart.
  ASSERT_TRUE(QProcess::startDetached(command->front(), command->mid(1)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(record); }, 20000)) << "the handler never ran";
  std::ifstream in(record);
  std::string opened;
  std::getline(in, opened);
  EXPECT_EQ(opened, "mailto:team@example.com");
}

}  // namespace
}  // namespace quorvel
