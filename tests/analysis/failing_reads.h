#pragma once
// Reads of a file that fail part way through it, as a bad sector or a dropped share makes them
// fail, for the readers that take their read function as a TextLines::ReadAt.

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace nv4test {

// While one is alive, Read reads as pread does up to byte `at`, and fails there with EIO: a read
// that reaches it gets the bytes before it, the next read fails. Set before any thread reads.
class FailingReads {
 public:
  explicit FailingReads(long long at) { FailAt() = at; }
  ~FailingReads() { FailAt() = -1; }
  FailingReads(const FailingReads&) = delete;
  FailingReads& operator=(const FailingReads&) = delete;

  static ssize_t Read(int fd, void* to, std::size_t bytes, off_t offset) {
    const long long at = FailAt();
    if (at >= 0 && offset + static_cast<long long>(bytes) > at) {
      if (offset >= at) {
        errno = EIO;
        return -1;
      }
      bytes = static_cast<std::size_t>(at - offset);
    }
    return ::pread(fd, to, bytes, offset);
  }

 private:
  static long long& FailAt() {
    static long long at = -1;
    return at;
  }
};

}  // namespace nv4test
