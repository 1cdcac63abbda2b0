/*
 * Turns the JSON bytes of a form description into plain structs and kind names into UnitKind
 * values. ParseFormDescription checks the outer shape first, then reads the window object and
 * passes each array entry to ControlOf. A wrong outer shape or an entry that is no object makes
 * the whole result nothing, while a missing or mistyped field just takes its default. Names, kinds
 * and events are not checked here.
 */
#include "ui/form_description.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace quorvel::ui {

namespace {

// A missing key or a value that is not a string gives an empty string.
std::string Utf8(const QJsonObject& o, const char* key) { return o.value(key).toString().toStdString(); }

// Without an "events" object the map is empty. A handler name that is not a string is kept as an
// empty one.
std::map<std::string, std::string> EventsOf(const QJsonObject& o) {
  std::map<std::string, std::string> events;
  const QJsonObject bound = o.value("events").toObject();
  for (auto it = bound.begin(); it != bound.end(); ++it) {
    events[it.key().toStdString()] = it.value().toString().toStdString();
  }
  return events;
}

// Cannot fail. toInt() gives 0 for a missing value, a non-number and also a fraction, so a left of
// 10.5 becomes 0, not 10.
ControlDescription ControlOf(const QJsonObject& o) {
  ControlDescription c;
  c.name = Utf8(o, "name");
  c.kind = Utf8(o, "kind");
  c.left = o.value("left").toInt();
  c.top = o.value("top").toInt();
  c.width = o.value("width").toInt();
  c.height = o.value("height").toInt();
  c.visible = o.value("visible").toBool(true);
  c.enabled = o.value("enabled").toBool(true);
  c.tabStop = o.value("tabStop").toBool(false);
  c.tabOrder = o.value("tabOrder").toInt();
  c.tag = o.value("tag").toInt();
  c.caption = Gbk(Utf8(o, "caption"));
  c.picture = Utf8(o, "picture");
  c.events = EventsOf(o);
  // Keys that belong to one kind only, such as a link's "linkKind" and "target", are read from
  // this copy when the control is constructed.
  c.settings = o;
  return c;
}

}  // namespace

std::optional<FormDescription> ParseFormDescription(const QByteArray& description) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(description, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  const QJsonObject root = document.object();
  if (!root.value("window").isObject() || !root.value("controls").isArray()) return std::nullopt;

  FormDescription form;
  const QJsonObject window = root.value("window").toObject();
  form.window.name = Utf8(window, "name");
  form.window.title = Gbk(Utf8(window, "title"));
  form.window.icon = Utf8(window, "icon");
  form.window.left = window.value("left").toInt();
  form.window.top = window.value("top").toInt();
  form.window.width = window.value("width").toInt();
  form.window.height = window.value("height").toInt();
  form.window.centred = window.value("centred").toBool(true);
  form.window.sizable = window.value("sizable").toBool(true);
  form.window.enterMovesFocus = window.value("enterMovesFocus").toBool(true);
  form.window.escCloses = window.value("escCloses").toBool(false);
  form.window.events = EventsOf(window);

  for (const QJsonValue& entry : root.value("controls").toArray()) {
    // Skipping the entry instead would shift the later ones, and the loader pairs controls with
    // their descriptions by index.
    if (!entry.isObject()) return std::nullopt;
    form.controls.push_back(ControlOf(entry.toObject()));
  }
  return form;
}

// The match is exact, upper and lower case included. "Window" is not in the table, so a control
// entry cannot name it as its kind.
std::optional<UnitKind> KindFromName(const std::string& kindName) {
  static const std::map<std::string, UnitKind> kinds = {
      {"Button", UnitKind::Button},           {"EditBox", UnitKind::EditBox},
      {"Label", UnitKind::Label},             {"ShapeBox", UnitKind::ShapeBox},
      {"HyperLinker", UnitKind::HyperLinker}, {"TreeBox", UnitKind::TreeBox},
      {"StatusBar", UnitKind::StatusBar},     {"SplitterBar", UnitKind::SplitterBar},
      {"Timer", UnitKind::Timer},             {"Printer", UnitKind::Printer},
      {"DBConnection", UnitKind::DbConnection}, {"RecordSet", UnitKind::RecordSet},
  };
  const auto it = kinds.find(kindName);
  if (it == kinds.end()) return std::nullopt;
  return it->second;
}

}  // namespace quorvel::ui
