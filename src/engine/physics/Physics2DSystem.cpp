/*
 * Keeps a Box2D world in step with the game's transforms and turns what touches in it into trigger
 * and collision callbacks. A fixed step runs in a set order: transforms are pushed into Box2D, the
 * world is stepped, moved bodies are written back, the touching pairs are compared with those of
 * the last step, and the differences are queued and delivered. Queries push the transforms first
 * too, then test exact shapes. Components and fixtures point at each other, so registering and
 * unregistering must keep both sides matched. Creation indexes order colliders, pairs and results,
 * which makes the outcome independent of Box2D's internal order.
 */
#include "engine/physics/Physics2DSystem.h"

#include "engine/core/Dispatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ICollisionHandler2D.h"
#include "engine/physics/ITriggerHandler2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine::physics {
namespace {

// Solver passes per step: higher counts resolve stacked contacts more firmly but make each step
// dearer.
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
// Box2D asserts on shapes without area; a collapsed collider keeps a shape
// this small but is flagged so it touches nothing.
constexpr float MIN_EXTENT = 0.001f;
// Lies well below MIN_EXTENT, so there is a band between the two: a circle of radius 0.0005 is not
// collapsed and still touches things, though its fixture is built with radius 0.001. At radius 0
// it is collapsed.
constexpr float COLLAPSED_EXTENT = 1e-6f;
constexpr float DEFAULT_FRICTION = 0.4f;

b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}

b2BodyType BodyTypeToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic:
      return b2_dynamicBody;
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      break;
  }
  return b2_staticBody;
}
Vec2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}

// One NaN or infinity anywhere in the shape is enough to fail; SyncCollider then leaves the
// fixture's last geometry alone and treats the collider as collapsed.
bool Finite(const ColliderShape2D& s) {
  return std::isfinite(s.center.x) && std::isfinite(s.center.y) && std::isfinite(s.angle) &&
         std::isfinite(s.radius) && std::isfinite(s.halfExtents.x) &&
         std::isfinite(s.halfExtents.y);
}

// The comparisons are negated so that NaN counts as collapsed as well. A box needs both sides:
// half extents of 2 by 0 have no area and collapse.
bool Collapsed(const ColliderShape2D& s) {
  if (s.kind == ColliderShape2D::Kind::Circle) return !(s.radius > COLLAPSED_EXTENT);
  return !(s.halfExtents.x > COLLAPSED_EXTENT && s.halfExtents.y > COLLAPSED_EXTENT);
}

// A cheap summary of everything that places an object in the world: the local
// position, rotation and scale of it and of every parent. Queries run several
// times a frame, so an unchanged collider must cost a walk up its parents,
// not a matrix rebuild and a Box2D update.
uint64_t Mix(uint64_t h, uint64_t v) {
  // The result depends on the order of the values, so swapping x and y, or a parent and its child,
  // gives a different hash.
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDull;
}
uint64_t Mix(uint64_t h, float f) {
  return Mix(h, static_cast<uint64_t>(std::bit_cast<uint32_t>(f)));
}

// Local z and z scale are left out, so moving an object in depth alone triggers no sync. Floats
// are hashed by their bits: 0.0 and -0.0 differ, which costs at most one needless update.
uint64_t Fingerprint(const Transform* t) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (; t; t = t->parent()) {
    const Vec3 p = t->localPosition();
    const Vec3 e = t->localEulerAngles();
    const Vec3 s = t->localScale();
    h = Mix(h, p.x);
    h = Mix(h, p.y);
    h = Mix(h, e.x);
    h = Mix(h, e.y);
    h = Mix(h, e.z);
    h = Mix(h, s.x);
    h = Mix(h, s.y);
    // The address of each ancestor is part of the hash, so moving an object to another parent with
    // identical local values still counts as a change.
    h = Mix(h, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t)));
  }
  return h;
}

// Reads back the pointer that CreateFixture stored. Every fixture in this world is made there, so
// the cast fits for whatever a query or contact returns.
Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// Circle radius that counts on top of the GJK core distance: shapes touch when
// their cores are no further apart than this. Box2D's polygon skin is left
// out on purpose, so a box is exactly its size.
float CoreRadius(const b2Shape* s) {
  return s->GetType() == b2Shape::e_circle ? s->m_radius : 0.0f;
}

bool ShapesTouch(const b2Shape* a, const b2Transform& xa, const b2Shape* b, const b2Transform& xb) {
  b2DistanceInput in;
  in.proxyA.Set(a, 0);
  in.proxyB.Set(b, 0);
  in.transformA = xa;
  in.transformB = xb;
  in.useRadii = false;
  b2SimplexCache cache;
  // An empty cache makes b2Distance start from scratch; an uninitialised count would be read as
  // simplex data.
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  return out.distance <= CoreRadius(a) + CoreRadius(b);
}

