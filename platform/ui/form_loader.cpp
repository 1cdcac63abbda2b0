/*
 * Builds the start window from a form description, shows it, binds the program's handlers and
 * fires the first events, in that order. Handlers are bound only after showing, so the moves and
 * resizes that showing causes reach none of them. Showing runs nested event loops in which the
 * user can close the window, so the steps after it ask first whether it still exists. Controls and
 * their descriptions are matched by index throughout, which needs state.controls to keep the order
 * of form.controls.
 */
#include "ui/form_loader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <set>

#include "runtime/runtime_error.h"
#include "ui/control_factory.h"
#include "ui/form_description.h"
#include "ui/system_look.h"
#include "ui/window_event_filter.h"
#include "ui/window_state.h"

namespace quorvel::ui {

namespace {

// The window with its state and client widget. Where a control passes its window as owner, the
// window passes itself. An icon that cannot be loaded leaves the client's window icon unset.
class FormWindow final : public Window {
 public:
  explicit FormWindow(const WindowDescription& description)
      : Window(this, description.name, UnitKind::Window, 0, false, 0, nullptr) {
    state_ = std::make_unique<WindowState>();
    state_->enterMovesFocus = description.enterMovesFocus;
    state_->escCloses = description.escCloses;
    auto* client = new ClientWidget(*this);
    client->setWindowTitle(GbkToQString(description.title));
    const QPixmap icon = LoadPicture(description.icon);
    if (!icon.isNull()) client->setWindowIcon(QIcon(icon));
    state_->widget = client;
    SetWidget(client);
  }
};

// Lets the window system deliver what it has for a few milliseconds.
void Settle(int milliseconds) {
  // This nested loop delivers user input too, so the window may be closed when it returns.
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// The condition is tested before each wait of 10 ms, so one that already holds dispatches nothing.
// Running out of time is not reported; the caller simply goes on.
template <typename Condition>
void SettleUntil(Condition done, int timeoutMilliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMilliseconds) Settle(10);
}

// Gives nullptr for a window event that the kind does not have, before anything is created, and
// for a control that cannot be created, after destroying the half-built window.
Window* BuildWindow(const FormDescription& form) {
  for (const auto& [event, handler] : form.window.events) {
    if (!KindHasEvent(UnitKind::Window, event)) return nullptr;
  }
  Window& window = AdoptWindow(std::make_unique<FormWindow>(form.window));
  RegisterLiveWindow(window);
  WindowState& state = window.State();
  ClientWidget& client = *state.widget;

  std::set<std::string> names;
  for (const ControlDescription& description : form.controls) {
    // insert().second is false for a name already used, and CreateControl is then not called. Two
    // controls with empty names count as duplicates as well.
    std::unique_ptr<Unit> unit = names.insert(description.name).second
                                     ? CreateControl(window, client, description)
                                     : nullptr;
    if (!unit) {
      window.Destroy();
      return nullptr;
    }
    // state.controls and unitOfWidget hold plain pointers, ownedControls the ownership. The move
    // has to come last, because unit is null after it.
    state.controls.push_back(unit.get());
    if (QWidget* widget = unit->Widget()) state.unitOfWidget.insert(widget, unit.get());
    state.ownedControls.push_back(std::move(unit));
  }
  // The first control lies on top of all others.
  for (auto it = state.controls.rbegin(); it != state.controls.rend(); ++it) {
    // Each raise() goes above the earlier ones: three controls are raised as 2, 1, 0, which leaves
    // 0 on top.
    if (QWidget* widget = (*it)->Widget()) widget->raise();
  }
  for (std::size_t i = 0; i < form.controls.size(); ++i) {
    // The client is not shown yet. A child hidden explicitly here stays hidden when client.show()
    // shows the others.
    if (QWidget* widget = state.controls[i]->Widget()) widget->setVisible(form.controls[i].visible);
  }

  state.eventFilter = std::make_unique<WindowEventFilter>(window);
  // Installed on the application, the filter sees the events of all its widgets, not only this
  // window's. It goes in once the controls are complete.
  qApp->installEventFilter(state.eventFilter.get());
  return &window;
}

// The designed outer size with the frame, centred on the screen or at the designed
// place. The frame is known only once the window manager has framed the window, so the
// client is sized again then.
// The user may close the window while it is being shown; it is gone then, and nothing
// more is done with it.
void ShowWindow(Window& window, const WindowDescription& description) {
  ClientWidget& client = *window.State().widget;
  // Asks the Window object even after it was closed, so closing must not free that object. The
  // client widget may be gone by then, which is why the conditions below test gone() before they
  // touch it.
  const auto gone = [&window] { return !window.Exists(); };
  const int width = description.width;
  const int height = description.height;
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // A window 1000 wide on a screen 1920 wide starts 460 from the screen's left edge. One wider
  // than the screen gets a negative offset: 2000 gives -40.
  const QPoint position = description.centred ? QPoint(screen.x() + (screen.width() - width) / 2,
                                                       screen.y() + (screen.height() - height) / 2)
                                              : QPoint(description.left, description.top);
  client.resize(width, height);
  client.DockStatusBars();
  client.move(position);
  client.show();
  client.activateWindow();
  if (gone()) return;
  SettleUntil([&] { return gone() || (client.windowHandle() != nullptr && client.windowHandle()->isExposed()); }, 2000);
  if (gone()) return;

  // With a designed size of 800 x 600 and a frame that adds 2 and 30, the client becomes 798 x
  // 570. A null difference means there is no frame and the first size was already right.
  const QSize frame = client.frameGeometry().size() - client.size();
  if (!frame.isNull()) {
    const QSize wanted(width - frame.width(), height - frame.height());
    client.resize(wanted);
    client.move(position);
    SettleUntil([&] { return gone() || (client.size() == wanted && client.frameGeometry().topLeft() == position); },
                1000);
    if (gone()) return;
  }
  // Has to come last: a fixed size set earlier would hold off the resize that allows for the
  // frame.
  if (!description.sizable) client.setFixedSize(client.size());
}

// Goes from the event to its handler name, then from the name to the function. If either is
// missing the Handler is empty, which the callers' if conditions treat as unbound.
Handler Lookup(const HandlerTable& table, const std::map<std::string, std::string>& events, const char* event) {
  const auto bound = events.find(event);
  if (bound == events.end()) return {};
  const auto handler = table.find(bound->second);
  return handler == table.end() ? Handler{} : handler->second;
}

// Each lambda holds its own copy of the handler, so the table need not outlive this call. An event
// bound to a kind that has no branch for it is ignored.
void BindHandlers(Window& window, const FormDescription& form, const HandlerTable& table) {
  if (Handler h = Lookup(table, form.window.events, "created")) window.onCreated = [h] { h({}); };
  if (Handler h = Lookup(table, form.window.events, "moved")) window.onMoved = [h] { h({}); };
  if (Handler h = Lookup(table, form.window.events, "resized")) window.onResized = [h] { h({}); };

  const auto& controls = window.State().controls;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    Unit* unit = controls[i];
    const auto& events = form.controls[i].events;
    if (Handler h = Lookup(table, events, "gotFocus")) unit->onGotFocus = [h] { h({}); };
    if (auto* button = dynamic_cast<Button*>(unit)) {
      if (Handler h = Lookup(table, events, "clicked")) button->onClicked = [h] { h({}); };
    } else if (auto* box = dynamic_cast<EditBox*>(unit)) {
      if (Handler h = Lookup(table, events, "textChanged")) box->onTextChanged = [h] { h({}); };
      if (Handler h = Lookup(table, events, "keyDown")) {
        // Ctrl+A arrives as {65, 1}: the key code first, then the shift state.
        box->onKeyDown = [h](int keyCode, int shiftState) { h({keyCode, shiftState}); };
      }
    } else if (auto* tree = dynamic_cast<TreeBox*>(unit)) {
      if (Handler h = Lookup(table, events, "selectionChanged")) tree->onSelectionChanged = [h](int cause) { h({cause}); };
    } else if (auto* bar = dynamic_cast<SplitterBar*>(unit)) {
      if (Handler h = Lookup(table, events, "positionChanged")) {
        bar->onPositionChanged = [h](int oldLeft, int newLeft) { h({oldLeft, newLeft}); };
      }
    } else if (auto* timer = dynamic_cast<Timer*>(unit)) {
      if (Handler h = Lookup(table, events, "tick")) timer->onTick = [h] { h({}); };
    }
  }
}

}  // namespace

