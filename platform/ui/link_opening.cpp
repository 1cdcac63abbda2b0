#include "ui/link_opening.h"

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

// Runs a program without waiting for it; `ended` hears whether it started and ended with
// exit status 0, and what it wrote to its standard output when that is kept. The process
// object lives until then and no longer; the program outlives it if this program ends first.
void RunToEnd(const QString& program, const QStringList& arguments, bool keepOutput,
              const std::function<void(bool succeeded, const QByteArray& output)>& ended) {
  auto* process = new QProcess;
  process->setStandardInputFile(QProcess::nullDevice());
  if (!keepOutput) process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  const auto finish = [process, ended](bool succeeded) {
    const QByteArray output = process->readAllStandardOutput();
    process->deleteLater();
    ended(succeeded, output);
  };
  QObject::connect(process, &QProcess::finished, process, [finish](int code, QProcess::ExitStatus status) {
    finish(status == QProcess::NormalExit && code == 0);
  });
  // A program that cannot start reports no end; every other error is followed by one.
  QObject::connect(process, &QProcess::errorOccurred, process, [finish](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) finish(false);
  });
  process->start(program, arguments);
}

void OpenWithWebPageHandler(const QString& link, const std::function<void(bool)>& done) {
  RunToEnd(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")}, true,
           [link, done](bool answered, const QByteArray& output) {
             const QString desktopId = QString::fromLocal8Bit(output).trimmed();
             const auto command =
                 answered && !desktopId.isEmpty() ? DesktopEntryCommand(desktopId, link) : std::nullopt;
             done(command && QProcess::startDetached(command->front(), command->mid(1)));
           });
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

std::optional<QStringList> DesktopEntryCommand(const QString& desktopId, const QString& link) {
  const auto exec = DesktopExec(desktopId);
  if (!exec) return std::nullopt;
  QStringList command = ExpandDesktopExec(*exec, link);
  if (command.isEmpty()) return std::nullopt;
  return command;
}

void OpenLink(const QString& link, std::function<void(bool opened)> done) {
  RunToEnd(QStringLiteral("xdg-open"), {link}, false, [link, done](bool opened, const QByteArray&) {
    if (opened) {
      done(true);
    } else {
      OpenWithWebPageHandler(link, done);
    }
  });
}

}  // namespace quorvel::ui
