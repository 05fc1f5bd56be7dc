/*
 * Turns the text of an input script into a list of steps and refuses the whole script at its first
 * bad line. The loader reads the file under a size limit and hands the text to the parser, which
 * cuts comments, splits each line into words, takes off an optional `at frame N` and passes the
 * rest to one helper per kind of action. The helpers share a convention: they fill the step and
 * return true, or put the reason in `why` and return false. What spans several lines, the last
 * scheduled frame and the finger still down, is kept by the line loop.
 */
#include "app/driver/InputScript.h"

#include "app/driver/GameStateView.h"
#include "engine/core/RegularFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <system_error>

namespace app {

namespace {

using engine::Key;

// The lambda takes an unsigned char because std::tolower is undefined for the negative values a
// plain char can hold.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Built once, on the first call. The names are stored in lower case, so a word has to go through
// `Lower` before it is looked up.
const std::map<std::string, Key>& KeyNames() {
  static const std::map<std::string, Key> NAMES = [] {
    std::map<std::string, Key> m{
        {"enter", Key::Return}, {"return", Key::Return},       {"escape", Key::Escape},
        {"esc", Key::Escape},   {"back", Key::AndroidBack},    {"space", Key::Space},
        {"tab", Key::Tab},      {"backspace", Key::Backspace}, {"up", Key::Up},
        {"down", Key::Down},    {"left", Key::Left},           {"right", Key::Right},
        {"ok", Key::Select},    {"select", Key::Select},       {"pause", Key::Pause},
    };
    // Counts up from Key::A, so the enum must keep its letters consecutive: "c" is i = 2 and
    // becomes Key::A + 2. The digits and function keys below depend on the same thing.
    for (int i = 0; i < 26; ++i)
      m[std::string(1, static_cast<char>('a' + i))] =
          static_cast<Key>(static_cast<int>(Key::A) + i);
    for (int i = 1; i <= 9; ++i)
      m[std::to_string(i)] = static_cast<Key>(static_cast<int>(Key::Digit1) + i - 1);
    m["0"] = Key::Digit0;
    for (int i = 1; i <= 12; ++i) {
      std::string name = "f";  // appended: GCC 12 misreads "f" + ... under -Wrestrict
      name += std::to_string(i);
      m[name] = static_cast<Key>(static_cast<int>(Key::F1) + i - 1);
    }
    return m;
  }();
  return NAMES;
}

// Takes the text only if all of it is a number: "12x" uses 2 of 3 characters and is refused,
// though `out` then already holds 12. A text without a number, or one too large for an int, makes
// std::stoi throw, which counts as refused too. Signs are accepted, so callers check the range
// themselves.
bool ParseInt(const std::string& text, int& out) {
  if (text.empty()) return false;
  size_t used = 0;
  try {
    out = std::stoi(text, &used);
  } catch (...) {
    return false;
  }
  return used == text.size();
}

// Works as `ParseInt` does, but std::stof also takes forms such as "1e3", "inf" and "nan", so the
// caller's range check has to cope with those.
bool ParseFloat(const std::string& text, float& out) {
  if (text.empty()) return false;
  size_t used = 0;
  try {
    out = std::stof(text, &used);
  } catch (...) {
    return false;
  }
  return used == text.size();
}

bool IsOperator(const std::string& op) {
  return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

/// Reads "<field> <op> <value...>" from the rest of the words.
bool ParseCondition(std::vector<std::string>& words, size_t at, ScriptStep& step,
                    std::string& why) {
  // A field, an operator and at least one word of value; an empty value therefore has to be
  // written as "".
  if (words.size() < at + 3) {
    why = "expected '<field> <op> <value>'";
    return false;
  }
  step.field = Lower(words[at]);
  step.op = words[at + 1];
  // An empty state is enough here, since only the name is being tested. A misspelt field is thus
  // reported when the script is parsed, not when the run reaches the step.
  if (!StateValue(GameState{}, step.field)) {
    std::string known;
    for (const auto& n : StateValueNames()) known += (known.empty() ? "" : ", ") + n;
    why = "unknown field '" + words[at] + "' (known: " + known + ")";
    return false;
  }
  if (!IsOperator(step.op)) {
    why = "unknown operator '" + step.op + "' (use == != < <= > >=)";
    return false;
  }
  size_t end = words.size();
  // Five words are required so that a value is left once the limit is taken off: in `expect screen
  // == within 5` there are only four after the verb, and the value is "within 5".
  if (end >= at + 5 && Lower(words[end - 2]) == "within") {
    if (!ParseInt(words[end - 1], step.within) || step.within <= 0 ||
        step.within > MAX_SCRIPT_FRAMES) {
      why = "'within' needs a positive number of frames up to " +
            std::to_string(MAX_SCRIPT_FRAMES) + ", found '" + words[end - 1] + "'";
      return false;
    }
    end -= 2;
  }
  std::string value;
  // A value may have several words; they are joined again with one space between them.
  for (size_t i = at + 2; i < end; ++i) value += (value.empty() ? "" : " ") + words[i];
  // A quoted value is taken as written ("" is the empty text).
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  step.value = value;
  return true;
}

bool ParseKey(const std::string& verb, std::vector<std::string>& words, size_t at, ScriptStep& step,
              std::string& why) {
  // The subtraction cannot wrap, because `ParseAction` has checked that the verb at `at` exists.
  if (words.size() - at - 1 != 1) {
    why = "'" + verb + "' takes one key";
    return false;
  }
  auto it = KeyNames().find(Lower(words[at + 1]));
  if (it == KeyNames().end()) {
    why = "unknown key '" + words[at + 1] + "'";
    return false;
  }
  step.kind = verb == "press"
                  ? ScriptStep::Kind::Press
                  : (verb == "hold" ? ScriptStep::Kind::Hold : ScriptStep::Kind::Release);
  step.key = it->second;
  step.keyName = words[at + 1];
  return true;
}

/// "tap X,Y", "tap @Name", and the same after "finger down", which keeps the
/// finger down until a "finger up".
bool ParseTouch(bool tap, std::vector<std::string>& words, size_t at, ScriptStep& step,
                std::string& why) {
  const std::string name = tap ? "'tap'" : "'finger down'";
  std::string rest;
  // The words are joined without spaces, so `tap 960, 540` reads as "960,540". An object name
  // written with spaces loses them in the same way. "finger down" is two words, hence the start
  // one word later.
  for (size_t i = at + (tap ? 1 : 2); i < words.size(); ++i) rest += words[i];
  if (rest.size() > 1 && rest[0] == '@') {
    step.kind = tap ? ScriptStep::Kind::TapObject : ScriptStep::Kind::FingerDownObject;
    step.object = rest.substr(1);
    return true;
  }
  // A lone "@" also ends up here and is refused for want of a comma. With "1,2,3" the split is at
  // the first comma, and "2,3" is then refused as a number.
  const size_t comma = rest.find(',');
  if (comma == std::string::npos || !ParseFloat(rest.substr(0, comma), step.x) ||
      !ParseFloat(rest.substr(comma + 1), step.y)) {
    why = name + " takes X,Y in design pixels or @ObjectName, found '" + rest + "'";
    return false;
  }
  // Written so that "nan" (which the number reader takes) is outside too.
  if (!(step.x >= 0 && step.x <= 1920 && step.y >= 0 && step.y <= 1080)) {
    why = (tap ? "tap" : "finger") + std::string(" position outside the 1920x1080 frame: '") +
          rest + "'";
    return false;
  }
  step.kind = tap ? ScriptStep::Kind::Tap : ScriptStep::Kind::FingerDown;
  return true;
}

bool ParseWait(std::vector<std::string>& words, size_t at, ScriptStep& step, std::string& why) {
  const size_t argc = words.size() - at - 1;
  if (argc >= 1 && Lower(words[at + 1]) == "until") {
    step.kind = ScriptStep::Kind::WaitUntil;
    return ParseCondition(words, at + 2, step, why);
  }
  // Zero is allowed: `wait 0` adds no frame before the next step.
  if (argc != 1 || !ParseInt(words[at + 1], step.frames) || step.frames < 0 ||
      step.frames > MAX_SCRIPT_FRAMES) {
    why = "'wait' takes a number of frames up to " + std::to_string(MAX_SCRIPT_FRAMES) +
          " or 'until <condition>'";
    return false;
  }
  step.kind = ScriptStep::Kind::Wait;
  return true;
}

bool ParseAction(std::vector<std::string>& words, size_t at, ScriptStep& step, std::string& why) {
  // This check must come before `argc` is computed, which is unsigned and would wrap to a huge
  // count if there were no word at `at`.
  if (words.size() <= at) {
    why = "expected an action";
    return false;
  }
  const std::string verb = Lower(words[at]);
  const size_t argc = words.size() - at - 1;
  if (verb == "press" || verb == "hold" || verb == "release")
    return ParseKey(verb, words, at, step, why);
  if (verb == "tap") return ParseTouch(true, words, at, step, why);
  if (verb == "finger") {
    if (argc >= 1 && Lower(words[at + 1]) == "down") return ParseTouch(false, words, at, step, why);
    if (argc == 1 && Lower(words[at + 1]) == "up") {
      step.kind = ScriptStep::Kind::FingerUp;
      return true;
    }
    why = "'finger' takes 'down X,Y', 'down @ObjectName' or 'up'";
    return false;
  }
  if (verb == "wait") return ParseWait(words, at, step, why);
  if (verb == "expect") {
    step.kind = ScriptStep::Kind::Expect;
    return ParseCondition(words, at + 1, step, why);
  }
  if (verb == "quit" && argc == 0) {
    step.kind = ScriptStep::Kind::Quit;
    return true;
  }
  why = "unknown step '" + words[at] + "'";
  return false;
}

}  // namespace

// Blank lines and lines with only a comment give no step, so a text without any actions yields a
// valid script with no steps. `error` is written only on failure.
std::optional<InputScript> ParseInputScript(const std::string& text, const std::string& source,
                                            std::string& error) {
  InputScript script;
  script.source = source;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  int lastFrame = 0;
  // The line whose finger is still down, 0 for none: the pointer is one, so
  // a tap or a second finger waits for the lift.
  int fingerDownAt = 0;
  while (std::getline(in, line)) {
    ++number;
    // The comment is cut before the line is split into words, so a '#' starts one even between
    // quotes. The line is already counted by then, which keeps reported numbers equal to those in
    // the file.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    ScriptStep step;
    step.line = number;
    size_t at = 0;
    std::string why;
    if (Lower(w[0]) == "at") {
      int frame = 0;
      // At least four words are needed, so an action word is sure to follow at index 3. The same
      // frame may be named twice, but not a smaller one than before: steps are replayed in the
      // order written, so after `at frame 100` a step for frame 50 would come too late.
      if (w.size() < 4 || Lower(w[1]) != "frame" || !ParseInt(w[2], frame) || frame < 1 ||
          frame > MAX_SCRIPT_FRAMES) {
        why =
            "expected 'at frame N <action>' with N from 1 to " + std::to_string(MAX_SCRIPT_FRAMES);
      } else if (frame < lastFrame) {
        why = "frame " + std::to_string(frame) + " comes before an earlier step's frame " +
              std::to_string(lastFrame);
      } else {
        step.atFrame = frame;
        lastFrame = frame;
        at = 3;
      }
    }
    if (why.empty()) ParseAction(w, at, step, why);
    if (why.empty() && step.atFrame &&
        (step.kind == ScriptStep::Kind::Wait || step.kind == ScriptStep::Kind::WaitUntil))
      why = "'at frame' schedules actions, not waits";
    // Checked only for a step that parsed, so a bad line never changes the finger's state. Line
    // numbers start at 1, which lets 0 mean that no finger is down. A script may end with the
    // finger still down.
    if (why.empty()) {
      const bool down = step.kind == ScriptStep::Kind::FingerDown ||
                        step.kind == ScriptStep::Kind::FingerDownObject;
      const bool tap =
          step.kind == ScriptStep::Kind::Tap || step.kind == ScriptStep::Kind::TapObject;
      if ((down || tap) && fingerDownAt > 0)
        why = "the finger put down on line " + std::to_string(fingerDownAt) +
              " is still down; 'finger up' first";
      else if (step.kind == ScriptStep::Kind::FingerUp && fingerDownAt == 0)
        why = "'finger up' with no finger down";
      else if (down)
        fingerDownAt = number;
      else if (step.kind == ScriptStep::Kind::FingerUp)
        fingerDownAt = 0;
    }
    if (!why.empty()) {
      error = source + ":" + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    script.steps.push_back(std::move(step));
  }
  return script;
}

std::optional<InputScript> LoadInputScript(const std::string& path, std::string& error) {
  // With an error code, `exists` reports a failed lookup through its result instead of throwing.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::string why;
  const std::optional<std::string> text =
      engine::RegularFile::Read(path, MAX_INPUT_SCRIPT_BYTES, why);
  if (!text) {
    error = path + ": " + why;
    return std::nullopt;
  }
  // The path is passed as the source, so parse errors, and later the runner's failures, name the
  // file.
  return ParseInputScript(*text, path, error);
}

}  // namespace app
