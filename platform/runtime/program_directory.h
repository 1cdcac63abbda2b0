#pragma once

#include <string>

#include "text/gbk.h"

namespace quorvel {

// Takes the program folder from the executable's real path, once, and makes it the
// current directory. On this platform the path separator is '/', which stands where the
// original design has its backslash.
void InitialiseProgramDirectory();

// The folder of the program's executable without a trailing separator (empty when the
// path holds none), as GBK text.
GbkString GetProgramDirectory();

// For tests that run the program's logic from a folder of their own choosing.
void SetProgramDirectoryForTesting(const std::string& utf8Path);

// A GBK path as the program writes it, with '\' taken as a separator, for opening files.
std::string GbkPathToLocal(const GbkString& gbkPath);

}  // namespace quorvel
