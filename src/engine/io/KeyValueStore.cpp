#include "engine/io/KeyValueStore.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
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

struct FileRead {
  enum class Status { Missing, Unreadable, Ok };
  Status status = Status::Missing;
  std::string reason;
  std::map<std::string, std::string, std::less<>> entries;
  /// Earlier values of keys that appear more than once, in file order.
  std::map<std::string, std::vector<std::string>, std::less<>> duplicates;
};

// Reads the store's JSON event by event: the entries go straight into the map (no document is
// built first), a repeated key is noticed instead of silently replacing the earlier one, and a
// file with too many entries is given up on at the first one too many.
class StoreReader {
 public:
  using json = nlohmann::json;

  explicit StoreReader(FileRead& out) : _out(out) {}

  // The reason the file is not a readable store; empty when it is one.
  std::string Verdict() const {
    if (!_abort.empty()) return _abort;
    if (!_rootIsObject || _format != FORMAT_NAME) return "is not a store file";
    if (!_version) return "has no format version";
    if (*_version < 1 || *_version > KeyValueStore::FORMAT_VERSION)
      return "has format version " + _versionText + ", which this build cannot read";
    if (!_entriesSeen) return "has no entries";
    return {};
  }

  bool null() { return Scalar(); }
  bool boolean(bool) { return Scalar(); }
  bool number_integer(json::number_integer_t value) {
    if (AtTopLevel() && _topKey == "version") {
      _version = value;
      _versionText = std::to_string(value);
    }
    return Scalar();
  }
  bool number_unsigned(json::number_unsigned_t value) {
    if (AtTopLevel() && _topKey == "version") {
      // Anything past the int64 range is a version no build can read.
      _version = value > static_cast<json::number_unsigned_t>(INT64_MAX)
                     ? INT64_MAX
                     : static_cast<std::int64_t>(value);
      _versionText = std::to_string(value);
    }
    return Scalar();
  }
  bool number_float(json::number_float_t, const json::string_t&) {
    if (AtTopLevel() && _topKey == "version") _version.reset();
    return Scalar();
  }
  bool string(json::string_t& value) {
    if (InEntries()) return Entry(std::move(value));
    if (AtTopLevel() && _topKey == "format") _format = value;
    return true;
  }
  bool binary(json::binary_t&) { return Scalar(); }
  bool start_object(std::size_t) {
    if (InEntries()) return Abort("has a value that is not text");
    if (_depth == 0) _rootIsObject = true;
    if (AtTopLevel() && _topKey == "entries") {
      _entriesSeen = true;
      _entriesDepth = _depth + 1;
    }
    ++_depth;
    return true;
  }
  bool end_object() {
    if (_depth == _entriesDepth) _entriesDepth = -1;
    --_depth;
    return true;
  }
  bool start_array(std::size_t) {
    if (InEntries()) return Abort("has a value that is not text");
    if (AtTopLevel() && _topKey == "entries") _entriesSeen = false;
    ++_depth;
    return true;
  }
  bool end_array() {
    --_depth;
    return true;
  }
  bool key(json::string_t& name) {
    if (InEntries())
      _entryKey = std::move(name);
    else if (AtTopLevel())
      _topKey = std::move(name);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    if (_abort.empty()) _abort = "is not valid JSON";
    return false;
  }

 private:
  bool AtTopLevel() const { return _depth == 1 && _rootIsObject; }
  bool InEntries() const { return _entriesDepth >= 0 && _depth == _entriesDepth; }

  bool Scalar() {
    if (InEntries()) return Abort("has a value that is not text");
    // A scalar where the entries object belongs is no entries at all.
    if (AtTopLevel() && _topKey == "entries") _entriesSeen = false;
    return true;
  }

  bool Entry(std::string value) {
    if (++_entryCount > KeyValueStore::MAX_ENTRIES)
      return Abort("has more than " + std::to_string(KeyValueStore::MAX_ENTRIES) + " entries");
    auto [it, inserted] = _out.entries.try_emplace(_entryKey, std::move(value));
    if (inserted) return true;
    // The last value stands, as any JSON reader would take it; the earlier ones are not lost.
    std::vector<std::string>& earlier = _out.duplicates[it->first];
    earlier.push_back(std::move(it->second));
    it->second = std::move(value);
    return true;
  }

  bool Abort(std::string reason) {
    _abort = std::move(reason);
    return false;
  }

