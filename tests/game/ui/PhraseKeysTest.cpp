// Every phrase the game's code asks for exists in English: a missing one
// shows the player an empty label, silently.

#include "engine/json/Json.h"
#include "game/net/Error.h"
#include "game/net/RequestManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE_DIR = GRIMSEW_SOURCE_DIR;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> GameSources() {
  std::vector<fs::path> files;
  for (const char* root : {"src/game", "src/app"}) {
    for (const auto& entry : fs::recursive_directory_iterator(SOURCE_DIR / root)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
  }
  return files;
}

// A phrase and the file that asks for it.
struct Use {
  std::string Phrase;
  std::string File;
  bool operator<(const Use& other) const {
    return std::tie(Phrase, File) < std::tie(other.Phrase, other.File);
  }
};

// Resource paths share the "Popup/" folder name with the phrases; the
// constants that name them are not phrases.
std::set<std::string> ResourcePaths() {
  std::set<std::string> paths;
  const std::string text = ReadText(SOURCE_DIR / "src/game/core/Const.h");
  const std::regex constant(R"(RESLOC_\w+\s*=\s*"([^"]+)\")");
  for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it)
    paths.insert((*it)[1]);
  return paths;
}

std::set<Use> PhrasesAskedFor() {
  const std::set<std::string> resources = ResourcePaths();
  // A whole phrase written out, a key that SetPhraseKey turns into a title
  // and a message, and a phrase read or set through the phrase helper.
  const std::regex phrase(R"re("((?:PopupTitle|Popup)/[^"\s]+)")re");
  const std::regex key(R"re((?:SetPhraseKey\(|_PHRASE_KEY\s*=\s*)"([^"]+)")re");
  const std::regex helper(
      R"re(Phrase::(?:Get|Set)\((?:[^,()]*(?:\([^()]*\))?,\s*)?"([^"{}]+)"\s*\))re");
  std::set<Use> uses;
  for (const fs::path& file : GameSources()) {
    const std::string text = ReadText(file);
    const std::string name = fs::relative(file, SOURCE_DIR).string();
    for (std::sregex_iterator it(text.begin(), text.end(), phrase), end; it != end; ++it)
      if (!resources.contains((*it)[1])) uses.insert({(*it)[1], name});
    for (std::sregex_iterator it(text.begin(), text.end(), key), end; it != end; ++it) {
      uses.insert({"PopupTitle/" + std::string((*it)[1]), name});
      uses.insert({"Popup/" + std::string((*it)[1]), name});
    }
    for (std::sregex_iterator it(text.begin(), text.end(), helper), end; it != end; ++it)
      if (!resources.contains((*it)[1])) uses.insert({(*it)[1], name});
  }
  return uses;
}

// The English table as the game ships it.
const engine::json::Value& English() {
  static const engine::json::Value table = [] {
    auto json = engine::json::Parse(ReadText(SOURCE_DIR / "assets/data/Localization.json"));
    if (!json || !json->contains("languages") || !(*json)["languages"].contains("English"))
      return engine::json::Value::object();
    return (*json)["languages"]["English"];
  }();
  return table;
}

std::string EnglishOf(const std::string& phrase) {
  const auto it = English().find(phrase);
  return it != English().end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool HasEnglish(const std::string& phrase) {
  return !EnglishOf(phrase).empty();
}

TEST(PhraseKeys, EveryPhraseTheCodeNamesExistsInEnglish) {
  const std::set<Use> uses = PhrasesAskedFor();
  // The walk finds what it should: the shared popups' own captions, a key
  // given to SetPhraseKey and one read through the phrase helper.
  std::set<std::string> phrases;
  for (const Use& use : uses) phrases.insert(use.Phrase);
  for (const char* known : {"Popup/Ok", "Popup/YouGet", "PopupTitle/Ads/NoFill", "Popup/ExitGame",
                            "Consent/AskConsent"})
    EXPECT_TRUE(phrases.contains(known)) << known;
  EXPECT_FALSE(phrases.contains("Popup/PopupInfo")) << "a resource path, not a phrase";
  for (const Use& use : uses)
    EXPECT_TRUE(HasEnglish(use.Phrase)) << use.Phrase << " in " << use.File;
}

TEST(PhraseKeys, EveryErrorPopupOfTheRequestChannelHasItsTitleAndText) {
  using Velmo::Error;
  // Every code the table names, one code it does not, and each scope.
  const int32_t codes[] = {0,    1001, 1002, 1003, 1004, 1005, 1901, 2001, 2002, 2501, 2502,
                           2503, 2504, 2505, 2506, 3001, 3002, 9001, 9002, 9999, 4242};
  std::set<std::string> keys;
  for (int32_t code : codes) {
    const std::string key(Velmo::RequestManager::ErrorPhraseKey(Error::GetScope(code)));
    if (key.empty()) continue;
    keys.insert(key);
    EXPECT_TRUE(HasEnglish("PopupTitle/" + key)) << key << " (code " << code << ")";
    EXPECT_TRUE(HasEnglish("Popup/" + key)) << key << " (code " << code << ")";
  }
  EXPECT_EQ(keys, (std::set<std::string>{"RequestError", "ServerLoginError", "NoConnection"}));
  EXPECT_NE(EnglishOf("Popup/RequestError").find("{err}"), std::string::npos);
}

}  // namespace
