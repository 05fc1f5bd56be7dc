#include "game/ui/motion/IdleLife.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphic.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace Velmo {

namespace {

constexpr double TAU = 6.283185307179586;

/// xorshift32: each component's own sequence, so idle motion never takes
/// from the game's random numbers (a seeded run must play the same).
uint32_t Next(uint32_t& state) {
  uint32_t x = state ? state : 0x9E3779B9u;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  state = x;
  return x;
}

float Unit(uint32_t& state) {
  return static_cast<float>(Next(state) >> 8) / static_cast<float>(1u << 24);
}

/// A canvas's children are placed by their anchored position, the world's
/// by their local one.
void Place(engine::Transform* t, engine::Vec2 p) {
  if (engine::RectTransform* rect = t->gameObject()->rectTransform()) {
    rect->SetAnchoredPosition(p);
    return;
  }
  const engine::Vec3 now = t->localPosition();
  t->SetLocalPosition({p.x, p.y, now.z});
}

engine::Vec2 PlaceOf(engine::Transform* t) {
  if (engine::RectTransform* rect = t->gameObject()->rectTransform())
    return rect->anchoredPosition();
  const engine::Vec3 p = t->localPosition();
  return {p.x, p.y};
}

}  // namespace

void IdleTint::Bind(engine::GameObject* go) {
  _graphic = go->GetComponent<engine::Graphic>();
  _sprite = go->GetComponent<engine::SpriteRenderer>();
}

float IdleTint::Alpha() const {
  if (engine::Graphic* g = _graphic.get()) return g->color().a;
  if (engine::SpriteRenderer* s = _sprite.get()) return s->color().a;
  return 1;
}

void IdleTint::SetAlpha(float alpha) {
  if (engine::Graphic* g = _graphic.get()) {
    if (g->color().a != alpha) g->SetAlpha(alpha);
  } else if (engine::SpriteRenderer* s = _sprite.get()) {
    s->SetAlpha(alpha);
  }
}

// --- Breathe -----------------------------------------------------------------

void Breathe::Start() {
  _rest = transform()->localScale();
  _started = true;
}

void Breathe::Update() {
  if (!_started || Period <= 0) return;
  const engine::GameObject* hold = HoldWhileShown.get();
  const bool held = hold && hold->activeInHierarchy() && hold->transform()->localScale().x != 0;
  // Settles in about half a second, and comes back as gently.
  const float step = 2.0f * engine::Time::deltaTime();
  _depth = held ? std::max(0.0f, _depth - step) : std::min(1.0f, _depth + step);
  // In, and out again, with no pause at the top: 0 .. 1 .. 0.
  const double cycle = engine::Time::time() / Period + Phase;
  const auto swell = _depth * static_cast<float>(0.5 - 0.5 * std::cos(TAU * cycle));
  const float up = 1 + Amount * swell;
  const float across = 1 + 0.5f * Amount * swell;
  transform()->SetLocalScale({_rest.x * across, _rest.y * up, _rest.z});
}

void Breathe::OnDisable() {
  if (_started) transform()->SetLocalScale(_rest);
}

// --- Blink -------------------------------------------------------------------

void Blink::Start() {
  _tint.Bind(gameObject());
  _own = gameObject()->GetComponent<engine::SpriteRenderer>();
  _alpha = _tint.Alpha();
  _state = Seed * 2654435761u + 1;
  // The first blink comes at a different moment for every eye.
  _next = engine::Time::time() + Unit(_state) * MaxGap;
}

float Blink::Gap() {
  return MinGap + (MaxGap - MinGap) * Unit(_state);
}

void Blink::Update() {
  const double now = engine::Time::time();
  if (now >= _next + Length) _next = now + Gap();
  float open = 1;
  if (now >= _next) {
    const double u = (now - _next) / Length;
    open = static_cast<float>(1 - std::sin(TAU * 0.5 * u));
  }
  transform()->SetLocalScale({1, std::max(open, 0.0f), 1});
  if (engine::SpriteRenderer* follow = Follow.get()) {
    if (engine::SpriteRenderer* own = _own.get()) {
      own->SetSortingOrder(follow->sortingOrder() + 1);
      own->SetAlpha(_alpha * follow->color().a);
    }
  }
}

