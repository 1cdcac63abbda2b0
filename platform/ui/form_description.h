#pragma once

// The form description: a JSON object with the window's own settings under "window" and
// its controls, in control order, under "controls". Names and captions are UTF-8 there.

#include <QByteArray>
#include <QJsonObject>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "text/gbk.h"
#include "ui/unit.h"

namespace quorvel::ui {

struct ControlDescription {
  std::string name;
  std::string kind;  // English kind name: "Button", "EditBox", "TreeBox", ...
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool visible = true;
  bool enabled = true;
  bool tabStop = false;
  int tabOrder = 0;
  int tag = 0;
  GbkString caption;
  std::string picture;                       // resource path, empty for none
  std::map<std::string, std::string> events;  // event name -> handler name
  QJsonObject settings;                      // the control's whole entry, for kind settings
};

struct WindowDescription {
  std::string name;
  GbkString title;
  std::string icon;
  int left = 0;    // outer position, used when the window is not centred
  int top = 0;
  int width = 0;   // outer size, frame included
  int height = 0;
  bool centred = true;
  bool sizable = true;
  bool enterMovesFocus = true;
  bool escCloses = false;
  std::map<std::string, std::string> events;
};

struct FormDescription {
  WindowDescription window;
  std::vector<ControlDescription> controls;
};

// Nothing when the bytes are not a form description at all (not JSON, no "window"
// object or no "controls" array).
std::optional<FormDescription> ParseFormDescription(const QByteArray& description);

// The kind of an English kind name; nothing for an unknown one.
std::optional<UnitKind> KindFromName(const std::string& kindName);

}  // namespace quorvel::ui