  FileRead& _out;
  int _depth = 0;
  int _entriesDepth = -1;
  bool _rootIsObject = false;
  bool _entriesSeen = false;
  std::size_t _entryCount = 0;
  std::string _topKey;
  std::string _entryKey;
  std::string _format;
  std::optional<std::int64_t> _version;
  std::string _versionText;
  std::string _abort;
};

FileRead ReadStoreFile(const fs::path& path) {
  FileRead result;
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    if (ec && ec != std::errc::no_such_file_or_directory) {
      result.status = FileRead::Status::Unreadable;
      result.reason = ec.message();
    }
    return result;
  }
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
  if (size > KeyValueStore::MAX_FILE_BYTES) {
    result.reason = "is too large (" + std::to_string(size) + " bytes)";
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.reason = "cannot be opened";
    return result;
  }
  // In one read of the size found: a file near the cap is read in milliseconds, not
  // character by character.
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) {
    result.reason = "cannot be read";
    return result;
  }
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.empty()) {
    result.reason = "is empty";
    return result;
  }

  StoreReader reader(result);
  nlohmann::json::sax_parse(text, &reader);
  result.reason = reader.Verdict();
  if (!result.reason.empty()) {
    result.entries.clear();
    result.duplicates.clear();
    return result;
  }
  // A value repeated word for word loses nothing.
  for (auto it = result.duplicates.begin(); it != result.duplicates.end();) {
    const std::string& last = result.entries.at(it->first);
    std::vector<std::string> distinct;
    for (std::string& value : it->second) {
      if (value != last && std::find(distinct.begin(), distinct.end(), value) == distinct.end())
        distinct.push_back(std::move(value));
    }
    it->second = std::move(distinct);
    it = it->second.empty() ? result.duplicates.erase(it) : std::next(it);
  }
  result.status = FileRead::Status::Ok;
  return result;
}

