// The JSON record reader on arbitrary text: parsing, writing back, and
// reading into a record with one field of every mapped kind, strictly and
// field by field with the lenient conversions.
#include "engine/core/Log.h"
#include "engine/json/Json.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fuzz {

// One value is negative and the values have gaps, so a number such as 1 fits the type but names no
// enumerator.
enum class Shade : std::int16_t { Pale = -3, Dim = 0, Dark = 9 };

struct Inner {
  std::string Name;
  std::vector<float> Points;
  bool operator==(const Inner&) const = default;
};
GRIMSEW_RECORD(Inner, Name, Points);

// The scalars have initial values, so a field the input leaves out still writes the same text each
// time.
struct Everything {
  bool Flag = false;
  std::int8_t Tiny = 0;
  std::uint8_t Byte = 0;
  std::int16_t Short = 0;
  std::uint16_t Word = 0;
  std::int32_t Int = 0;
  std::uint32_t Unsigned = 0;
  std::int64_t Long = 0;
  std::uint64_t Huge = 0;
  Shade Tone = Shade::Dim;
  float Single = 0;
  double Double = 0;
  std::string Text;
  engine::json::Value Any;
  std::optional<std::int32_t> Maybe;
  std::shared_ptr<Inner> Shared;
  std::unique_ptr<Inner> Owned;
  std::vector<std::string> Words;
  std::vector<std::vector<std::int64_t>> Grid;
  std::map<std::string, double> ByName;
  // JSON object keys are text, so number and enum keys need a conversion of their own, as from
  // "12" to 12.
  std::map<std::int32_t, std::string> ByNumber;
  std::map<Shade, bool> ByShade;
  std::unordered_map<std::uint64_t, Inner> ById;
  Inner Nested;
};
// Names every member of Everything; a field added to the struct has to be added here too to be
// mapped.
GRIMSEW_RECORD(Everything, Flag, Tiny, Byte, Short, Word, Int, Unsigned, Long, Huge, Tone, Single,
               Double, Text, Any, Maybe, Shared, Owned, Words, Grid, ByName, ByNumber, ByShade,
               ById, Nested);

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Runs once per process, on the first input, and keeps logging from slowing the later ones.
  static const bool quiet = [] {
    engine::Log::SetLevel(engine::LogLevel::Off);
    return true;
  }();
  (void)quiet;
  namespace json = engine::json;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // Collects field errors but is never checked: a mismatched field is an ordinary outcome, and
  // only the traps below count as failures.
  json::FieldErrors errors;
  const std::optional<json::Value> parsed = json::Parse(text, errors);
  if (parsed) {
    // What the writer gives must read back as the same value.
    const std::string written = json::Dump(*parsed);
    json::FieldErrors again;
    const std::optional<json::Value> reread = json::Parse(written, again);
    if (!reread || *reread != *parsed) __builtin_trap();

    fuzz::Everything strict = json::FromJson<fuzz::Everything>(*parsed, errors);
    // The comparison starts from the written record, not the input, which may hold more than the
    // record can. With {"Tiny": 5, "X": 1}, X has no field to go to.
    const std::string first = json::Write(strict);
    // A record written and read again writes the same text.
    const std::string second = json::Write(json::FromJson<fuzz::Everything>(*json::Parse(first)));
    // Compares text because Everything has no equality operator, and its pointer members would
    // compare by address.
    if (first != second) __builtin_trap();

    if (parsed->is_object()) {
      // Starts from the defaults, so nothing carries over from the strict read.
      fuzz::Everything lenient;
      for (auto it = parsed->begin(); it != parsed->end(); ++it) {
        json::SetField(lenient, it.key(), it.value(), json::Conversion::Lenient, errors);
      }
      (void)json::Write(lenient, {.OmitNulls = true});
    }
  }
  (void)json::Read<fuzz::Everything>(text, errors);
  (void)json::Read<std::vector<fuzz::Inner>>(text, errors);
  // Text that does not parse also ends here, after the two direct reads above have tried it.
  return 0;
}
