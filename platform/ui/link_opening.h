#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace quorvel::ui {

// Opens a link as the desktop's shell does, without waiting for it. First the desktop's
// handler of the link's scheme (xdg-open), which has opened it when it ends with exit
// status 0; when it fails or cannot start, the program registered for web pages (".htm"
// files), started with the link as its argument, which has opened it when it starts.
// `done` hears once whether either opened the link, from the event loop as a rule. No
// shell sees the link: every program gets it as one argument of its own.
void OpenLink(const QString& link, std::function<void(bool opened)> done);

// The program of the desktop entry `desktopId` in the applications folders and its
// arguments for `link`; nothing when there is no such entry or it names no program.
std::optional<QStringList> DesktopEntryCommand(const QString& desktopId, const QString& link);

// Fills a desktop entry's Exec line for one link: %u, %U, %f and %F become the link, other
// field codes go; a line with none gets the link at its end.
QStringList ExpandDesktopExec(const QString& exec, const QString& link);

}  // namespace quorvel::ui
