// `grimsew --demo sounds --headless` lists every shipped sound with its
// measured length and peak.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One line of the listing, in the order its fields are read.
struct Row {
  std::string name;
  double seconds = 0;
  double peakDb = 0;
};

std::string RunAndRead(const std::string& args) {
  // A run that never ends is cut off, and then fails for it.
  const std::string cmd =
      "timeout 300 " + std::string(GRIMSEW_BINARY) + " " + args + " 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(cmd.c_str(), "r")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

TEST(SoundsDemoTest, HeadlessRunListsEverySoundWithItsLengthAndPeak) {
  const std::string out = RunAndRead("--demo sounds --headless --frames 3 --log-level error");
  std::istringstream lines(out);
  std::string line;
  std::vector<Row> rows;
  bool header = false;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    Row row;
    if (line.rfind("sound", 0) == 0) {
      header = true;
      continue;
    }
    // Lines before the header are ignored, and a line without a name and two numbers is dropped,
    // which then shows up as a wrong row count.
    if (header && fields >> row.name >> row.seconds >> row.peakDb) rows.push_back(row);
  }
  ASSERT_TRUE(header) << out;
  // Stops the test here on a mismatch, since front() and back() need a non-empty list.
  ASSERT_EQ(rows.size(), 23u) << out;
  EXPECT_EQ(rows.front().name, "MainBGM");
  EXPECT_EQ(rows.back().name, "FailEffectSFX");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_GT(r.seconds, 0);
    // A peak of -1 dB is about 0.89 of the reference amplitude, so every sound must keep that much
    // headroom.
    EXPECT_LE(r.peakDb, -1.0);
  }
  EXPECT_EQ(out.find("missing"), std::string::npos) << out;
}

TEST(SoundsDemoTest, AHeadlessDemoEndsAfterOnePass) {
  // Without --frames nothing else would end the run; `timeout` stands guard.
  for (const char* demo : {"sounds", "popups", "ui", "privacy", "sweep"}) {
    SCOPED_TRACE(demo);
    const std::string out = RunAndRead(std::string("--demo ") + demo +
                                       " --headless --log-level info 2>&1; echo status $?");
    EXPECT_NE(out.find("status 0"), std::string::npos)
        << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
    if (std::string(demo) == "sounds") {
      // Every sound once, the last one included, and not a second round.
      size_t plays = 0;
      for (size_t at = out.find("Playing MainBGM"); at != std::string::npos;
           at = out.find("Playing MainBGM", at + 1))
        ++plays;
      EXPECT_EQ(plays, 1u);
      EXPECT_NE(out.find("Playing FailEffectSFX"), std::string::npos);
    }
  }
}

}  // namespace
