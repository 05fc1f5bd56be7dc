#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Where the contents of a store came from when it was opened.
enum class KeyValueLoadSource {
  /// The main file was read.
  Main,
  /// The main file was missing or unreadable; the backup was read (a warning was logged).
  Backup,
  /// Neither file existed: a first run.
  Fresh,
  /// Nothing could be read; the unreadable files were moved aside and the store started empty
  /// (an error was logged).
  Reset,
};

/// A persistent map from text keys to text values, held in one file in a directory (the user's
/// data directory in the game). Everything is kept in memory; `Save()` writes it to disk.
///
/// Saving is crash-safe: the new contents go to a temporary file that is flushed to disk and then
/// renamed over the main file, so a crash at any instant leaves either the old or the new file.
/// The previous good file is kept as a backup and read, with a warning, when the main file is
/// missing or unreadable. Files that cannot be read at all are moved aside (never deleted).
///
/// Keys and values must be valid UTF-8. One store object owns its file; do not open the same
/// file twice (a read-only open beside the owner is fine). Not thread-safe: use it from the main
/// thread.
class KeyValueStore {
 public:
  static constexpr const char* DEFAULT_FILE_NAME = "store.json";
  /// Version written into every file; files with a newer version are not read.
  static constexpr int FORMAT_VERSION = 1;
  /// Files larger than this are treated as unreadable rather than loaded, and contents that would
  /// make a larger file are not saved.
  static constexpr std::uintmax_t MAX_FILE_BYTES = 64u * 1024u * 1024u;
  /// Files with more entries than this are treated as unreadable (they would take seconds and
  /// gigabytes to load), and a new key beyond it is refused. The game keeps a handful.
  static constexpr std::size_t MAX_ENTRIES = 10000;

  enum class Access {
    /// The owner of the store: cleans up after interrupted saves, moves unreadable files aside.
    ReadWrite,
    /// A look at the store that changes nothing on disk (tools): leftovers and unreadable files
    /// stay where they are, the directory is not created, and `Save()` fails.
    ReadOnly,
  };

  struct SaveResult {
    bool Ok = false;
    /// Empty on success; otherwise the failing step and the system's reason.
    std::string Error;
    explicit operator bool() const { return Ok; }
  };

  /// Opens the store in `directory` (created when missing) and loads it. Never throws; a store
  /// that cannot be read starts empty (see `LoadedFrom()`).
  explicit KeyValueStore(std::filesystem::path directory, std::string fileName = DEFAULT_FILE_NAME,
                         Access access = Access::ReadWrite);

  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  /// The value of `key`, or `defaultValue` when the key is absent.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  /// Sets `key` to `value` in memory. Returns false (and logs a warning, changing nothing) when
  /// either is not valid UTF-8, or when `key` is new and the store already holds `MAX_ENTRIES`.
  bool SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  /// Removes `key`; returns whether it was present.
  bool DeleteKey(std::string_view key);
  void DeleteAll();
  /// Every key, in byte order.
  std::vector<std::string> Keys() const;

  /// Writes the contents to disk crash-safely. A failure (disk full, no permission, a missing
  /// directory) is logged as an error and returned; the files on disk are then unchanged.
  /// Does nothing (and succeeds) when nothing changed since the last load or save.
  SaveResult Save();

  /// The value `key` had in the backup file (the contents before the last save), read from disk
  /// now; none when the backup is missing, unreadable or lacks the key. Meant for recovering a
  /// value that the caller cannot decipher.
  std::optional<std::string> GetBackupString(std::string_view key) const;

  /// The other values the loaded file held for `key`, in file order, when the key appeared more
  /// than once (a hand-edited file); `GetString` gives the last one. Only the caller can tell
  /// which of them still reads: until it calls `ForgetDuplicates` (or deletes the key)
  /// they are written back before the current value at every save.
  std::vector<std::string> DuplicateValues(std::string_view key) const;
  void ForgetDuplicates(std::string_view key);

  KeyValueLoadSource LoadedFrom() const { return _loadedFrom; }
  bool IsReadOnly() const { return _access == Access::ReadOnly; }
  const std::filesystem::path& MainPath() const { return _mainPath; }
  const std::filesystem::path& BackupPath() const { return _backupPath; }

 private:
  void Load();
  void MoveAside(const std::filesystem::path& path, std::string_view reason) const;
  /// Clears what an interrupted save left at `path`: a file is deleted (it never held the
  /// store's contents), anything else is moved aside so that it cannot block the saves.
  void ClearLeftover(const std::filesystem::path& path) const;
  SaveResult Fail(std::string message);

  std::filesystem::path _directory;
  std::filesystem::path _mainPath;
  std::filesystem::path _backupPath;
  std::filesystem::path _tempPath;
  std::filesystem::path _backupTempPath;
  std::map<std::string, std::string, std::less<>> _entries;
  std::map<std::string, std::vector<std::string>, std::less<>> _duplicates;
  Access _access = Access::ReadWrite;
  KeyValueLoadSource _loadedFrom = KeyValueLoadSource::Fresh;
  /// Whether the main file on disk is known to be good, so it may become the backup.
  bool _mainIsGood = false;
  bool _dirty = false;
};

}  // namespace engine
