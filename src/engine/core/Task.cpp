#include "engine/core/Task.h"

#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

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
