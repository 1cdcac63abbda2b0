// One settings database used by several processes and users at once: a program folder
// shared by a group, a folder its users may not write, writers killed half-way, readers
// during writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

#include "other_user.h"
#include "settings_fixture.h"
#include "settingsdb/in_place_write.h"
#include "settingsdb/settings_database.h"
#include "temp_folder.h"

namespace quorvel::testing {
namespace {

using namespace sdb;
namespace fs = std::filesystem;

const std::string kPassword = "shared-file-pw";

// Stores `mode` the way the view-mode store does: 0, or the failed step's code made positive
// (so that it can be a child's exit code).
int WriteMode(const fs::path& file, std::int32_t mode) {
  if (!OpenSettingsDatabase(file.string(), "flag", false, SettingsShareMode::kNone, kPassword)) {
    // An exit status keeps only the low 8 bits, so a negative code would not come back as itself:
    // -6 would arrive as 250, while 6 arrives as 6.
    return -GetSettingsErrorCode();
  }
  GoToFirstSettingsRecord();
  const bool written = OverwriteSettingsRecord(mode);
  // Fetched before the close, so that the code returned belongs to the overwrite whatever the
  // close does to it.
  const std::int32_t code = GetSettingsErrorCode();
  CloseSettingsDatabase();
  return written ? 0 : -code;
}

// The stored mode, or the open's code when the file could not be opened.
std::int32_t ReadMode(const fs::path& file) {
  if (!OpenSettingsDatabase(file.string(), "flag", false, SettingsShareMode::kNone, kPassword)) {
    // Callers tell a failed open from a mode by range alone: the modes stored here are 1 to 3, and
    // the error codes are negative.
    return GetSettingsErrorCode();
  }
  GoToFirstSettingsRecord();
  const SettingsValue value = ReadSettingsField(1);
  CloseSettingsDatabase();
  return std::get<std::int32_t>(value);
}

void MakeFlagFile(const fs::path& file, std::int32_t mode) {
  MakeSettingsFile(file, TableOf({mode}), kPassword);
}

// Sorted because a directory iterator gives no fixed order and callers compare the whole list. A
// temporary file left by a writer shows up as an extra name.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A failed stat is recorded as a test failure, but the caller goes on with a zeroed status.
struct stat StatusOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status;
}

// Waits until some process waits for a lock on `file`, as /proc/locks lists it ("->"), or
// until `gaveUp` turns true (the one that should wait did not). True when it was seen.
bool WaitForBlockedLock(const fs::path& file, const std::atomic<bool>& gaveUp) {
  // A line of /proc/locks names the file as major:minor:inode followed by a space. The colon and
  // the space keep inode 512 from matching 5123 or 4512.
  const std::string inode = ":" + std::to_string(StatusOf(file).st_ino) + " ";
  // Bounds the wait for a thread that neither blocks nor finishes; the result is then false.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!gaveUp && std::chrono::steady_clock::now() < deadline) {
    // Opened anew in each round, since the kernel generates the list when it is read.
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
      if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// A program folder and its flag.edb, owned and permitted as an installation sets them, and
// what a member of the group who writes the file must find afterwards.
struct SharedInstallCase {
  std::string name;
  gid_t folderGroup;
  mode_t folderMode;
  gid_t fileGroup;
  mode_t fileMode;
  bool writtenInPlace;  // the folder cannot take the new file, or it could not keep the group
};

void PrintTo(const SharedInstallCase& c, std::ostream* out) { *out << c.name; }

// Group members can replace the file in the first folder. In the second they count as others and
// have no write permission. The sticky bit in the third lets them create files but not rename over
// one owned by root. The fourth would allow the rename, but a user cannot give a new file a group
// he is not in, so replacing it would lose group 0.
const SharedInstallCase kSharedInstallCases[] = {
    {"GroupFolder", kSharedGroup, 0775, kSharedGroup, 0664, false},
    {"FolderTheUsersMayNotWrite", 0, 0755, kSharedGroup, 0664, true},
    {"StickyFolder", 0, 01777, kSharedGroup, 0664, true},
    {"FileOfAGroupTheWritersAreNotIn", 0, 0777, 0, 0666, true},
};

class SharedInstall : public ::testing::TestWithParam<SharedInstallCase> {};

// Each write runs in the identity of one user, and root checks the file after it. The first user
// writes again at the end because the second one's write may have left a file of his own, which
// the first must still be able to change.
TEST_P(SharedInstall, EveryUserOfTheGroupGoesOnWritingTheFile) {
  if (!CanSwitchUsers()) GTEST_SKIP() << "acting as the group's users takes root";
  const SharedInstallCase& c = GetParam();
  TempFolder top;
  // The users must be able to pass through the top folder to reach the one under test, whatever
  // mode it was created with.
  fs::permissions(top.Path(), static_cast<fs::perms>(0755));
  const fs::path folder = top / "quorvel";
  const fs::path file = folder / "flag.edb";
  fs::create_directory(folder);
  MakeFlagFile(file, 1);
  SetOwnership(file, 0, c.fileGroup, c.fileMode);
  SetOwnership(folder, 0, c.folderGroup, c.folderMode);
  const ino_t inode = StatusOf(file).st_ino;

  const std::pair<const UserIdentity*, std::int32_t> writes[] = {{&kUserA, 2}, {&kUserB, 3}, {&kUserA, 1}};
  for (const auto& [who, mode] : writes) {
    SCOPED_TRACE(::testing::Message() << "user " << who->uid << " writes " << mode);
    EXPECT_EQ(RunAsUser(*who, [&file, mode = mode] { return WriteMode(file, mode); }), 0);
    const struct stat status = StatusOf(file);
    EXPECT_EQ(status.st_gid, c.fileGroup);
    // The mask drops the file type bits: a regular file's 0100664 becomes 0664.
    EXPECT_EQ(status.st_mode & 07777, c.fileMode);
    // Only a write in place keeps the inode and the owner. A replacement is a new file that
    // belongs to its writer, so neither is checked for it.
    if (c.writtenInPlace) {
      EXPECT_EQ(status.st_ino, inode);
      EXPECT_EQ(status.st_uid, 0u);
    }
    EXPECT_EQ(ReadBack(file, kPassword), TableOf({mode}));
    EXPECT_EQ(Names(folder), std::vector<std::string>{"flag.edb"});
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedInstall, ::testing::ValuesIn(kSharedInstallCases),
                         [](const auto& info) { return info.param.name; });

// A flag.edb holding view mode 1, in a folder of its own.
class SharedSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override { MakeFlagFile(file_, 1); }
  TempFolder folder_;
  // Must stay below folder_: members are initialised in the order of declaration, and this one is
  // built from it.
  fs::path file_ = folder_ / "flag.edb";
};

// The folder is open to everyone, so a writer could replace the file by renaming a new one over
// it. The refusal must therefore come from the file's own mode, 0644, which gives the group no
// write permission.
TEST_F(SharedSettingsFile, AFileTheUserMayNotWriteIsStillRefused) {
  if (!CanSwitchUsers()) GTEST_SKIP() << "acting as another user takes root";
  fs::permissions(folder_.Path(), static_cast<fs::perms>(0777));
  SetOwnership(file_, 0, kSharedGroup, 0644);
  EXPECT_EQ(RunAsUser(kUserA, [this] { return WriteMode(file_, 2); }), -kFileNotAccessible);
  EXPECT_EQ(ReadBack(file_, kPassword), TableOf({std::int32_t{1}}));
}

// All rounds use the same folder and file, so the limit on names also shows that leftovers of
// killed writers do not pile up over 100 kills.
TEST_F(SharedSettingsFile, WritesKilledAtAnyMomentLeaveAWholeFileAndAtMostOneTemporaryFile) {
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      close(started[0]);
      for (int i = 0;; ++i) {
        // _exit skips the exit handlers and the stdio buffers that the child inherited from the
        // test process.
        if (WriteMode(file_, 1 + i % 3) != 0) _exit(1);
        if (i == 0 && write(started[1], "w", 1) != 1) _exit(2);
      }
    }
    // Has to come before the read: with this end still open here, a writer that died before its
    // first byte would leave the read blocked instead of returning 0.
    close(started[1]);
    char signal = 0;
    // Not an ASSERT, which would return from the test and leave the writer looping.
    EXPECT_EQ(read(started[0], &signal, 1), 1) << "the writer wrote once";
    close(started[0]);
    // Anywhere in one of the writes that follow.
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    // A writer that had already left through _exit(1) or _exit(2) is not changed by the kill, so
    // its status shows an exit and fails here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own, status " << status;

    const std::vector<std::string> names = Names(folder_.Path());
    ASSERT_TRUE(std::find(names.begin(), names.end(), "flag.edb") != names.end());
    ASSERT_LE(names.size(), 2u) << "temporary files: " << names.size() - 1;
    const std::int32_t mode = ReadMode(file_);
    ASSERT_TRUE(mode >= 1 && mode <= 3) << mode;
  }
}

