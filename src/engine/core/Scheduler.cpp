/*
 * Runs coroutine tasks and delayed calls on behalf of behaviours. Start takes over a task's frame,
 * puts it in a pooled record and runs it to its first suspension; the frame, fixed-step and
 * end-of-frame passes then resume records whose wait is over. Finish is the single exit: it
 * settles the counters, recycles the record and destroys the frame. Records point to their owners
 * directly, so an owner's tasks must be stopped before it is freed.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"

#include <cassert>

namespace engine {
namespace {
void LogTaskError(const std::exception_ptr& error, const Behaviour* owner) {
  const std::string where = owner && owner->gameObject() ? owner->gameObject()->name() : "?";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error("Task on '{}' failed: {}", where, e.what());
  } catch (...) {
    Log::Error("Task on '{}' failed with an unknown error", where);
  }
}
}  // namespace

// --- Scheduler -------------------------------------------------------------

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
  // Coroutine handles don't own their frames, so dropping the records alone would leak every
  // suspended task.
  Clear();
}

Scheduler& Scheduler::Current() {
  return Engine::Current().scheduler();
}

// Reuses the most recently freed record, else adds one. Records are held by unique_ptr and stay
// allocated, so pointers to them remain good while the vector grows.
detail::TaskRecord* Scheduler::Acquire() {
  if (!_free.empty()) {
    auto* r = _free.back();
    _free.pop_back();
    return r;
  }
  _records.push_back(std::make_unique<detail::TaskRecord>());
  return _records.back().get();
}

TaskHandle Scheduler::Start(Behaviour* owner, Task task) {
  if (!task.valid()) return {};
  if (owner &&
      (!owner->gameObject() || !owner->gameObject()->activeInHierarchy() || owner->IsDestroyed())) {
    Log::Warning("Task not started: '{}' is not active",
                 owner->gameObject() ? owner->gameObject()->name() : "?");
    return {};
  }
  detail::TaskRecord* r = Acquire();
  Task::Handle h = task.Release();
  h.promise().record = r;
  r->root = h;
  r->leaf = h;
  r->wait = detail::WaitKind::None;
  r->condition = nullptr;
  r->awaited = nullptr;
  r->owner = owner;
  // A recycled record gets a new serial, which sets this run apart from earlier tasks that used
  // the same record.
  r->serial = ++_serial;
  r->running = false;
  r->stopRequested = false;
  r->live = true;
  // Both counters go up before the first Resume, because a task that ends without suspending is
  // counted down again in there.
  if (owner) ++owner->_taskCount;
  ++_live;
  TaskHandle handle{r, r->serial};
  Resume(r);
  return handle;
}

void Scheduler::Resume(detail::TaskRecord* r) {
  r->wait = detail::WaitKind::None;
  r->condition = nullptr;
  r->running = true;
  // Continues the innermost awaited task, while completion is judged on the root, since only the
  // root's end finishes the record.
  r->leaf.resume();
  r->running = false;
  auto root = Task::Handle::from_address(r->root.address());
  if (root.promise().done) {
    // Has to happen before Finish, which clears the owner and destroys the promise holding the
    // error.
    if (root.promise().error) LogTaskError(root.promise().error, r->owner);
    Finish(r);
  } else if (r->stopRequested) {
    Finish(r);
  }
}

void Scheduler::Finish(detail::TaskRecord* r) {
  if (!r->live) return;
  // Cleared first, so a nested call for the same record returns at once. The remaining bookkeeping
  // also comes before the frame is destroyed, because destructors of the task's locals may call
  // back into the scheduler and even reuse this record.
  r->live = false;
  auto root = r->root;
  r->root = {};
  r->leaf = {};
  r->wait = detail::WaitKind::None;
  r->condition = nullptr;
  if (r->owner) --r->owner->_taskCount;
  r->owner = nullptr;
  --_live;
  _free.push_back(r);
  // Destroying the root frame destroys the frames of the tasks it awaits.
  if (root) root.destroy();
}

void Scheduler::Stop(TaskHandle handle) {
  if (!handle.IsRunning()) return;
  detail::TaskRecord* r = handle.record;
  // A task can stop itself, directly or through code it calls; its frame can't be destroyed while
  // it is executing.
  if (r->running) {
    r->stopRequested = true;  // it is on the stack; finish it when it suspends
    return;
  }
  Finish(r);
}

void Scheduler::StopAll(Behaviour* owner) {
  // The owner's task count spares a scan of all records in the common case of no tasks.
  if (!owner || owner->_taskCount == 0) return;
  for (auto& rec : _records) {
    detail::TaskRecord* r = rec.get();
    if (!r->live || r->owner != owner) continue;
    Stop({r, r->serial});
  }
}

size_t Scheduler::runningCount() const {
  return _live;
}

void Scheduler::ResumeWhere(detail::WaitKind kind) {
  // The count is fixed up front so that records appended by resumed tasks wait for a later pass,
  // and indexing stays valid if the vector reallocates.
  const size_t n = _records.size();
  for (size_t i = 0; i < n; ++i) {
    detail::TaskRecord* r = _records[i].get();
    if (!r->live || r->running || r->wait != kind) continue;
    // A record with until = 4 stays suspended at step 4 and resumes when the counter reaches 5.
    if (kind == detail::WaitKind::FixedStep && r->until >= static_cast<double>(_fixedStep))
      continue;
    Resume(r);
  }
}

void Scheduler::ResumeFixedStep() {
  ++_fixedStep;
  ResumeWhere(detail::WaitKind::FixedStep);
}

void Scheduler::ResumeEndOfFrame() {
  ResumeWhere(detail::WaitKind::EndOfFrame);
}

void Scheduler::ResumeFrame() {
  using detail::WaitKind;
  const size_t n = _records.size();
  for (size_t i = 0; i < n; ++i) {
    detail::TaskRecord* r = _records[i].get();
    // A record stamped with the current frame is passed over, so even a zero-length wait lasts
    // until a later frame.
    if (!r->live || r->running || r->frame >= _frame) continue;
    bool due = false;
    switch (r->wait) {
      case WaitKind::NextFrame:
        due = true;
        break;
      case WaitKind::GameTime:
        due = Time::time() >= r->until;
        break;
      case WaitKind::RealTime:
        due = Time::realtimeSinceStartup() >= r->until;
        break;
      case WaitKind::Condition:
        // A missing condition counts as met, so such a task can't hang forever.
        due = !r->condition || r->condition();
        break;
      case WaitKind::OtherTask:
        // Record order matters here: if the awaited task comes earlier and finishes in this pass,
        // the waiter resumes in the same pass; if it comes later, the waiter resumes in the next
        // one.
        due = !TaskHandle{r->awaited, r->awaitedSerial}.IsRunning();
        break;
      // Fixed-step and end-of-frame waits land here and are left to their own passes.
      default:
        break;
    }
    // A condition may have stopped this very task.
    if (due && r->live) Resume(r);
  }

  // Delayed calls.
  const double t = Time::time();
  _calls.Dispatch([t](DispatchList<DelayedCall>::Entry& entry) {
    DelayedCall& call = entry.item;
    if (call.due > t) return DispatchResult::Continue;
    // The owner is gone, so the entry is dropped without touching its counter.
    if (!call.ownerRef) {
      entry.live = false;
      return DispatchResult::Continue;
    }
    Behaviour* owner = call.owner;
    // Repeats advance from the due time, not from now, so they don't drift. A call due at 1.0 with
    // repeat 0.5, reached at 2.2, runs once and is next due at 1.5, catching up on later passes.
    if (call.repeat > 0)
      call.due += call.repeat;
    else
      entry.live = false;
    // A one-shot call is retired before it runs, so its callback sees it as no longer pending and
    // may schedule itself again.
    if (!entry.live) --owner->_invokeCount;
    if (call.fn) {
      // Runs a copy, as the callback may cancel or add calls and so disturb the entry it came
      // from.
      auto fn = call.fn;
      fn();
    } else {
      const std::string name = call.name;
      if (!owner->gameObject()->CallOn(owner, name, CallArg{}))
        Log::Warning("Trying to Invoke method: {}.{} couldn't be called.",
                     DottedTypeName(typeid(*owner)), name);
    }
    return DispatchResult::Continue;
  });
}

// An empty fn means the handler is looked up by name when the call falls due. A negative delay
// counts as zero, and a repeat of zero or less makes a one-shot call.
void Scheduler::Invoke(Behaviour* owner, std::string name, std::function<void()> fn, double delay,
                       double repeat) {
  if (!owner) return;
  DelayedCall call{owner,
                   Ref<Object>(owner),
                   std::move(name),
                   std::move(fn),
                   Time::time() + (delay > 0 ? delay : 0),
                   repeat};
  ++owner->_invokeCount;
  _calls.Add(std::move(call));
}

// A null name matches all of the owner's calls.
void Scheduler::CancelInvoke(Behaviour* owner, const std::string* name) {
  _calls.RemoveIf([owner, name](const DelayedCall& c) {
    if (c.owner != owner || (name && c.name != *name)) return false;
    // The raw pointer serves for comparison alone; the weak reference decides whether the owner
    // still exists to be counted down.
    if (c.ownerRef) --owner->_invokeCount;
    return true;
  });
}

bool Scheduler::IsInvoking(const Behaviour* owner, const std::string* name) const {
  return _calls.AnyLive([owner, name](const DelayedCall& c) {
    return c.owner == owner && (!name || c.name == *name);
  });
}

// Ends tasks without resuming them: their remaining code doesn't run, but the locals in their
// frames are destroyed.
void Scheduler::Clear() {
  for (auto& rec : _records)
    if (rec->live) {
      rec->running = false;
      Finish(rec.get());
    }
  _calls.Clear();
}

}  // namespace engine
