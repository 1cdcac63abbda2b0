#include "runtime/program_directory.h"

#include <filesystem>
#include <system_error>

namespace quorvel {

namespace {
GbkString& ProgramDirectory() {
  static GbkString directory;
  return directory;
}

GbkString FolderOf(const std::string& utf8Path) {
  const auto slash = utf8Path.rfind('/');
  if (slash == std::string::npos) return {};
  return Gbk(utf8Path.substr(0, slash));
}
}  // namespace

void InitialiseProgramDirectory() {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  ProgramDirectory() = error ? GbkString{} : FolderOf(executable.string());
  if (!ProgramDirectory().empty()) {
    std::filesystem::current_path(GbkPathToLocal(ProgramDirectory()), error);
  }
}

GbkString GetProgramDirectory() { return ProgramDirectory(); }

void SetProgramDirectoryForTesting(const std::string& utf8Path) { ProgramDirectory() = Gbk(utf8Path); }

std::string GbkPathToLocal(const GbkString& gbkPath) {
  std::string local = GbkToUtf8(gbkPath);
  for (char& c : local) {
    if (c == '\\') c = '/';
  }
  return local;
}

}  // namespace quorvel
