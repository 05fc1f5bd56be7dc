// The cost of the game's save and load of its two preference tables: each
// save is what the progress store does after every change (both tables, each
// enciphered and flushed to disk), each load what the login does at start-up.
// Target: at most 5 ms for either. Prints figures; never fails.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/KeyValueStore.h"
#include "game/core/Manager.h"
#include "game/data/DataSelf.h"
#include "game/data/PlayerPrefManager.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
  double median, p90, max;
};

// Times each call by itself and sorts the times. With 200 runs the median is index 100 and p90
// index 180. runs has to be at least 1, since an empty list has no last element.
Figures Measure(int runs, const std::function<void()>& work) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    work();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back()};
}

void Print(const char* what, const Figures& f) {
  std::printf("%-44s median %7.3f ms   p90 %7.3f ms   max %7.3f ms\n", what, f.median, f.p90,
              f.max);
}

}  // namespace

int main() {
  engine::Log::SetLevel(engine::LogLevel::Error);
  std::string pattern = (std::filesystem::temp_directory_path() / "grimsew-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::printf("no temporary directory\n");
    return 0;
  }
  const std::filesystem::path dir = pattern;

  {
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    auto* prefs = Velmo::Manager::GetInstance()->PlayerPref.get();
    auto store = std::make_shared<engine::KeyValueStore>(dir);
    prefs->UseStore(store);

    // A player well into the game: every doll, big counters.
    auto* self = Velmo::DataSelf::GetInstance();
    self->User = Velmo::UserData("5f0c2a7e-91d4-4b8e-a1f3-6c2d9e8b7a10");
    self->User->TotalPartCount = 123456;
    self->User->TotalMeritPoint = 9876;
    self->User->HighScoreMeritPoint = 42;
    self->User->ObtainedDollsId = std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6};
    self->User->GameOverCounter = 3210;
    self->User->ReviveCounter = 321;
    self->Device = Velmo::DeviceData{};
    self->Device->SetDefault();
    self->Device->ServerToken = std::string(512, 't');
    self->Device->IsConsentData = true;

    constexpr int RUNS = 200;
    const Figures save = Measure(RUNS, [&] {
      self->User->TotalPartCount++;  // a real change, so every flush writes
      prefs->SaveTable<Velmo::UserData>(true);
      prefs->SaveTable<Velmo::DeviceData>(true);
    });
    const Figures saveNoFlush = Measure(RUNS, [&] {
      prefs->SaveTable<Velmo::UserData>(false);
      prefs->SaveTable<Velmo::DeviceData>(false);
    });
    store->Save();
    int loaded = 0;
    const Figures load = Measure(RUNS, [&] {
      loaded += prefs->LoadTable<Velmo::UserData>().has_value();
      loaded += prefs->LoadTable<Velmo::DeviceData>().has_value();
    });
    const Figures openAndLoad = Measure(RUNS / 4, [&] {
      prefs->UseStore(std::make_shared<engine::KeyValueStore>(dir));
      loaded += prefs->LoadTable<Velmo::UserData>().has_value();
      loaded += prefs->LoadTable<Velmo::DeviceData>().has_value();
    });

    std::printf("Preference tables (%d runs each; target: at most 5 ms)\n", RUNS);
    Print("save both tables, each with a flush", save);
    Print("save both tables, no flush (cipher only)", saveNoFlush);
    Print("load both tables", load);
    Print("open the store from disk and load both", openAndLoad);
    if (loaded != 2 * (RUNS + RUNS / 4)) std::printf("warning: some loads found no table\n");
    engine.Quit();
  }

  // A store file just under the size cap made of millions of tiny entries
  // (before the entry cap it took seconds and gigabytes to open); the open
  // now gives up at the first entry over the cap and reads the backup.
  {
    const std::filesystem::path crowdedDir = dir / "crowded";
    std::filesystem::create_directories(crowdedDir);
    std::string text = "{\"format\":\"grimsew-store\",\"version\":1,\"entries\":{";
    for (std::size_t i = 0; text.size() < engine::KeyValueStore::MAX_FILE_BYTES - 64; ++i)
      text += (i ? ",\"" : "\"") + std::to_string(i) + "\":\"\"";
    text += "}}";
    const auto write = [&] {
      std::FILE* file = std::fopen((crowdedDir / "store.json").c_str(), "wb");
      if (!file) return;
      std::fwrite(text.data(), 1, text.size(), file);
      std::fclose(file);
    };
    // The refusal is logged as an error; it is the case measured, not news.
    engine::Log::SetLevel(engine::LogLevel::Off);
    constexpr int CROWDED_RUNS = 5;
    std::vector<double> ms;
    for (int i = 0; i < CROWDED_RUNS; ++i) {
      write();  // the open moves it aside
      const auto start = Clock::now();
      engine::KeyValueStore crowded(crowdedDir);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("Crowded store (%.1f MB of tiny entries; %d runs; target: well under 1 s)\n",
                static_cast<double>(text.size()) / (1024.0 * 1024.0), CROWDED_RUNS);
    Print("open it and refuse it", {ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back()});
  }

  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
