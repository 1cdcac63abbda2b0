#pragma once

// File reading for the command-line tools.

#include <string>

namespace quorvel::jet {

// The whole file; throws std::runtime_error when it cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace quorvel::jet
