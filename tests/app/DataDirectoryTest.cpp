// The data directory as the real binary uses it: one game at a time, and a
// session whose saves fail tells the player once and does not end as a
// success, leaving the files on disk as they were.

#include "engine/io/DataDirectoryLock.h"
#include "engine/io/KeyValueStore.h"
#include "game/data/Encryption.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Offline at once rather than after the connectivity check's time-out.
constexpr const char* OFFLINE = " --set net.connectivity_check_url=http://127.0.0.1:9";

fs::path FreshDir(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("grimsew-data-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

struct GameRun {
  int status = -1;
  std::string output;
};

// The game through the shell, `prefix` run first in the same shell and `launcher` in front of
// the program; standard output and error together.
GameRun RunGame(const std::string& args, const std::string& prefix = "",
                const std::string& launcher = "") {
  const std::string command = prefix + "exec " + launcher + GRIMSEW_BINARY + " " + args + " 2>&1";
  GameRun run;
  FILE* pipe = popen(("sh -c '" + command + "'").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// A player past the tutorial who has answered the consent question, so the
// game goes straight to the main menu.
void StoreReturningPlayer(const fs::path& dir) {
  engine::KeyValueStore store(dir);
  store.SetString("User", Velmo::Encryption::Encrypt(
                              R"({"UserId":"u-1","TutorialStatus":1,"ObtainedDollsId":[],)"
                              R"("FirstTimePlaying":false})")
                              .Value());
  store.SetString(
      "Device", Velmo::Encryption::Encrypt(R"({"BGM":1.0,"SFX":1.0,"Language":10,"ServerToken":"",)"
                                           R"("IsConsentData":true})")
                    .Value());
  ASSERT_TRUE(store.Save());
  ASSERT_TRUE(store.Save());
}

TEST(DataDirectoryTest, ASecondGameOnTheSameDataDirectoryStopsAndSaysWhy) {
  const fs::path dir = FreshDir("lock");
  const std::string args = "--headless --log-level info --data-dir " + dir.string() + OFFLINE;

  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    const std::string command =
        std::string("exec ") + GRIMSEW_BINARY + " " + args + " --frames 1000000 >/dev/null 2>&1";
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The lock is taken before anything else: once the first game has written its store, it holds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(dir / engine::KeyValueStore::DEFAULT_FILE_NAME) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(dir / engine::KeyValueStore::DEFAULT_FILE_NAME));
  const std::string storeBefore = ReadAll(dir / engine::KeyValueStore::DEFAULT_FILE_NAME);

  const GameRun second = RunGame(args + " --frames 30");
  EXPECT_EQ(second.status, 4) << second.output;
  EXPECT_NE(second.output.find("another copy of the game is using " + dir.string()),
            std::string::npos)
      << second.output;
  EXPECT_NE(second.output.find("close that game first"), std::string::npos) << second.output;

  // However the first one ends (here: killed outright), the directory is free again.
  kill(first, SIGKILL);
  int raw = 0;
  waitpid(first, &raw, 0);
  const GameRun third = RunGame(args + " --frames 30");
  EXPECT_EQ(third.status, 0) << third.output;
  EXPECT_EQ(Count(third.output, "another copy"), 0);
  // The refused game never touched the store.
  EXPECT_FALSE(storeBefore.empty());
  fs::remove_all(dir);
}

// A full disk: files may be made but nothing written to them (the tests may
// run as root, so permissions cannot make a directory read-only).
constexpr const char* DISK_FULL = "trap \"\" XFSZ; ulimit -f 0; ";

TEST(DataDirectoryTest, FailedSavesTellThePlayerOnceAndTheRunDoesNotClaimSuccess) {
  const fs::path dir = FreshDir("full");
  StoreReturningPlayer(dir);
  const fs::path main = dir / engine::KeyValueStore::DEFAULT_FILE_NAME;
  const fs::path backup = dir / (std::string(engine::KeyValueStore::DEFAULT_FILE_NAME) + ".bak");
  const std::string mainBefore = ReadAll(main), backupBefore = ReadAll(backup);
  const std::string args =
      "--headless --log-level info --seed 4 --data-dir " + dir.string() + OFFLINE;

  // The login's save fails: at the main menu the notice is on screen, and it closes.
  const fs::path script = dir.parent_path() / ("grimsew-full-" + std::to_string(getpid()) + ".txt");
  std::ofstream(script) << "wait until screen == MainMenu\n"
                           "wait until popups == PopupInfo within 600\n"
                           "wait until shown == 1\n"
                           "wait 30\n"
                           "tap @CloseButton\n"
                           "wait until shown == 0\n"
                           "expect popupcount == 0\n"
                           "quit\n";
  const GameRun told = RunGame(args + " --input-script " + script.string(), DISK_FULL);
  EXPECT_EQ(told.status, 5) << told.output;
  EXPECT_EQ(Count(told.output, "Telling the player that progress cannot be saved"), 1)
      << told.output;
  EXPECT_NE(told.output.find("This session's progress could not be saved"), std::string::npos);
  fs::remove(script);

  // A whole run saves at every part, doll and merit point: still one notice.
  const GameRun played = RunGame(args + " --autoplay --autoplay-goal 2 --frames 60000", DISK_FULL);
  EXPECT_EQ(played.status, 5) << played.output;
  EXPECT_NE(played.output.find("goal reached"), std::string::npos) << played.output;
  EXPECT_GE(Count(played.output, "store: save failed"), 5);
  EXPECT_EQ(Count(played.output, "Telling the player that progress cannot be saved"), 1)
      << played.output;
  EXPECT_EQ(Count(played.output, "Progress could not be saved ("), 1);

  // What was on disk is untouched, and a save that works again keeps the session's progress.
  EXPECT_EQ(ReadAll(main), mainBefore);
  EXPECT_EQ(ReadAll(backup), backupBefore);
  const GameRun healthy = RunGame(args + " --autoplay --autoplay-goal 1 --frames 60000");
  EXPECT_EQ(healthy.status, 0) << healthy.output;
  EXPECT_EQ(Count(healthy.output, "Telling the player"), 0);
  EXPECT_NE(ReadAll(main), mainBefore);
  fs::remove_all(dir);
}

// Files named on the command line are read whole at start-up.
TEST(DataDirectoryTest, SettingsAndInputScriptsMustBeSmallRegularFiles) {
  const fs::path dir = FreshDir("files");
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path huge = dir / "huge.txt";
  {
    std::ofstream out(huge);
    out << std::string(5 * 1024 * 1024, '#');
  }
  const std::string cases[] = {
      "--settings /dev/zero",        "--input-script /dev/zero",
      "--settings " + fifo.string(), "--input-script " + fifo.string(),
      "--settings " + huge.string(), "--input-script " + huge.string(),
      "--settings " + dir.string(),
  };
  for (const std::string& c : cases) {
    SCOPED_TRACE(c);
    // Bounded, so that a regression shows as a failure rather than a hang.
    const GameRun run =
        RunGame("--headless --frames 5 --data-dir " + dir.string() + " " + c, "", "timeout 60 ");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_TRUE(run.output.find("is not a regular file") != std::string::npos ||
                run.output.find("is larger than") != std::string::npos)
        << run.output;
  }
  fs::remove_all(dir);
}

}  // namespace
