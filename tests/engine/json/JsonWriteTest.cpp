/*
 * Compares what Write gives for records, numbers, strings and containers with literal text, so key
 * order, spacing and number format all count. Field order comes from the record declarations in
 * TestRecords.h, with base fields first, while map entries come in the map's own key order.
 * Several tests read the text back to show that the chosen number format loses nothing.
 */
#include "TestRecords.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace json_test;
using engine::json::Value;
using engine::json::Write;

TEST(JsonWriteTest, RecordIsCompactAndInDeclarationOrder) {
  Player player;
  player.UserId = "u-1";
  player.TutorialStatus = Status::Done;
  player.LastPlaySeconds = 9'000'000'000;
  player.Coins = -3;
  player.ObtainedIds = std::vector<int>{0, 4, 2};
  player.FirstTime = true;
  // The enum is written as its number, so Done gives 1, and the play time, too large for 32 bits,
  // keeps all its digits.
  EXPECT_EQ(Write(player),
            R"({"UserId":"u-1","TutorialStatus":1,"LastPlaySeconds":9000000000,"Coins":-3,)"
            R"("ObtainedIds":[0,4,2],"FirstTime":true})");
}

TEST(JsonWriteTest, EmptyNullablesAreNullOrLeftOut) {
  const Settings settings;
  EXPECT_EQ(Write(settings),
            R"({"Music":0.0,"Effects":0.0,"Language":0,"Token":null,"Consent":null})");
  // OmitNulls drops the key together with its null, but fields that are merely zero stay.
  EXPECT_EQ(Write(settings, {.OmitNulls = true}), R"({"Music":0.0,"Effects":0.0,"Language":0})");
  EXPECT_EQ(Write(std::optional<Settings>{}), "null");
  EXPECT_EQ(Write(Empty{}), "{}");
}

