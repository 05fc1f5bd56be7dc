/*
 * Holds configuration as text in three override layers above the coded defaults, and converts it
 * to a type only when it is read. Loading a file, reading the environment and setting a value each
 * write into one layer, so the order of these calls does not decide which source wins. Lookups
 * walk from the command line down to the file, then fall back to the definition. One non-recursive
 * mutex guards the layers, the definitions and the environment flag, so code already holding it
 * must call FindLocked, not Find.
 */
#include "engine/core/Settings.h"

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

Settings& Settings::Get() {
  static Settings settings;
  return settings;
}

void Settings::Define(const std::string& key, std::string defaultValue, std::string description,
                      bool secret) {
  std::lock_guard<std::mutex> lock(_mutex);
  // A repeated definition leaves `added` false, so it changes nothing and skips the environment
  // lookup below. An environment value already in the layer is also kept.
  const bool added =
      _definitions
          .try_emplace(key, Definition{std::move(defaultValue), std::move(description), secret})
          .second;
  // Modules define their settings when they are first used, which may be
  // after start-up read the environment: pick up their variables then.
  if (added && _environmentLoaded && !_layers[1].count(key))
    if (const char* v = std::getenv(EnvironmentName(key).c_str())) _layers[1][key] = v;
}

bool Settings::IsDefined(const std::string& key) const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _definitions.count(key) > 0;
}

bool Settings::LoadFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  std::string error;
  const std::optional<std::string> text = RegularFile::Read(path, MAX_FILE_BYTES, error);
  if (!text) {
    Log::Error("Settings file '{}' {}; it is ignored", path, error);
    return false;
  }
  // With exceptions turned off, a syntax error yields a discarded value, which the next check
  // catches.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("Settings file '{}' is not a JSON object; it is ignored", path);
    return false;
  }
  // Locked only after the file is read and parsed, so slow disk access does not hold up other
  // threads' lookups.
  std::lock_guard<std::mutex> lock(_mutex);
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const auto& v = it.value();
    std::string text;
    if (v.is_string())
      text = v.get<std::string>();
    else if (v.is_boolean())
      text = v.get<bool>() ? "true" : "false";
    else if (v.is_number())
      text = v.dump();
    else {
      // One unusable entry is skipped without rejecting the rest of the file.
      Log::Warning("Settings file '{}': '{}' must be text, a number or a boolean", path, it.key());
      continue;
    }
    // Keys need no definition here, so a file may load before the code that defines its settings
    // has run.
    _layers[0][it.key()] = std::move(text);
  }
  return true;
}

// Dots and dashes both become underscores, so "a.b" and "a-b" share the variable GRIMSEW_A_B.
std::string Settings::EnvironmentName(std::string_view key) {
  std::string name = "GRIMSEW_";
  for (char c : key)
    name.push_back(c == '.' || c == '-'
                       ? '_'
                       : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return name;
}

void Settings::LoadEnvironment() {
  std::lock_guard<std::mutex> lock(_mutex);
  _environmentLoaded = true;
  for (const auto& [key, def] : _definitions) {
    if (const char* v = std::getenv(EnvironmentName(key).c_str())) _layers[1][key] = v;
  }
}

void Settings::Set(const std::string& key, std::string value, Source source) {
  std::lock_guard<std::mutex> lock(_mutex);
  switch (source) {
    case Source::Default: {
      auto it = _definitions.find(key);
      if (it != _definitions.end())
        it->second.defaultValue = std::move(value);
      else
        _definitions.emplace(key, Definition{std::move(value), {}, false});
      break;
    }
    case Source::File:
      _layers[0][key] = std::move(value);
      break;
    case Source::Environment:
      _layers[1][key] = std::move(value);
      break;
    case Source::CommandLine:
      _layers[2][key] = std::move(value);
      break;
  }
}

bool Settings::SetFromArgument(std::string_view arg) {
  // Splits at the first equals sign: "a=b=c" sets "a" to "b=c", "a=" sets empty text, and "=b" is
  // refused.
  const size_t eq = arg.find('=');
  if (eq == std::string_view::npos || eq == 0) return false;
  Set(std::string(arg.substr(0, eq)), std::string(arg.substr(eq + 1)), Source::CommandLine);
  return true;
}

// The caller must hold the mutex. An empty override still counts as set and hides the lower
// layers.
std::optional<std::string> Settings::FindLocked(const std::string& key) const {
  for (int i = 2; i >= 0; --i) {
    auto it = _layers[i].find(key);
    if (it != _layers[i].end()) return it->second;
  }
  auto it = _definitions.find(key);
  if (it != _definitions.end()) return it->second.defaultValue;
  return std::nullopt;
}

std::optional<std::string> Settings::Find(const std::string& key) const {
  std::lock_guard<std::mutex> lock(_mutex);
  return FindLocked(key);
}

std::string Settings::GetString(const std::string& key) const {
  return Find(key).value_or("");
}

int Settings::GetInt(const std::string& key, int fallback) const {
  auto v = Find(key);
  if (!v) return fallback;
  int out = 0;
  auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
  // The whole text must be consumed: "12" gives 12, while "12px", empty text or a number too large
  // for int gives the fallback.
  return ec == std::errc() && p == v->data() + v->size() ? out : fallback;
}

double Settings::GetDouble(const std::string& key, double fallback) const {
  auto v = Find(key);
  // Without the empty check, strtod would stop at the start, which is also the end, and 0 would be
  // returned instead of the fallback.
  if (!v || v->empty()) return fallback;
  char* end = nullptr;
  double out = std::strtod(v->c_str(), &end);
  return end == v->c_str() + v->size() ? out : fallback;
}

bool Settings::GetBool(const std::string& key, bool fallback) const {
  auto v = Find(key);
  if (!v) return fallback;
  std::string s;
  for (char c : *v) s.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (s == "1" || s == "true" || s == "yes" || s == "on") return true;
  if (s == "0" || s == "false" || s == "no" || s == "off") return false;
  return fallback;
}

Settings::Source Settings::SourceOf(const std::string& key) const {
  std::lock_guard<std::mutex> lock(_mutex);
  if (_layers[2].count(key)) return Source::CommandLine;
  if (_layers[1].count(key)) return Source::Environment;
  if (_layers[0].count(key)) return Source::File;
  return Source::Default;
}

std::vector<std::string> Settings::Describe() const {
  static const char* names[] = {"default", "file", "environment", "command line"};
  std::vector<std::string> out;
  std::lock_guard<std::mutex> lock(_mutex);
  for (const auto& [key, def] : _definitions) {
    int source = 0;
    for (int i = 2; i >= 0; --i)
      if (_layers[i].count(key)) {
        // Names are offset by one because index 0 is the default: layer 2, the command line, maps
        // to name 3.
        source = i + 1;
        break;
      }
    std::string value = FindLocked(key).value_or("");
    if (def.secret) value = value.empty() ? "(empty)" : "(hidden)";
    out.push_back(key + " = " + value + " (" + names[source] + ")");
  }
  return out;
}

std::string Settings::DefaultFilePath() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    return std::string(xdg) + "/grimsew/settings.json";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.config/grimsew/settings.json";
  return "settings.json";
}

void Settings::ResetOverrides() {
  std::lock_guard<std::mutex> lock(_mutex);
  for (auto& layer : _layers) layer.clear();
  // Until LoadEnvironment runs again, new definitions no longer consult the environment.
  _environmentLoaded = false;
}

}  // namespace engine
