/*
 * Keeps a string map in memory and mirrors it to one JSON file, with a second file as fallback.
 * The constructor builds the paths and loads: the main file first, then the backup, then an empty
 * map. Setters and deletions touch only the map and mark it dirty; Save writes it out through a
 * flushed temporary file and renames. _mainIsGood links the two halves: Save turns the main file
 * into the backup only when Load or an earlier Save has shown it to be complete, so a damaged file
 * can't replace a good backup.
 */
#include "engine/io/KeyValueStore.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* FORMAT_NAME = "grimsew-store";

std::string ErrnoText(int error) {
  return std::generic_category().message(error);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. The file is JSON, and a
// value that JSON cannot carry must be refused when it is set, not discovered at save time.
bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char lead = *p;
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    if (lead < 0x80) {
      ++p;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      codePoint = lead & 0x07;
    } else {
      return false;
    }
    if (static_cast<std::size_t>(end - p) < length) return false;
    for (std::size_t i = 1; i < length; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC starts at 0x2, becomes 0x82, then 0x20AC.
      codePoint = (codePoint << 6) | (p[i] & 0x3F);
    }
    // The smallest code point that needs each length, indexed by length. C0 80 decodes to 0 in two
    // bytes, below 0x80, so it is overlong.
    static constexpr std::uint32_t MIN_FOR_LENGTH[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < MIN_FOR_LENGTH[length]) return false;
    if (codePoint > 0x10FFFF) return false;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;
    p += length;
  }
  return true;
}

// Result of one read. Missing is kept apart from Unreadable because only an unreadable file has to
// be moved aside, and two missing files mean a first run.
struct FileRead {
  enum class Status { Missing, Unreadable, Ok };
  Status status = Status::Missing;
  std::string reason;
  std::map<std::string, std::string, std::less<>> entries;
};

FileRead ReadStoreFile(const fs::path& path) {
  FileRead result;
  std::error_code ec;
  const auto status = fs::status(path, ec);
  // A missing file may show up in ec as well as in the status, so that one code is let through as
  // Missing; other errors make the file Unreadable.
  if (ec || !fs::exists(status)) {
    if (ec && ec != std::errc::no_such_file_or_directory) {
      result.status = FileRead::Status::Unreadable;
      result.reason = ec.message();
    }
    return result;
  }
  // Set before the checks so that each early return below reports Unreadable; it becomes Ok only
  // after the last entry is read.
  result.status = FileRead::Status::Unreadable;
  if (!fs::is_regular_file(status)) {
    result.reason = "is not a regular file";
    return result;
  }
  const auto size = fs::file_size(path, ec);
  if (ec) {
    result.reason = ec.message();
    return result;
  }
  // Checked before the file is read into memory. The limit is 67,108,864 bytes, and a file of
  // exactly that size still passes.
  if (size > KeyValueStore::MAX_FILE_BYTES) {
    result.reason = "is too large (" + std::to_string(size) + " bytes)";
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.reason = "cannot be opened";
    return result;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    result.reason = "cannot be read";
    return result;
  }
  if (text.empty()) {
    result.reason = "is empty";
    return result;
  }

  // The false argument makes the parser return a discarded value for malformed text instead of
  // throwing.
  const auto root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    result.reason = "is not valid JSON";
    return result;
  }
  if (!root.is_object() || root.value("format", std::string()) != FORMAT_NAME) {
    result.reason = "is not a store file";
    return result;
  }
  const auto version = root.find("version");
  if (version == root.end() || !version->is_number_integer()) {
    result.reason = "has no format version";
    return result;
  }
  if (version->get<std::int64_t>() < 1 ||
      version->get<std::int64_t>() > KeyValueStore::FORMAT_VERSION) {
    result.reason = "has format version " + version->dump() + ", which this build cannot read";
    return result;
  }
  const auto entries = root.find("entries");
  if (entries == root.end() || !entries->is_object()) {
    result.reason = "has no entries";
    return result;
  }
  for (const auto& [key, value] : entries->items()) {
    if (!value.is_string()) {
      result.reason = "has a value that is not text";
      // One bad value rejects the whole file, so the entries gathered so far are dropped rather
      // than passed on as a partial store.
      result.entries.clear();
      return result;
    }
    result.entries.emplace(key, value.get<std::string>());
  }
  result.status = FileRead::Status::Ok;
  return result;
}