// Solid contacts only: triggers are found by our own pass, for every kind of
// body, so Box2D need not track sensor contacts at all.
class SolidOnlyFilter final : public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    if (a->IsSensor() || b->IsSensor()) return false;
    // The base class compares category and mask bits, which is how the zero mask that SyncCollider
    // gives a collapsed collider keeps it out of solid contacts.
    return b2ContactFilter::ShouldCollide(a, b);
  }
};

class FixtureCollector final : public b2QueryCallback {
 public:
  // Appends to the caller's vector without clearing it, so whoever reuses the vector must clear it
  // before each query.
  explicit FixtureCollector(std::vector<b2Fixture*>& out) : _out(out) {}
  bool ReportFixture(b2Fixture* fixture) override {
    _out.push_back(fixture);
    // True asks Box2D to go on; false would end the query after the first fixture.
    return true;
  }

 private:
  std::vector<b2Fixture*>& _out;
};

struct ContactData {
  int count = 0;
  Vec2 points[Collision2D::MAX_CONTACTS]{};
  float separations[Collision2D::MAX_CONTACTS]{};
  Vec2 normal{};            // from the pair's first collider towards the second
  Vec2 relativeVelocity{};  // second body's velocity minus the first's
};

// Two colliders in a fixed order, so the same two always give the same key and the pair lists of
// two steps can be compared. The raw pointers stay usable because Unregister drops a collider's
// pairs when it leaves the world.
struct Pair {
  uint64_t a = 0, b = 0;  // creation indexes, a < b
  Collider2D* ca = nullptr;
  Collider2D* cb = nullptr;
  ContactData contact{};
};

bool PairLess(const Pair& x, const Pair& y) {
  return x.a != y.a ? x.a < y.a : x.b < y.b;
}

// Puts the collider with the lower creation index first: indexes 7 and 3 give a = 3 and b = 7
// whichever way round they are passed.
Pair MakePair(Collider2D* x, Collider2D* y) {
  Pair p;
  if (x->creationIndex() < y->creationIndex()) {
    p.a = x->creationIndex(), p.b = y->creationIndex(), p.ca = x, p.cb = y;
  } else {
    p.a = y->creationIndex(), p.b = x->creationIndex(), p.ca = y, p.cb = x;
  }
  return p;
}

enum class EventKind {
  TriggerEnter,
  TriggerStay,
  TriggerExit,
  CollisionEnter,
  CollisionStay,
  CollisionExit
};

// A queued notification. Earlier callbacks may destroy a collider before its turn, so it holds Ref
// handles, which Dispatch tests, rather than the raw pointers of Pair. The indexes allow the pair
// to be looked up again at delivery.
struct Event {
  EventKind kind = EventKind::TriggerEnter;
  uint64_t a = 0, b = 0;
  Ref<Collider2D> ca, cb;
  ContactData contact{};
};

bool IsTriggerKind(EventKind k) {
  return k == EventKind::TriggerEnter || k == EventKind::TriggerStay || k == EventKind::TriggerExit;
}
bool IsExitKind(EventKind k) {
  return k == EventKind::TriggerExit || k == EventKind::CollisionExit;
}

// Turns the pair's data into the view of one side. With the first collider on the left and the
// second on the right the pair's normal is (1, 0): the first receives (-1, 0) and the second (1,
// 0), each pointing away from the other.
Collision2D MakeCollision(Collider2D* self, Collider2D* other, const ContactData& c,
                          bool selfIsFirst) {
  Collision2D col;
  col.collider = other;
  col.otherCollider = self;
  col.rigidbody = other->attachedRigidbody();
  col.otherRigidbody = self->attachedRigidbody();
  const float sign = selfIsFirst ? 1.0f : -1.0f;
  // The pair's normal points from the first collider to the second; each side
  // receives it pointing away from the other.
  const Vec2 normal = c.normal * -sign;
  // Stored as second minus first, which is already other minus self for the first side; the second
  // side needs it negated.
  col.relativeVelocity = c.relativeVelocity * sign;
  col.contactCount = c.count;
  for (int i = 0; i < c.count; ++i) col.contacts[i] = {c.points[i], normal, c.separations[i]};
  return col;
}

}  // namespace

GameObject* Collision2D::gameObject() const {
  return collider ? collider->gameObject() : nullptr;
}

// Holds the Box2D world and the working lists. The vectors are members so that their capacity is
// reused from step to step. Since scratchPairs serves triggers and solid contacts in turn, each
// search must be followed by its Diff before the other search starts.
struct Physics2DSystem::Impl {
  explicit Impl(Vec2 gravity) : world(ToB2(gravity)) { world.SetContactFilter(&filter); }

