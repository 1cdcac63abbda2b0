#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace quorvel::ui {

// Opens a link as the desktop's shell does: with the handler of its scheme, and when that
// fails, with the program registered for opening web pages (".htm" files), given the link
// as its argument. True when either started.
bool OpenLink(const QUrl& link);

// The program registered for web pages and its arguments for `link`, from the desktop
// entry that `xdg-mime` names for text/html; nothing when there is none.
std::optional<QStringList> WebPageHandlerCommand(const QString& link);

// Fills a desktop entry's Exec line for one link: %u, %U, %f and %F become the link, other
// field codes go; a line with none gets the link at its end.
QStringList ExpandDesktopExec(const QString& exec, const QString& link);

}  // namespace quorvel::ui
