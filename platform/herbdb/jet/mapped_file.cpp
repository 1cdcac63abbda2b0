#include "herbdb/jet/mapped_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace quorvel::herbdb {

namespace {

// The mappings the SIGBUS handler may mend. A handler can take no lock, so the slots are
// atomics: a slot is in use while its end is not zero.
struct GuardSlot {
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> lost{false};
};
constexpr int kGuardSlots = 256;
GuardSlot guardSlots[kGuardSlots];
std::mutex slotMutex;  // taken by the threads that claim and free slots, never by the handler
std::uintptr_t pageSize = 4096;
struct sigaction previousAction {};

void OnSigbus(int signal, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (GuardSlot& slot : guardSlots) {
    const std::uintptr_t end = slot.end.load(std::memory_order_acquire);
    const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
    if (end == 0 || address < begin || address >= end) continue;
    // The file is shorter than the mapping: zeros from this page to the end, and the
    // faulting read runs again on them.
    const std::uintptr_t from = address & ~(pageSize - 1);
    void* zeros = ::mmap(reinterpret_cast<void*>(from), end - from, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
                         -1, 0);
    if (zeros == MAP_FAILED) break;
    slot.lost.store(true, std::memory_order_release);
    return;
  }
  // Not a page of ours: what would have happened without this handler.
  if (previousAction.sa_flags & SA_SIGINFO) {
    previousAction.sa_sigaction(signal, info, context);
  } else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
    previousAction.sa_handler(signal);
  } else {
    // The fault repeats on return and takes the default action.
    ::sigaction(SIGBUS, &previousAction, nullptr);
  }
}

void InstallHandler() {
  pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  struct sigaction action {};
  action.sa_sigaction = OnSigbus;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, &previousAction);
}

// A free slot claimed for the range; -1 when every slot is taken.
int ClaimSlot(const std::uint8_t* data, std::size_t size) {
  static std::once_flag installed;
  std::call_once(installed, InstallHandler);
  const std::lock_guard lock(slotMutex);
  for (int i = 0; i < kGuardSlots; ++i) {
    GuardSlot& slot = guardSlots[i];
    if (slot.end.load(std::memory_order_relaxed) != 0) continue;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    slot.lost.store(false, std::memory_order_relaxed);
    slot.begin.store(begin, std::memory_order_release);
    slot.end.store(begin + size, std::memory_order_release);
    return i;
  }
  return -1;
}

void FreeSlot(int index) {
  const std::lock_guard lock(slotMutex);
  guardSlots[index].end.store(0, std::memory_order_release);
  guardSlots[index].begin.store(0, std::memory_order_release);
}

}  // namespace

FileIdentity IdentityOf(const struct stat& s) {
  return {s.st_dev, s.st_ino, s.st_size, static_cast<long long>(s.st_mtim.tv_sec), s.st_mtim.tv_nsec};
}

bool IdentifyFile(const std::string& path, FileIdentity& identity) {
  struct stat s {};
  if (::stat(path.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return false;
  identity = IdentityOf(s);
  return true;
}

std::unique_ptr<MappedFile> MappedFile::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat s {};
  void* data = MAP_FAILED;
  if (::fstat(fd, &s) == 0 && S_ISREG(s.st_mode) && s.st_size > 0) {
    data = ::mmap(nullptr, static_cast<std::size_t>(s.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  }
  if (data == MAP_FAILED) {
    ::close(fd);
    return nullptr;
  }
  const auto size = static_cast<std::size_t>(s.st_size);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  const int slot = ClaimSlot(bytes, size);
  if (slot < 0) {
    ::munmap(data, size);
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<MappedFile>(new MappedFile(fd, bytes, size, IdentityOf(s), slot));
}

MappedFile::MappedFile(int fd, const std::uint8_t* data, std::size_t size, const FileIdentity& identity, int guardSlot)
    : fd_(fd), data_(data), size_(size), identity_(identity), guardSlot_(guardSlot) {}

MappedFile::~MappedFile() {
  FreeSlot(guardSlot_);
  ::munmap(const_cast<std::uint8_t*>(data_), size_);
  ::close(fd_);
}

bool MappedFile::ReadAt(std::size_t offset, std::uint8_t* into, std::size_t size) const {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd_, into + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      guardSlots[guardSlot_].lost.store(true, std::memory_order_release);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool MappedFile::LostPages() const { return guardSlots[guardSlot_].lost.load(std::memory_order_acquire); }

}  // namespace quorvel::herbdb
