#pragma once

#include "engine/core/Task.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/Seams.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Button;
}

namespace Velmo {

class SoundCaption;
class GameStatusManager;
class GameStoryManager;
class StoryText;
class StoryImageSlide;
class StoryContent;
class StoryImageBatch;
class PauseButton;

enum class StoryType { Opening = 0, Closing = 1 };

/// One page: where the picture strip stands and the page's text.
struct StoryDatum {
  engine::Vec3 Position{0, 0, 0};
  std::string StoryText;
  /// The picture sequence played on this page, an index into
  /// `StoryImageBatches`; -1 for none.
  int ImageBatch = -1;
};

/// The paged picture story of the first run and of the ending. Paging is
/// ignored while a page or the opening fade is still moving, and for a
/// moment after a page comes into view. The first page types itself only
/// once the loading screen has gone.
class PopupStory : public engine::Behaviour, public IOpeningStory {
 public:
  StoryType MyStoryType = StoryType::Opening;
  engine::Ref<engine::Button> PrevButton;
  engine::Ref<engine::Button> NextButton;
  /// Names the sound it plays; may be unset.
  engine::Ref<::Velmo::SoundCaption> Caption;
  std::vector<StoryDatum> StoryData;
  int CurrentIndex = 0;
  engine::Ref<::Velmo::StoryText> StoryText;
  engine::Ref<::Velmo::StoryImageSlide> StoryImageSlide;
  engine::Ref<::Velmo::StoryContent> StoryContent;
  bool ButtonsAreActive = false;
  engine::Ref<engine::GameObject> Background;
  engine::Ref<engine::GameObject> Content;
  /// The first sequence not yet played since the story opened.
  int CurrentStoryImageBatchIndex = 0;
  std::vector<engine::Ref<::Velmo::StoryImageBatch>> StoryImageBatches;

  engine::Ref<::Velmo::GameStatusManager> GameStatus;
  engine::Ref<::Velmo::GameStoryManager> GameStoryManager;

  void Show() override;
  void Close();
  void NextButtonClicked();
  void PrevButtonClicked();
  void StoryContentHasAppeared();
  void StoryContentHasFinishedTransitioning();
  bool IsShown() const override;
  engine::Selectable* ShownNextButton() const override;
  /// The sequence of the page shown, when it has one.
  ::Velmo::StoryImageBatch* PageImageBatch() const;
  /// The backdrop at once, before the first frame (the first run's opening).
  void ShowBackground();

  /// Frames after a page comes into view or settles in which paging is
  /// ignored, so a second tap meant for the page before does not skip or
  /// turn the new one unread.
  static constexpr uint64_t SETTLE_FRAMES = 20;
  /// Characters of the page's text on screen so far.
  size_t TypedCharacters() const;

 private:
  void StartTransition();
  /// Plays the page's sequence the first time the page settles.
  void StartPageImageBatch();
  /// Fades the page's sequence out as the page is left.
  void HidePageImageBatch();
  /// The remote's selection to the next button once the frame's other
  /// selections are made.
  engine::Task SelectNextAtEndOfFrame();
  /// Types the first page once nothing covers it any more.
  static bool LoadingScreenIsUp();
  engine::Task TypeFirstPageWhenUncovered();
  /// Paging waits SETTLE_FRAMES from here.
  void PageCameIntoView();
  bool PageHasSettled() const;

  engine::TaskHandle _firstPage;
  bool _firstPageInView = false;
  uint64_t _inViewFrame = 0;
};

}  // namespace Velmo
