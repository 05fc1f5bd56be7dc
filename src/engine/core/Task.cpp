#include "engine/core/Task.h"

#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

#include <sanitizer/asan_interface.h>

#include <array>
#include <new>

namespace engine {
namespace {

// Frame sizes are rounded up to this grain; each size class keeps its own
// list of free blocks. Larger frames are rare and go to the heap directly.
constexpr size_t FRAME_GRAIN = 64;
constexpr size_t FRAME_CLASSES = 16;
// Enough for every task a busy scene has going at once; a burst beyond it
// goes back to the heap rather than being held for ever.
constexpr size_t FRAMES_KEPT_PER_CLASS = 256;

struct FreeFrame {
  FreeFrame* next;
};

// Trivially destructible, so it stays usable while the thread's other
// objects are torn down; the drainer below empties it first.
struct FramePool {
  std::array<FreeFrame*, FRAME_CLASSES> heads{};
  std::array<size_t, FRAME_CLASSES> counts{};
  bool closed = false;
};
thread_local FramePool t_frames;

// Empties the pool when its thread ends.
struct FramePoolDrainer {
  ~FramePoolDrainer() {
    for (size_t c = 0; c < FRAME_CLASSES; ++c)
      while (FreeFrame* f = t_frames.heads[c]) {
        ASAN_UNPOISON_MEMORY_REGION(f, (c + 1) * FRAME_GRAIN);
        t_frames.heads[c] = f->next;
        ::operator delete(f);
      }
    t_frames.counts = {};
    t_frames.closed = true;
  }
};

size_t FrameClass(size_t size) {
  return (size + FRAME_GRAIN - 1) / FRAME_GRAIN - 1;
}

}  // namespace

void* Task::promise_type::operator new(std::size_t size) {
  const size_t c = FrameClass(size);
  if (c >= FRAME_CLASSES || t_frames.closed) return ::operator new(size);
  static thread_local FramePoolDrainer drainer;
  if (FreeFrame* f = t_frames.heads[c]) {
    // A pooled block stays poisoned while free, so a stale handle into it
    // still trips the address sanitizer.
    ASAN_UNPOISON_MEMORY_REGION(f, (c + 1) * FRAME_GRAIN);
    t_frames.heads[c] = f->next;
    --t_frames.counts[c];
    return f;
  }
  return ::operator new((c + 1) * FRAME_GRAIN);
}

void Task::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const size_t c = FrameClass(size);
  if (c >= FRAME_CLASSES) {
    ::operator delete(frame);
    return;
  }
  if (t_frames.closed || t_frames.counts[c] >= FRAMES_KEPT_PER_CLASS) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = t_frames.heads[c];
  t_frames.heads[c] = f;
  ++t_frames.counts[c];
  ASAN_POISON_MEMORY_REGION(f, (c + 1) * FRAME_GRAIN);
}

size_t detail::PooledTaskFrames() {
  size_t n = 0;
  for (size_t count : t_frames.counts) n += count;
  return n;
}

// --- Task ------------------------------------------------------------------

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
  h.promise().done = true;
  if (auto next = h.promise().continuation) return next;
  return std::noop_coroutine();
}

std::coroutine_handle<> Task::await_suspend(Handle parent) noexcept {
  _h.promise().record = parent.promise().record;
  _h.promise().continuation = parent;
  return _h;
}

void Task::await_resume() {
  if (_h && _h.promise().error) std::rethrow_exception(_h.promise().error);
}

bool TaskHandle::IsRunning() const {
  return record && record->live && record->serial == serial;
}

// --- Awaitables ------------------------------------------------------------

void NextFrame::await_suspend(Task::Handle h) const {
  auto* r = RecordOf(h);
  r->leaf = h;
  r->wait = detail::WaitKind::NextFrame;
  r->frame = Scheduler::Current().frame();
}

void WaitForSeconds::await_suspend(Task::Handle h) const {
  auto* r = RecordOf(h);
  r->leaf = h;
  r->wait = detail::WaitKind::GameTime;
  r->frame = Scheduler::Current().frame();
  r->until = Time::time() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Task::Handle h) const {
  auto* r = RecordOf(h);
  r->leaf = h;
  r->wait = detail::WaitKind::RealTime;
  r->frame = Scheduler::Current().frame();
  r->until = Time::realtimeSinceStartup() + seconds;
}

void WaitForEndOfFrame::await_suspend(Task::Handle h) const {
  auto* r = RecordOf(h);
  r->leaf = h;
  r->wait = detail::WaitKind::EndOfFrame;
}

void WaitForFixedUpdate::await_suspend(Task::Handle h) const {
  auto* r = RecordOf(h);
  r->leaf = h;
  r->wait = detail::WaitKind::FixedStep;
  r->until = static_cast<double>(Scheduler::Current().fixedStep());
}

void WaitUntil::await_suspend(Task::Handle h) {
  auto* r = h.promise().record;
  r->leaf = h;
  r->wait = detail::WaitKind::Condition;
  r->frame = Scheduler::Current().frame();
  r->condition = std::move(condition);
}

void WaitWhile::await_suspend(Task::Handle h) {
  auto* r = h.promise().record;
  r->leaf = h;
  r->wait = detail::WaitKind::Condition;
  r->frame = Scheduler::Current().frame();
  r->condition = [c = std::move(condition)] { return !c(); };
}

void WaitForTask::await_suspend(Task::Handle h) const {
  auto* r = h.promise().record;
  r->leaf = h;
  r->wait = detail::WaitKind::OtherTask;
  r->frame = Scheduler::Current().frame();
  r->awaited = handle.record;
  r->awaitedSerial = handle.serial;
}

}  // namespace engine
