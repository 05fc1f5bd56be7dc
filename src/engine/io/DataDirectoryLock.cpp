#include "engine/io/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace engine {

DataDirectoryLock DataDirectoryLock::Acquire(const std::filesystem::path& directory,
                                             std::string& error) {
  const std::filesystem::path path = directory / FILE_NAME;
  // The lock file holds nothing; a link planted under its name is not followed.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // A lock file that exists in a directory we may not write to still locks.
  if (fd < 0 && (errno == EACCES || errno == EROFS))
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    error = "cannot open " + path.string() + ": " + std::generic_category().message(errno);
    return DataDirectoryLock(Status::Unavailable);
  }
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return DataDirectoryLock(Status::Held, fd);
  const int why = errno;
  ::close(fd);
  if (why == EWOULDBLOCK) {
    error = "another copy of the game is using " + directory.string();
    return DataDirectoryLock(Status::InUse);
  }
  error = "cannot lock " + path.string() + ": " + std::generic_category().message(why);
  return DataDirectoryLock(Status::Unavailable);
}

DataDirectoryLock::DataDirectoryLock(DataDirectoryLock&& other) noexcept
    : _status(other._status), _fd(std::exchange(other._fd, -1)) {
  other._status = Status::Unavailable;
}

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept {
  if (this != &other) {
    if (_fd >= 0) ::close(_fd);
    _status = std::exchange(other._status, Status::Unavailable);
    _fd = std::exchange(other._fd, -1);
  }
  return *this;
}

DataDirectoryLock::~DataDirectoryLock() {
  // Closing the last descriptor releases the lock.
  if (_fd >= 0) ::close(_fd);
}

}  // namespace engine
