/*
 * Carries a volume between the store and the slider, while the text follows the slider and not the
 * store. Enabling copies store to slider, a value change copies slider to store, and both then
 * refresh the text. References are fetched at each use and checked for null, so an unset one only
 * drops the steps that need it.
 */
#include "game/ui/widgets/VolSlider.h"

#include "engine/core/Log.h"
#include "game/core/Seams.h"
#include "game/ui/widgets/VolFrame.h"
#include "game/ui/widgets/VolSymbol.h"
#include "game/ui/widgets/VolText.h"

namespace Velmo {
namespace {
constexpr const char* UNKNOWN_TYPE = "Volume type does not exist";
}

IVolumeStore* VolSlider::store() const {
  return GameData.get();
}

void VolSlider::OnEnable() {
  engine::Slider* slider = Slider.get();
  IVolumeStore* data = store();
  switch (VolType) {
    case VolTypes::Sfx:
      // Without a store the slider keeps the value it had, and the text shows that one.
      if (slider && data) slider->SetValue(data->GetSfxVolume());
      break;
    case VolTypes::Bgm:
      if (slider && data) slider->SetValue(data->GetBgmVolume());
      break;
    default:
      engine::Log::Warning(UNKNOWN_TYPE);
      break;
  }
  UpdateText();
}

void VolSlider::UpdateVolume() {
  engine::Slider* slider = Slider.get();
  if (!slider) return;
  // Truncated toward zero, as the stored volume is a whole percentage.
  const int volume = static_cast<int>(slider->value());
  IVolumeStore* data = store();
  switch (VolType) {
    case VolTypes::Sfx:
      if (data) data->UpdateSfxVolume(volume);
      break;
    case VolTypes::Bgm:
      if (data) data->UpdateBgmVolume(volume);
      break;
    default:
      engine::Log::Warning(UNKNOWN_TYPE);
      break;
  }
  UpdateText();
}

void VolSlider::UpdateText() {
  engine::Slider* slider = Slider.get();
  // The member VolText hides the type of that name here, hence the full qualification. The cast
  // matches the one in UpdateVolume: 74.9 is stored and shown as 74.
  if (::Velmo::VolText* text = VolText.get(); text && slider)
    text->UpdateVolText(static_cast<int>(slider->value()));
}

void VolSlider::OnSelect(engine::BaseEventData&) {
  if (auto* symbol = VolSymbol.get()) symbol->SymbolSelected();
  if (auto* text = VolText.get()) text->TextSelected();
  if (auto* frame = VolFrame.get()) frame->FrameSelected();
}

void VolSlider::OnDeselect(engine::BaseEventData&) {
  if (auto* symbol = VolSymbol.get()) symbol->SymbolDeselected();
  if (auto* text = VolText.get()) text->TextDeselected();
  if (auto* frame = VolFrame.get()) frame->FrameDeselected();
}

}  // namespace Velmo