TEST(JsonWriteTest, FloatsAlwaysKeepAFractionDigit) {
  struct Case {
    double value;
    const char* text;
  };
  // The added ".0" goes before an exponent, so 1e20 becomes 1.0e+20, while 1.25e30 already has a
  // fraction and gets none.
  const Case cases[] = {
      {1.0, "1.0"},      {0.0, "0.0"},        {-2.0, "-2.0"},        {0.5, "0.5"},
      {1e20, "1.0e+20"}, {-3e-9, "-3.0e-09"}, {1.25e30, "1.25e+30"}, {123456789.0, "123456789.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Write(c.value), c.text);
    EXPECT_EQ(engine::json::Read<double>(c.text).value(), c.value);
  }
  // Nested in lists, maps and raw values as well.
  EXPECT_EQ(Write(std::vector<double>{1, 2.5}), "[1.0,2.5]");
  // The integer key becomes a quoted string without a fraction; only the float value gets one.
  EXPECT_EQ(Write(std::map<int, float>{{1, 3.0f}}), R"({"1":3.0})");
  EXPECT_EQ(engine::json::Dump(Value::parse(R"({"a":[2.0,{"b":1e21}]})")),
            R"({"a":[2.0,{"b":1.0e+21}]})");
}

TEST(JsonWriteTest, SinglePrecisionIsWrittenAsItsShortestText) {
  Settings settings;
  // 0.7f widened to double is about 0.69999998808, so it must be formatted as a float to come out
  // as 0.7.
  settings.Music = 0.7f;
  settings.Effects = 1.0f;
  const std::string text = Write(settings);
  // The prefix is 26 characters long and ends right after the value of Effects.
  EXPECT_EQ(text.substr(0, 26), R"({"Music":0.7,"Effects":1.0)");
  EXPECT_EQ(engine::json::Read<Settings>(text)->Music, 0.7f);
}

TEST(JsonWriteTest, NonFiniteNumbersBecomeNull) {
  // JSON has no notation for NaN or infinity, so null stands in and the original value cannot be
  // recovered from the text.
  EXPECT_EQ(Write(std::numeric_limits<double>::quiet_NaN()), "null");
  EXPECT_EQ(Write(std::vector<float>{std::numeric_limits<float>::infinity()}), "[null]");
}

TEST(JsonWriteTest, NonAsciiTextIsWrittenAsUtf8) {
  // "Ça va? 人形 😱" with a control character and a quote.
  const std::string text =
      "\xc3\x87"
      "a va? \xe4\xba\xba\xe5\xbd\xa2 \xf0\x9f\x98\xb1\t\"";
  // The escape "\xc3\x87" stands in a literal of its own because the following "a" is a hex digit
  // and would be taken as part of it. Only the tab and the quote are escaped in the output.
  EXPECT_EQ(Write(text),
            "\""
            "\xc3\x87"
            "a va? \xe4\xba\xba\xe5\xbd\xa2 \xf0\x9f\x98\xb1\\t\\\"\"");
  // Broken UTF-8 never throws; it is replaced.
  EXPECT_EQ(Write(std::string("a\xff")), "\"a\xef\xbf\xbd\"");
}

TEST(JsonWriteTest, NestedRecordsListsAndMaps) {
  Shape shape;
  shape.Name = "box";
  shape.Origin = {1, 2};
  shape.Corners = {{0, 0}, {3, 4.5}};
  // Tags are inserted as b, a but come out sorted. Counts sort as numbers, giving -1, 2, 10, where
  // sorting by text would put "10" before "2".
  shape.Tags = {{"b", 2}, {"a", 1}};
  shape.Counts = {{10, 100}, {-1, 1}, {2, 4}};
  shape.Labels = {"x", ""};
  shape.ByStatus = {{Status::Done, {7}}};
  shape.Extra = Value::parse(R"({"k":[1,true,null]})");
  EXPECT_EQ(
      Write(shape),
      R"({"Name":"box","Origin":{"X":1.0,"Y":2.0},"Corners":[{"X":0.0,"Y":0.0},{"X":3.0,"Y":4.5}],)"
      R"("Anchor":null,"Pivot":null,"Tags":{"a":1,"b":2},"Counts":{"-1":1,"2":4,"10":100},)"
      R"("Labels":["x",""],"ByStatus":{"1":[7]},"Extra":{"k":[1,true,null]}})");
}

TEST(JsonWriteTest, DerivedRecordsWriteBaseFieldsFirst) {
  DetailedTokenReply reply;
  reply.Error = 3002;
  reply.token = "t";
  reply.detail = "d";
  EXPECT_EQ(Write(reply), R"({"Error":3002,"token":"t","detail":"d"})");
  // FieldNames lists the fields in the same order as Write, with those of Reply first, two levels
  // up.
  EXPECT_EQ(engine::json::FieldNames<DetailedTokenReply>(),
            (std::vector<std::string_view>{"Error", "token", "detail"}));
}

TEST(JsonWriteTest, IntegerExtremes) {
  Widths w;
  w.I8 = -128;
  w.U8 = 255;
  w.I16 = -32768;
  w.U32 = 4294967295u;
  // The 64-bit extremes lie far beyond 2^53, where a double no longer holds every integer, so they
  // must be written and read as integers to keep their last digits.
  w.I64 = std::numeric_limits<std::int64_t>::min();
  w.U64 = std::numeric_limits<std::uint64_t>::max();
  w.F = -1.5f;
  w.D = 0.1;
  const std::string text = Write(w);
  EXPECT_EQ(text, R"({"I8":-128,"U8":255,"I16":-32768,"U32":4294967295,"I64":-9223372036854775808,)"
                  R"("U64":18446744073709551615,"F":-1.5,"D":0.1})");
  const auto back = engine::json::Read<Widths>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->I64, w.I64);
  EXPECT_EQ(back->U64, w.U64);
  EXPECT_EQ(back->U32, w.U32);
}

}  // namespace
