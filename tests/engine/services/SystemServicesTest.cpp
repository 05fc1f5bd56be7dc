/*
 * Checks LocalSystemServices: which addresses it passes on to the browser, what it logs about
 * them, which platform facts it reads from the settings, and how it controls the screen saver. A
 * recording opener and a null screen saver are moved into the service. The tests then look at the
 * shared list of opened addresses, the saver and the log to see what the service did.
 */
#include "engine/services/ServiceSettings.h"
#include "engine/services/local/LocalSystemServices.h"
#include "engine/services/null/NullScreenSaver.h"

#include "engine/services/ServiceTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::services::IUrlOpener;
using engine::services::LocalSystemServices;
using engine::services::NullScreenSaver;
using engine::services::OpenUrlResult;
using engine::services::ServiceSettings;

// Stands in for the browser so no test ever starts one.
class RecordingOpener final : public IUrlOpener {
 public:
  // Keeps a reference to the caller's list, so the list can still be read after the opener has
  // been moved into a service. It must outlive the opener; the fixture sees to that by declaring
  // _opened before _system.
  explicit RecordingOpener(std::vector<std::string>& opened, bool succeed = true)
      : _opened(opened), _succeed(succeed) {}
  bool Open(const std::string& url) override {
    _opened.push_back(url);
    return _succeed;
  }

 private:
  std::vector<std::string>& _opened;
  bool _succeed;
};

class LocalSystemServicesTest : public ::testing::Test {
 protected:
  LocalSystemServicesTest() {
    auto saver = std::make_unique<NullScreenSaver>();
    _saver = saver.get();
    _system = std::make_unique<LocalSystemServices>(std::move(saver),
                                                    std::make_unique<RecordingOpener>(_opened));
  }

  services_test::SettingsScope _settings;
  testing_support::LogCapture _log;
  std::vector<std::string> _opened;
  NullScreenSaver* _saver = nullptr;
  std::unique_ptr<LocalSystemServices> _system;
};

TEST_F(LocalSystemServicesTest, OnlyWebAddressesReachTheBrowser) {
  struct Case {
    std::string url;
    OpenUrlResult result;
  };
  // Five of the eight are refused: two with other schemes, one containing spaces, one with no
  // scheme at all, and one with a user name before the host.
  const Case cases[] = {
      {"https://velmo.example.org/privacy", OpenUrlResult::Opened},
      {"http://example.org", OpenUrlResult::Opened},
      {"file:///home/player/.ssh/id_rsa", OpenUrlResult::Refused},
      {"javascript:alert(document.cookie)", OpenUrlResult::Refused},
      {"https://example.org/; rm -rf ~", OpenUrlResult::Refused},
      {"https://example.org/$(reboot)", OpenUrlResult::Opened},  // no shell ever sees it
      {"--help", OpenUrlResult::Refused},
      {"https://a@evil.example.net", OpenUrlResult::Refused},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(_system->OpenUrl(c.url), c.result);
    if (c.result == OpenUrlResult::Opened) expected.push_back(c.url);
  }
  // Compares order and exact text, so accepted addresses must reach the opener unchanged, once
  // each, and refused ones not at all.
  EXPECT_EQ(_opened, expected);
  EXPECT_EQ(_log.Count(engine::LogLevel::Warning, "Refused to open"), 5);
  // Neither refused addresses nor paths and queries reach the log.
  EXPECT_FALSE(_log.Contains("id_rsa"));
  EXPECT_FALSE(_log.Contains("/privacy"));
  EXPECT_TRUE(_log.Contains("Opening https://velmo.example.org in the system browser"));
}

TEST_F(LocalSystemServicesTest, ABrowserThatFailsIsReportedAsFailed) {
  std::vector<std::string> opened;
  // A separate service whose opener records the address but reports failure. It has no screen
  // saver, which the constructor accepts.
  LocalSystemServices system(nullptr, std::make_unique<RecordingOpener>(opened, false));
  EXPECT_EQ(system.OpenUrl("https://example.org"), OpenUrlResult::Failed);
  // One entry means the address was tried once and not again after the failure.
  EXPECT_EQ(opened.size(), 1u);
  // Without any opener (headless), nothing opens.
  LocalSystemServices headless(nullptr, nullptr);
  EXPECT_EQ(headless.OpenUrl("https://example.org"), OpenUrlResult::Failed);
}

TEST_F(LocalSystemServicesTest, TelevisionAndPlayServicesComeFromTheSettings) {
  EXPECT_FALSE(_system->IsTelevision());
  EXPECT_TRUE(_system->IsPlayServicesAvailable());
  // The service already exists when these change, so it has to look the settings up again at each
  // question and not keep the values it started with.
  _settings.Set(ServiceSettings::PLATFORM_TV, "true");
  _settings.Set(ServiceSettings::PLATFORM_PLAY_SERVICES, "false");
  EXPECT_TRUE(_system->IsTelevision());
  EXPECT_FALSE(_system->IsPlayServicesAvailable());
}

TEST_F(LocalSystemServicesTest, KeepingTheScreenOnSwitchesTheScreenSaverOff) {
  EXPECT_FALSE(_system->IsKeepingScreenOn());
  _system->SetKeepScreenOn(true);
  EXPECT_TRUE(_system->IsKeepingScreenOn());
  // The two flags are opposites: while the screen is kept on, the saver is not allowed, and
  // releasing it allows the saver again.
  EXPECT_FALSE(_saver->IsAllowed());
  _system->SetKeepScreenOn(false);
  EXPECT_TRUE(_saver->IsAllowed());
}

}  // namespace