TEST_F(SharedSettingsFile, WritersAtOnceLeaveOneWholeFileAndReadersSeeWholeFiles) {
  std::vector<pid_t> writers;
  for (int w = 0; w < 3; ++w) {
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      for (int i = 0; i < 300; ++i) {
        // Adding w makes the writers differ at the same step: at i = 0 they write 1, 2 and 3.
        if (WriteMode(file_, 1 + (i + w) % 3) != 0) _exit(1);
      }
      _exit(0);
    }
    writers.push_back(writer);
  }
  // Collected and checked after the loop, so that a bad read does not end the test while writers
  // still run.
  std::vector<std::int32_t> wrongReads;
  int running = static_cast<int>(writers.size());
  while (running > 0) {
    const std::int32_t mode = ReadMode(file_);
    if (mode < 1 || mode > 3) wrongReads.push_back(mode);
    // Recounted in each pass: with three writers of which one has just ended, it becomes 2. The
    // ended one's pid is set to 0 and skipped from then on, because waitpid would take 0 to mean
    // any child of the process group.
    running = 0;
    for (pid_t& writer : writers) {
      int status = 0;
      if (writer == 0) continue;
      if (waitpid(writer, &status, WNOHANG) == writer) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed, status " << status;
        writer = 0;
      } else {
        ++running;
      }
    }
  }
  EXPECT_EQ(wrongReads, std::vector<std::int32_t>{});
  EXPECT_EQ(Names(folder_.Path()), std::vector<std::string>{"flag.edb"});
  const std::int32_t mode = ReadMode(file_);
  EXPECT_TRUE(mode >= 1 && mode <= 3) << mode;
}