  b2World world;
  SolidOnlyFilter filter;
  std::vector<Collider2D*> colliders;  // in creation order
  std::vector<Rigidbody2D*> bodies;
  std::vector<Pair> triggerPairs;  // touching after the last step, sorted
  std::vector<Pair> collisionPairs;
  std::vector<Pair> scratchPairs;
  std::vector<b2Fixture*> candidates;
  std::vector<Collider2D*> hits;
  std::vector<Event> outbox;
  // Contact handlers may cause more contacts (enable, move or destroy
  // colliders); those join the queue being drained instead of starting a
  // drain of their own.
  DispatchGuard drain;

  // --- bodies and fixtures ---------------------------------------------------

  Rigidbody2D* ResolveBody(const Collider2D* c) const {
    // The search starts at the collider's own object and climbs. A Rigidbody2D without a Box2D
    // body is passed over, so the collider can attach to one further up.
    for (const Transform* t = c->transform(); t; t = t->parent())
      if (auto* rb = t->gameObject()->GetComponent<Rigidbody2D>(); rb && rb->_body) return rb;
    return nullptr;
  }

  // Creates the fixture with a tiny placeholder shape that settles only its kind, circle or box.
  // The forced SyncCollider at the end supplies position, size, filter and density, so that logic
  // exists once. Needs a collider without a fixture, or the old one would be lost track of.
  void CreateFixture(Collider2D* c) {
    c->_attached = ResolveBody(c);
    b2Body* body;
    if (c->_attached) {
      body = c->_attached->_body;
    } else {
      // With no body above it, the collider gets a static body of its own, which SyncCollider then
      // moves to the shape's centre.
      b2BodyDef def;
      def.type = b2_staticBody;
      c->_ownBody = world.CreateBody(&def);
      body = c->_ownBody;
    }
    const ColliderShape2D shape = c->WorldShape();
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    if (shape.kind == ColliderShape2D::Kind::Circle) {
      circle.m_radius = MIN_EXTENT;
      def.shape = &circle;
    } else {
      box.SetAsBox(MIN_EXTENT, MIN_EXTENT);
      def.shape = &box;
    }
    def.isSensor = c->_isTrigger;
    def.density = 1;
    def.friction = DEFAULT_FRICTION;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->_fixture = body->CreateFixture(&def);
    c->_shape = {};
    c->_shape.kind = shape.kind;
    c->_localCenter = {};
    c->_localAngle = 0;
    // Matches the placeholder. If the real geometry is not finite, the forced sync keeps this
    // shape and the collider touches nothing until its transform or shape changes.
    c->_collapsed = true;
    c->_shapeDirty = true;
    SyncCollider(c, true);
  }

  // Destroying the collider's own body takes the fixture with it, so only a fixture on a shared
  // body is removed singly. Clearing the pointers lets CreateFixture run again.
  void DestroyFixture(Collider2D* c) {
    if (c->_ownBody) {
      world.DestroyBody(c->_ownBody);
    } else if (c->_fixture) {
      b2Body* body = c->_fixture->GetBody();
      body->DestroyFixture(c->_fixture);
      if (body->GetType() == b2_dynamicBody) body->ResetMassData();
    }
    c->_ownBody = nullptr;
    c->_fixture = nullptr;
    c->_attached = nullptr;
  }

  // Leaves the pair lists untouched: they are keyed by creation index, so a pair that still
  // touches at the next step is reported as a stay, not as an exit and a new enter.
  void Rebuild(Collider2D* c) {
    DestroyFixture(c);
    CreateFixture(c);
  }

  // --- transform synchronisation --------------------------------------------

  void SyncBody(Rigidbody2D* rb) {
    // The fingerprint is stored before the checks below, so a transform with non-finite values is
    // skipped once and looked at again only after it changes.
    const uint64_t fp = Fingerprint(rb->transform());
    if (fp == rb->_fingerprint) return;
    rb->_fingerprint = fp;
    const Affine2 m = rb->transform()->localToWorldMatrix();
    const float angle = std::atan2(m.b, m.a);
    if (!std::isfinite(m.tx) || !std::isfinite(m.ty) || !std::isfinite(angle)) return;
    const b2Transform& xf = rb->_body->GetTransform();
    // A changed fingerprint may still give the same pose, for example after a change of scale;
    // returning here keeps a sleeping body asleep.
    if (xf.p.x == m.tx && xf.p.y == m.ty && xf.q.GetAngle() == angle) return;
    rb->_body->SetTransform({m.tx, m.ty}, angle);
    WakeAround(rb->_body);
  }

