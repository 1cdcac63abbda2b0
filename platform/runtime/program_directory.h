#pragma once

#include <string>

#include "text/gbk.h"

namespace quorvel {

// The program folder is known twice: as the bytes the system names it by (local path),
// which every open uses, and as GBK text, which the program's logic works with
// (GetProgramDirectory). The text is the bytes read as UTF-8, so a name that is not UTF-8
// shows with replacement characters, but the files in the folder are still opened by the
// folder's own bytes: GbkPathToLocal maps the folder's text back to them.

// Takes the program folder from the executable's real path, once, and makes it the current
// directory. When the folder cannot be found or entered, the runtime-error stop names it.
// On this platform the path separator is '/', which stands where the original design has
// its backslash.
void InitialiseProgramDirectory();

// The folder of the program's executable without a trailing separator (empty when the
// executable lies in the root folder), as GBK text.
GbkString GetProgramDirectory();

// The same folder as the local path the system names it by ("/" for the root folder).
std::string ProgramDirectoryLocalPath();

// The local path of the file `name` in the program folder.
std::string ProgramFileLocalPath(const std::string& name);

// For tests that run the program's logic from a folder of their own choosing.
void SetProgramDirectoryForTesting(const std::string& localPath);

// A GBK path as the program writes it, for opening the file. The program folder's text at
// its start, followed by '\' or ending it, stands for the folder's own bytes, whatever
// they hold (a backslash too); after it, and in any other path, '\' is a separator.
std::string GbkPathToLocal(const GbkString& gbkPath);

// A local path as the user is shown it, in GBK.
GbkString LocalPathToGbk(const std::string& localPath);

}  // namespace quorvel
