/*
 * Reads a whole file into memory only if it is a regular file within a size limit. Check judges
 * the path by its metadata; Read starts with Check, opens the file, judges the open descriptor by
 * the same Verdict, then reads to the end while counting bytes. Failures come back as text, and
 * each exit after the open closes the descriptor.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {
namespace {

std::string ErrnoText(int error) {
  return std::generic_category().message(error);
}

std::string Verdict(const struct stat& info, std::uintmax_t maxBytes) {
  if (!S_ISREG(info.st_mode)) return "is not a regular file";
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    return "is larger than " + std::to_string(maxBytes) + " bytes";
  return {};
}

}  // namespace

std::string RegularFile::Check(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return errno == ENOENT ? std::string("does not exist") : ErrnoText(errno);
  return Verdict(info, maxBytes);
}

std::optional<std::string> RegularFile::Read(const std::filesystem::path& path,
                                             std::uintmax_t maxBytes, std::string& error) {
  // Looked at before it is opened: opening some devices already does something.
  error = Check(path, maxBytes);
  if (!error.empty()) return std::nullopt;
  // Without blocking, so that a pipe put in its place since cannot hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot be opened: " + ErrnoText(errno);
    return std::nullopt;
  }
  // The path may have come to name another file since Check, so the opened one is judged itself.
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // The text is built before close, which may change errno.
    error = "cannot be examined: " + ErrnoText(errno);
    ::close(fd);
    return std::nullopt;
  }
  error = Verdict(info, maxBytes);
  if (!error.empty()) {
    ::close(fd);
    return std::nullopt;
  }
  std::string text;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = "cannot be read: " + ErrnoText(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    // Tested before appending, so the text never exceeds the limit: with maxBytes 100000, a second
    // full buffer would make 131072 and is refused.
    if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
      error = "is larger than " + std::to_string(maxBytes) + " bytes";
      ::close(fd);
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

}  // namespace engine
