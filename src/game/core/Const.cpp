/*
 * Registers the deployment settings with their defaults and reads them back as the strings for
 * request addresses, service logins and game identifiers. DefineSettings has to run first, or the
 * defaults are not there to read. The accessors look their value up in the shared settings on each
 * call and keep no copy here. The two end points are joined from a configured base address and a
 * fixed path.
 */
#include "game/core/Const.h"

#include "engine/core/Settings.h"

namespace Velmo {
namespace {

std::string Setting(const char* key) {
  return engine::Settings::Get().GetString(key);
}

// Strips every slash at the end, so that a path starting with "/" can be appended with exactly one
// between: "host//" becomes "host", then "host/api/v2/request". The empty test comes first because
// back() on an empty string is undefined; a text of slashes alone ends up empty.
std::string WithoutTrailingSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

void Const::DefineSettings() {
  auto& s = engine::Settings::Get();
  // The web services' addresses are deployment settings; the defaults reach
  // the local stand-in used during development.
  s.Define(KEY_GAME_MANAGER_URL, "https://localhost:7443", "game-manager web service address");
  s.Define(KEY_CONTENT_URL, "https://localhost:7444", "content web service address");
  s.Define(KEY_AUTH_USERNAME, "GameManager",
           "Basic-authorization user of the game-manager service");
  s.Define(KEY_AUTH_PASSWORD, "%3Tq8Zw1Bn#Y5hK2cs",
           "Basic-authorization password of the game-manager service", true);
  s.Define(KEY_AUTH_VOSK_USERNAME, "Velmogames", "Basic-authorization user of the content service");
  s.Define(KEY_AUTH_VOSK_PASSWORD, "qelto457",
           "Basic-authorization password of the content service", true);
  s.Define(KEY_GAME_SECRET, "", "hexadecimal key of the request envelope cipher", true);
  s.Define(KEY_GAME_ID, "", "game identifier of the request channel");
  // Held as text, so leading zeros stay part of the identifier.
  s.Define(KEY_ADS_GAME_ID, "0000000", "advertising service game identifier (7 digits)");
  s.Define(KEY_TV, "false",
           "television mode: the remote's direction keys, OK and Back drive the game");
  s.Define(KEY_PLAY_SERVICES, "true", "platform game services are available");
  s.Define(KEY_CONNECTIVITY_CHECK_URL, "https://connectivitycheck.gstatic.com/generate_204",
           "address posted to before an interstitial advertisement, to tell whether the device is "
           "online");
}

std::string Const::URL_REQUEST() {
  return WithoutTrailingSlash(Setting(KEY_GAME_MANAGER_URL)) + "/api/v2/request";
}
std::string Const::URL_GET_CONTENT() {
  // The path says v1 where the game-manager's says v2, so the two cannot share one suffix.
  return WithoutTrailingSlash(Setting(KEY_CONTENT_URL)) + "/api/v1/request";
}
std::string Const::AUTH_USERNAME() {
  return Setting(KEY_AUTH_USERNAME);
}
std::string Const::AUTH_PASSWORD() {
  return Setting(KEY_AUTH_PASSWORD);
}
std::string Const::AUTH_VOSK_USERNAME() {
  return Setting(KEY_AUTH_VOSK_USERNAME);
}
std::string Const::AUTH_VOSK_PASSWORD() {
  return Setting(KEY_AUTH_VOSK_PASSWORD);
}
std::string Const::GAME_SECRET() {
  return Setting(KEY_GAME_SECRET);
}
std::string Const::GAME_ID() {
  return Setting(KEY_GAME_ID);
}
std::string Const::ADS_GAME_ID() {
  return Setting(KEY_ADS_GAME_ID);
}

const std::array<std::string_view, 3>& Const::REQUEST_CHECK_ID() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The size 3 is part of the declared return type: another entry means changing the header
  // too.
  static const std::array<std::string_view, 3> IDS = {AUTH_LOGIN, USER_GET_PROFILE,
                                                      USER_SET_PROFILE};
  return IDS;
}

}  // namespace Velmo
