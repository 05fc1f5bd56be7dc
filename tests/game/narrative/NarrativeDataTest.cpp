/*
 * Loads the narrative data and checks it from two sides. The shipped JSON must load, refer only to
 * phrases that the English table holds, and give each doll a usable jumpscare and gallery entry.
 * Copies of the same JSON with one value spoilt must then be refused with a message naming the
 * place and the value or rule. The files are opened by relative path, so the tests need a working
 * directory that contains assets/data.
 */
#include "engine/json/Json.h"
#include "game/narrative/NarrativeData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <set>
#include <string>
#include <vector>

namespace Velmo {
namespace {

TEST(NarrativeDataTest, TheShippedFileReadsAndEveryPhraseItNamesExists) {
  auto data = NarrativeData::Load();
  ASSERT_TRUE(data) << data.Error;
  std::ifstream in("assets/data/Localization.json");
  std::stringstream text;
  text << in.rdbuf();
  auto table = engine::json::Parse(text.str());
  ASSERT_TRUE(table);
  const engine::json::Value& english = (*table)["languages"]["English"];
  // The pre-closing story is stored as a single key whose title is found by adding "/Title"; the
  // other stories keep one key per page or paragraph, so they are gathered in loops.
  std::vector<std::string> keys{data.Data->PreClosingStory, data.Data->PreClosingStory + "/Title"};
  for (const auto& page : data.Data->OpeningStory) keys.push_back(page.Text);
  for (const auto& page : data.Data->ClosingStory) keys.push_back(page.Text);
  for (const auto& story : data.Data->BridgingStories)
    keys.insert(keys.end(), story.Paragraphs.begin(), story.Paragraphs.end());
  for (const auto& place : data.Data->Gallery) keys.push_back(place.Info);
  // These phrases are not taken from the narrative data, so they are listed by hand; a further one
  // is checked only once it is added here.
  for (const char* key :
       {"GameOver/Title", "GameOver/Revive", "GameOver/Retry", "GameOver/MainMenu",
        "Options/ReduceJumpscares", "Options/Captions", "Caption/Anger", "Caption/Jumpscare",
        "Caption/Story", "Story/Next", "Story/Prev", "Story/Continue", "Story/BridgingTitle",
        "Gallery/Achievements", "Gallery/Leaderboard"})
    keys.emplace_back(key);
  for (const std::string& key : keys) EXPECT_TRUE(english.contains(key)) << key;
  EXPECT_EQ(data.Data->BridgingStories.size(), 7u);
  for (int id = 0; id < 7; ++id) {
    // Fatal on purpose: the lines below dereference the record for this id.
    ASSERT_NE(data.Data->FindJumpscare(id), nullptr);
    EXPECT_NE(data.Data->FindGallery(id), nullptr);
    EXPECT_LE(data.Data->FindJumpscare(id)->StingAt, data.Data->FindJumpscare(id)->Length);
  }
  // The five motions are all in use: each doll scares in a way that fits it.
  std::set<ScareMotion> motions;
  // The set drops repeats, so its size counts different motions, not records: seven dolls may
  // share motions, but the five must each occur.
  for (const auto& j : data.Data->Jumpscares) motions.insert(j.Motion);
  EXPECT_EQ(motions.size(), 5u);
  EXPECT_EQ(data.Data->FindJumpscare(1)->Motion, ScareMotion::Strings);
  EXPECT_FALSE(data.Data->FindJumpscare(1)->Strings.empty());
  EXPECT_EQ(data.Data->FindJumpscare(3)->Motion, ScareMotion::Eyes);
  EXPECT_EQ(data.Data->FindJumpscare(3)->Eyes.size(), 2u);
  EXPECT_EQ(data.Data->Achievements.ExpertId.size(), 18u);
  EXPECT_FALSE(data.Data->JumpscareStage.Sounds.empty());
  EXPECT_EQ(data.Data->ClosingStory.front().ImageBatch.size(), 8u);
  EXPECT_EQ(data.Data->FileLabel, "assets/data/Narrative.json");
}

TEST(NarrativeDataTest, ABadFileIsRefusedWithItsFieldAndValue) {
  auto shipped = NarrativeData::Load();
  ASSERT_TRUE(shipped) << shipped.Error;
  struct Case {
    std::string name;
    // A JSON pointer with indexes from zero; the loader's message writes the same place as a path,
    // so /Jumpscares/0/StingAt becomes Jumpscares[0].StingAt.
    std::string pointer;
    // JSON text that is parsed before it is put in place, so a string needs quotes of its own:
    // "\"Wobble\"" is a string, while "7" is a number.
    std::string value;
    // A part of the expected error. Where it ends in a colon and a space, just the place is
    // checked and the wording after it is free.
    std::string message;
  };
  // Several messages spell out a limit, such as 1 to 60 for the countdown, so a limit changed in
  // the loader has to be changed here too.
  const std::vector<Case> cases{
      {"repeated doll", "/Jumpscares/3/DollId", "2",
       "Jumpscares: expected each doll id from 0 to 6 exactly once"},
      {"sting after the clip", "/Jumpscares/0/StingAt", "9",
       "Jumpscares[0].StingAt: out of range: expected a number from 0 to 1.6, found 9"},
      {"no countdown", "/CountdownTime", "0",
       "CountdownTime: out of range: expected an integer from 1 to 60, found 0"},
      {"empty paragraphs", "/BridgingStories/2/Paragraphs", "[]",
       "BridgingStories[2].Paragraphs: expected at least 1 entries, found 0"},
      {"stage without sounds", "/JumpscareStage/Sounds", "[]",
       "JumpscareStage.Sounds: expected at least 1 entries, found 0"},
      {"stage without its clip", "/JumpscareStage/Clip", "\"\"", "JumpscareStage.Clip: "},
      {"empty picture sequence", "/ClosingStory/0/ImageBatch", "[]",
       "ClosingStory[0].ImageBatch: expected at least 1 entries, found 0"},
      {"picture that is no name", "/ClosingStory/0/ImageBatch/2", "7",
       "ClosingStory[0].ImageBatch[2]: "},
      {"a motion no doll has", "/Jumpscares/2/Motion", "\"Wobble\"",
       "Jumpscares[2].Motion: expected \"Lunge\", \"HeadJerk\", \"Jitter\", \"Eyes\" or "
       "\"Strings\", found \"Wobble\""},
      {"eyes that are not there", "/Jumpscares/3/Eyes", "[]",
       "Jumpscares[3].Eyes: expected an array of [x, y] points of the close-up, found []"},
      {"a string of one number", "/Jumpscares/1/Strings/0", "[5]",
       "Jumpscares[1].Strings[0]: expected [x, y] within the close-up, found [5]"},
      {"a scare too strong", "/Jumpscares/0/Strength", "5",
       "Jumpscares[0].Strength: out of range: expected a number from 0.1 to 2, found 5"},
  };
  std::ifstream in("assets/data/Narrative.json");
  std::stringstream text;
  text << in.rdbuf();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parsed anew for each case, so that one row's fault does not carry over and hide the next
    // row's message.
    auto file = engine::json::Parse(text.str());
    ASSERT_TRUE(file);
    (*file)[engine::json::Value::json_pointer(c.pointer)] = *engine::json::Parse(c.value);
    auto read = NarrativeData::FromJson(*file, "assets/data/Narrative.json");
    EXPECT_FALSE(read);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // error begins with the file label given to FromJson.
    EXPECT_EQ(read.Error.rfind("assets/data/Narrative.json: ", 0), 0u) << read.Error;
    EXPECT_NE(read.Error.find(c.message), std::string::npos) << read.Error;
  }
}

}  // namespace
}  // namespace Velmo
