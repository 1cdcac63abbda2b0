/*
 * Reads in binary mode, so line ends and zero bytes arrive unchanged; an empty file gives an empty
 * string.
 */
#include "tool_files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quorvel::jet {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace quorvel::jet