  // Box2D leaves sleeping bodies and their contacts alone; one moved by code
  // must be looked at again, and so must whatever touches it.
  static void WakeAround(b2Body* body) {
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
      if (e->other->GetType() != b2_staticBody) e->other->SetAwake(true);
  }

  // Brings one fixture in line with its object's transform and shape settings. `force` skips the
  // comparisons and is for a fresh fixture, whose cached values are placeholders.
  void SyncCollider(Collider2D* c, bool force = false) {
    const uint64_t fp = Fingerprint(c->transform());
    if (!force && !c->_shapeDirty && fp == c->_fingerprint) return;
    c->_fingerprint = fp;
    c->_shapeDirty = false;
    const ColliderShape2D shape = c->WorldShape();
    const bool finite = Finite(shape);
    const bool collapsed = !finite || Collapsed(shape);
    b2Body* body = c->_fixture->GetBody();
    b2Shape* b2shape = c->_fixture->GetShape();
    bool geometryChanged = false;
    if (finite) {
      Vec2 localCenter{};
      float localAngle = 0;
      // A static collider is placed by moving its own body, so its shape stays centred on that
      // body with local values of zero.
      if (c->_ownBody) {
        const b2Transform& xf = body->GetTransform();
        if (force || xf.p.x != shape.center.x || xf.p.y != shape.center.y ||
            xf.q.GetAngle() != shape.angle) {
          body->SetTransform(ToB2(shape.center), shape.angle);
          WakeAround(body);
        }
      } else {
        const b2Transform& xf = body->GetTransform();
        // An attached collider must not move the shared body, so its placement goes into the
        // shape, relative to the body. With the body at (2, 0) turned a quarter turn and the
        // shape's centre at (2, 1), the local centre is (1, 0).
        localCenter = FromB2(b2MulT(xf, ToB2(shape.center)));
        localAngle = shape.angle - xf.q.GetAngle();
      }
      geometryChanged = force || shape.radius != c->_shape.radius ||
                        shape.halfExtents != c->_shape.halfExtents ||
                        localCenter != c->_localCenter || localAngle != c->_localAngle;
      if (geometryChanged) {
        if (b2shape->GetType() == b2Shape::e_circle) {
          // The cast relies on the fixture keeping the kind it was created with; CreateFixture
          // chose it from the collider's own shape.
          auto* circle = static_cast<b2CircleShape*>(b2shape);
          circle->m_p = ToB2(localCenter);
          circle->m_radius = std::max(shape.radius, MIN_EXTENT);
        } else {
          auto* box = static_cast<b2PolygonShape*>(b2shape);
          box->SetAsBox(std::max(shape.halfExtents.x, MIN_EXTENT),
                        std::max(shape.halfExtents.y, MIN_EXTENT), ToB2(localCenter), localAngle);
        }
        c->_localCenter = localCenter;
        c->_localAngle = localAngle;
        c->_shape = shape;
        // Refreshes the broad-phase bounds of the body's fixtures.
        body->SetTransform(body->GetPosition(), body->GetAngle());
        WakeAround(body);
      }
    }
    bool massChanged = finite && geometryChanged;
    if (collapsed != c->_collapsed || force) {
      c->_collapsed = collapsed;
      // A default filter collides with everything, a zero mask with nothing. Zero density also
      // keeps a collapsed collider from adding mass to its body. Both are restored here when the
      // shape regains its size.
      b2Filter filter;
      if (collapsed) filter.maskBits = 0;
      c->_fixture->SetFilterData(filter);
      c->_fixture->SetDensity(collapsed ? 0.0f : 1.0f);
      massChanged = true;
    }
    // SetDensity and edits to a shape do not update the body's mass by themselves, and only
    // dynamic bodies use it.
    if (massChanged && body->GetType() == b2_dynamicBody) body->ResetMassData();
  }

  // Bodies go first because SyncCollider measures attached shapes against the pose of their body;
  // an old pose would give a wrong local centre.
  void SyncAll() {
    for (Rigidbody2D* rb : bodies) SyncBody(rb);
    for (Collider2D* c : colliders) SyncCollider(c);
  }

  void WriteBackBodies() {
    for (Rigidbody2D* rb : bodies) {
      b2Body* body = rb->_body;
      // Static bodies are not moved by the step and sleeping ones did not move, so their
      // transforms are left alone.
      if (body->GetType() == b2_staticBody || !body->IsAwake()) continue;
      Transform* t = rb->transform();
      const b2Vec2 p = body->GetPosition();
      const Vec3 old = t->position();
      t->SetPosition({p.x, p.y, old.z});
      t->SetRotation(body->GetAngle() * RAD2DEG);
      // Records the pose just written, so that the next SyncBody does not mistake it for a move
      // made by code and set the body again.
      rb->_fingerprint = Fingerprint(t);
    }
  }

