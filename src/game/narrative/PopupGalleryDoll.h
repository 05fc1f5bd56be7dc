#pragma once

#include "game/ui/popup/PopupBase.h"

#include <memory>
#include <string>

namespace engine {
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace Velmo {

/// A collected doll up close: its picture, name and description.
class PopupGalleryDoll : public PopupBase {
 public:
  engine::Ref<engine::Image> DollIcon;
  engine::Ref<engine::Text> DollNameText;
  engine::Ref<engine::Text> DollInfoText;
  /// Its height (less a margin of 20) is the tallest the picture may be.
  engine::Ref<engine::RectTransform> CanvasRect;

  /// The picture at its native size times `sizeMultiplier`, shrunk to the
  /// canvas height less 20 when taller, keeping its proportions.
  void SetDollIcon(std::shared_ptr<engine::Sprite> dollIconSprite, float sizeMultiplier);
  void SetDollName(const std::string& dollName);
  void SetDollInfo(const std::string& dollInfo);
  void Show();
  void Close();
};

}  // namespace Velmo
