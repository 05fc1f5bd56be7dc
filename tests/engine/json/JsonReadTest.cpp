/*
 * Checks how JSON text and parsed values become the records of TestRecords.h. Read takes text and
 * gives an empty optional when the text is malformed or the whole value has the wrong shape, while
 * FromJson takes a parsed Value and returns a record even then. A field that does not fit keeps
 * its default, and its path goes into the FieldErrors list the test passes in, or to the log when
 * there is none. SetField applies the same conversions to one named field, with a lenient mode on
 * top. Player and Widths have no equality operator, so those records are compared through the text
 * Write gives for them.
 */
#include "TestRecords.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace json_test;
using engine::json::Conversion;
using engine::json::FieldErrors;
using engine::json::FromJson;
using engine::json::Read;
using engine::json::SetField;
using engine::json::SetFieldResult;
using engine::json::Value;
using engine::json::Write;

// Keeps the paths in the order they were reported, so one vector comparison checks both which
// fields failed and their order, without tying the test to the wording of messages.
std::vector<std::string> Fields(const FieldErrors& errors) {
  std::vector<std::string> out;
  for (const auto& e : errors) {
    out.push_back(e.Field);
  }
  return out;
}

TEST(JsonReadTest, RecordsRoundTrip) {
  Shape shape;
  shape.Name = "doll \xe4\xba\xba\xe5\xbd\xa2";
  shape.Origin = {1.5, -2};
  shape.Corners = {{0, 0}, {3, 4}};
  shape.Anchor = Point{9, 9};
  shape.Pivot = std::make_shared<Point>(Point{5, 6});
  shape.Tags = {{"a", 1}};
  shape.Counts = {{0, 1}, {4, 25}};
  shape.Labels = {"x"};
  // Covers an enum as map key and an empty list as map value. The empty list must come back as an
  // entry of its own, not vanish.
  shape.ByStatus = {{Status::NotYet, {}}, {Status::Done, {1, 2}}};
  shape.Extra = Value::parse(R"([1,"two",{"three":3.5}])");

  FieldErrors errors;
  const auto back = Read<Shape>(Write(shape), errors);
  ASSERT_TRUE(back);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(back->Name, shape.Name);
  EXPECT_EQ(back->Origin, shape.Origin);
  EXPECT_EQ(back->Corners, shape.Corners);
  EXPECT_EQ(back->Anchor, shape.Anchor);
  // Reading makes a new Point, so the two shared pointers differ. The pointees are compared
  // instead, which needs a non-null pointer first.
  ASSERT_TRUE(back->Pivot);
  EXPECT_EQ(*back->Pivot, *shape.Pivot);
  EXPECT_EQ(back->Tags, shape.Tags);
  EXPECT_EQ(back->Counts, shape.Counts);
  EXPECT_EQ(back->Labels, shape.Labels);
  EXPECT_EQ(back->ByStatus, shape.ByStatus);
  EXPECT_EQ(back->Extra, shape.Extra);
  EXPECT_EQ(Write(*back), Write(shape));
}

TEST(JsonReadTest, UnicodeRoundTripsExactly) {
  // The fourth text passes its length, 3 + 1 + 6 = 10, because a string built from the bare
  // literal would end at the NUL and test only "nul".
  const std::string texts[] = {
      "",
      "plain",
      "\xc3\xa9\xc3\xa8 \xe2\x82\xac \xf0\x9f\x98\xb1 \xe4\xba\xba",  // é è € 😱 人
      std::string("nul\0inside", 10),
      "\"quoted\" \\ / \b\f\n\r\t \x01",
  };
  for (const auto& text : texts) {
    EXPECT_EQ(Read<std::string>(Write(text)).value(), text);
  }
  // Escaped forms from another writer, including a surrogate pair.
  EXPECT_EQ(Read<std::string>(R"("\u00e9\u4eba\ud83d\ude31")").value(),
            "\xc3\xa9\xe4\xba\xba\xf0\x9f\x98\xb1");
}

