// A second instance for the tests: works on flag.edb in the folder given, with the password
// read from its standard input, and prints each mode it reads on a line of its own.
//   view_mode_peer FOLDER write MODE | read | read-many COUNT
// Message boxes are closed as they come; a stop ends it with exit code 255.
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "message_box_recorder.h"
#include "program_settings.h"
#include "view_mode_store.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  if (argc < 3 || chdir(argv[1]) != 0) return 2;
  quorvel::ProgramSettings settings;
  std::getline(std::cin, settings.settingsDatabasePassword);
  quorvel::SetProgramSettingsForTesting(settings);
  quorvel::testing::MessageBoxRecorder recorder(
      [](const quorvel::testing::SeenMessageBox& box) { std::fprintf(stderr, "box: %s\n", box.text.c_str()); });

  const std::string command = argv[2];
  if (command == "write" && argc == 4) {
    quorvel::WriteViewMode(std::atoi(argv[3]));
  } else if (command == "read") {
    std::printf("%d\n", quorvel::ReadViewMode());
  } else if (command == "read-many" && argc == 4) {
    for (int i = std::atoi(argv[3]); i > 0; --i) std::printf("%d\n", quorvel::ReadViewMode());
  } else {
    return 2;
  }
  return recorder.Seen().empty() ? 0 : 1;
}
