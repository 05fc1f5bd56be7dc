// The whole game, played to its end by the scripted player through the real
// binary, headless. Each case starts from an empty data directory and reads
// the stored tables at the end with the game's own reader.

#include "engine/core/Log.h"
#include "engine/io/KeyValueStore.h"
#include "engine/json/Json.h"
#include "game/data/Encryption.h"
#include "game/data/UserData.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Generous: a whole game is about a minute under the sanitizers.
constexpr int FRAMES = 400000;
constexpr auto RUN_LIMIT = std::chrono::minutes(8);
// Drawn through Mesa's software GL under the sanitizers, a game takes longer.
constexpr auto DRAWN_RUN_LIMIT = std::chrono::minutes(20);

fs::path FreshDir(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("grimsew-playthrough-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

struct Child {
  pid_t pid = -1;
  fs::path out;
};

// The game as a child process; its output goes to a file beside the data.
Child Start(const fs::path& dataDir, std::vector<std::string> extra, const std::string& tag,
            int frames = FRAMES) {
  std::vector<std::string> args{GRIMSEW_BINARY, "--headless", "--autoplay", "--frames",
                                std::to_string(frames), "--data-dir", dataDir.string(),
                                // Offline at once rather than after the check's time-out.
                                "--set", "net.connectivity_check_url=http://127.0.0.1:9"};
  args.insert(args.end(), extra.begin(), extra.end());
  Child child;
  child.out = dataDir.parent_path() / (dataDir.filename().string() + "-" + tag + ".log");
  child.pid = fork();
  if (child.pid == 0) {
    std::FILE* out = std::fopen(child.out.c_str(), "w");
    if (out) {
      dup2(fileno(out), STDOUT_FILENO);
      dup2(fileno(out), STDERR_FILENO);
    }
    // Freed memory waits in the sanitizer's quarantine (256 MB of it by
    // default), which would read as growth; a small one keeps the resident
    // figure about the game.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string options = std::string(asan ? asan : "") + ":quarantine_size_mb=8";
    // Mesa's GL driver is unloaded before the leak check runs, and what it
    // keeps for the process's life can no longer be told from ours; the
    // runs on the software renderer and headless check our leaks.
    if (std::find(args.begin(), args.end(), "render.driver=opengles2") != args.end())
      options += ":detect_leaks=0";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

// Waits for the child to end by itself; kills it past the limit.
int Wait(const Child& child, Clock::duration limit = RUN_LIMIT) {
  const auto until = Clock::now() + limit;
  int status = 0;
  while (waitpid(child.pid, &status, WNOHANG) == 0) {
    if (Clock::now() > until) {
      kill(child.pid, SIGKILL);
      waitpid(child.pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The scripted player's one summary line.
std::string Summary(const fs::path& log) {
  const std::string text = ReadText(log);
  const auto at = text.rfind("autoplay: dolls");
  if (at == std::string::npos) return {};
  return text.substr(at, text.find('\n', at) - at);
}

int Figure(const std::string& summary, const std::string& name) {
  std::smatch match;
  if (!std::regex_search(summary, match, std::regex(name + " (\\d+)"))) return -1;
  return std::stoi(match[1]);
}

// What the store holds, read as the game reads it.
struct Stored {
  engine::KeyValueLoadSource from = engine::KeyValueLoadSource::Fresh;
  std::vector<std::string> unreadable;
  std::optional<Velmo::UserData> user;
  std::string problem;
};

Stored ReadStore(const fs::path& dataDir) {
  Stored stored;
  const engine::KeyValueStore store(dataDir);
  stored.from = store.LoadedFrom();
  for (const auto& key : store.Keys())
    if (key.find(".unreadable") != std::string::npos) stored.unreadable.push_back(key);
  if (!store.HasKey("User")) return stored;
  auto text = Velmo::Encryption::Decrypt(store.GetString("User"));
  if (!text) {
    stored.problem = "User does not decipher: " + text.Error();
    return stored;
  }
  engine::json::FieldErrors errors;
  stored.user = engine::json::Read<Velmo::UserData>(text.Value(), errors);
  if (!stored.user || !errors.empty()) stored.problem = "User does not read: " + text.Value();
  return stored;
}

std::vector<int32_t> Obtained(const Velmo::UserData& user) {
  return user.ObtainedDollsId.value_or(std::vector<int32_t>{});
}

// Every doll once, the ending seen to its end, the first run behind.
void ExpectFinishedGame(const Velmo::UserData& user) {
  std::vector<int32_t> ids = Obtained(user);
  EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), ids.size()) << "a doll twice";
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(user.EndingHasBeenUnlocked);
  EXPECT_TRUE(user.EndingHasBeenShown);
  EXPECT_FALSE(user.EndingWasInterrupted);
  EXPECT_EQ(user.TutorialStatus, 1);
  EXPECT_FALSE(user.FirstTimePlaying);
  // Every doll has at least three parts; a merit point is a finished doll.
  EXPECT_GE(user.TotalMeritPoint, 7);
  EXPECT_GE(user.TotalPartCount, 3 * user.TotalMeritPoint);
  EXPECT_LE(user.HighScoreMeritPoint, user.TotalMeritPoint);
}

struct Played {
  int status = -1;
  std::string summary;
  std::string log;
  std::optional<Velmo::UserData> user;
};

Played PlayToTheEnd(const std::string& name, std::vector<std::string> extra,
                    Clock::duration limit = RUN_LIMIT) {
  const fs::path dir = FreshDir(name);
  const Child child = Start(dir, std::move(extra), "run");
  Played played;
  played.status = Wait(child, limit);
  played.summary = Summary(child.out);
  played.log = ReadText(child.out);
  const Stored stored = ReadStore(dir);
  EXPECT_TRUE(stored.problem.empty()) << stored.problem;
  EXPECT_TRUE(stored.unreadable.empty()) << stored.unreadable.front();
  played.user = stored.user;
  if (played.status == 0) {
    fs::remove_all(dir);
    fs::remove(child.out);
  } else {
    ADD_FAILURE() << "exit status " << played.status << "; the run's output is in " << child.out;
  }
  return played;
}

TEST(PlaythroughTest, FromAnEmptyDataDirectoryToTheEnding) {
  const Played played = PlayToTheEnd("touch", {"--seed", "5"});
  ASSERT_EQ(played.status, 0) << played.summary;
  EXPECT_NE(played.summary.find("collection 7/7"), std::string::npos) << played.summary;
  EXPECT_EQ(Figure(played.summary, "bridging stories"), 7) << played.summary;
  EXPECT_NE(played.summary.find("ending seen"), std::string::npos) << played.summary;
  EXPECT_EQ(Figure(played.summary, "mistakes"), 0) << played.summary;
  ASSERT_TRUE(played.user);
  ExpectFinishedGame(*played.user);
  EXPECT_EQ(played.user->TotalMeritPoint, Figure(played.summary, "dolls")) << played.summary;
  EXPECT_EQ(played.user->GameOverCounter, 0);
}

TEST(PlaythroughTest, WithMistakesThroughJumpscaresRevivesRetriesAndTheMainMenu) {
  const Played played = PlayToTheEnd("mistakes", {"--seed", "5", "--autoplay-mistakes", "0.3"});
  ASSERT_EQ(played.status, 0) << played.summary;
  EXPECT_NE(played.summary.find("collection 7/7"), std::string::npos) << played.summary;
  EXPECT_EQ(Figure(played.summary, "bridging stories"), 7) << played.summary;
  EXPECT_GE(Figure(played.summary, "game overs"), 2) << played.summary;
  EXPECT_GE(Figure(played.summary, "revives"), 1) << played.summary;
  EXPECT_GE(Figure(played.summary, "retries"), 1) << played.summary;
  EXPECT_GE(Figure(played.summary, "runs left"), 1) << played.summary;
  ASSERT_TRUE(played.user);
  ExpectFinishedGame(*played.user);
  // Every game over ends in a jumpscare and is counted, every revive too.
  EXPECT_EQ(played.user->GameOverCounter, Figure(played.summary, "game overs"));
  EXPECT_EQ(played.user->ReviveCounter, Figure(played.summary, "revives"));
}

TEST(PlaythroughTest, WithTheRemoteOnly) {
  // --tv: the player walks the selection with the direction keys and
  // presses OK and Back, never the screen.
  const Played played = PlayToTheEnd("tv", {"--seed", "7", "--tv"});
  ASSERT_EQ(played.status, 0) << played.summary;
  EXPECT_NE(played.summary.find("collection 7/7"), std::string::npos) << played.summary;
  EXPECT_NE(played.summary.find("ending seen"), std::string::npos) << played.summary;
  ASSERT_TRUE(played.user);
  ExpectFinishedGame(*played.user);
}

/// Rewrites the stored user record, as the game's own store and cipher
/// write it.
bool RewriteUser(const fs::path& dataDir, const std::function<void(Velmo::UserData&)>& change) {
  const Stored stored = ReadStore(dataDir);
  if (!stored.user) return false;
  Velmo::UserData user = *stored.user;
  change(user);
  auto text = Velmo::Encryption::Encrypt(engine::json::Write(user));
  if (!text) return false;
  engine::KeyValueStore store(dataDir);
  return store.SetString("User", text.Value()) && store.Save().Ok;
}

TEST(PlaythroughTest, WithTheRemoteFromASaveWhoseEndingIsPendingAtStartUp) {
  const fs::path dir = FreshDir("tv-ending");
  // A real first launch (consent, opening story, tutorial, a doll), then the
  // collection completed in the store: the ending waits for the next start.
  const Child first = Start(dir, {"--seed", "3", "--autoplay-goal", "1"}, "first");
  ASSERT_EQ(Wait(first), 0) << "the run's output is in " << first.out;
  ASSERT_TRUE(RewriteUser(dir, [](Velmo::UserData& user) {
    user.ObtainedDollsId = std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6};
    user.EndingHasBeenUnlocked = true;
    user.EndingHasBeenShown = false;
    // Each doll was a finished one.
    user.TotalMeritPoint = std::max(user.TotalMeritPoint, 7);
    user.TotalPartCount = std::max(user.TotalPartCount, 3 * user.TotalMeritPoint);
  }));

  // The next start opens on the ending; the remote reads it to its end and
  // nothing is played under it.
  const Child child = Start(dir, {"--seed", "7", "--tv"}, "tv");
  const int status = Wait(child);
  const std::string summary = Summary(child.out);
  ASSERT_EQ(status, 0) << summary << "; the run's output is in " << child.out;
  EXPECT_NE(summary.find("collection 7/7"), std::string::npos) << summary;
  EXPECT_NE(summary.find("ending seen"), std::string::npos) << summary;
  EXPECT_EQ(Figure(summary, "dolls"), 0) << summary;
  EXPECT_EQ(Figure(summary, "game overs"), 0) << summary;
  // From the moment the ending shows, every control it needs is in reach.
  const std::string log = ReadText(child.out);
  const auto ending = log.find("pre ending story pop-up here");
  ASSERT_NE(ending, std::string::npos) << "the run's output is in " << child.out;
  EXPECT_EQ(log.find("the remote cannot reach", ending), std::string::npos)
      << "the run's output is in " << child.out;
  const Stored stored = ReadStore(dir);
  ASSERT_TRUE(stored.user) << stored.problem;
  ExpectFinishedGame(*stored.user);
  EXPECT_EQ(stored.user->GameOverCounter, 0);
  if (!HasFailure()) {
    fs::remove_all(dir);
    fs::remove(first.out);
    fs::remove(child.out);
  }
}

// A small window is enough to draw every screen; the screenshot option
// opens it (hidden, on SDL's offscreen driver without a display) on the
// same game clock as a headless run.
std::vector<std::string> Windowed(const fs::path& picture, const std::string& renderer) {
  return {"--screenshot", picture.string(),           "--set", "app.screenshot_size=640x360",
          "--set",        "render.driver=" + renderer};
}

TEST(PlaythroughTest, DrawnByTheOpenGlEs2Renderer) {
  // The renderer of every phone and television, here EGL on Mesa's software
  // GL: the whole game drawn through it, every raster made and uploaded.
  const fs::path picture =
      fs::temp_directory_path() / ("grimsew-gles2-" + std::to_string(getpid()) + ".png");
  std::vector<std::string> args{"--seed", "5"};
  for (auto& a : Windowed(picture, "opengles2")) args.push_back(a);
  const Played played = PlayToTheEnd("gles2", args, DRAWN_RUN_LIMIT);
  ASSERT_EQ(played.status, 0) << played.summary;
  EXPECT_NE(played.log.find("Renderer: opengles2"), std::string::npos)
      << "not drawn by the OpenGL ES 2 renderer";
  EXPECT_NE(played.summary.find("collection 7/7"), std::string::npos) << played.summary;
  EXPECT_NE(played.summary.find("ending seen"), std::string::npos) << played.summary;
  EXPECT_TRUE(fs::exists(picture));
  fs::remove(picture);
  ASSERT_TRUE(played.user);
  ExpectFinishedGame(*played.user);
}

TEST(PlaythroughTest, KilledAtRandomMomentsAndRestartedUntilItFinishes) {
  constexpr int KILLS = 8;
  const unsigned seed = 20261225;
  std::mt19937 random(seed);
  // Early kills land in the start-up and the first run's stories, later
  // ones in the middle of dolls and saves.
  std::uniform_int_distribution<int> lifeMs(800, 7000);
  const fs::path dir = FreshDir("killed");
  Velmo::UserData before;
  for (int kill = 0; kill < KILLS; ++kill) {
    const Child child = Start(dir, {"--seed", std::to_string(100 + kill)}, "kill");
    const int ms = lifeMs(random);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    ::kill(child.pid, SIGKILL);
    int status = 0;
    waitpid(child.pid, &status, 0);
    SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(ms) + " ms (seed " +
                 std::to_string(seed) + ")");

    // Nothing torn: the store reads whole, from its main file, and nothing
    // was put aside as unreadable.
    const Stored stored = ReadStore(dir);
    ASSERT_TRUE(stored.problem.empty()) << stored.problem;
    EXPECT_TRUE(stored.unreadable.empty()) << stored.unreadable.front();
    EXPECT_NE(stored.from, engine::KeyValueLoadSource::Reset);
    if (!stored.user) continue;
    // Nothing lost: progress only ever grows, and the collection keeps its order.
    const Velmo::UserData& now = *stored.user;
    EXPECT_GE(now.TotalMeritPoint, before.TotalMeritPoint);
    EXPECT_GE(now.TotalPartCount, before.TotalPartCount);
    EXPECT_GE(now.GameOverCounter, before.GameOverCounter);
    EXPECT_GE(now.TutorialStatus, before.TutorialStatus);
    const auto had = Obtained(before), has = Obtained(now);
    ASSERT_GE(has.size(), had.size());
    EXPECT_TRUE(std::equal(had.begin(), had.end(), has.begin())) << "the collection changed order";
    std::printf("kill %d after %d ms: tutorial %d, merit %d, parts %d, dolls %zu\n", kill, ms,
                now.TutorialStatus, now.TotalMeritPoint, now.TotalPartCount, has.size());
    before = now;
  }
  const Child last = Start(dir, {"--seed", "200"}, "last");
  const int status = Wait(last);
  const std::string summary = Summary(last.out);
  ASSERT_EQ(status, 0) << summary << "; the run's output is in " << last.out;
  const Stored stored = ReadStore(dir);
  ASSERT_TRUE(stored.problem.empty()) << stored.problem;
  ASSERT_TRUE(stored.user);
  // The same collection and flags as an unbroken game, kept in the order
  // the dolls came.
  ExpectFinishedGame(*stored.user);
  const auto had = Obtained(before), has = Obtained(*stored.user);
  EXPECT_TRUE(std::equal(had.begin(), had.end(), has.begin()));
  fs::remove_all(dir);
  for (const auto& entry : fs::directory_iterator(dir.parent_path()))
    if (entry.path().filename().string().rfind(dir.filename().string() + "-", 0) == 0)
      fs::remove(entry.path());
}

struct SoakLine {
  int minute = 0;
  long rss = 0, objects = 0, tasks = 0, pooled = 0;
  bool finished = false;
  long textures = 0;
};

std::vector<SoakLine> SoakLines(const std::string& text) {
  static const std::regex LINE(
      "soak: minute (\\d+), rss (\\d+) KiB, objects (\\d+), tasks (\\d+), pooled (\\d+), "
      "finished (yes|no), textures (\\d+) KiB");
  std::vector<SoakLine> lines;
  for (std::sregex_iterator it(text.begin(), text.end(), LINE), end; it != end; ++it) {
    const std::smatch& m = *it;
    lines.push_back({std::stoi(m[1]), std::stol(m[2]), std::stol(m[3]), std::stol(m[4]),
                     std::stol(m[5]), m[6] == "yes", std::stol(m[7])});
  }
  return lines;
}

TEST(PlaythroughTest, ASoakHoldsItsMemoryObjectsTasksAndPools) {
  // About ten game minutes finish the game; the rest is play on a warm game.
  constexpr int MINUTES = 22;
  constexpr size_t WARM_UP = 3;
  const fs::path dir = FreshDir("soak");
  const Child child =
      Start(dir, {"--soak", "--seed", "1", "--autoplay-mistakes", "0.1"}, "soak", MINUTES * 3600);
  ASSERT_EQ(Wait(child), 0) << "the run's output is in " << child.out;
  std::vector<SoakLine> lines = SoakLines(ReadText(child.out));
  ASSERT_EQ(lines.size(), static_cast<size_t>(MINUTES)) << ReadText(child.out);
  std::erase_if(lines, [](const SoakLine& l) { return !l.finished; });
  ASSERT_GT(lines.size(), WARM_UP + 4) << "the game took too long to finish";
  SoakLine peak;
  for (size_t i = 0; i < WARM_UP; ++i) {
    peak.rss = std::max(peak.rss, lines[i].rss);
    peak.objects = std::max(peak.objects, lines[i].objects);
    peak.tasks = std::max(peak.tasks, lines[i].tasks);
    peak.pooled = std::max(peak.pooled, lines[i].pooled);
  }
  for (size_t i = WARM_UP; i < lines.size(); ++i) {
    const SoakLine& l = lines[i];
    SCOPED_TRACE("game minute " + std::to_string(l.minute));
    // Nothing is made per run and left behind: every object, task and
    // pooled item of a warm game was there already.
    EXPECT_LE(l.objects, peak.objects);
    EXPECT_LE(l.pooled, peak.pooled);
    // A move or a fade may be running at the moment of the sample.
    EXPECT_LE(l.tasks, peak.tasks + 4);
    // Allocator pages come and go a little; a leak grows every minute.
    EXPECT_LE(l.rss, peak.rss + peak.rss / 50 + 4096) << "resident memory grew";
  }
  fs::remove_all(dir);
  fs::remove(child.out);
}

TEST(PlaythroughTest, AWindowedSoakHoldsItsMemoryAndTextures) {
  // A finished game, played on headless (quicker), then soaked drawn by
  // OpenGL ES 2, whose driver memory is ours to keep flat too: each game
  // minute passes the menu, the table, the stories and the popups again.
  constexpr int MINUTES = 8;
  constexpr size_t WARM_UP = 3;
  const fs::path dir = FreshDir("windowed-soak");
  const Child first = Start(dir, {"--seed", "5"}, "first");
  ASSERT_EQ(Wait(first), 0) << "the run's output is in " << first.out;
  fs::remove(first.out);
  const fs::path picture = dir.parent_path() / (dir.filename().string() + ".png");
  std::vector<std::string> args{"--soak", "--seed", "1", "--autoplay-mistakes", "0.1"};
  for (auto& a : Windowed(picture, "opengles2")) args.push_back(a);
  const Child child = Start(dir, args, "soak", MINUTES * 3600);
  ASSERT_EQ(Wait(child, DRAWN_RUN_LIMIT), 0) << "the run's output is in " << child.out;
  const std::string text = ReadText(child.out);
  ASSERT_NE(text.find("Renderer: opengles2"), std::string::npos) << "not drawn by OpenGL ES 2";
  std::vector<SoakLine> lines = SoakLines(text);
  ASSERT_EQ(lines.size(), static_cast<size_t>(MINUTES)) << text;
  for (const SoakLine& l : lines) EXPECT_TRUE(l.finished) << "minute " << l.minute;
  SoakLine peak;
  for (size_t i = 0; i < WARM_UP; ++i) {
    peak.rss = std::max(peak.rss, lines[i].rss);
    peak.textures = std::max(peak.textures, lines[i].textures);
  }
  EXPECT_GT(peak.textures, 0) << "no textures counted";
  for (size_t i = WARM_UP; i < lines.size(); ++i) {
    const SoakLine& l = lines[i];
    SCOPED_TRACE("game minute " + std::to_string(l.minute));
    EXPECT_LE(l.rss, peak.rss + peak.rss / 50 + 4096) << "resident memory grew";
    // The most a minute held. Every minute passes the menu, the table and
    // the stories, but not every doll: the dolls' close-ups differ in size,
    // so a minute with the largest one holds up to a seventh more than the
    // warm-up did. Rasters that were never let go would climb to the budget.
    EXPECT_LE(l.textures, peak.textures + peak.textures / 5 + 2048) << "texture bytes grew";
  }
  fs::remove_all(dir);
  fs::remove(child.out);
  fs::remove(picture);
}

}  // namespace
