#include "engine/io/KeyValueStore.h"

#include "engine/io/StoreTestDirectory.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

namespace {

using engine::KeyValueLoadSource;
using engine::KeyValueStore;

// Each generation rewrites the whole store with a different set of keys and value sizes, so a
// torn or mixed file cannot pass for a whole one.
int KeyCount(long generation) {
  return 1 + static_cast<int>(generation % 5);
}

std::string ValueFor(long generation, int index) {
  const std::size_t filler = static_cast<std::size_t>((generation * 37 + index * 11) % 700);
  return std::to_string(generation) + ":" + std::string(filler, static_cast<char>('a' + index));
}

// Saves a new generation again and again until it is killed, reporting through `reports` each
// generation whose Save() has returned.
[[noreturn]] void SaveForever(const std::filesystem::path& directory, int reports) {
  KeyValueStore store(directory);
  long generation = std::stol(store.GetString("generation", "0"));
  for (;;) {
    ++generation;
    store.DeleteAll();
    store.SetString("generation", std::to_string(generation));
    for (int i = 0; i < KeyCount(generation); ++i)
      store.SetString("k" + std::to_string(i), ValueFor(generation, i));
    if (!store.Save()) ::_exit(3);
    if (::write(reports, &generation, sizeof generation) != sizeof generation) ::_exit(4);
  }
}

bool ReadReport(int fd, long& generation) {
  return ::read(fd, &generation, sizeof generation) == static_cast<ssize_t>(sizeof generation);
}

// Returns the generation the store holds (0 when nothing was ever saved) after checking that
// every key belongs to that one generation.
long CheckWhole(const std::filesystem::path& directory) {
  KeyValueStore store(directory);
  if (!store.HasKey("generation")) {
    EXPECT_EQ(store.LoadedFrom(), KeyValueLoadSource::Fresh);
    EXPECT_TRUE(store.Keys().empty());
    return 0;
  }
  EXPECT_EQ(store.LoadedFrom(), KeyValueLoadSource::Main);
  const long generation = std::stol(store.GetString("generation"));
  EXPECT_EQ(store.Keys().size(), static_cast<std::size_t>(KeyCount(generation) + 1));
  for (int i = 0; i < KeyCount(generation); ++i) {
    EXPECT_EQ(store.GetString("k" + std::to_string(i)), ValueFor(generation, i))
        << "generation " << generation << " key " << i;
  }
  return generation;
}

TEST(KeyValueStoreCrashTest, KilledWhileSavingLeavesTheOldOrTheNewContents) {
  constexpr int KILLS = 250;
  testing_support::StoreTestDirectory dir;
  testing_support::LogCapture log;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // The kill falls after a random number of finished saves (none: during start-up or the first
  // save) and then a random moment, which with saves of about a millisecond is mostly mid-save.
  std::uniform_int_distribution<int> savesBeforeKill(0, 2);
  std::uniform_int_distribution<int> delayMicroseconds(0, 1500);

  long last = 0;
  for (int kill = 0; kill < KILLS; ++kill) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      SaveForever(dir.Path(), pipeEnds[1]);
    }
    ::close(pipeEnds[1]);

    long saved = last;
    long report = 0;
    for (int n = savesBeforeKill(random); n > 0 && ReadReport(pipeEnds[0], report); --n)
      saved = report;
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    while (ReadReport(pipeEnds[0], report)) saved = report;
    ::close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself, status " << status;

    // `saved` is the last generation whose Save() returned; the one after it may or may not have
    // reached the disk when the process died. Nothing else is allowed.
    const long now = CheckWhole(dir.Path());
    ASSERT_FALSE(::testing::Test::HasFailure()) << "after kill " << kill;
    ASSERT_TRUE(now == saved || now == saved + 1)
        << "after kill " << kill << " the store holds generation " << now << ", last saved "
        << saved;
    last = now;
  }
  EXPECT_GT(last, KILLS / 2);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "store:"), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "store:"), 0);
  std::printf("crash test: %d kills, last generation %ld\n", KILLS, last);
}

}  // namespace
