#pragma once

#include <string>

namespace Velmo {

/// The privacy policy a player can read offline: the last text fetched from
/// the content service, kept in the data directory ("policy.json", written
/// as safely as the saves), or else the copy shipped with the game
/// ("Data/PrivacyPolicy"). Either may be out of date, and the screen showing
/// it says so. Main thread only.
struct PolicyCopy {
  static constexpr const char* FILE_NAME = "policy.json";
  static constexpr const char* KEY = "Policy";
  static constexpr const char* SHIPPED = "Data/PrivacyPolicy";

  /// Keeps a fetched text for the next time the service cannot be reached;
  /// an empty text, or no data directory, keeps nothing.
  static void Keep(const std::string& text);
  /// The kept text, or the shipped copy when none is kept (or it no longer
  /// reads); empty only when neither exists.
  static std::string Read();
};

}  // namespace Velmo
