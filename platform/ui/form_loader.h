#pragma once

#include <QByteArray>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/window.h"

namespace quorvel::ui {

// An event's arguments in the order the event gives them (key code and shift state,
// selection cause, old and new left).
using EventArgs = std::vector<int>;
using Handler = std::function<void(const EventArgs&)>;
// Handlers by the names the form description binds its events to. An event whose handler
// name is missing from the table does nothing.
using HandlerTable = std::map<std::string, Handler>;

// Creates the window and its controls from the form description (no event reaches a
// handler meanwhile), asks `bind` for the handlers once everything exists, then fires the
// created, moved and resized events, each only while the window still exists.
// A description that cannot be read: the runtime-error stop "载入窗口模板数据段出错!";
// a window that cannot be created: "载入启动窗口失败".
Window& LoadStartWindow(const QByteArray& description, const std::function<HandlerTable(Window&)>& bind);

// Dispatches the program's events until no window of the program is left.
void RunMessageLoop();

}  // namespace quorvel::ui