TEST(JsonReadTest, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  FieldErrors errors;
  // UserId comes last in the text but first in Player, so fields are found by key and not by
  // position. The unknown Nested value is skipped along with everything inside it.
  const auto player =
      Read<Player>(R"({"Removed":1,"Coins":5,"Nested":{"a":[1,2]},"UserId":"me"})", errors);
  ASSERT_TRUE(player);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(player->UserId, "me");
  EXPECT_EQ(player->Coins, 5);
  EXPECT_EQ(player->TutorialStatus, Status::NotYet);
  // A missing list stays an empty optional, which is distinct from a list with no elements.
  EXPECT_FALSE(player->ObtainedIds.has_value());
  EXPECT_FALSE(player->FirstTime);
}

TEST(JsonReadTest, KeysMatchExactly) {
  FieldErrors errors;
  // One key differs from Coins in case and the other by a trailing space. Both count as unknown
  // keys, so Coins stays 0.
  const auto player = Read<Player>(R"({"coins":5,"Coins ":6})", errors);
  ASSERT_TRUE(player);
  EXPECT_EQ(player->Coins, 0);
}

TEST(JsonReadTest, MistypedValuesLeaveTheirFieldAtDefaultAndAreReported) {
  struct Case {
    const char* json;
    const char* field;
  };
  // The large numbers sit just outside their field's range: 4294967296 is 2^32, which would wrap
  // to 0 if cut to 32 bits, -2147483649 is one below the smallest int, and 9223372036854775808 is
  // one above the largest 64-bit signed value. Null is a mismatch for a field that is not
  // nullable. Element paths count from zero, so the "2" in [1,"2",3] is reported as
  // ObtainedIds[1].
  const Case cases[] = {
      {R"({"Coins":"5"})", "Coins"},
      {R"({"Coins":1.5})", "Coins"},
      {R"({"Coins":true})", "Coins"},
      {R"({"Coins":null})", "Coins"},
      {R"({"Coins":4294967296})", "Coins"},
      {R"({"Coins":-2147483649})", "Coins"},
      {R"({"UserId":7})", "UserId"},
      {R"({"UserId":null})", "UserId"},
      {R"({"FirstTime":1})", "FirstTime"},
      {R"({"ObtainedIds":{"a":1}})", "ObtainedIds"},
      {R"({"ObtainedIds":[1,"2",3]})", "ObtainedIds[1]"},
      {R"({"ObtainedIds":[1,null]})", "ObtainedIds[1]"},
      {R"({"TutorialStatus":"Done"})", "TutorialStatus"},
      {R"({"LastPlaySeconds":9223372036854775808})", "LastPlaySeconds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    Value json = Value::parse(c.json);
    json["Language"] = 1;  // an unknown key never hides the mismatch
    FieldErrors errors;
    const Player player = FromJson<Player>(json, errors);
    EXPECT_EQ(Fields(errors), std::vector<std::string>{c.field});
    // Equal text means the whole record is still at its defaults. For the two bad lists this shows
    // that one unfit number drops the entire list: [1,"2",3] does not leave 1 and 3 behind.
    EXPECT_EQ(Write(player), Write(Player{}));
  }
}

TEST(JsonReadTest, OtherFieldsAreStillReadAroundAMismatch) {
  FieldErrors errors;
  const auto player = Read<Player>(R"({"UserId":"a","Coins":"lots","FirstTime":true})", errors);
  ASSERT_TRUE(player);
  EXPECT_EQ(player->UserId, "a");
  EXPECT_EQ(player->Coins, 0);
  EXPECT_TRUE(player->FirstTime);
  ASSERT_EQ(errors.size(), 1u);
  // The message names the kind that was expected and the kind that was found, but does not quote
  // the value "lots".
  EXPECT_EQ(errors[0].Message, "expected a 32-bit integer, found string");
}

TEST(JsonReadTest, NumbersAcrossKinds) {
  FieldErrors errors;
  // A number with a fraction point or exponent fits an integer field when its value is whole: 3.0
  // gives 3 and -1e3 gives -1000. The U64 value is 2^64 - 1, which a signed 64-bit step or a
  // double on the way would spoil.
  const auto w = Read<Widths>(
      R"({"I8":-128,"U8":255,"I16":3.0,"U32":0,"I64":-1e3,"U64":18446744073709551615,"F":2,"D":1})",
      errors);
  ASSERT_TRUE(w);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(w->I16, 3);
  EXPECT_EQ(w->I64, -1000);
  EXPECT_EQ(w->U64, 18446744073709551615u);
  EXPECT_EQ(w->F, 2.0f);
  EXPECT_EQ(w->D, 1.0);

  errors.clear();
  const auto bad =
      Read<Widths>(R"({"I8":128,"U8":-1,"U32":-5,"U64":-1,"F":1e39,"I64":1e19})", errors);
  ASSERT_TRUE(bad);
  // Errors follow the declaration order of Widths, not the order of the text, where U64 and F come
  // before I64. 1e19 is too large for I64, whose limit is about 9.2e18, and 1e39 is beyond the
  // largest float, about 3.4e38.
  EXPECT_EQ(Fields(errors), (std::vector<std::string>{"I8", "U8", "U32", "I64", "U64", "F"}));
}

TEST(JsonReadTest, NullHandling) {
  FieldErrors errors;
  const auto settings = Read<Settings>(R"({"Music":1.0,"Token":null,"Consent":null})", errors);
  ASSERT_TRUE(settings);
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(settings->Token);
  EXPECT_FALSE(settings->Consent);

  // An empty string and false are real values, so they must fill the optional and not be taken for
  // null.
  const auto answered = Read<Settings>(R"({"Token":"","Consent":false})");
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->Token, std::optional<std::string>(""));
  EXPECT_EQ(answered->Consent, std::optional<bool>(false));

  // The list is still empty here, as checked above, so it can be reused without clearing. Anchor
  // and Pivot can hold nothing and accept null; Origin is a plain Point and cannot.
  const auto shape = Read<Shape>(R"({"Anchor":null,"Pivot":null,"Origin":null})", errors);
  ASSERT_TRUE(shape);
  EXPECT_FALSE(shape->Anchor);
  EXPECT_FALSE(shape->Pivot);
  EXPECT_EQ(Fields(errors), std::vector<std::string>{"Origin"});

  // Two optionals are nested here. The outer one says the text was read, and value() unwraps it;
  // the inner one is the result itself, empty because the text was null.
  EXPECT_EQ(Read<std::optional<Settings>>("null").value(), std::nullopt);
}