  // --- contacts --------------------------------------------------------------

  void FindTriggerPairs() {
    scratchPairs.clear();
    FixtureCollector collect(candidates);
    for (Collider2D* c : colliders) {
      if (!c->_isTrigger || c->_collapsed) continue;
      candidates.clear();
      world.QueryAABB(&collect, c->_fixture->GetAABB(0));
      const b2Body* body = c->_fixture->GetBody();
      for (b2Fixture* f : candidates) {
        Collider2D* o = ColliderOf(f);
        // Colliders on one body move together and would overlap for good, so they form no pair;
        // the same goes for two colliders on one object.
        if (o == c || o->_collapsed || f->GetBody() == body) continue;
        if (o->gameObject() == c->gameObject()) continue;
        // Two triggers are one pair; the earlier-created one finds it.
        if (o->_isTrigger && o->creationIndex() < c->creationIndex()) continue;
        if (!ShapesTouch(c->_fixture->GetShape(), body->GetTransform(), f->GetShape(),
                         f->GetBody()->GetTransform()))
          continue;
        scratchPairs.push_back(MakePair(c, o));
      }
    }
    std::sort(scratchPairs.begin(), scratchPairs.end(), PairLess);
  }

  // Collects the solid contacts that Box2D holds after the step. The velocities read here are
  // therefore those left by the solver, not those before the impact.
  void FindCollisionPairs() {
    scratchPairs.clear();
    for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
      if (!contact->IsTouching() || !contact->IsEnabled()) continue;
      b2Fixture* fa = contact->GetFixtureA();
      b2Fixture* fb = contact->GetFixtureB();
      Collider2D* a = ColliderOf(fa);
      Collider2D* b = ColliderOf(fb);
      if (a->gameObject() == b->gameObject()) continue;
      Pair p = MakePair(a, b);
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      const int count = std::min(contact->GetManifold()->pointCount, Collision2D::MAX_CONTACTS);
      // Box2D's normal runs from fixture A to fixture B. If A holds the later-created collider,
      // MakePair has swapped the two, and normal and velocity must be reversed to match.
      const bool flipped = p.ca != a;
      p.contact.count = count;
      p.contact.normal = FromB2(flipped ? -wm.normal : wm.normal);
      for (int i = 0; i < count; ++i) {
        p.contact.points[i] = FromB2(wm.points[i]);
        p.contact.separations[i] = wm.separations[i];
      }
      const b2Vec2 va = fa->GetBody()->GetLinearVelocity();
      const b2Vec2 vb = fb->GetBody()->GetLinearVelocity();
      p.contact.relativeVelocity = FromB2(flipped ? va - vb : vb - va);
      scratchPairs.push_back(p);
    }
    std::sort(scratchPairs.begin(), scratchPairs.end(), PairLess);
  }

  void Queue(EventKind kind, const Pair& p) {
    Event& e = outbox.emplace_back();
    e.kind = kind;
    e.a = p.a;
    e.b = p.b;
    e.ca = p.ca;
    e.cb = p.cb;
    e.contact = p.contact;
  }

  // Compares the pairs of the last step with this step's and queues the
  // changes; afterwards `current` holds this step's pairs.
  void Diff(std::vector<Pair>& current, bool trigger) {
    const EventKind enter = trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter;
    const EventKind stay = trigger ? EventKind::TriggerStay : EventKind::CollisionStay;
    const EventKind exit = trigger ? EventKind::TriggerExit : EventKind::CollisionExit;
    // Walks both sorted lists together. With (1,2) and (1,5) from the last step and (1,5) and
    // (3,4) now, it queues an exit for (1,2), a stay for (1,5) and an enter for (3,4). Unsorted
    // input would turn lasting contacts into false exits and enters.
    size_t i = 0, j = 0;
    while (i < current.size() || j < scratchPairs.size()) {
      if (j == scratchPairs.size() ||
          (i < current.size() && PairLess(current[i], scratchPairs[j]))) {
        Pair gone = current[i++];
        gone.contact = {};
        Queue(exit, gone);
      } else if (i == current.size() || PairLess(scratchPairs[j], current[i])) {
        Queue(enter, scratchPairs[j++]);
      } else {
        Queue(stay, scratchPairs[j++]);
        ++i;
      }
    }
    // The swap leaves the old pairs in scratchPairs; the next search clears them.
    current.swap(scratchPairs);
  }

  // A binary search, so `pairs` must be sorted; Diff and DropPairs both keep that order.
  static bool Contains(const std::vector<Pair>& pairs, uint64_t a, uint64_t b) {
    Pair key;
    key.a = a;
    key.b = b;
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key, PairLess);
    return it != pairs.end() && it->a == a && it->b == b;
  }

  // Drops every pair of a collider that leaves the world, queueing its exits.
  void DropPairs(Collider2D* c, std::vector<Pair>& pairs, EventKind exit) {
    const uint64_t id = c->creationIndex();
    size_t w = 0;
    for (size_t r = 0; r < pairs.size(); ++r) {
      if (pairs[r].a == id || pairs[r].b == id) {
        Pair gone = pairs[r];
        gone.contact = {};
        Queue(exit, gone);
      } else {
        // Survivors slide forward over the gaps, which preserves the sorted order that Diff and
        // Contains need.
        pairs[w++] = pairs[r];
      }
    }
    pairs.resize(w);
  }

  // --- callbacks -------------------------------------------------------------

  template <class Fn>
  static void ForEachComponent(GameObject* go, const Ref<Collider2D>& other, Fn&& fn) {
    // A handler may destroy the object or add components while the loop runs. Hence the handle is
    // tested before each access, and size and element are read anew by index instead of through
    // iterators. The loop also ends once the other collider is gone.
    Ref<GameObject> alive(go);
    for (size_t i = 0; alive && i < go->components().size(); ++i) {
      if (!other) return;
      Component* comp = go->components()[i].get();
      if (comp->IsDestroyed()) continue;
      fn(comp);
    }
  }

  static void RaiseTrigger(EventKind kind, Collider2D* self, const Ref<Collider2D>& other) {
    ForEachComponent(self->gameObject(), other, [&](Component* comp) {
      auto* h = dynamic_cast<ITriggerHandler2D*>(comp);
      if (!h) return;
      if (kind == EventKind::TriggerEnter)
        h->OnTriggerEnter2D(other.get());
      else if (kind == EventKind::TriggerStay)
        h->OnTriggerStay2D(other.get());
      else
        h->OnTriggerExit2D(other.get());
    });
  }

  static void RaiseCollision(EventKind kind, Collider2D* self, const Ref<Collider2D>& other,
                             const ContactData& data, bool selfIsFirst) {
    ForEachComponent(self->gameObject(), other, [&](Component* comp) {
      auto* h = dynamic_cast<ICollisionHandler2D*>(comp);
      if (!h) return;
      // Built anew for each handler, so a body that an earlier handler detached or removed is not
      // passed on.
      const Collision2D col = MakeCollision(self, other.get(), data, selfIsFirst);
      if (kind == EventKind::CollisionEnter)
        h->OnCollisionEnter2D(col);
      else if (kind == EventKind::CollisionStay)
        h->OnCollisionStay2D(col);
      else
        h->OnCollisionExit2D(col);
    });
  }

  // Delivers one event to both objects, the one with the earlier-created collider first. Exits
  // skip the checks on world and pair, because a collider that was just disabled has already left
  // both and its exit must still arrive.
  void Dispatch(const Event& e) {
    Collider2D* a = e.ca.get();
    Collider2D* b = e.cb.get();
    if (!a || !b) return;
    const bool trigger = IsTriggerKind(e.kind);
    if (!IsExitKind(e.kind)) {
      // An earlier callback may have taken one of them out of the world; its
      // exit is queued already.
      if (!a->_system || !b->_system) return;
      // Catches a collider that left the world and came back while the event waited: it is
      // registered again, but its pair was dropped, so this enter or stay is out of date.
      if (!Contains(trigger ? triggerPairs : collisionPairs, e.a, e.b)) return;
    }
    if (trigger)
      RaiseTrigger(e.kind, a, e.cb);
    else
      RaiseCollision(e.kind, a, e.cb, e.contact, true);
    // The first side's handlers may have ended the contact for the second.
    if (!e.ca || !e.cb) return;
    if (!IsExitKind(e.kind) && (!a->_system || !b->_system)) return;
    if (trigger)
      RaiseTrigger(e.kind, b, e.ca);
    else
      RaiseCollision(e.kind, b, e.ca, e.contact, false);
  }

  void Drain() {
    // A nested call returns at once; the outer loop reaches the new events because it checks the
    // size on every pass.
    if (drain.Dispatching()) return;
    const DispatchGuard::Scope scope(drain);
    for (size_t i = 0; i < outbox.size(); ++i) {
      // Moved out of the vector first: handlers may queue more events, and the growing vector
      // would invalidate a reference into it.
      const Event e = std::move(outbox[i]);
      Dispatch(e);
    }
    outbox.clear();
  }
};

