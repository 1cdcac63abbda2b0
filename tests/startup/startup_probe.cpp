// The program's real start-up for the tests: main() as the program has it, and besides it
// every message box printed on standard output and closed with OK, and the main window
// closed as soon as start-up is over. Prints, a line each:
//   box TITLE|TEXT      each box as it is shown, CR and LF in the text written as \r and \n
//   ended N             StartProgram's result, when it returns
// A runtime-error stop ends it with exit code 255 after its box.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "message_box_recorder.h"
#include "start_program.h"
#include "ui/operations.h"
#include "ui/system_look.h"
#include "ui/window_state.h"

namespace {
std::string OnOneLine(const std::string& text) {
  std::string line;
  for (const char c : text) {
    if (c == '\r') {
      line += "\\r";
    } else if (c == '\n') {
      line += "\\n";
    } else {
      line += c;
    }
  }
  return line;
}

// Loading the window lets pending events through, and a box opened by a handler has a loop
// of its own: only the program's message loop, after loading and outside every handler,
// closes the window, through the program's own close request.
void CloseTheMainWindowOnceStartUpIsOver() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* client = dynamic_cast<quorvel::ui::ClientWidget*>(widget);
    if (client == nullptr) continue;
    quorvel::ui::Window& window = client->Owner();
    const quorvel::ui::WindowState& state = window.State();
    if (state.Alive() && !state.loading && state.handlerDepth == 0) quorvel::ui::CloseWindowUnit(window);
  }
}
}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  quorvel::ui::ApplyProgramLook();
  const quorvel::testing::MessageBoxRecorder boxes([](const quorvel::testing::SeenMessageBox& box) {
    std::printf("box %s|%s\n", box.title.c_str(), OnOneLine(box.text).c_str());
    std::fflush(stdout);
  });
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, &CloseTheMainWindowOnceStartUpIsOver);
  closer.start(10);
  const int result = quorvel::StartProgram();
  std::printf("ended %d\n", result);
  return result;
}
