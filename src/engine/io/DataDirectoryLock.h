#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// An exclusive hold on a data directory for the life of the object, so that two copies of the
/// game never save over each other. It is an advisory lock (`flock`) on a lock file in the
/// directory: the system drops it when the process ends however it ends, so a crash never
/// leaves the directory locked.
class DataDirectoryLock {
 public:
  static constexpr const char* FILE_NAME = "grimsew.lock";

  enum class Status {
    /// This process holds the directory.
    Held,
    /// Another process holds it.
    InUse,
    /// The lock file cannot be made or opened (a read-only directory, say); nothing is held.
    Unavailable,
  };

  /// Takes the lock on `directory` without waiting. `error` says why when it is not held.
  static DataDirectoryLock Acquire(const std::filesystem::path& directory, std::string& error);

  DataDirectoryLock(DataDirectoryLock&& other) noexcept;
  DataDirectoryLock& operator=(DataDirectoryLock&& other) noexcept;
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
  ~DataDirectoryLock();

  Status status() const { return _status; }
  bool held() const { return _status == Status::Held; }

 private:
  explicit DataDirectoryLock(Status status, int fd = -1) : _status(status), _fd(fd) {}

  Status _status;
  int _fd;
};

}  // namespace engine
