/*
 * Checks reading whole content files from disk and loading resources on top of that. Each test
 * writes its files into a directory of its own and reads them back, first directly through
 * AssetFile and then through Resources with a manifest that maps folders.
 */
#include "engine/io/AssetFile.h"
#include "engine/io/JsonAsset.h"
#include "engine/io/Resources.h"
#include "engine/io/StoreTestDirectory.h"
#include "engine/io/TextAsset.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using engine::AssetFile;

// Binary mode keeps line ends as given. The temporary stream closes at the end of the statement,
// so the bytes are on file before the test reads them.
void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// Content files are read through SDL's streams, the path an Android package reads from too.
TEST(AssetFileTest, ReadsWholeFilesAndRefusesWhatIsNotOne) {
  testing_support::StoreTestDirectory dir;
  // The explicit length keeps the zero byte from ending the string early.
  const std::string binary("a\0b\r\n\xff", 6);
  Write(dir.Path() / "binary.bin", binary);
  Write(dir.Path() / "empty.txt", "");
  Write(dir.Path() / "big.txt", std::string(100, 'x'));
  std::filesystem::create_directories(dir.Path() / "folder");

  struct Case {
    const char* name;
    std::uintmax_t maxBytes;
    // What Exists should return, which is not the same as Read succeeding: big.txt exists, yet its
    // 100 bytes are refused at a limit of 99 and accepted at 100.
    bool readable;
    const char* errorPart;
    std::string bytes;
  };
  const Case cases[] = {
      {"binary.bin", AssetFile::MAX_BYTES, true, "", binary},
      {"empty.txt", AssetFile::MAX_BYTES, true, "", ""},
      {"big.txt", 100, true, "", std::string(100, 'x')},
      {"big.txt", 99, true, "is larger than 99 bytes", ""},
      {"missing.txt", AssetFile::MAX_BYTES, false, "not a readable file", ""},
      {"folder", AssetFile::MAX_BYTES, false, "not a readable file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " max " + std::to_string(c.maxBytes));
    const auto file = dir.Path() / c.name;
    EXPECT_EQ(AssetFile::Exists(file), c.readable);
    std::string error;
    const auto bytes = AssetFile::Read(file, error, c.maxBytes);
    // An empty errorPart marks a row that must succeed. Otherwise the message has to give the
    // reason and also name the file.
    if (*c.errorPart == '\0') {
      ASSERT_TRUE(bytes) << error;
      EXPECT_EQ(*bytes, c.bytes);
    } else {
      EXPECT_FALSE(bytes);
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
      EXPECT_NE(error.find(c.name), std::string::npos) << error;
    }
  }
}

// A root holding only a manifest and two files: resources load through the same streams, with
// the manifest's folder mapping applied.
TEST(AssetFileTest, ResourcesLoadFromAFreshRootThroughTheStreams) {
  testing_support::StoreTestDirectory dir;
  // Maps the folder Data to tables, so "Data/Numbers" is found at tables/Numbers.json. The
  // resource path carries no extension.
  Write(dir.Path() / "resources.json", R"({"version": 1, "folders": {"Data": "tables"}})");
  Write(dir.Path() / "tables" / "Numbers.json", R"({"one": 1})");
  Write(dir.Path() / "tables" / "Note.txt", "stitch");
  engine::Resources::SetAssetsRoot(dir.Path());
  const auto json = engine::Resources::Load<engine::JsonAsset>("Data/Numbers");
  const auto text = engine::Resources::Load<engine::TextAsset>("Data/Note");
  ASSERT_TRUE(json);
  ASSERT_TRUE(text);
  EXPECT_EQ(json->data().at("one"), 1);
  EXPECT_EQ(text->text(), "stitch");
  EXPECT_FALSE(engine::Resources::Load<engine::TextAsset>("Data/Absent"));
  // The root is static state, so it must not go on naming this test's directory.
  engine::Resources::SetAssetsRoot({});
}

}  // namespace
