#pragma once

#include "engine/input/Key.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// The most frames an `at frame`, `wait` or `within` may name: over two days
/// of play at 60 frames a second, so only a slip of the keyboard reaches it,
/// and far enough below the int range that the runner's frame sums cannot
/// overflow in any run.
constexpr int MAX_SCRIPT_FRAMES = 10'000'000;

/// One step of an input script. Lines read:
///   at frame N <action>     the action is seen by frame N (frames count from 1)
///   <action>                the frame after the previous step
///   wait N                  N frames later
///   wait until <condition> [within N]   (default within 1800 frames)
///   expect <condition>      the run fails unless it holds
///   quit                    ends the run
/// Actions: press KEY, hold KEY, release KEY, tap X,Y (design pixels of the
/// 1920x1080 frame, origin top-left), tap @ObjectName (the centre of a
/// shown interface object), finger down X,Y / finger down @ObjectName (a
/// press that stays down), finger up (lifts it where it went down).
/// Conditions: <field> <op> <value>, op one of
/// == != < <= > >=, fields as in `StateValue`; a value in double quotes is
/// taken as written ("" is the empty text). '#' starts a comment.
struct ScriptStep {
  enum class Kind {
    Press,
    Hold,
    Release,
    Tap,
    TapObject,
    FingerDown,
    FingerDownObject,
    FingerUp,
    Wait,
    WaitUntil,
    Expect,
    Quit
  };
  Kind kind = Kind::Wait;
  int line = 0;
  std::optional<int> atFrame;
  engine::Key key = engine::Key::Unknown;
  std::string keyName;
  float x = 0, y = 0;
  std::string object;
  int frames = 0;
  std::string field, op, value;
  int within = 1800;
};

struct InputScript {
  std::string source;
  std::vector<ScriptStep> steps;
};

/// Parses a script; on the first bad line returns none and sets `error` to
/// "<source>:<line>: <what is wrong>".
std::optional<InputScript> ParseInputScript(const std::string& text, const std::string& source,
                                            std::string& error);
/// Input scripts larger than this are refused (the longest playthrough
/// script is a few kilobytes).
inline constexpr std::uintmax_t MAX_INPUT_SCRIPT_BYTES = 4 * 1024 * 1024;

std::optional<InputScript> LoadInputScript(const std::string& path, std::string& error);

}  // namespace app
