// The real start-up in a child process, from program folders laid out as the build lays
// out its own: unusual folder names, a folder that cannot be entered, and every way the
// settings file quorvel.ini can fail to serve.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "other_user.h"
#include "program_settings.h"
#include "settingsdb/create_settings_database.h"
#include "settingsdb/settings_error.h"
#include "settingsdb/settings_file_format.h"
#include "temp_folder.h"
#include "text/gbk.h"

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;
namespace sdb = settingsdb;

const fs::path kBuiltProgramFolder = QUORVEL_PROGRAM_DIR;

std::string SettingsPassword() {
  return ReadProgramSettings((kBuiltProgramFolder / "quorvel.ini").string()).settingsDatabasePassword;
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteViewModeFile(const fs::path& path, std::int32_t mode) {
  sdb::SettingsTable table;
  table.fields.push_back({"mode", sdb::SettingsFieldType::kInt32});
  table.records.push_back({mode});
  ASSERT_EQ(sdb::CreateSettingsDatabaseFile(path.string(), table, SettingsPassword()), sdb::kSettingsOk);
}

std::int32_t StoredViewMode(const fs::path& path) {
  const std::string bytes = ReadText(path);
  sdb::SettingsTable table;
  const std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
  if (sdb::DecodeSettingsFile(file, SettingsPassword(), table) != sdb::kSettingsOk) return -1;
  return std::get<std::int32_t>(table.records.at(0).at(0));
}

// A program folder: the probe as the program "quorvel", and the built drug.dat and
// quorvel.ini; flag.edb holds view mode 3, so that start-up's write of 1 shows.
void MakeProgramFolder(const fs::path& folder) {
  fs::create_directories(folder);
  std::error_code linkError;
  fs::create_hard_link(QUORVEL_STARTUP_PROBE, folder / "quorvel", linkError);
  if (linkError) fs::copy_file(QUORVEL_STARTUP_PROBE, folder / "quorvel");
  fs::copy_file(kBuiltProgramFolder / "drug.dat", folder / "drug.dat");
  fs::copy_file(kBuiltProgramFolder / "quorvel.ini", folder / "quorvel.ini");
  WriteViewModeFile(folder / "flag.edb", 3);
}

struct ProgramRun {
  int exitCode = -1;
  std::vector<std::string> lines;  // what the probe printed
};

// Starts the program from `workingFolder`: by its path, or by an open descriptor of it
// (`program` < 0 means the path), maybe as another user.
ProgramRun StartProgramAt(const fs::path& executable, const fs::path& workingFolder, const UserIdentity* user = nullptr,
                   int program = -1) {
  int output[2];
  if (pipe(output) != 0) throw std::runtime_error("pipe failed");
  const std::string path = executable.string();
  char* const arguments[] = {const_cast<char*>(path.c_str()), nullptr};
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    dup2(output[1], STDOUT_FILENO);
    close(output[0]);
    close(output[1]);
    if (chdir(workingFolder.c_str()) != 0 || (user != nullptr && !BecomeUser(*user))) _exit(126);
    if (program >= 0) {
      fexecve(program, arguments, environ);
    } else {
      execv(path.c_str(), arguments);
    }
    _exit(127);
  }
  close(output[1]);
  std::string printed;
  char buffer[4096];
  for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    printed.append(buffer, static_cast<std::size_t>(n));
  }
  close(output[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ProgramRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  return run;
}

// The runtime-error stop's box as the probe prints it.
std::string StopBox(const std::string& message) {
  return "box 错误|运行时出错!\\r\\n\\r\\n错误信息：" + message + "\\r\\n";
}

const std::vector<std::string> kStartedWithoutABox{"ended 0"};

TEST(StartUp, RunsFromAFolderWhoseNameHoldsABackslashOrBytesThatAreNotUtf8) {
  for (const std::string name : {"草药\\查询", "\xFF\xFE草药", "a\\\xB2\xDD"}) {
    SCOPED_TRACE(name);
    TempFolder top;
    const fs::path folder = top / name;
    MakeProgramFolder(folder);
    // Started from a folder with a flag.edb of its own, which must stay as it is.
    const fs::path elsewhere = top / "elsewhere";
    fs::create_directory(elsewhere);
    WriteViewModeFile(elsewhere / "flag.edb", 3);
    const std::string untouched = ReadText(elsewhere / "flag.edb");

    const ProgramRun run = StartProgramAt(folder / "quorvel", elsewhere);
    EXPECT_EQ(run.lines, kStartedWithoutABox) << "the category tree read drug.dat, flag.edb was written";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(StoredViewMode(folder / "flag.edb"), 1);
    EXPECT_EQ(ReadText(elsewhere / "flag.edb"), untouched);
  }
}

TEST(StartUp, AProgramFolderThatCannotBeEnteredIsTheRuntimeErrorStop) {
  TempFolder top;
  const fs::path folder = top / "gone";
  MakeProgramFolder(folder);
  // Started from its descriptor after its folder went: the executable's path names a folder
  // that no longer exists.
  const int program = open((folder / "quorvel").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(program, 0);
  fs::remove_all(folder);
  const ProgramRun run = StartProgramAt(folder / "quorvel", top.Path(), nullptr, program);
  close(program);
  EXPECT_EQ(run.lines, std::vector<std::string>{StopBox("不能把程序所在的文件夹设为当前目录：" + folder.string())});
  EXPECT_EQ(run.exitCode, 255);
}

// One way quorvel.ini can be, and the stop's message; none for a file that serves.
struct SettingsFileCase {
  std::string name;
  std::function<void(const fs::path& ini)> make;
  std::string problem;  // after the file's path; empty when start-up goes on
  bool asAnotherUser = false;
};

void PrintTo(const SettingsFileCase& c, std::ostream* out) { *out << c.name; }

// The shipped file with the lines that contain `text` left out.
std::string ShippedWithout(const std::string& text) {
  std::istringstream lines(ReadText(kBuiltProgramFolder / "quorvel.ini"));
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    if (line.find(text) == std::string::npos) kept += line + "\n";
  }
  return kept;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The shipped file with the password line of `section` holding `line` instead.
std::string ShippedWithPasswordLine(const std::string& section, const std::string& line) {
  const std::string shipped = ReadText(kBuiltProgramFolder / "quorvel.ini");
  const auto at = shipped.find("\npassword=", shipped.find("[" + section + "]"));
  const auto end = shipped.find('\n', at + 1);
  return shipped.substr(0, at + 1) + line + shipped.substr(end);
}

const SettingsFileCase kSettingsFileCases[] = {
    {"Missing", [](const fs::path& ini) { fs::remove(ini); }, "找不到设置文件 "},
    {"Empty", [](const fs::path& ini) { WriteText(ini, ""); }, " 是空的"},
    {"Unreadable", [](const fs::path& ini) { fs::permissions(ini, fs::perms::none); }, "不能读取设置文件 ", true},
    {"SavedAsGbk", [](const fs::path& ini) { WriteText(ini, Gbk(ReadText(ini))); }, " 不是 UTF-8 编码的 INI 文本"},
    {"Garbled",
     [](const fs::path& ini) { WriteText(ini, Replaced(ReadText(ini), "[settings_database]", "[settings_database")); },
     " 的格式有误"},
    {"WithoutTheHerbDatabasePassword",
     [](const fs::path& ini) { WriteText(ini, ShippedWithPasswordLine("herb_database", "old_password=x")); },
     " 缺少 [herb_database] password"},
    {"WithoutEitherPassword", [](const fs::path& ini) { WriteText(ini, ShippedWithout("password=")); },
     " 缺少 [herb_database] password、[settings_database] password"},
};

class StartUpSettingsFile : public ::testing::TestWithParam<SettingsFileCase> {};

TEST_P(StartUpSettingsFile, TheStopSaysWhatIsWrongWithWhichFile) {
  const SettingsFileCase& c = GetParam();
  TempFolder top;
  fs::permissions(top.Path(), static_cast<fs::perms>(0755));
  const fs::path folder = top / "quorvel";
  MakeProgramFolder(folder);
  const fs::path ini = folder / "quorvel.ini";
  c.make(ini);
  // Root reads any file: the unreadable one is tried by another user.
  const UserIdentity* user = c.asAnotherUser && CanSwitchUsers() ? &kUserA : nullptr;

  const ProgramRun run = StartProgramAt(folder / "quorvel", top.Path(), user);
  const std::string message = c.problem.ends_with(' ') ? c.problem + ini.string() : "设置文件 " + ini.string() + c.problem;
  EXPECT_EQ(run.lines, std::vector<std::string>{StopBox(message)}) << "this box alone, before any other";
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(StoredViewMode(folder / "flag.edb"), 3) << "start-up stopped before the view mode";
}

INSTANTIATE_TEST_SUITE_P(Cases, StartUpSettingsFile, ::testing::ValuesIn(kSettingsFileCases),
                         [](const auto& info) { return info.param.name; });

TEST(StartUp, AnEmptyPasswordInTheSettingsFileIsAnEmptyPassword) {
  TempFolder top;
  const fs::path folder = top / "quorvel";
  MakeProgramFolder(folder);
  WriteText(folder / "quorvel.ini", ShippedWithPasswordLine("herb_database", "password="));

  // drug.dat has a password, so the program cannot connect to it, and says so.
  const ProgramRun run = StartProgramAt(folder / "quorvel", top.Path());
  EXPECT_EQ(run.lines, (std::vector<std::string>{"box 信息：|不能连接数据库！", "ended 0"}));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(StoredViewMode(folder / "flag.edb"), 1);
}

}  // namespace
}  // namespace quorvel::testing