// Writes all of `data` and flushes it to the device; the file is complete on disk when this
// returns true.
bool WriteFileDurably(const fs::path& path, const std::string& data, std::string& error) {
  // Never through a link planted under the temporary name: it would write wherever it points.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error = "cannot create " + path.string() + ": " + ErrnoText(errno);
    return false;
  }
  std::size_t written = 0;
  while (written < data.size()) {
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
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

void WarnAboutDuplicates(const fs::path& path, const FileRead& file) {
  // Keys may be personal (an account's address): the log gets the count only.
  for (const auto& entry : file.duplicates) {
    Log::Warning(
        "store: {} holds {} different values for one key; the last is used and the others are "
        "kept for the caller to choose from",
        path.string(), entry.second.size() + 1);
  }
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

KeyValueStore::KeyValueStore(std::filesystem::path directory, std::string fileName, Access access)
    : _directory(std::move(directory)), _access(access) {
  _mainPath = _directory / fileName;
  _backupPath = _directory / (fileName + ".bak");
  _tempPath = _directory / (fileName + ".tmp");
  _backupTempPath = _directory / (fileName + ".bak.tmp");
  Load();
}

void KeyValueStore::Load() {
  const bool owner = _access == Access::ReadWrite;
  if (owner) {
    std::error_code ec;
    fs::create_directories(_directory, ec);
    if (ec)
      Log::Error("store: cannot create the data directory {}: {}", _directory.string(),
                 ec.message());

    // Leftovers of a save that was interrupted; they were never the store's contents.
    ClearLeftover(_tempPath);
    ClearLeftover(_backupTempPath);
  }

  FileRead main = ReadStoreFile(_mainPath);
  if (main.status == FileRead::Status::Ok) {
    WarnAboutDuplicates(_mainPath, main);
    _entries = std::move(main.entries);
    _duplicates = std::move(main.duplicates);
    _loadedFrom = KeyValueLoadSource::Main;
    _mainIsGood = true;
    _dirty = false;
    return;
  }

  FileRead backup = ReadStoreFile(_backupPath);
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
    if (owner && main.status == FileRead::Status::Unreadable) MoveAside(_mainPath, main.reason);
    WarnAboutDuplicates(_backupPath, backup);
    _entries = std::move(backup.entries);
    _duplicates = std::move(backup.duplicates);
    _loadedFrom = KeyValueLoadSource::Backup;
    // The main file must be written again even if the game changes nothing.
    _dirty = true;
    return;
  }

  Log::Error("store: neither {} nor its backup can be read ({}; {}); starting empty",
             _mainPath.string(), main.status == FileRead::Status::Missing ? "missing" : main.reason,
             backup.status == FileRead::Status::Missing ? "missing" : backup.reason);
  if (owner && main.status == FileRead::Status::Unreadable) MoveAside(_mainPath, main.reason);
  if (owner && backup.status == FileRead::Status::Unreadable) MoveAside(_backupPath, backup.reason);
  _entries.clear();
  _loadedFrom = KeyValueLoadSource::Reset;
  _dirty = false;
}

void KeyValueStore::ClearLeftover(const std::filesystem::path& path) const {
  std::error_code ec;
  const auto status = fs::symlink_status(path, ec);
  if (ec || !fs::exists(status)) return;
  if (fs::is_regular_file(status) || fs::is_symlink(status)) {
    RemoveQuietly(path);
    return;
  }
  // A directory (or a device, or a pipe) under the temporary name would make every save fail.
  MoveAside(path, "is not a regular file");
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

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  if (!IsValidUtf8(key) || !IsValidUtf8(value)) {
    Log::Warning("store: a key or value is not valid UTF-8 and was not stored");
    return false;
  }
  const auto it = _entries.find(key);
  if (it == _entries.end()) {
    std::size_t held = _entries.size();
    for (const auto& entry : _duplicates) held += entry.second.size();
    if (held >= MAX_ENTRIES) {
      // The key may be personal (an account's address): it stays out of the log.
      Log::Warning("store: {} already holds {} entries, the most it may; a new key was not stored",
                   _mainPath.string(), MAX_ENTRIES);
      return false;
    }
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
  ForgetDuplicates(key);
  _dirty = true;
  return true;
}

void KeyValueStore::DeleteAll() {
  _duplicates.clear();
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
  if (_access == Access::ReadOnly) {
    // Nothing of the directory is touched, not even the temporary files.
    Log::Error("store: save refused: {} was opened read-only", _mainPath.string());
    return SaveResult{false, "the store was opened read-only"};
  }
  if (!_dirty && _mainIsGood) return SaveResult{true, {}};

  std::string text;
  try {
    // Written by hand rather than as one document: the earlier values of a repeated key that
    // no caller has settled yet go out again before the current one, exactly as they were read,
    // so that a save never drops them. Otherwise this is what a JSON writer gives.
    text = "{\"entries\":{";
    bool first = true;
    const auto entry = [&](const std::string& key, const std::string& value) {
      text += first ? "" : ",";
      first = false;
      text += nlohmann::json(key).dump() + ":" + nlohmann::json(value).dump();
    };
    for (const auto& [key, value] : _entries) {
      if (const auto it = _duplicates.find(key); it != _duplicates.end())
        for (const std::string& earlier : it->second) entry(key, earlier);
      entry(key, value);
    }
    text += std::string("},\"format\":") + nlohmann::json(FORMAT_NAME).dump() +
            ",\"version\":" + std::to_string(FORMAT_VERSION) + "}\n";
  } catch (const std::exception& e) {
    return Fail(std::string("cannot encode the contents: ") + e.what());
  }
  // A file the next start would refuse to read must not replace one it can.
  if (text.size() > MAX_FILE_BYTES)
    return Fail("the contents (" + std::to_string(text.size()) + " bytes) are larger than " +
                std::to_string(MAX_FILE_BYTES) + " bytes");

  std::string error;
  // Stage 1: the new contents are complete on disk under a temporary name.
  if (!WriteFileDurably(_tempPath, text, error)) return Fail(std::move(error));

  // Stage 2: the current main file becomes the backup. A hard link makes the backup without a
  // moment at which the main name is absent; the rename then swaps it in atomically.
  if (_mainIsGood) {
    RemoveQuietly(_backupTempPath);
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
      if (!RenameFile(_backupTempPath, _backupPath, error)) return Fail(std::move(error));
      if (!FsyncDirectory(_directory, error)) return Fail(std::move(error));
    }
  }

  // Stage 3: the new file replaces the main file atomically.
  if (!RenameFile(_tempPath, _mainPath, error)) return Fail(std::move(error));
  // From here the main name holds a complete file whatever happens next.
  _mainIsGood = true;
  if (!FsyncDirectory(_directory, error)) return Fail(std::move(error));
  _dirty = false;
  return SaveResult{true, {}};
}

std::vector<std::string> KeyValueStore::DuplicateValues(std::string_view key) const {
  const auto it = _duplicates.find(key);
  return it != _duplicates.end() ? it->second : std::vector<std::string>{};
}

void KeyValueStore::ForgetDuplicates(std::string_view key) {
  if (const auto it = _duplicates.find(key); it != _duplicates.end()) _duplicates.erase(it);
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