// --- Sway --------------------------------------------------------------------

void Sway::Update() {
  if (Period <= 0) return;
  transform()->SetLocalRotation(Degrees *
                                static_cast<float>(std::sin(TAU * engine::Time::time() / Period)));
}

// --- LampFlicker -------------------------------------------------------------

void LampFlicker::Start() {
  _tint.Bind(gameObject());
  _alpha = _tint.Alpha();
}

void LampFlicker::Update() {
  const double t = engine::Time::time();
  // Two slow waves out of step: the light never settles into a beat, and
  // neither wave turns more than three times a second.
  const double wave =
      0.5 + 0.25 * std::sin(TAU * Hz[0] * t) + 0.25 * std::sin(TAU * Hz[1] * t + 1.3);
  _level = 1 - Depth * static_cast<float>(wave * wave);
  _tint.SetAlpha(_alpha * _level);
}

// --- Drift -------------------------------------------------------------------

void Drift::Start() {
  engine::Transform* t = transform();
  _pieces.clear();
  _pieces.reserve(static_cast<size_t>(t->childCount()));
  uint32_t state = Seed * 2246822519u + 7;
  for (int i = 0; i < t->childCount(); ++i) {
    Piece p;
    p.Transform = t->GetChild(i);
    p.Tint.Bind(p.Transform->gameObject());
    p.Alpha = p.Tint.Alpha();
    p.Offset = Unit(state);
    _pieces.push_back(p);
  }
}

float Drift::Hash(uint32_t piece, uint32_t round) const {
  uint32_t state = (piece + 1) * 0x85EBCA6Bu ^ (round + 1) * 0xC2B2AE35u ^ Seed * 0x27D4EB2Fu;
  Next(state);
  return Unit(state);
}

void Drift::Update() {
  const double now = engine::Time::time();
  for (size_t i = 0; i < _pieces.size(); ++i) {
    Piece& p = _pieces[i];
    const auto index = static_cast<uint32_t>(i);
    if (Falling) {
      // Each streak falls through the box and a little beyond, then starts
      // over at the top somewhere else.
      const double span = Size.y * 1.15;
      const double travelled = now * Speed + p.Offset * span;
      const auto round = static_cast<uint32_t>(travelled / span);
      const double along = std::fmod(travelled, span);
      const float x = At.x + Size.x * Hash(index, round);
      Place(p.Transform, {x, At.y + Size.y - static_cast<float>(along)});
      continue;
    }
    // Dust: shows for a life, rising and swaying, fading in and out.
    const double age = now / Life + p.Offset;
    const auto round = static_cast<uint32_t>(age);
    const double u = age - std::floor(age);
    const float x0 = At.x + Size.x * Hash(index, round);
    const float y0 = At.y + Size.y * 0.8f * Hash(index + 977, round);
    const auto sway = static_cast<float>(std::sin(TAU * (age * 0.7 + p.Offset)));
    Place(p.Transform, {x0 + Sway * sway, y0 + Rise * Life * static_cast<float>(u)});
    p.Tint.SetAlpha(p.Alpha * static_cast<float>(std::sin(TAU * 0.5 * u)));
  }
}

// --- Gleam -------------------------------------------------------------------

void Gleam::Start() {
  _tint.Bind(gameObject());
  _alpha = _tint.Alpha();
  _y = PlaceOf(transform()).y;
}

void Gleam::Update() {
  if (Period <= 0 || Length <= 0) return;
  const double at = std::fmod(engine::Time::time(), static_cast<double>(Period));
  if (at >= Length) {
    _tint.SetAlpha(0);
    return;
  }
  const auto u = static_cast<float>(at / Length);
  Place(transform(), {From + (To - From) * u, _y});
  _tint.SetAlpha(_alpha * static_cast<float>(std::sin(TAU * 0.5 * u)));
}

}  // namespace Velmo
