#include "ui/link_opening.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

namespace quorvel::ui {

namespace {
// The Exec line of the desktop entry `desktopId` in the applications folders.
std::optional<QString> DesktopExec(const QString& desktopId) {
  const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
  if (path.isEmpty()) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
  QTextStream in(&file);
  bool inMainGroup = false;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.startsWith('[')) inMainGroup = line == QStringLiteral("[Desktop Entry]");
    if (inMainGroup && line.startsWith(QStringLiteral("Exec="))) return line.mid(5);
  }
  return std::nullopt;
}
}  // namespace

QStringList ExpandDesktopExec(const QString& exec, const QString& link) {
  QStringList command;
  bool linkPlaced = false;
  for (const QString& word : QProcess::splitCommand(exec)) {
    if (word == "%u" || word == "%U" || word == "%f" || word == "%F") {
      command << link;
      linkPlaced = true;
    } else if (word.size() == 2 && word.startsWith('%')) {
      continue;  // %i, %c, %k and the like carry nothing for a link
    } else {
      command << word;
    }
  }
  if (!command.isEmpty() && !linkPlaced) command << link;
  return command;
}

std::optional<QStringList> WebPageHandlerCommand(const QString& link) {
  QProcess query;
  query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
  if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
    return std::nullopt;
  }
  const QString desktopId = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
  if (desktopId.isEmpty()) return std::nullopt;
  const auto exec = DesktopExec(desktopId);
  if (!exec) return std::nullopt;
  QStringList command = ExpandDesktopExec(*exec, link);
  if (command.isEmpty()) return std::nullopt;
  return command;
}

bool OpenLink(const QUrl& link) {
  if (QDesktopServices::openUrl(link)) return true;
  const auto command = WebPageHandlerCommand(link.toString());
  if (!command) return false;
  // Started directly, without a shell: the link is one argument.
  return QProcess::startDetached(command->front(), command->mid(1));
}

}  // namespace quorvel::ui
