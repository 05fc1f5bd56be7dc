// Replays a fuzz target's seed corpus and its regression inputs through the
// target's own entry point, so the suite checks every input that ever broke
// a reader without needing libFuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> InputsIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::is_directory(folder)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

int Replay(const std::vector<std::filesystem::path>& files) {
  int count = 0;
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        0);
    ++count;
  }
  return count;
}

TEST(FuzzReplay, SeedCorpusAndRegressionInputsReadWithoutFault) {
  const std::filesystem::path root = GRIMSEW_FUZZ_INPUTS;
  EXPECT_GT(Replay(InputsIn(root / "corpus")), 0) << "no seed corpus in " << root;
  Replay(InputsIn(root / "regressions"));
  // The empty input is the first thing a fuzzer tries; it must stay harmless.
  EXPECT_EQ(LLVMFuzzerTestOneInput(nullptr, 0), 0);
}

}  // namespace
