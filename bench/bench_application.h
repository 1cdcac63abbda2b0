#pragma once

// The benchmark process's one QApplication, made on first use: widgets need it, and the
// process has no main() of its own to make it in.

namespace quorvel::bench {

// Offscreen unless QT_QPA_PLATFORM names another platform.
void EnsureBenchApplication();

}  // namespace quorvel::bench
