#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Layered configuration: defaults (defined by code), then a settings file,
/// then environment variables, then the command line; a later layer wins.
/// Service addresses, credentials, identifiers and platform switches live
/// here, never as literals in logic. Secret values are never logged.
///
/// Keys are dotted lower-case words ("net.game_manager_url"); the
/// environment form is GRIMSEW_ followed by the key in upper case with dots
/// turned into underscores (GRIMSEW_NET_GAME_MANAGER_URL).
class Settings {
 public:
  enum class Source { Default, File, Environment, CommandLine };

  /// The process-wide settings.
  static Settings& Get();

  /// Declares a setting with its default. Defining again keeps the first
  /// definition. Thread-safe.
  void Define(const std::string& key, std::string defaultValue, std::string description,
              bool secret = false);
  bool IsDefined(const std::string& key) const;

  /// Settings files larger than this are refused.
  static constexpr std::uintmax_t MAX_FILE_BYTES = 1024 * 1024;

  /// Reads a JSON object of key to text, number or boolean. A missing file
  /// is not an error (returns true); an unreadable or malformed one, one that
  /// is not a regular file or one over `MAX_FILE_BYTES` is logged and ignored
  /// (returns false).
  bool LoadFile(const std::string& path);
  /// Reads GRIMSEW_* variables for every defined key, and from then on for
  /// each key defined later.
  void LoadEnvironment();
  void Set(const std::string& key, std::string value, Source source = Source::CommandLine);
  /// Parses "key=value"; false on a malformed argument.
  bool SetFromArgument(std::string_view keyEqualsValue);

  std::string GetString(const std::string& key) const;
  /// Numbers and booleans fall back to `fallback` when unset or malformed.
  int GetInt(const std::string& key, int fallback = 0) const;
  double GetDouble(const std::string& key, double fallback = 0) const;
  bool GetBool(const std::string& key, bool fallback = false) const;
  std::optional<std::string> Find(const std::string& key) const;
  Source SourceOf(const std::string& key) const;

  /// One line per setting, "key = value (source)", secrets masked.
  std::vector<std::string> Describe() const;

  /// The default settings file: $XDG_CONFIG_HOME/grimsew/settings.json, or
  /// ~/.config/grimsew/settings.json.
  static std::string DefaultFilePath();
  static std::string EnvironmentName(std::string_view key);

  /// Forgets every layer above the defaults (tests).
  void ResetOverrides();

 private:
  struct Definition {
    std::string defaultValue;
    std::string description;
    bool secret = false;
  };
  std::optional<std::string> FindLocked(const std::string& key) const;

  mutable std::mutex _mutex;
  std::map<std::string, Definition> _definitions;
  std::map<std::string, std::string> _layers[3];  // file, environment, command line
  bool _environmentLoaded = false;
};

}  // namespace engine
