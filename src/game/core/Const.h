#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Velmo {

/// The game's constants. Addresses, credentials and identifiers are
/// deployment settings: the functions here read them from the settings,
/// whose defaults are the values the game ships with.
struct Const {
  /// Declares every setting below with its default. Called once at start-up
  /// (and by tests); defining twice is harmless.
  static void DefineSettings();

  // Settings keys.
  static constexpr const char* KEY_GAME_MANAGER_URL = "net.game_manager_url";
  static constexpr const char* KEY_CONTENT_URL = "net.content_url";
  static constexpr const char* KEY_AUTH_USERNAME = "net.auth_username";
  static constexpr const char* KEY_AUTH_PASSWORD = "net.auth_password";
  static constexpr const char* KEY_AUTH_VOSK_USERNAME = "net.content_username";
  static constexpr const char* KEY_AUTH_VOSK_PASSWORD = "net.content_password";
  static constexpr const char* KEY_GAME_SECRET = "net.game_secret";
  static constexpr const char* KEY_GAME_ID = "net.game_id";
  static constexpr const char* KEY_ADS_GAME_ID = "ads.game_id";
  static constexpr const char* KEY_TV = "platform.tv";
  static constexpr const char* KEY_PLAY_SERVICES = "platform.play_services";
  static constexpr const char* KEY_CONNECTIVITY_CHECK_URL = "net.connectivity_check_url";

  /// The game-manager request end point: the service address + "/api/v2/request".
  static std::string URL_REQUEST();
  /// The content request end point: the content address + "/api/v1/request".
  static std::string URL_GET_CONTENT();
  static std::string AUTH_USERNAME();
  static std::string AUTH_PASSWORD();
  static std::string AUTH_VOSK_USERNAME();
  static std::string AUTH_VOSK_PASSWORD();
  static std::string GAME_SECRET();
  static std::string GAME_ID();
  static std::string ADS_GAME_ID();

  static constexpr int TIMEOUT_DURATION = 10;
  static constexpr float DISTANCE_MINIMUM = 0.01f;
  static constexpr std::string_view GAME_NAME = "Grimsew";
  static constexpr std::string_view VELMO_POLICY = "get_privacy";
  static constexpr std::string_view UTILITY_GET_TIME = "utility.get_time";
  static constexpr std::string_view AUTH_LOGIN = "auth.login";
  static constexpr std::string_view AUTH_REFRESH_TOKEN = "auth.refresh_token";
  static constexpr std::string_view USER_GET_PROFILE = "user.get_user_profile";
  static constexpr std::string_view USER_SET_PROFILE = "user.set_user_profile";
  /// Requests that need a user id.
  static const std::array<std::string_view, 3>& REQUEST_CHECK_ID();
  static constexpr std::string_view ADS_INTERSTITIAL = "Interstitial_Android";
  static constexpr std::string_view ADS_REWARDED_VIDEO = "Rewarded_Android";
  static constexpr float DUR_LOADING_MINIMUM = 2.0f;
  static constexpr float DUR_FADEIN = 0.25f;
  static constexpr float DUR_FADEOUT = 0.25f;
  static constexpr std::string_view ANIMKEY_SELECTABLE_NORMAL = "Normal";
  static constexpr std::string_view ANIMKEY_SELECTABLE_SELECTED = "Selected";
  static constexpr std::string_view RESLOC_DATA_GAMEINIT = "Data/GameDataSO";
  static constexpr std::string_view RESLOC_DATA_LOCALIZATION = "Data/Localization";
  static constexpr std::string_view RESLOC_LOADING_SCENE = "Loading/SceneLoading";
  static constexpr std::string_view RESLOC_LOADING_FRONT = "Loading/FrontLoading";
  static constexpr std::string_view RESLOC_LOADING_BACK = "Loading/BackLoading";
  static constexpr std::string_view RESLOC_POPUP_CANVAS = "Popup/PopupCanvas";
  static constexpr std::string_view RESLOC_POPUP_INFO = "Popup/PopupInfo";
  static constexpr std::string_view RESLOC_POPUP_SELECTION = "Popup/PopupSelection";
  static constexpr std::string_view RESLOC_POPUP_NOTIFICATION = "Popup/PopupNotification";
  static constexpr std::string_view RESLOC_POPUP_CONSENT = "Popup/PopupConsent";
  static constexpr std::string_view RESLOC_POPUP_POLICY = "Popup/PopupPolicy";
  static constexpr std::string_view RESLOC_TUTORIAL_CANVAS = "Tutorial/TutorialCanvas";
  static constexpr std::string_view RESLOC_TUTORIAL_BOX = "Tutorial/TutorialBox";
  static constexpr std::string_view RESLOC_TUTORIAL_ARROW = "Tutorial/TutorialArrow";
  static constexpr std::string_view RESLOC_TUTORIAL_OVERLAY = "Tutorial/TutorialOverlay";

  /// The request channel always enciphers its envelope.
  static constexpr bool UseCypher() { return true; }
};

}  // namespace Velmo
