#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace quorvel::testing {

// A user of the machine as a child process takes it on: ids that no account needs to
// exist for, so the tests create none.
struct UserIdentity {
  uid_t uid;
  gid_t primaryGroup;
  std::vector<gid_t> moreGroups;
};

// Two users whose primary groups differ and who share kSharedGroup, as the members of a
// group that shares one program folder.
inline constexpr gid_t kSharedGroup = 54320;
inline const UserIdentity kUserA{54321, 54321, {kSharedGroup}};
inline const UserIdentity kUserB{54322, 54322, {kSharedGroup}};

// Only root may take on another user's ids.
bool CanSwitchUsers();

// Takes on `who` for the rest of the calling process; false when the system refuses.
// Only async-signal-safe calls, so a child may make it between fork and exec.
bool BecomeUser(const UserIdentity& who);

// Runs `body` in a forked child that has taken on `who`, and gives the child's exit code:
// body's result, 125 when the ids could not be taken, or 128 + the signal that ended it.
// The child only calls what `body` calls and ends with _exit, so it stays clear of Qt.
int RunAsUser(const UserIdentity& who, const std::function<int()>& body);

// Owner, group and permission bits, as chown and chmod set them.
void SetOwnership(const std::filesystem::path& path, uid_t owner, gid_t group, mode_t mode);

}  // namespace quorvel::testing