TEST(JsonReadTest, NestedMismatchesNameTheirPath) {
  FieldErrors errors;
  const auto shape =
      Read<Shape>(R"({"Name":"n","Origin":{"X":"1","Y":2},"Corners":[{"X":1},{"X":[]}],)"
                  R"("Counts":{"1":2,"x":3},"Tags":{"a":"b"},"Pivot":{"Y":false}})",
                  errors);
  ASSERT_TRUE(shape);
  // Members are joined with a dot, while list indexes and map keys go in brackets. Tags is
  // reported before Counts because Shape declares it first, although the text has them the other
  // way round.
  EXPECT_EQ(Fields(errors), (std::vector<std::string>{"Origin.X", "Corners[1].X", "Pivot.Y",
                                                      "Tags[a]", "Counts[x]"}));
  // A nested record keeps the members that did fit; a map with a bad entry
  // is not read at all.
  EXPECT_EQ(shape->Origin, (Point{0, 2}));
  // A record inside a list is kept even when one of its members fails, so the list has both
  // corners. This differs from a list of plain numbers, where one bad element drops the list.
  ASSERT_EQ(shape->Corners.size(), 2u);
  EXPECT_EQ(shape->Corners[0], (Point{1, 0}));
  ASSERT_TRUE(shape->Pivot);
  EXPECT_TRUE(shape->Counts.empty());
  EXPECT_TRUE(shape->Tags.empty());
}

