/*
 * Builds the standard popups under one canvas, then lends them out already reset. LoadAsset has to
 * run first; until then the popup accessors return null. Info, selection and notification requests
 * go through Take, which prefers the shared popup, then an idle spare, then a newly built one,
 * while the consent popup has a single instance. Take judges a popup free by IsPopupActive alone,
 * so two requests made before the first is shown get the same popup.
 */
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

template <class P>
P* PopupManager::Take(const engine::Ref<P>& shared, std::vector<engine::Ref<P>>& spares,
                      std::string_view path) const {
  P* popup = shared.get();
  if (!popup || !popup->IsPopupActive()) return popup ? popup->SetDefault() : nullptr;
  // Entries whose popup is gone are dropped first, because the loop and spares.back() below
  // dereference what remains without a check.
  std::erase_if(spares, [](const engine::Ref<P>& spare) { return !spare; });
  for (const engine::Ref<P>& spare : spares)
    if (!spare->IsPopupActive()) return spare->SetDefault();

  // Beside the shared one and its other spares, so the layering of the
  // kinds stays as built (the consent popup above the others).
  engine::Transform* after = spares.empty() ? popup->transform() : spares.back()->transform();
  engine::Ref<P> spare = Build<P>(path, popup->transform()->parent());
  if (!spare) return popup->SetDefault();
  // With the popups built at 0 to 3, the first info spare lands at 0 + 1 = 1 and the second,
  // placed after that spare, at 2.
  spare->transform()->SetSiblingIndex(after->GetSiblingIndex() + 1);
  spares.push_back(spare);
  return spare->SetDefault();
}

void PopupManager::LoadAsset() {
  // Set before anything is built, so loaded() tells that loading was attempted, not that the
  // popups exist.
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
  return Take(_info, _spareInfo, Const::RESLOC_POPUP_INFO);
}

PopupSelection* PopupManager::Selection() const {
  return Take(_selection, _spareSelection, Const::RESLOC_POPUP_SELECTION);
}

PopupNotification* PopupManager::Notification() const {
  return Take(_notification, _spareNotification, Const::RESLOC_POPUP_NOTIFICATION);
}

PopupConsent* PopupManager::Consent() const {
  PopupConsent* popup = _consent.get();
  return popup ? popup->SetDefault() : nullptr;
}

}  // namespace Velmo
