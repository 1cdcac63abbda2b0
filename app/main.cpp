/*
 * Creates the Qt application first, since widgets need one, then applies the look and starts the
 * program.
 */
#include <QApplication>

#include "start_program.h"
#include "ui/system_look.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  quorvel::ui::ApplyProgramLook();
  return quorvel::StartProgram();
}