// Writes all of `data` and flushes it to the device; the file is complete on disk when this
// returns true.
bool WriteFileDurably(const fs::path& path, const std::string& data, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot create " + path.string() + ": " + ErrnoText(errno);
    return false;
  }
  std::size_t written = 0;
  while (written < data.size()) {
    // write may take fewer bytes than asked: if it takes 4096 of 10000, the next pass offers the
    // remaining 5904 from offset 4096.
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The text is built before close, which may overwrite errno.
      error = "cannot write " + path.string() + ": " + ErrnoText(errno);
      ::close(fd);
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    error = "cannot flush " + path.string() + ": " + ErrnoText(errno);
    ::close(fd);
    return false;
  }
  // close can still report a delayed write error, so its result counts too.
  if (::close(fd) != 0) {
    error = "cannot close " + path.string() + ": " + ErrnoText(errno);
    return false;
  }
  return true;
}

// Makes the renames inside `directory` durable.
bool FsyncDirectory(const fs::path& directory, std::string& error) {
  // Flushing a file need not flush its name; on POSIX systems the directory entry is made durable
  // through a descriptor of the directory.
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open directory " + directory.string() + ": " + ErrnoText(errno);
    return false;
  }
  const bool ok = ::fsync(fd) == 0;
  if (!ok) error = "cannot flush directory " + directory.string() + ": " + ErrnoText(errno);
  ::close(fd);
  return ok;
}

bool RenameFile(const fs::path& from, const fs::path& to, std::string& error) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  error = "cannot rename " + from.string() + " to " + to.string() + ": " + ErrnoText(errno);
  return false;
}

void RemoveQuietly(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

// Sixteen characters without colons or spaces, fit for a file name. Its resolution is one second,
// which is why MoveAside also counts.
std::string UtcTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

// For store.json the other names are store.json.bak, store.json.tmp and store.json.bak.tmp, all
// beside the main file so that renames stay within one file system. Load needs them set.
KeyValueStore::KeyValueStore(std::filesystem::path directory, std::string fileName)
    : _directory(std::move(directory)) {
  _mainPath = _directory / fileName;
  _backupPath = _directory / (fileName + ".bak");
  _tempPath = _directory / (fileName + ".tmp");
  _backupTempPath = _directory / (fileName + ".bak.tmp");
  Load();
}

void KeyValueStore::Load() {
  std::error_code ec;
  fs::create_directories(_directory, ec);
  if (ec)
    Log::Error("store: cannot create the data directory {}: {}", _directory.string(), ec.message());

  // Leftovers of a save that was interrupted; they were never the store's contents.
  RemoveQuietly(_tempPath);
  RemoveQuietly(_backupTempPath);

  FileRead main = ReadStoreFile(_mainPath);
  if (main.status == FileRead::Status::Ok) {
    _entries = std::move(main.entries);
    _loadedFrom = KeyValueLoadSource::Main;
    _mainIsGood = true;
    _dirty = false;
    return;
  }

  FileRead backup = ReadStoreFile(_backupPath);
  // Save then skips its backup stage, so a good backup read below isn't replaced by a damaged main
  // file. It also makes the first Save write a file even if nothing was set.
  _mainIsGood = false;
  if (main.status == FileRead::Status::Missing && backup.status == FileRead::Status::Missing) {
    _entries.clear();
    _loadedFrom = KeyValueLoadSource::Fresh;
    _dirty = false;
    return;
  }

  if (backup.status == FileRead::Status::Ok) {
    Log::Warning("store: {} {}; using the backup {}", _mainPath.string(),
                 main.status == FileRead::Status::Missing ? "is missing" : main.reason,
                 _backupPath.string());
    // Renaming it frees the main name, so the next Save doesn't write over the unreadable
    // contents.
    if (main.status == FileRead::Status::Unreadable) MoveAside(_mainPath, main.reason);
    _entries = std::move(backup.entries);
    _loadedFrom = KeyValueLoadSource::Backup;
    // The main file must be written again even if the game changes nothing.
    _dirty = true;
    return;
  }

  Log::Error("store: neither {} nor its backup can be read ({}; {}); starting empty",
             _mainPath.string(), main.status == FileRead::Status::Missing ? "missing" : main.reason,
             backup.status == FileRead::Status::Missing ? "missing" : backup.reason);
  if (main.status == FileRead::Status::Unreadable) MoveAside(_mainPath, main.reason);
  if (backup.status == FileRead::Status::Unreadable) MoveAside(_backupPath, backup.reason);
  _entries.clear();
  _loadedFrom = KeyValueLoadSource::Reset;
  _dirty = false;
}

void KeyValueStore::MoveAside(const std::filesystem::path& path, std::string_view reason) const {
  const std::string base = path.string() + ".unreadable-" + UtcTimestamp();
  fs::path target = base;
  std::error_code ec;
  // The first file gets the bare name and later ones in the same second get -2, -3 and so on,
  // since rename would silently replace an existing target.
  for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  std::string error;
  if (RenameFile(path, target, error)) {
    Log::Warning("store: moved the unreadable file {} ({}) aside to {}", path.string(), reason,
                 target.string());
  } else {
    Log::Error("store: could not move the unreadable file {} aside: {}", path.string(), error);
  }
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = _entries.find(key);
  return it != _entries.end() ? it->second : std::string(defaultValue);
}

// Both texts are checked before the map is touched. Setting the value a key already has leaves
// _dirty alone, so it causes no write at the next Save.
bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  if (!IsValidUtf8(key) || !IsValidUtf8(value)) {
    Log::Warning("store: a key or value is not valid UTF-8 and was not stored");
    return false;
  }
  const auto it = _entries.find(key);
  if (it == _entries.end()) {
    _entries.emplace(std::string(key), std::string(value));
    _dirty = true;
  } else if (it->second != value) {
    it->second.assign(value);
    _dirty = true;
  }
  return true;
}

