#include "bench_application.h"

#include <QApplication>
#include <cstdlib>

namespace quorvel::bench {

void EnsureBenchApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "quorvel-bench";
  static char* argv[] = {name, nullptr};
  // Lives as long as the process: the benchmarks' windows are never destroyed.
  new QApplication(argc, argv);
}

}  // namespace quorvel::bench
