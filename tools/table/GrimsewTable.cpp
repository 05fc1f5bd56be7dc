// grimsew-table: the stored preference tables from the command line.
//
//   grimsew-table encode < table.json          the stored value of the text
//   grimsew-table decode < stored.txt          the text of a stored value
//   grimsew-table dump --data-dir DIR          every table of a store as JSON
//
// It enciphers and deciphers exactly as the game does (same code), so a value
// it writes can be put in a store by hand and the game reads it.

#include "engine/core/Log.h"
#include "engine/io/KeyValueStore.h"
#include "engine/json/Json.h"
#include "game/data/Encryption.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

constexpr const char* NAME = "grimsew-table";

int Fail(const std::string& message) {
  std::cerr << NAME << ": " << message << "\n";
  return 1;
}

std::string ReadAll(std::istream& in) {
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Base64 never holds whitespace, so the line break a shell or an editor adds
// to a pasted value is not part of it.
std::string TrimWhitespace(std::string text) {
  const char* space = " \t\r\n";
  const auto first = text.find_first_not_of(space);
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

int Encode() {
  auto stored = Velmo::Encryption::Encrypt(ReadAll(std::cin));
  if (!stored) return Fail(stored.Error());
  std::cout << stored.Value() << "\n";
  return 0;
}

int Decode() {
  const std::string stored = TrimWhitespace(ReadAll(std::cin));
  if (stored.empty()) return Fail("no stored value on standard input");
  auto text = Velmo::Encryption::Decrypt(stored);
  if (!text) return Fail(text.Error());
  std::cout << text.Value();
  return 0;
}

int Dump(const std::filesystem::path& directory) {
  std::error_code ec;
  if (!std::filesystem::is_directory(directory, ec)) {
    return Fail("no directory " + directory.string());
  }
  // A look only: the game's own open would clear leftovers and move unreadable files aside,
  // and the tool must show the store as it is, even beside a running game.
  const engine::KeyValueStore store(directory, engine::KeyValueStore::DEFAULT_FILE_NAME,
                                    engine::KeyValueStore::Access::ReadOnly);
  switch (store.LoadedFrom()) {
    case engine::KeyValueLoadSource::Fresh:
      return Fail("no store in " + directory.string());
    case engine::KeyValueLoadSource::Reset:
      return Fail("the store in " + directory.string() + " cannot be read");
    case engine::KeyValueLoadSource::Main:
    case engine::KeyValueLoadSource::Backup:
      break;
  }

  engine::json::Value out = engine::json::Value::object();
  for (const std::string& key : store.Keys()) {
    auto text = Velmo::Encryption::Decrypt(store.GetString(key));
    if (!text) {
      // Not every value is a table (an unreadable copy, say): list it apart
      // and carry on.
      std::cerr << NAME << ": " << key << " does not decipher: " << text.Error() << "\n";
      continue;
    }
    auto json = engine::json::Parse(text.Value());
    out[key] = json ? *json : engine::json::Value(text.Value());
  }
  std::cout << out.dump(2, ' ', false, engine::json::Value::error_handler_t::replace) << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Enciphers, deciphers and dumps Grimsew's stored preference tables", NAME};
  app.require_subcommand(1);
  bool verbose = false;
  app.add_flag("--verbose", verbose, "show the engine's warnings on standard error");

  auto* encode = app.add_subcommand("encode", "encipher standard input into a stored value");
  auto* decode =
      app.add_subcommand("decode", "print the text of the stored value on standard input");
  auto* dump = app.add_subcommand("dump", "print every table of a store, deciphered, as JSON");
  std::string dataDir;
  dump->add_option("--data-dir", dataDir, "the directory that holds the store")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help
  } catch (const CLI::ParseError& e) {
    return Fail(e.what());
  }

  engine::Log::SetLevel(verbose ? engine::LogLevel::Warning : engine::LogLevel::Off);
  if (encode->parsed()) return Encode();
  if (decode->parsed()) return Decode();
  if (dump->parsed()) return Dump(dataDir);
  return Fail("no command");
}