Physics2DSystem::Physics2DSystem(Vec2 gravity) : _impl(std::make_unique<Impl>(gravity)) {
  _impl->colliders.reserve(64);
  _impl->candidates.reserve(64);
  _impl->outbox.reserve(64);
  // Objects built before the system was installed join the world now.
  if (!Engine::HasCurrent()) return;
  const World& world = Engine::Current().world();
  // Bodies are registered before colliders so that each collider finds its body at once instead of
  // being rebuilt for it.
  for (Rigidbody2D* rb : world.FindObjectsOfType<Rigidbody2D>())
    if (rb->IsAwake()) Register(rb);
  for (Collider2D* c : world.FindObjectsOfType<Collider2D>())
    if (c->IsAwake() && c->enabled()) Register(c);
}

// Components may outlive the system, so their pointers into the world are cleared before the world
// goes. No exit callbacks run here.
Physics2DSystem::~Physics2DSystem() {
  for (Collider2D* c : _impl->colliders) {
    c->_system = nullptr;
    c->_fixture = nullptr;
    c->_ownBody = nullptr;
    c->_attached = nullptr;
  }
  for (Rigidbody2D* rb : _impl->bodies) {
    rb->_system = nullptr;
    rb->_body = nullptr;
  }
}

Physics2DSystem* Physics2DSystem::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<Physics2DSystem>() : nullptr;
}

