#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Records shaped like the game's own: a player record, a settings record with
// a nullable flag, reply records with a shared base, and nesting.
namespace json_test {

enum class Status : std::int32_t { NotYet = 0, Done = 1 };

struct Player {
  std::string UserId;
  Status TutorialStatus = Status::NotYet;
  std::int64_t LastPlaySeconds = 0;
  int Coins = 0;
  std::optional<std::vector<int>> ObtainedIds;
  bool FirstTime = false;
};
GRIMSEW_RECORD(Player, UserId, TutorialStatus, LastPlaySeconds, Coins, ObtainedIds, FirstTime);

struct Settings {
  float Music = 0;
  float Effects = 0;
  int Language = 0;
  std::optional<std::string> Token;
  std::optional<bool> Consent;
};
GRIMSEW_RECORD(Settings, Music, Effects, Language, Token, Consent);

struct Reply {
  int Error = 0;
};
GRIMSEW_RECORD(Reply, Error);

struct TokenReply : Reply {
  std::string token;
};
GRIMSEW_RECORD_DERIVED(TokenReply, Reply, token);

struct TimeReply : Reply {
  std::int64_t timestamp = 0;
  std::string date_time;
};
GRIMSEW_RECORD_DERIVED(TimeReply, Reply, timestamp, date_time);

// Derived twice, to check the base fields stay first at every level.
struct DetailedTokenReply : TokenReply {
  std::string detail;
};
GRIMSEW_RECORD_DERIVED(DetailedTokenReply, TokenReply, detail);

struct Empty {};
GRIMSEW_RECORD(Empty);

struct Point {
  double X = 0;
  double Y = 0;
  bool operator==(const Point&) const = default;
};
GRIMSEW_RECORD(Point, X, Y);

struct Shape {
  std::string Name;
  Point Origin;
  std::vector<Point> Corners;
  std::optional<Point> Anchor;
  std::shared_ptr<Point> Pivot;
  std::map<std::string, int> Tags;
  std::map<int, int> Counts;
  std::vector<std::string> Labels;
  std::map<Status, std::vector<int>> ByStatus;
  engine::json::Value Extra;
};
GRIMSEW_RECORD(Shape, Name, Origin, Corners, Anchor, Pivot, Tags, Counts, Labels, ByStatus, Extra);

struct Widths {
  std::int8_t I8 = 0;
  std::uint8_t U8 = 0;
  std::int16_t I16 = 0;
  std::uint32_t U32 = 0;
  std::int64_t I64 = 0;
  std::uint64_t U64 = 0;
  float F = 0;
  double D = 0;
};
GRIMSEW_RECORD(Widths, I8, U8, I16, U32, I64, U64, F, D);

// Collections the constructor fills, to tell replacing from merging.
struct Stocked {
  std::vector<int> Ids{1, 2, 3};
  std::map<int, int> Squares{{0, 1}, {1, 4}};
};
GRIMSEW_RECORD(Stocked, Ids, Squares);

}  // namespace json_test
