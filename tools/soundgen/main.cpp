// grimsew-soundgen: makes every sound of the game from code and writes it as
// Ogg Vorbis, mastered to its loudness. The same command always writes the
// same bytes.

#include "SoundGenerator.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;
using namespace grimsew::soundgen;

namespace {

// A file that cannot be opened gives an empty vector rather than an error. Under --check a missing
// clip therefore counts as differing, since the stream it is compared with is never empty by then.
std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Returns 0 when every chosen clip passed, 1 when the folder could not be made or some clip
// failed, and 2 for an unknown clip name. A failing clip is counted and the loop goes on, so one
// run reports them all.
int main(int argc, char** argv) {
  CLI::App app{"Makes the game's sound clips (Ogg Vorbis) from code."};
  std::string out = fs::path(GRIMSEW_ASSETS_DIR) / "audio";
  std::vector<std::string> only;
  bool check = false;
  bool spectrum = false;
  app.add_option("--out", out, "folder the clips are written to")->capture_default_str();
  app.add_option("--only", only, "make only these clips (sound names)");
  app.add_flag("--check", check, "compare with the files in the folder instead of writing");
  app.add_flag("--spectrum", spectrum, "also print each clip's octave bands (31 Hz to 16 kHz)");
  CLI11_PARSE(app, argc, argv);

  // Names are resolved before the folder is made, so a mistyped one ends the run with nothing
  // written. A name given twice is made and counted twice.
  std::vector<const ClipRecipe*> chosen;
  for (const std::string& name : only) {
    const ClipRecipe* recipe = FindClip(name);
    if (!recipe) {
      fmt::print(stderr, "soundgen: no clip named '{}'\n", name);
      return 2;
    }
    chosen.push_back(recipe);
  }
  // Still empty only when no --only was given. The loop binds by reference because GenerateClip
  // derives the stream's serial number from the recipe's address within the table, which a copy
  // would not have.
  if (chosen.empty())
    for (const ClipRecipe& recipe : ClipTable()) chosen.push_back(&recipe);

  std::error_code ec;
  // A folder that already exists leaves ec clear, as does skipping this step under --check.
  if (!check) fs::create_directories(out, ec);
  if (ec) {
    fmt::print(stderr, "soundgen: cannot make '{}': {}\n", out, ec.message());
    return 1;
  }

  int failures = 0;
  size_t total = 0;
  fmt::print("{:<32} {:>3} {:>8} {:>8} {:>8} {:>9} {:>6} {:>7}\n", "clip", "ch", "seconds", "peak",
             "LUFS", "bytes", "passes", "limit");
  for (const ClipRecipe* recipe : chosen) {
    const GeneratedClip clip = GenerateClip(*recipe);
    const MasterResult& r = clip.result;
    const fs::path file = ClipFile(out, *recipe);
    total += r.ogg.size();
    fmt::print("{:<32} {:>3} {:>8.3f} {:>8.2f} {:>8.2f} {:>9} {:>6} {:>7.2f}\n", recipe->name,
               recipe->channels, r.measured.seconds, r.measured.peakDb, r.measured.lufs,
               r.ogg.size(), r.passes, r.limitDb);
    if (spectrum) {
      int channels = 0;
      const std::vector<int16_t> pcm = DecodeOggVorbis(r.ogg, &channels, nullptr);
      std::string line = "    bands dB:";
      for (double b : OctaveBands(pcm, channels)) line += fmt::format(" {:6.1f}", b);
      fmt::print("{}\n", line);
    }
    // Skipping the rest keeps a clip that missed its target from replacing the file already in the
    // folder.
    if (!r.converged || r.ogg.empty()) {
      fmt::print(stderr, "soundgen: {} did not reach its loudness ({} LUFS) under the ceiling\n",
                 recipe->name, recipe->targetLufs);
      ++failures;
      continue;
    }
    // Being too long counts as a failure, yet the clip is still compared or written below.
    if (r.measured.seconds > recipe->maxSeconds) {
      fmt::print(stderr, "soundgen: {} is longer than {} s\n", recipe->name, recipe->maxSeconds);
      ++failures;
    }
    if (check) {
      if (ReadFile(file) != r.ogg) {
        fmt::print(stderr, "soundgen: {} differs from what the generator makes\n", file.string());
        ++failures;
      }
      continue;
    }
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(r.ogg.data()),
                 static_cast<std::streamsize>(r.ogg.size()));
    if (!stream.good()) {
      fmt::print(stderr, "soundgen: cannot write '{}'\n", file.string());
      ++failures;
    }
  }
  // Clips that failed are in the total too; 3145728 bytes print as 3.00 MB.
  fmt::print("total {} bytes ({:.2f} MB) in {} clips\n", total, total / 1048576.0, chosen.size());
  return failures == 0 ? 0 : 1;
}