void Physics2DSystem::OnFixedStep() {
  Simulate(Time::fixedDeltaTime());
}

// With a `dt` of zero or less nothing moves, but transforms are still synced, triggers searched
// and callbacks run; new solid contacts wait for a real step. Callbacks come last, when Box2D is
// no longer stepping and handlers may change the world.
void Physics2DSystem::Simulate(float dt) {
  Impl& m = *_impl;
  // 1. Colliders and bodies follow their transforms.
  m.SyncAll();
  // 2. The simulation step; moving bodies carry their transforms along.
  if (dt > 0) {
    m.world.Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    m.WriteBackBodies();
    // The write-back changed the transforms of these colliders too. Syncing them now gives the
    // trigger search current shapes.
    for (Collider2D* c : m.colliders)
      if (c->_attached) m.SyncCollider(c);
  }
  // 3. Which pairs touch now, against the last step.
  m.FindTriggerPairs();
  m.Diff(m.triggerPairs, true);
  m.FindCollisionPairs();
  m.Diff(m.collisionPairs, false);
  // 4. Callbacks.
  m.Drain();
}

void Physics2DSystem::SyncTransforms() {
  _impl->SyncAll();
}

int Physics2DSystem::OverlapCircleAll(Vec2 center, float radius,
                                      std::vector<Collider2D*>& results) {
  results.clear();
  // Written as a negation so that a NaN radius is refused along with negative ones. Zero is
  // allowed and makes the probe a point.
  if (!(radius >= 0) || !std::isfinite(radius) || !std::isfinite(center.x) ||
      !std::isfinite(center.y))
    return 0;
  Impl& m = *_impl;
  m.SyncAll();
  b2AABB box;
  box.lowerBound = {center.x - radius, center.y - radius};
  box.upperBound = {center.x + radius, center.y + radius};
  m.candidates.clear();
  FixtureCollector collect(m.candidates);
  m.world.QueryAABB(&collect, box);
  b2CircleShape probe;
  probe.m_p = ToB2(center);
  probe.m_radius = radius;
  const b2Transform identity(b2Vec2_zero, b2Rot(0));
  for (b2Fixture* f : m.candidates) {
    Collider2D* c = ColliderOf(f);
    if (c->_collapsed || (c->_isTrigger && !_queriesHitTriggers)) continue;
    // Overlapping bounds are not enough: a circle of radius 1 at the origin meets the bounds of a
    // box spanning (1, 1) to (2, 2), but the nearest corner is about 1.41 away, so it is no hit.
    if (ShapesTouch(&probe, identity, f->GetShape(), f->GetBody()->GetTransform()))
      results.push_back(c);
  }
  std::sort(results.begin(), results.end(), [](const Collider2D* x, const Collider2D* y) {
    return x->creationIndex() < y->creationIndex();
  });
  return static_cast<int>(results.size());
}

int Physics2DSystem::OverlapPointAll(Vec2 point, std::vector<Collider2D*>& results) {
  return OverlapCircleAll(point, 0, results);
}

Collider2D* Physics2DSystem::OverlapCircle(Vec2 center, float radius) {
  // A shared buffer, which spares an allocation per call; its contents last only until the next
  // single-result query.
  std::vector<Collider2D*>& hits = _impl->hits;
  OverlapCircleAll(center, radius, hits);
  return hits.empty() ? nullptr : hits.front();
}

