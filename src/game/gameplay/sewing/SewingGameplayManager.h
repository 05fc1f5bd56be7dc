#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
namespace audio {
class AudioClip;
class AudioSource;
}  // namespace audio
}  // namespace engine

namespace Velmo {

class DollManager;
class SewPointManager;

/// One doll's sweep-needle sewing: which part's point manager is active, its
/// sew button, and three sounds of its own.
class SewingGameplayManager : public engine::Behaviour {
 public:
  engine::Ref<Velmo::DollManager> DollManager;
  std::vector<engine::Ref<SewPointManager>> SewPointManagers;
  engine::Ref<SewPointManager> CurrentSewPointManager;
  engine::Ref<engine::GameObject> SewButton;
  engine::Ref<engine::audio::AudioSource> AudioSource;
  std::shared_ptr<engine::audio::AudioClip> CorrectAudio;
  std::shared_ptr<engine::audio::AudioClip> IncorrectWrongHoleAudio;
  std::shared_ptr<engine::audio::AudioClip> IncorrectMissedAllHolesAudio;

  /// Makes `sewPointManager` current and shows the sew button; none hides it.
  void SetCurrentSewPointManager(SewPointManager* sewPointManager);
  void SewButtonClicked();
  void PlayCorrectAudio();
  void PlayMistakeWrongHoleAudio();
  void PlayMistakeMissedAllHolesAudio();
  void ResetSewingGameplay();
  Velmo::DollManager* GetDollManager() const;

 private:
  void Play(const std::shared_ptr<engine::audio::AudioClip>& clip);
};

}  // namespace Velmo
