/*
 * Runs the grimsew-table program as a separate process and judges its encode, decode and dump
 * commands by exit status, standard output and standard error. Tool() hands over the input and
 * collects the output through files in the test's temporary directory. The expected values are
 * made in this process with Encryption, mcrypt_table and KeyValueStore, so the program is held to
 * the formats those use. Stores are written and closed before the program is started on their
 * directory.
 */
#include "McryptTable.h"
#include "engine/io/KeyValueStore.h"
#include "engine/json/Json.h"
#include "game/data/Encryption.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#ifndef GRIMSEW_TABLE_TOOL
#error "the tool's tests need the path of grimsew-table"
#endif
#ifndef GRIMSEW_TOOL_RUNNER
// Placed directly in front of the quoted program path with nothing between, so a launcher given
// here must end with a space.
#define GRIMSEW_TOOL_RUNNER ""
#endif

namespace Velmo {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

class TableToolTest : public ::testing::Test {
 protected:
  // A file that is missing or cannot be opened reads as an empty string.
  static std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  /// Runs the tool with `arguments` and `input` on standard input.
  ToolRun Tool(const std::string& arguments, const std::string& input = {}) {
    const fs::path in = _dir / "stdin", out = _dir / "stdout", err = _dir / "stderr";
    // The temporary stream closes at the end of this statement, so the input is complete on disk
    // before the command starts.
    std::ofstream(in, std::ios::binary) << input;
    // The paths are in single quotes so that spaces in them do no harm. The arguments go to the
    // shell as they are, so callers quote the paths they pass.
    const std::string command = std::string(GRIMSEW_TOOL_RUNNER) + "'" + GRIMSEW_TABLE_TOOL + "' " +
                                arguments + " < '" + in.string() + "' > '" + out.string() +
                                "' 2> '" + err.string() + "'";
    const int raw = std::system(command.c_str());
    ToolRun run;
    // The exit code has a meaning only if the process ended normally; otherwise -1 is used, which
    // lies outside the 0 to 255 of real exit codes.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
  }

  testing_support::TempDir _dir{"tool"};
};

TEST_F(TableToolTest, EncodeAndDecodeKeepTheTextAsItStands) {
  // Non-ASCII letters and trailing white space are there to show any re-encoding or trimming.
  const std::string text = "{\"UserId\":\"Ünï\",\"VelmoCoin\":1}\n  ";
  const ToolRun encoded = Tool("encode", text);
  ASSERT_EQ(encoded.status, 0) << encoded.err;
  ASSERT_FALSE(encoded.out.empty());
  EXPECT_EQ(encoded.out.back(), '\n');
  // The line end belongs to the output and not to the stored value. Decode below gets it included
  // and must accept it, yet adds none of its own.
  const std::string stored = encoded.out.substr(0, encoded.out.size() - 1);
  EXPECT_EQ(Encryption::Decrypt(stored).Value(), text);
  EXPECT_EQ(mcrypt_table::Decrypt(stored), text);

  const ToolRun decoded = Tool("decode", encoded.out);
  ASSERT_EQ(decoded.status, 0) << decoded.err;
  EXPECT_EQ(decoded.out, text);
  EXPECT_EQ(Tool("decode", mcrypt_table::Encrypt("theirs")).out, "theirs");
}

TEST_F(TableToolTest, DumpPrintsEveryTableOfAStoreDeciphered) {
  {
    engine::KeyValueStore store(_dir / "data");
    store.SetString("Device",
                    Encryption::Encrypt(R"({"BGM":1.0,"SFX":0.5,"Language":10})").Value());
    store.SetString("User",
                    Encryption::Encrypt(R"({"UserId":"u","ObtainedDollsId":[1,2]})").Value());
    store.SetString("User.unreadable", "garbage");
    ASSERT_TRUE(store.Save());
  }
  const ToolRun dump = Tool("dump --data-dir '" + (_dir / "data").string() + "'");
  ASSERT_EQ(dump.status, 0) << dump.err;
  // Parsing and dumping again removes differences in layout, so the program is free to indent its
  // output.
  auto json = engine::json::Parse(dump.out);
  ASSERT_TRUE(json) << dump.out;
  EXPECT_EQ(
      engine::json::Dump(*json),
      R"({"Device":{"BGM":1.0,"SFX":0.5,"Language":10},"User":{"UserId":"u","ObtainedDollsId":[1,2]}})");
  // A value that does not decipher is reported here and left out of the JSON, while the status
  // stays 0 and the other tables are still printed.
  EXPECT_NE(dump.err.find("User.unreadable does not decipher"), std::string::npos);
}

// The tool reads the store as it is: the game's open would delete a half-written temporary
// file and move an unreadable main file aside, which is the evidence someone wanted to look at.
TEST_F(TableToolTest, DumpLeavesTheStoreExactlyAsItFoundIt) {
  const fs::path data = _dir / "data";
  {
    engine::KeyValueStore store(data);
    store.SetString("User", Encryption::Encrypt(R"({"UserId":"first"})").Value());
    ASSERT_TRUE(store.Save());
    // The second save turns the file holding "first" into the backup, which is what the dump must
    // fall back on.
    store.SetString("User", Encryption::Encrypt(R"({"UserId":"second"})").Value());
    ASSERT_TRUE(store.Save());
  }
  // Cut off in the middle, so the main file cannot be parsed.
  std::ofstream(data / "store.json", std::ios::binary | std::ios::trunc) << "{\"format\":";
  std::ofstream(data / "store.json.tmp", std::ios::binary) << "half a fi";
  fs::create_directory(data / "store.json.bak.tmp");
  // Maps names to contents, so a file added, removed, renamed or rewritten by the dump makes the
  // two listings differ. A directory is recorded by a marker.
  auto listing = [&] {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(data))
      files[entry.path().filename().string()] =
          entry.is_regular_file() ? Slurp(entry.path()) : std::string("(directory)");
    return files;
  };
  const auto before = listing();

  const ToolRun dump = Tool("dump --data-dir '" + data.string() + "'");
  ASSERT_EQ(dump.status, 0) << dump.err;
  auto json = engine::json::Parse(dump.out);
  ASSERT_TRUE(json) << dump.out;
  EXPECT_EQ(engine::json::Dump(*json), R"({"User":{"UserId":"first"}})");  // from the backup
  EXPECT_EQ(listing(), before);
}

TEST_F(TableToolTest, BadInputIsOneLineOnStandardErrorAndStatusOne) {
  const std::string missing = (_dir / "missing").string();
  const std::string empty = (_dir / "empty").string();
  // An existing directory without a store must fail just like one that does not exist.
  fs::create_directories(empty);
  struct Case {
    std::string arguments;
    std::string input;
  };
  const Case cases[] = {
      {"decode", "not a stored value"},
      {"decode", ""},
      {"decode", "AAAA"},
      {"dump --data-dir '" + missing + "'", ""},
      {"dump --data-dir '" + empty + "'", ""},
      {"dump", ""},
      {"", ""},
      {"scramble", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments + " < " + c.input);
    const ToolRun run = Tool(c.arguments, c.input);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty()) << run.out;
    ASSERT_FALSE(run.err.empty());
    // The first line end is also the last character, so the message is exactly one line. The check
    // for empty text above keeps size() - 1 from wrapping around.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    // Searching backwards from position 0 can match only at the very start.
    EXPECT_EQ(run.err.rfind("grimsew-table: ", 0), 0u) << run.err;
  }
}

}  // namespace
}  // namespace Velmo