Collider2D* Physics2DSystem::OverlapPoint(Vec2 point) {
  return OverlapCircle(point, 0);
}

Vec2 Physics2DSystem::gravity() const {
  return FromB2(_impl->world.GetGravity());
}

void Physics2DSystem::SetGravity(Vec2 gravity) {
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) return;
  _impl->world.SetGravity(ToB2(gravity));
}

size_t Physics2DSystem::colliderCount() const {
  return _impl->colliders.size();
}

void Physics2DSystem::Register(Collider2D* c) {
  if (c->_system) return;
  Impl& m = *_impl;
  // A collider that is enabled again returns to its old place by creation index, not to the end.
  auto it = std::lower_bound(m.colliders.begin(), m.colliders.end(), c,
                             [](const Collider2D* x, const Collider2D* y) {
                               return x->creationIndex() < y->creationIndex();
                             });
  m.colliders.insert(it, c);
  c->_system = this;
  m.CreateFixture(c);
}

void Physics2DSystem::Unregister(Collider2D* c) {
  if (c->_system != this) return;
  Impl& m = *_impl;
  std::erase(m.colliders, c);
  // Cleared before the events are delivered, so that Dispatch discards enters and stays still
  // waiting for this collider. Drain comes last because its handlers may change the world again;
  // during a running drain the exits simply join the queue.
  c->_system = nullptr;
  m.DropPairs(c, m.triggerPairs, EventKind::TriggerExit);
  m.DropPairs(c, m.collisionPairs, EventKind::CollisionExit);
  m.DestroyFixture(c);
  m.Drain();
}

void Physics2DSystem::Register(Rigidbody2D* rb) {
  if (rb->_system) return;
  Impl& m = *_impl;
  const Affine2 t = rb->transform()->localToWorldMatrix();
  b2BodyDef def;
  def.type = BodyTypeToB2(rb->_type);
  if (std::isfinite(t.tx) && std::isfinite(t.ty)) def.position = {t.tx, t.ty};
  const float angle = std::atan2(t.b, t.a);
  if (std::isfinite(angle)) def.angle = angle;
  def.gravityScale = rb->_gravityScale;
  def.linearVelocity = ToB2(rb->_velocity);
  def.angularVelocity = rb->_angularVelocity * DEG2RAD;
  def.fixedRotation = rb->_fixedRotation;
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  // The body must be set before the loop below, since ResolveBody ignores a Rigidbody2D without
  // one. Colliders for which this is now the nearest body are then moved onto it.
  rb->_body = m.world.CreateBody(&def);
  rb->_system = this;
  rb->_fingerprint = Fingerprint(rb->transform());
  m.bodies.push_back(rb);
  for (Collider2D* c : m.colliders)
    if (m.ResolveBody(c) != c->_attached) m.Rebuild(c);
}

void Physics2DSystem::Unregister(Rigidbody2D* rb) {
  if (rb->_system != this) return;
  Impl& m = *_impl;
  b2Body* body = rb->_body;
  // Saved in the component, from where Register takes them, so a body that is registered again
  // resumes its motion.
  rb->_velocity = FromB2(body->GetLinearVelocity());
  rb->_angularVelocity = body->GetAngularVelocity() * RAD2DEG;
  std::erase(m.bodies, rb);
  // Cleared before the rebuild so that ResolveBody no longer finds this body. The Box2D body is
  // destroyed only afterwards, because destroying it would also destroy fixtures its colliders
  // still point to.
  rb->_body = nullptr;
  rb->_system = nullptr;
  // Its colliders move to the next body up, or become static on their own.
  for (Collider2D* c : m.colliders)
    if (c->_attached == rb) m.Rebuild(c);
  m.world.DestroyBody(body);
}

// Needs a collider that is in the world. A pair that keeps touching changes lists at the next
// step: a solid collider turned trigger yields a trigger enter and a collision exit.
void Physics2DSystem::ApplyTrigger(Collider2D* c) {
  c->_fixture->SetSensor(c->_isTrigger);
  // The contact filter is asked only when bounds start to overlap; ask again.
  c->_fixture->Refilter();
}

void Physics2DSystem::ApplyBodySettings(Rigidbody2D* rb) {
  b2Body* body = rb->_body;
  // A change of type makes Box2D discard the body's contacts; they are found again in the next
  // step.
  if (body->GetType() != BodyTypeToB2(rb->_type)) body->SetType(BodyTypeToB2(rb->_type));
  body->SetGravityScale(rb->_gravityScale);
  body->SetFixedRotation(rb->_fixedRotation);
}

}  // namespace engine::physics