bool KeyValueStore::HasKey(std::string_view key) const {
  return _entries.find(key) != _entries.end();
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  const auto it = _entries.find(key);
  if (it == _entries.end()) return false;
  _entries.erase(it);
  _dirty = true;
  return true;
}

void KeyValueStore::DeleteAll() {
  if (_entries.empty()) return;
  _entries.clear();
  _dirty = true;
}

std::vector<std::string> KeyValueStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(_entries.size());
  for (const auto& entry : _entries) keys.push_back(entry.first);
  return keys;
}

KeyValueStore::SaveResult KeyValueStore::Fail(std::string message) {
  RemoveQuietly(_tempPath);
  RemoveQuietly(_backupTempPath);
  Log::Error("store: save failed: {}", message);
  return SaveResult{false, std::move(message)};
}

KeyValueStore::SaveResult KeyValueStore::Save() {
  // A clean map isn't enough: after a fresh start or a reset there is no good main file, so even
  // an empty store is written.
  if (!_dirty && _mainIsGood) return SaveResult{true, {}};

  std::string text;
  try {
    // Started as an object so that an empty map is written as {}, which ReadStoreFile accepts, and
    // not as null.
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [key, value] : _entries) entries[key] = value;
    nlohmann::json root = {
        {"format", FORMAT_NAME}, {"version", FORMAT_VERSION}, {"entries", entries}};
    // One entry a=1 gives {"entries":{"a":"1"},"format":"grimsew-store","version":1} and a
    // newline. dump throws on invalid UTF-8, which the catch turns into a failed save.
    text = root.dump() + "\n";
  } catch (const std::exception& e) {
    return Fail(std::string("cannot encode the contents: ") + e.what());
  }

  std::string error;
  // Stage 1: the new contents are complete on disk under a temporary name.
  if (!WriteFileDurably(_tempPath, text, error)) return Fail(std::move(error));

  // Stage 2: the current main file becomes the backup. A hard link makes the backup without a
  // moment at which the main name is absent; the rename then swaps it in atomically.
  if (_mainIsGood) {
    // link fails when its new name already exists, so a leftover is removed first.
    RemoveQuietly(_backupTempPath);
    // Stays false when the main file has vanished since it was last known good; the old backup is
    // then left in place.
    bool haveBackup = false;
    if (::link(_mainPath.c_str(), _backupTempPath.c_str()) == 0) {
      haveBackup = true;
    } else if (errno != ENOENT) {
      // Some file systems have no hard links; a flushed copy serves the same purpose.
      std::ifstream in(_mainPath, std::ios::binary);
      std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!in.good() && !in.eof())
        return Fail("cannot read " + _mainPath.string() + " for the backup");
      if (!WriteFileDurably(_backupTempPath, old, error)) return Fail(std::move(error));
      haveBackup = true;
    }
    if (haveBackup) {
      // Both steps finish before stage 3 starts, so a crash in between leaves the old contents
      // under the main name and the backup name.
      if (!RenameFile(_backupTempPath, _backupPath, error)) return Fail(std::move(error));
      if (!FsyncDirectory(_directory, error)) return Fail(std::move(error));
    }
  }

  // Stage 3: the new file replaces the main file atomically.
  if (!RenameFile(_tempPath, _mainPath, error)) return Fail(std::move(error));
  // From here the main name holds a complete file whatever happens next.
  _mainIsGood = true;
  if (!FsyncDirectory(_directory, error)) return Fail(std::move(error));
  // Cleared last, so a save that failed at any stage is tried again by the next call.
  _dirty = false;
  return SaveResult{true, {}};
}

std::optional<std::string> KeyValueStore::GetBackupString(std::string_view key) const {
  // Parses the backup anew on each call and leaves _entries untouched.
  FileRead backup = ReadStoreFile(_backupPath);
  if (backup.status != FileRead::Status::Ok) return std::nullopt;
  const auto it = backup.entries.find(key);
  if (it == backup.entries.end()) return std::nullopt;
  return it->second;
}

}  // namespace engine
