#include "runtime/program_directory.h"

#include <unistd.h>

#include <optional>
#include <vector>

#include "runtime/runtime_error.h"

namespace quorvel {

namespace {
struct ProgramFolder {
  std::string localPath;  // without a trailing '/': empty for the root folder
  GbkString text;
};

std::optional<ProgramFolder>& Folder() {
  static std::optional<ProgramFolder> folder;
  return folder;
}

// The executable's path, bytes as the system gives them; nothing when it cannot be read.
std::optional<std::string> ExecutablePath() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

ProgramFolder FolderNamed(const std::string& localPath) { return {localPath, LocalPathToGbk(localPath)}; }

std::string WithSlashes(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}
}  // namespace

void InitialiseProgramDirectory() {
  const std::optional<std::string> executable = ExecutablePath();
  const auto slash = executable ? executable->rfind('/') : std::string::npos;
  if (slash == std::string::npos) {
    ReportRuntimeError(std::nullopt, Gbk("找不到程序所在的文件夹"));
  }
  Folder() = FolderNamed(executable->substr(0, slash));
  if (chdir(ProgramDirectoryLocalPath().c_str()) != 0) {
    ReportRuntimeError(std::nullopt, Gbk("不能把程序所在的文件夹设为当前目录：") + Folder()->text);
  }
}

GbkString GetProgramDirectory() { return Folder() ? Folder()->text : GbkString(); }

std::string ProgramDirectoryLocalPath() {
  if (!Folder()) return {};
  return Folder()->localPath.empty() ? "/" : Folder()->localPath;
}

std::string ProgramFileLocalPath(const std::string& name) {
  return (Folder() ? Folder()->localPath : std::string()) + "/" + name;
}

void SetProgramDirectoryForTesting(const std::string& localPath) { Folder() = FolderNamed(localPath); }

std::string GbkPathToLocal(const GbkString& gbkPath) {
  if (Folder() && !Folder()->text.empty() && gbkPath.starts_with(Folder()->text)) {
    const std::size_t end = Folder()->text.size();
    // The folder's text is whole characters, so the byte after it starts a character.
    if (gbkPath.size() == end) return ProgramDirectoryLocalPath();
    if (gbkPath[end] == '\\') return Folder()->localPath + "/" + WithSlashes(GbkToUtf8(gbkPath.substr(end + 1)));
  }
  // '\' never occurs inside a UTF-8 character, so converting first keeps GBK characters whose
  // second byte is 0x5C whole.
  return WithSlashes(GbkToUtf8(gbkPath));
}

GbkString LocalPathToGbk(const std::string& localPath) { return Gbk(localPath); }

}  // namespace quorvel