TEST(JsonReadTest, ReadFieldsReplaceWhatTheConstructorMade) {
  // Merging would show up here: Ids would hold four numbers and Squares would still have the keys
  // 0 and 1.
  const auto stocked = Read<Stocked>(R"({"Ids":[9],"Squares":{"5":25}})");
  ASSERT_TRUE(stocked);
  EXPECT_EQ(stocked->Ids, std::vector<int>{9});
  EXPECT_EQ(stocked->Squares, (std::map<int, int>{{5, 25}}));
  // Missing keys keep what the constructor made.
  const auto untouched = Read<Stocked>("{}");
  ASSERT_TRUE(untouched);
  EXPECT_EQ(untouched->Ids, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(untouched->Squares.size(), 2u);
}

TEST(JsonReadTest, MalformedTextGivesNulloptAndAWarningWithoutTheText) {
  const char* cases[] = {
      "",
      "{",
      R"({"UserId":"secret-token")",
      R"({"UserId":"secret-token"} trailing)",
      R"({"UserId":'single'})",
      R"({"a":1,})",
      "{/* comment */}",
      "\"\xff\"",
      R"("\ud800")",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // A new capture for each text keeps the count of one from including warnings of earlier cases.
    testing_support::LogCapture log;
    EXPECT_FALSE(Read<Player>(text));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "malformed JSON text"), 1);
    EXPECT_FALSE(log.Contains("secret"));
  }
}

TEST(JsonReadTest, DeepNestingIsRejectedNotRecursedInto) {
  // The brackets balance, so depth is the only reason to refuse this text.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  FieldErrors errors;
  EXPECT_FALSE(Read<Value>(deep, errors));
  ASSERT_EQ(errors.size(), 1u);
  // Nesting of exactly MAX_DEPTH is still accepted; the limit is inclusive.
  const std::string fine =
      std::string(engine::json::MAX_DEPTH, '[') + std::string(engine::json::MAX_DEPTH, ']');
  EXPECT_TRUE(Read<Value>(fine));
  // Brackets inside strings do not count.
  EXPECT_TRUE(Read<std::string>("\"" + std::string(1000, '[') + "\""));
}

TEST(JsonReadTest, WholeValueOfTheWrongShape) {
  FieldErrors errors;
  EXPECT_FALSE(Read<Player>("[1,2]", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Field, "");
  errors.clear();
  // FromJson returns a plain Player and cannot signal absence, so a number in place of an object
  // gives a default record plus one error. The list is cleared first so that the count below
  // covers this call alone.
  EXPECT_EQ(Write(FromJson<Player>(Value::parse("5"), errors)), Write(Player{}));
  EXPECT_EQ(errors.size(), 1u);
}

TEST(JsonReadTest, WarningsAreLoggedWhenNoErrorListIsGiven) {
  testing_support::LogCapture log;
  const auto player = Read<Player>(R"({"Coins":"many","UserId":"x"})");
  ASSERT_TRUE(player);
  EXPECT_EQ(player->UserId, "x");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Coins"), 1);
  EXPECT_FALSE(log.Contains("many"));
}

TEST(JsonReadTest, DerivedRecordsReadBaseFields) {
  // Error belongs to the base Reply yet is found between the derived record's own keys. The
  // timestamp needs more than 32 bits.
  const auto reply = Read<TimeReply>(R"({"timestamp":1700000000000,"Error":0,"date_time":"d"})");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->timestamp, 1700000000000);
  EXPECT_EQ(reply->date_time, "d");
  // A non-zero Error is ordinary data to the reader, so the read succeeds and the absent token
  // keeps its default.
  const auto failed = Read<TokenReply>(R"({"Error":3002})");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->Error, 3002);
  EXPECT_EQ(failed->token, "");
}

