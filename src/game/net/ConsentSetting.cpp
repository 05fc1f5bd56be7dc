/*
 * Shows and changes the player's data-collection answer and leads to the privacy pages. The answer
 * lives in the device record's IsConsentData; the switch only pictures it and is redrawn from the
 * record when the panel is enabled or shown. A tap enters ChangeConsent, which reaches SetConsent
 * directly for "on" and through the selection popup for "off". SetConsent then updates the record,
 * the switch, the saved table and, through LoginManager, the live services. A missing manager,
 * popup or record is tolerated: the step that needs it is passed over.
 */
#include "game/net/ConsentSetting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/services/ServiceHub.h"
#include "engine/services/WebAddress.h"
#include "game/core/Manager.h"
#include "game/data/DataSelf.h"
#include "game/data/PlayerPrefManager.h"
#include "game/net/LoginManager.h"
#include "game/net/PopupPolicy.h"
#include "game/net/PrivacyPrefabs.h"
#include "game/ui/PopupManager.h"
#include "game/ui/popup/Phrase.h"
#include "game/ui/popup/PopupBase.h"
#include "game/ui/popup/PopupInfo.h"
#include "game/ui/popup/PopupSelection.h"

namespace Velmo {

namespace {

constexpr float OPT_OUT_WIDTH = 800;
constexpr float OPT_OUT_HEIGHT = 700;

void ShowNoConnection() {
  Manager* hub = Manager::GetInstance();
  if (PopupInfo* info = hub && hub->Popup ? hub->Popup->Info() : nullptr)
    info->SetPhraseKey("NoConnection")->Show();
}

}  // namespace

// A refusal and a question never answered both read as false here. Code that must tell them apart
// has to test whether IsConsentData holds a value, as LoginManager::AskConsent does.
bool ConsentSetting::StoredConsent() {
  const DataSelf* data = DataSelf::GetInstance();
  return data && data->Device && data->Device->IsConsentData.value_or(false);
}

void ConsentSetting::OnEnable() {
  ShowToggle(StoredConsent());
}

void ConsentSetting::Show() {
  ShowToggle(StoredConsent());
  gameObject()->SetActive(true);
}

void ConsentSetting::ShowToggle(bool isOn) {
  if (ToggleObject* toggle = ConsentToggle.get()) toggle->SetActive(isOn);
}

void ConsentSetting::ChangeConsent() {
  ToggleObject* toggle = ConsentToggle.get();
  // The tap turns over what the player sees, so the drawn state decides; the record stands in only
  // when there is no switch.
  const bool isOn = toggle ? toggle->IsActiveStatus : StoredConsent();
  if (!isOn) {
    SetConsent(true);
    return;
  }
  Manager* hub = Manager::GetInstance();
  PopupSelection* question = hub && hub->Popup ? hub->Popup->Selection() : nullptr;
  if (!question) return;  // without the question the answer stays as it is
  // The confirmation can arrive after the panel is gone; the Ref then yields null and the stored
  // answer stays as it was.
  const engine::Ref<ConsentSetting> self(this);
  question->SetTitleText(Phrase::Get("PopupTitle/Consent"))
      ->SetQuestionText(Phrase::Get("Consent/OptOutQuestion"))
      ->SetBackgroundSize(OPT_OUT_WIDTH, OPT_OUT_HEIGHT)
      ->SetReverse(true)
      ->SetConfirmListener([self] {
        if (ConsentSetting* me = self.get()) me->SetConsent(false);
      });
  question->Show();
}

void ConsentSetting::SetConsent(bool isConsent) {
  DataSelf* data = DataSelf::GetInstance();
  // The record changes before SaveTable below, or the old answer would be written.
  if (data && data->Device) data->Device->IsConsentData = isConsent;
  ShowToggle(isConsent);
  if (Manager* hub = Manager::GetInstance(); hub && hub->PlayerPref)
    hub->PlayerPref->SaveTable<DeviceData>(true);
  LoginManager::SetConsent(isConsent);
}

void ConsentSetting::DeleteData() {
  const engine::services::PersonalDataAddress page =
      engine::services::Analytics().PersonalDataUrl();
  // An answer without an error but with an empty Url also ends here and is logged as "no address".
  if (!page.Ok() || page.Url.empty()) {
    engine::Log::Warning("[CONSENT] No personal-data page: {}",
                         page.Error.empty() ? "no address" : page.Error);
    ShowNoConnection();
    return;
  }
  std::string whyNot;
  const auto address = engine::services::WebAddress::Parse(page.Url, whyNot);
  if (!address) {
    engine::Log::Warning("[CONSENT] The personal-data page is not opened: {}", whyNot);
    ShowNoConnection();
    return;
  }
  if (engine::services::SystemServices().OpenUrl(address->text()) !=
      engine::services::OpenUrlResult::Opened)
    ShowNoConnection();
}

void ConsentSetting::ShowPolicy() {
  if (::Velmo::PolicyUI* panel = PolicyPanel.get()) {
    // Offline, once the channel has said so, the panel opens on the copy
    // kept on the device rather than not at all.
    const engine::Ref<::Velmo::PolicyUI> ref(panel);
    panel->Show([ref] {
      if (::Velmo::PolicyUI* p = ref.get()) p->ShowKeptCopy();
    });
    return;
  }
  if (PopupPolicy* policy = PolicyPopup()) policy->Show();
}

void ConsentSetting::Close() {
  if (!PopupBase::PopupStack().empty() || PopupBase::AlredyTriggerClose) return;
  gameObject()->SetActive(false);
}

void ConsentSetting::Update() {
  if (!CloseOnBack || !engine::Input::backKeyDown()) return;
  // Close() makes the same test, but here it must come before UseBackKey(): while a popup is open
  // the key press stays unspent.
  if (!PopupBase::PopupStack().empty() || PopupBase::AlredyTriggerClose) return;
  engine::Input::UseBackKey();
  Close();
}

}  // namespace Velmo
