#pragma once

#include <memory>
#include <string>

namespace engine {

/// The raw contents of a text content file (".txt", ".json", ".csv",
/// ".xml", tried in that order). Immutable once loaded; shareable and
/// readable from any thread.
class TextAsset {
 public:
  TextAsset(std::string name, std::string text) : _name(std::move(name)), _text(std::move(text)) {}

  /// The file name without extension.
  const std::string& name() const { return _name; }
  /// The file's bytes, unchanged (UTF-8 by convention).
  const std::string& text() const { return _text; }

  /// Reads a file; null, with the reason in `error`, when it cannot be read. Any thread.
  static std::shared_ptr<TextAsset> LoadFile(const std::string& filePath, std::string& error);

 private:
  std::string _name;
  std::string _text;
};

}  // namespace engine
