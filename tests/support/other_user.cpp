/*
 * Runs test code under other ids in a forked child, whose exit status carries the result back.
 */
#include "other_user.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace quorvel::testing {

bool CanSwitchUsers() { return geteuid() == 0; }

bool BecomeUser(const UserIdentity& who) {
  // Groups go first and the user id last: once root's uid is given up, the process may no longer
  // change its groups.
  if (setgroups(who.moreGroups.size(), who.moreGroups.data()) != 0) return false;
  if (setresgid(who.primaryGroup, who.primaryGroup, who.primaryGroup) != 0) return false;
  return setresuid(who.uid, who.uid, who.uid) == 0;
}

int RunAsUser(const UserIdentity& who, const std::function<int()>& body) {
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) _exit(BecomeUser(who) ? body() : 125);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  // A child killed by SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void SetOwnership(const std::filesystem::path& path, uid_t owner, gid_t group, mode_t mode) {
  // The mode is set last, since chown may clear the set-user-ID and set-group-ID bits.
  if (chown(path.c_str(), owner, group) != 0 || chmod(path.c_str(), mode) != 0) {
    throw std::runtime_error("cannot set the ownership of " + path.string());
  }
}

}  // namespace quorvel::testing
