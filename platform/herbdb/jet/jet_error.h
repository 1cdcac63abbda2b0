#pragma once

#include <stdexcept>

namespace quorvel::herbdb {

// The file is not a Jet database, or the part being read is damaged.
class JetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quorvel::herbdb