TEST_F(SharedSettingsFile, AReaderWaitsWhileAWriteInPlaceIsUnderway) {
  const std::optional<Bytes> written = EncodeSettingsFile(TableOf({std::int32_t{2}}), kPassword);
  ASSERT_TRUE(written);
  // The writer's half-done write, under its lock.
  Bytes half = FileBytes(file_);
  // Equal sizes let the new first half and the old second half form a file of normal length, which
  // only the lock keeps the reader from taking.
  ASSERT_EQ(half.size(), written->size());
  std::copy(written->begin(), written->begin() + static_cast<std::ptrdiff_t>(half.size() / 2), half.begin());
  const int fd = open(file_.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // flock belongs to the open file description, not to the process, so a thread of this same
  // process that opens the file itself is held up too.
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  ASSERT_EQ(pwrite(fd, half.data(), half.size(), 0), static_cast<ssize_t>(half.size()));

  std::atomic<bool> readerDone = false;
  std::int32_t seen = 0;
  std::thread reader([&] {
    seen = ReadMode(file_);
    readerDone = true;
  });
  const bool waited = WaitForBlockedLock(file_, readerDone);
  // The second half goes in before the close releases the lock. A failure is only recorded, as
  // returning here would destroy a joinable thread and terminate the program.
  EXPECT_EQ(pwrite(fd, written->data(), written->size(), 0), static_cast<ssize_t>(written->size()));
  close(fd);
  reader.join();
  EXPECT_TRUE(waited) << "the reader did not wait for the writer's lock";
  EXPECT_EQ(seen, 2);
}

// The reverse of the test above: the shared lock is held here, and WriteFileInPlace in the thread
// has to wait for it.
TEST_F(SharedSettingsFile, AWriteInPlaceWaitsForTheReaders) {
  const Bytes before = FileBytes(file_);
  const std::optional<Bytes> written = EncodeSettingsFile(TableOf({std::int32_t{3}}), kPassword);
  ASSERT_TRUE(written);
  // A reader in the middle of its read.
  const int fd = open(file_.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_SH), 0);

  std::atomic<bool> writerDone = false;
  int error = -1;
  std::thread writer([&] {
    error = WriteFileInPlace(file_.string(), *written);
    writerDone = true;
  });
  const bool waited = WaitForBlockedLock(file_, writerDone);
  // Compared while the shared lock is still held, so a writer that truncated or changed the file
  // before getting its own lock is caught.
  EXPECT_EQ(FileBytes(file_), before) << "written while the reader read";
  close(fd);
  writer.join();
  EXPECT_TRUE(waited) << "the writer did not wait for the reader's lock";
  EXPECT_EQ(error, 0);
  EXPECT_EQ(FileBytes(file_), *written);
  EXPECT_EQ(StatusOf(file_).st_size, static_cast<off_t>(written->size()));
}

}  // namespace
}  // namespace quorvel::testing