Window& LoadStartWindow(const QByteArray& description, const std::function<HandlerTable(Window&)>& bind) {
  const std::optional<FormDescription> form = ParseFormDescription(description);
  // ReportRuntimeError must not return, here or below, because the following lines dereference
  // form and window.
  if (!form) ReportRuntimeError(std::nullopt, Gbk("载入窗口模板数据段出错!"));
  // The platform ends the program when its windows are gone, not Qt.
  QApplication::setQuitOnLastWindowClosed(false);
  Window* window = BuildWindow(*form);
  if (window == nullptr) ReportRuntimeError(std::nullopt, Gbk("载入启动窗口失败"));

  ShowWindow(*window, form->window);
  // An empty bind leaves all events without handlers. When the window was closed while being
  // shown, bind is not asked at all.
  if (bind && window->Exists()) BindHandlers(*window, *form, bind(*window));
  window->State().loading = false;

  // Each of the first events only while the window is still there.
  const auto alive = [window] { return window->State().Alive(); };
  // A handler may close the window, so alive() is asked again before the next event.
  if (alive()) FireEvent(*window, window->onCreated);
  if (alive()) FireEvent(*window, window->onMoved);
  if (alive()) FireEvent(*window, window->onResized);
  // The window may be closed by now; the caller gets the reference all the same.
  return *window;
}

}  // namespace quorvel::ui
