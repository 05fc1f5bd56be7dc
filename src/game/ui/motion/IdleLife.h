#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace engine {
class Graphic;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace Velmo {

// The small motions that keep a still screen from looking dead while the
// player decides. Each moves a picture that exists already by its transform
// or its alpha only: a new size every frame would have the renderer
// rasterize the art anew. They run on the game clock (a paused game holds
// still) and keep their own random sequence, seeded when built, so a seeded
// run draws the same frames every time and never draws from the game's own
// random numbers. Nothing here allocates once started.

/// The alpha of whichever the object shows: its image or text, else its
/// sprite renderer.
class IdleTint {
 public:
  void Bind(engine::GameObject* go);
  float Alpha() const;
  void SetAlpha(float alpha);

 private:
  engine::Ref<engine::Graphic> _graphic;
  engine::Ref<engine::SpriteRenderer> _sprite;
};

/// A slow breath: the object swells by `Amount` (a share of its size, more
/// in height than in width, as a chest rises) once every `Period` seconds.
class Breathe : public engine::Behaviour {
 public:
  float Period = 4.6f;
  float Amount = 0.014f;
  /// Where in its breath the object starts, 0 to 1.
  float Phase = 0;
  /// While this object is shown (active, not scaled to nothing) the breath
  /// settles and is held: the doll keeps still under the needle, whose sew
  /// points are laid out for the doll at rest.
  engine::Ref<engine::GameObject> HoldWhileShown;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  engine::Vec3 _rest{1, 1, 1};
  float _depth = 1;
  bool _started = false;
};

/// A glint in an eye that shuts now and then: squashed flat for `Length`
/// seconds, every `MinGap` to `MaxGap` seconds. With `Follow` set it draws
/// just above that renderer and fades with it (the eye of a part that comes
/// and goes).
class Blink : public engine::Behaviour {
 public:
  float MinGap = 2.0f, MaxGap = 6.0f;
  float Length = 0.2f;
  uint32_t Seed = 1;
  engine::Ref<engine::SpriteRenderer> Follow;

  /// The next blink starts at this game time (for tests).
  double NextBlink() const { return _next; }

 protected:
  void Start() override;
  void Update() override;

 private:
  float Gap();

  IdleTint _tint;
  engine::Ref<engine::SpriteRenderer> _own;
  float _alpha = 1;
  double _next = -1;
  uint32_t _state = 1;
};

/// A hanging thing turning to and fro about its pivot.
class Sway : public engine::Behaviour {
 public:
  float Degrees = 1.8f;
  float Period = 6.5f;

 protected:
  void Update() override;
};

/// Light that wavers: the alpha dips by up to `Depth` of its own, along the
/// sum of two slow waves (`Hz`, changes a second, both under three, so it
/// never flashes).
class LampFlicker : public engine::Behaviour {
 public:
  float Hz[2] = {0.45f, 1.3f};
  float Depth = 0.35f;

  /// The light's share now, 1 - Depth to 1 (for tests).
  float Level() const { return _level; }

 protected:
  void Start() override;
  void Update() override;

 private:
  IdleTint _tint;
  float _alpha = 1;
  float _level = 1;
};

/// Moves every child of its object across a box of the parent's space
/// (x, y the lower left; a canvas's children by their anchored position):
/// dust rising slowly and swaying while it shows for `Life` seconds, or,
/// with `Falling`, rain streaks dropping at `Speed`. A child comes back
/// somewhere else each time round.
class Drift : public engine::Behaviour {
 public:
  engine::Vec2 At;
  engine::Vec2 Size{1, 1};
  bool Falling = false;
  /// Dust: units a second upwards, and the width of the sideways sway.
  float Rise = 0.16f;
  float Sway = 0.22f;
  float Life = 7.0f;
  /// Rain: units a second downwards.
  float Speed = 11.0f;
  uint32_t Seed = 1;

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Piece {
    engine::Transform* Transform = nullptr;
    IdleTint Tint;
    float Alpha = 1;
    float Offset = 0;
  };
  float Hash(uint32_t piece, uint32_t round) const;

  std::vector<Piece> _pieces;
};

/// A gleam that runs along a length of its parent every `Period` seconds,
/// lit for `Length` of them: the needle catching the lamp.
class Gleam : public engine::Behaviour {
 public:
  float Period = 2.6f;
  float Length = 0.55f;
  /// From where to where along the parent's x, in its units.
  float From = -0.5f, To = 0.5f;

 protected:
  void Start() override;
  void Update() override;

 private:
  IdleTint _tint;
  float _alpha = 1;
  float _y = 0;
};

}  // namespace Velmo