TEST(JsonReadTest, CloneAndConvertGoThroughJson) {
  Player player;
  player.UserId = "id";
  player.ObtainedIds = std::vector<int>{1};
  Player copy = engine::json::Clone(player);
  EXPECT_EQ(Write(copy), Write(player));
  // Changing the original after cloning shows that the copy owns its own list.
  player.ObtainedIds->push_back(2);
  EXPECT_EQ(copy.ObtainedIds->size(), 1u);

  // Like-named fields only: Error comes across, token keeps its default.
  TimeReply time;
  time.Error = 7;
  time.timestamp = 5;
  const auto token = engine::json::Convert<TokenReply>(time);
  EXPECT_EQ(token.Error, 7);
  EXPECT_EQ(token.token, "");
}

TEST(JsonReadTest, SetFieldByNameStrictAndLenient) {
  struct Case {
    const char* field;
    const char* json;
    Conversion conversion;
    SetFieldResult expected;
    const char* written;  // the whole record afterwards, from a default Widths
  };
  // Lenient mode rounds to the nearest integer, with ties going to the even one: 2.5 gives 2, 3.5
  // gives 4 and "7.6" gives 8. Range still applies, so 40000 fails for a 16-bit field whose limit
  // is 32767, and "1e400" fails for a double. Failed rows expect the default to remain.
  const Case cases[] = {
      {"I16", "12", Conversion::Strict, SetFieldResult::Set, R"("I16":12)"},
      {"I16", "\"12\"", Conversion::Strict, SetFieldResult::Failed, R"("I16":0)"},
      {"I16", "\"12\"", Conversion::Lenient, SetFieldResult::Set, R"("I16":12)"},
      {"I16", "2.5", Conversion::Lenient, SetFieldResult::Set, R"("I16":2)"},
      {"I16", "3.5", Conversion::Lenient, SetFieldResult::Set, R"("I16":4)"},
      {"I16", "\"7.6\"", Conversion::Lenient, SetFieldResult::Set, R"("I16":8)"},
      {"I16", "true", Conversion::Lenient, SetFieldResult::Set, R"("I16":1)"},
      {"I16", "\"x\"", Conversion::Lenient, SetFieldResult::Failed, R"("I16":0)"},
      {"I16", "40000", Conversion::Lenient, SetFieldResult::Failed, R"("I16":0)"},
      {"F", "\"0.25\"", Conversion::Lenient, SetFieldResult::Set, R"("F":0.25)"},
      {"D", "\"1e400\"", Conversion::Lenient, SetFieldResult::Failed, R"("D":0.0)"},
      {"Nope", "1", Conversion::Lenient, SetFieldResult::UnknownField, R"("I8":0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.json);
    Widths w;
    FieldErrors errors;
    EXPECT_EQ(SetField(w, c.field, Value::parse(c.json), c.conversion, errors), c.expected);
    // An unknown name is told by the result alone and adds nothing to the error list.
    EXPECT_EQ(errors.size(), c.expected == SetFieldResult::Failed ? 1u : 0u);
    EXPECT_NE(Write(w).find(c.written), std::string::npos) << Write(w);
  }

  Settings settings;
  EXPECT_EQ(SetField(settings, "Consent", Value::parse("\"True\""), Conversion::Lenient),
            SetFieldResult::Set);
  EXPECT_EQ(settings.Consent, std::optional<bool>(true));
  EXPECT_EQ(SetField(settings, "Token", Value::parse("12"), Conversion::Lenient),
            SetFieldResult::Set);
  EXPECT_EQ(settings.Token, std::optional<std::string>("12"));
  // With no conversion argument, null still empties the optional, which held "12" until now.
  EXPECT_EQ(SetField(settings, "Token", Value(nullptr)), SetFieldResult::Set);
  EXPECT_FALSE(settings.Token);
  Player player;
  // Leniency reaches into list elements: "1" becomes 1 beside the plain 2.
  EXPECT_EQ(SetField(player, "ObtainedIds", Value::parse("[\"1\",2]"), Conversion::Lenient),
            SetFieldResult::Set);
  EXPECT_EQ(player.ObtainedIds, std::optional<std::vector<int>>(std::vector<int>{1, 2}));
}

}  // namespace
