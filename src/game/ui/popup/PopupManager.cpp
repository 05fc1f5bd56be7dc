#include "game/ui/popup/PopupManager.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "game/core/Const.h"
#include "game/ui/popup/PopupConsent.h"
#include "game/ui/popup/PopupInfo.h"
#include "game/ui/popup/PopupNotification.h"
#include "game/ui/popup/PopupSelection.h"

#include <string>
#include <string_view>

namespace Velmo {
namespace {

template <class T>
engine::Ref<T> Build(std::string_view path, engine::Transform* parent) {
  engine::GameObject* object = engine::Resources::Instantiate(std::string(path), parent);
  if (!object) return {};
  T* popup = object->GetComponent<T>();
  if (!popup)
    engine::Log::Warning("The prefab {} has no {} on it", path, engine::DottedTypeName<T>());
  return popup;
}

}  // namespace

void PopupManager::LoadAsset() {
  _loaded = true;
  _canvas = engine::Resources::Instantiate(std::string(Const::RESLOC_POPUP_CANVAS), transform());
  engine::GameObject* canvas = _canvas.get();
  if (!canvas) return;
  engine::Transform* parent = canvas->transform();
  _info = Build<PopupInfo>(Const::RESLOC_POPUP_INFO, parent);
  _selection = Build<PopupSelection>(Const::RESLOC_POPUP_SELECTION, parent);
  _notification = Build<PopupNotification>(Const::RESLOC_POPUP_NOTIFICATION, parent);
  _consent = Build<PopupConsent>(Const::RESLOC_POPUP_CONSENT, parent);
}

PopupInfo* PopupManager::Info() const {
  PopupInfo* popup = _info.get();
  return popup ? popup->SetDefault() : nullptr;
}

PopupSelection* PopupManager::Selection() const {
  PopupSelection* popup = _selection.get();
  return popup ? popup->SetDefault() : nullptr;
}

PopupNotification* PopupManager::Notification() const {
  PopupNotification* popup = _notification.get();
  return popup ? popup->SetDefault() : nullptr;
}

PopupConsent* PopupManager::Consent() const {
  PopupConsent* popup = _consent.get();
  return popup ? popup->SetDefault() : nullptr;
}

}  // namespace Velmo
