#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/text/SystemLanguage.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using engine::LogLevel;
using testing_support::LogCapture;

constexpr const char* TABLE = R"({
  "version": 1,
  "languages": {
    "English": {"Popup/Ok": "OK", "PopupTitle/ExitGame": "QUIT", "Popup/Snow": "Snow ❄"},
    "Turkish": {"Popup/Ok": "Tamam", "PopupTitle/ExitGame": "ÇIKIŞ"}
  }
})";

class LocalizationTest : public testing_support::EngineFixture {
 protected:
  LocalizationTest() {
    _table = engine::GameObject::Create("Localization")->AddComponent<engine::Localization>();
  }
  engine::Localization& Table() { return *_table; }

 private:
  engine::Localization* _table;
};

TEST_F(LocalizationTest, LooksPhrasesUpInTheCurrentLanguage) {
  ASSERT_TRUE(Table().LoadFromText(TABLE, "table"));
  EXPECT_EQ(Table().currentLanguage(), "English");
  EXPECT_EQ(Table().Get("Popup/Ok"), "OK");
  EXPECT_EQ(Table().Get("Popup/Snow"), "Snow ❄");
  EXPECT_EQ(Table().languages(), (std::vector<std::string>{"English", "Turkish"}));

  Table().SetLanguage("Turkish");
  EXPECT_EQ(Table().currentLanguage(), "Turkish");
  EXPECT_EQ(Table().Get("Popup/Ok"), "Tamam");
  EXPECT_EQ(Table().Get("PopupTitle/ExitGame"), "ÇIKIŞ");
}

TEST_F(LocalizationTest, MissingPhraseIsEmptyAndLoggedOnceAtDebug) {
  ASSERT_TRUE(Table().LoadFromText(TABLE, "table"));
  LogCapture log;
  EXPECT_EQ(Table().Get("Popup/Nothing"), "");
  EXPECT_EQ(Table().Get("Popup/Nothing"), "");
  EXPECT_FALSE(Table().HasPhrase("Popup/Nothing"));
  EXPECT_EQ(log.Count(LogLevel::Debug, "Popup/Nothing"), 1);

  // No borrowing from English: a phrase the current language lacks is empty too.
  Table().SetLanguage("Turkish");
  EXPECT_EQ(Table().Get("Popup/Snow"), "");
  EXPECT_EQ(log.Count(LogLevel::Debug, "Popup/Snow"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);
}

TEST_F(LocalizationTest, UnknownLanguageFallsBackToEnglishWithAWarning) {
  ASSERT_TRUE(Table().LoadFromText(TABLE, "table"));
  Table().SetLanguage("Turkish");
  LogCapture log;
  Table().SetLanguage("Klingon");
  EXPECT_EQ(Table().currentLanguage(), "English");
  EXPECT_EQ(Table().Get("Popup/Ok"), "OK");
  EXPECT_EQ(log.Count(LogLevel::Warning, "Klingon"), 1);
}

TEST_F(LocalizationTest, LanguageChangeEventFiresOnlyOnAChange) {
  ASSERT_TRUE(Table().LoadFromText(TABLE, "table"));
  std::vector<std::string> seen;
  Table().languageChanged().AddListener([&] { seen.push_back(Table().Get("Popup/Ok")); });

  Table().SetLanguage("English");  // already current
  Table().SetLanguage("Turkish");
  Table().SetLanguage("Turkish");
  Table().SetLanguage("Klingon");  // falls back to English: a change
  Table().SetLanguage("Klingon");  // still English: none
  Table().RefreshTranslations();
  EXPECT_EQ(seen, (std::vector<std::string>{"Tamam", "OK", "OK"}));
}

TEST_F(LocalizationTest, MalformedTablesAreRefusedAndKeepTheOldOne) {
  ASSERT_TRUE(Table().LoadFromText(TABLE, "good"));
  Table().SetLanguage("Turkish");
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"{\"version\": 1, \"languages\": {", "not well-formed"},
      {"[1, 2]", "not a JSON object"},
      {"{\"languages\": {}}", "\"version\" is missing"},
      {"{\"version\": 2, \"languages\": {}}", "unsupported version"},
      {"{\"version\": 1}", "\"languages\""},
      {"{\"version\": 1, \"languages\": {\"English\": [\"OK\"]}}", "language \"English\""},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_FALSE(Table().LoadFromText(c.text, "bad.json")) << c.text;
    EXPECT_EQ(log.Count(LogLevel::Warning, "bad.json"), 1) << c.text;
    EXPECT_TRUE(log.Contains(c.problem)) << c.text;
    EXPECT_EQ(Table().currentLanguage(), "Turkish");
    EXPECT_EQ(Table().Get("Popup/Ok"), "Tamam");
  }
}

TEST_F(LocalizationTest, NonTextPhraseIsSkippedAndTheRestLoads) {
  LogCapture log;
  ASSERT_TRUE(Table().LoadFromText(
      R"({"version": 1, "languages": {"English": {"A": 5, "B": "bee"}}})", "mixed.json"));
  EXPECT_EQ(Table().Get("B"), "bee");
  EXPECT_FALSE(Table().HasPhrase("A"));
  EXPECT_EQ(log.Count(LogLevel::Warning, "phrase 'A'"), 1);
}

TEST_F(LocalizationTest, ReloadWithoutTheCurrentLanguageFallsBackToEnglish) {
  ASSERT_TRUE(Table().LoadFromText(TABLE, "table"));
  Table().SetLanguage("Turkish");
  int changes = 0;
  Table().languageChanged().AddListener([&] { ++changes; });
  ASSERT_TRUE(Table().LoadFromText(
      R"({"version": 1, "languages": {"English": {"Popup/Ok": "Okay"}}})", "smaller"));
  EXPECT_EQ(Table().currentLanguage(), "English");
  EXPECT_EQ(Table().Get("Popup/Ok"), "Okay");
  EXPECT_EQ(changes, 1);
}

TEST_F(LocalizationTest, LoadsFilesAndReportsMissingOnes) {
  ASSERT_TRUE(Table().Load("assets/data/Localization.json"));
  EXPECT_EQ(Table().Get("Popup/Ok"), "OK");

  LogCapture log;
  EXPECT_FALSE(Table().Load("assets/data/NoSuchTable.json"));
  EXPECT_EQ(log.Count(LogLevel::Warning, "assets/data/NoSuchTable.json"), 1);
  EXPECT_EQ(Table().Get("Popup/Ok"), "OK");
}

TEST(SystemLanguageTest, CodesMapToTableLanguageNames) {
  EXPECT_EQ(engine::SystemLanguageName(10), "English");
  EXPECT_EQ(engine::SystemLanguageName(37), "Turkish");
  EXPECT_EQ(engine::SystemLanguageName(-1), "Unknown");
  EXPECT_EQ(engine::SystemLanguageName(1000), "Unknown");
  EXPECT_EQ(engine::SystemLanguageFromName("English"), engine::SystemLanguage::English);
  EXPECT_EQ(engine::SystemLanguageFromName("Elvish"), engine::SystemLanguage::Unknown);
  for (int code = 0; code <= static_cast<int>(engine::SystemLanguage::Unknown); ++code)
    EXPECT_EQ(static_cast<int>(engine::SystemLanguageFromName(engine::SystemLanguageName(code))),
              code);
}

}  // namespace
