/*
 * Turns SVG bytes into sized surfaces, on worker threads or on the thread that waits for them.
 * Request queues a job; a worker lists it in _running while drawing and moves the result to
 * _finished, where it stays until Wait or TakeFinished hands it over or Forget frees it. One mutex
 * guards the lists but is released while Run draws, so requests do not block on a rasterization.
 * Sprite id, width and height together identify a job in the three job lists.
 */
#include "engine/render/sdl/SdlRasterWorker.h"

#include <SDL_image.h>

#include <algorithm>

namespace engine {

SdlRasterWorker::SdlRasterWorker(int threads, Uint32 format) : _format(format) {
  for (int i = 0; i < threads; ++i) _threads.emplace_back([this] { Loop(); });
}

SdlRasterWorker::~SdlRasterWorker() {
  {
    // Set under the lock so a worker cannot miss it between testing its condition and going to
    // sleep. Surfaces are freed only after the joins, since a worker in mid-job still adds to
    // _finished.
    std::lock_guard<std::mutex> hold(_lock);
    _stopping = true;
  }
  _work.notify_all();
  for (std::thread& t : _threads) t.join();
  for (Job& j : _queue) SDL_FreeSurface(j.surface);
  for (Job& j : _finished) SDL_FreeSurface(j.surface);
}

bool SdlRasterWorker::Request(uint64_t spriteId, int width, int height, bool ahead,
                              std::shared_ptr<const std::vector<uint8_t>> svg, uint64_t frame,
                              bool urgent) {
  std::lock_guard<std::mutex> hold(_lock);
  auto same = [&](const Job& j) { return Same(j, spriteId, width, height); };
  bool known = false;
  for (auto* list : {&_running, &_finished})
    for (Job& j : *list)
      if (same(j)) {
        if (!ahead) j.wantedIn = frame;
        known = true;
      }
  if (known) return false;
  const auto queued = std::find_if(_queue.begin(), _queue.end(), same);
  if (queued != _queue.end()) {
    if (!ahead) queued->wantedIn = frame;
    if (!ahead && queued->ahead) {
      Job job = std::move(*queued);
      job.ahead = false;
      _queue.erase(queued);
      _queue.push_front(std::move(job));
    }
    return false;
  }
  Job job{spriteId, width, height, ahead, frame, std::move(svg), nullptr};
  // A frame's work goes before everything asked for ahead of need, after
  // what other frames asked for.
  if (urgent) {
    _queue.push_front(std::move(job));
  } else if (ahead) {
    _queue.push_back(std::move(job));
  } else {
    const auto firstAhead =
        std::find_if(_queue.begin(), _queue.end(), [](const Job& j) { return j.ahead; });
    // With A for a frame and B ahead of need in the queue, a new frame job C lands between them:
    // A, C, B. Without ahead work it goes last.
    _queue.insert(firstAhead, std::move(job));
  }
  _work.notify_one();
  return true;
}

void SdlRasterWorker::DropUnwanted(uint64_t frame) {
  std::lock_guard<std::mutex> hold(_lock);
  std::erase_if(_queue, [&](const Job& j) { return !j.ahead && j.wantedIn < frame; });
}

SdlRasterWorker::Job SdlRasterWorker::Wait(uint64_t spriteId, int width, int height) {
  std::unique_lock<std::mutex> hold(_lock);
  auto same = [&](const Job& j) { return Same(j, spriteId, width, height); };
  const auto queued = std::find_if(_queue.begin(), _queue.end(), same);
  if (queued != _queue.end()) {
    // Nobody has started it: doing it here is never slower than waiting.
    Job job = std::move(*queued);
    // Off the queue, the job is out of the workers' reach, and its result goes straight to the
    // caller without passing through _finished.
    _queue.erase(queued);
    ++_rasterizations;
    hold.unlock();
    Run(job);
    return job;
  }
  _done.wait(hold, [&] { return std::none_of(_running.begin(), _running.end(), same); });
  const auto finished = std::find_if(_finished.begin(), _finished.end(), same);
  // Nothing matches when the job was never requested, already taken or forgotten; the empty job's
  // sprite id is 0.
  if (finished == _finished.end()) return {};
  Job job = std::move(*finished);
  _finished.erase(finished);
  return job;
}

std::vector<SdlRasterWorker::Job> SdlRasterWorker::TakeFinished() {
  std::lock_guard<std::mutex> hold(_lock);
  std::vector<Job> out;
  out.swap(_finished);
  return out;
}

void SdlRasterWorker::Forget(uint64_t spriteId) {
  std::lock_guard<std::mutex> hold(_lock);
  auto mine = [&](const Job& j) { return j.spriteId == spriteId; };
  std::erase_if(_queue, mine);
  for (Job& j : _finished)
    if (mine(j)) SDL_FreeSurface(j.surface);
  std::erase_if(_finished, mine);
  if (std::any_of(_running.begin(), _running.end(), mine)) _forgotten.push_back(spriteId);
}

void SdlRasterWorker::WaitIdle() {
  for (;;) {
    std::unique_lock<std::mutex> hold(_lock);
    if (_queue.empty()) {
      _done.wait(hold, [&] { return _running.empty(); });
      return;
    }
    // No worker to run it (or they are busy): run it here.
    Job job = std::move(_queue.front());
    _queue.pop_front();
    ++_rasterizations;
    hold.unlock();
    Run(job);
    hold.lock();
    _finished.push_back(std::move(job));
  }
}

SdlRasterWorker::OnTheWay SdlRasterWorker::BytesOnTheWay() const {
  std::lock_guard<std::mutex> hold(_lock);
  OnTheWay out;
  auto add = [&](const Job& j) {
    (j.ahead ? out.ahead : out.forFrames) += static_cast<size_t>(j.width) * j.height * 4;
  };
  for (const auto* list : {&_running, &_finished})
    for (const Job& j : *list) add(j);
  for (const Job& j : _queue) add(j);
  return out;
}

uint64_t SdlRasterWorker::rasterizations() const {
  std::lock_guard<std::mutex> hold(_lock);
  return _rasterizations;
}

void SdlRasterWorker::Run(Job& job) const {
  SDL_RWops* rw =
      job.svg ? SDL_RWFromConstMem(job.svg->data(), static_cast<int>(job.svg->size())) : nullptr;
  SDL_Surface* drawn = rw ? IMG_LoadSizedSVG_RW(rw, job.width, job.height) : nullptr;
  if (rw) SDL_RWclose(rw);
  // The texture's own format, so the upload on the renderer's thread is a copy.
  if (drawn && drawn->format->format != _format) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(drawn, _format, 0);
    SDL_FreeSurface(drawn);
    drawn = converted;
  }
  // Null when the load or the conversion failed; the job still finishes, so that waiters get an
  // answer.
  job.surface = drawn;
  job.svg.reset();
}

void SdlRasterWorker::Loop() {
  std::unique_lock<std::mutex> hold(_lock);
  for (;;) {
    _work.wait(hold, [&] { return _stopping || !_queue.empty(); });
    // Tested before the queue is touched, so work left over at shutdown is not started.
    if (_stopping) return;
    Job job = std::move(_queue.front());
    _queue.pop_front();
    ++_rasterizations;
    _running.push_back(
        {job.spriteId, job.width, job.height, job.ahead, job.wantedIn, nullptr, nullptr});
    hold.unlock();
    Run(job);
    hold.lock();
    const auto slot = std::find_if(_running.begin(), _running.end(), [&](const Job& j) {
      return Same(j, job.spriteId, job.width, job.height);
    });
    if (slot != _running.end()) {
      job.wantedIn = std::max(job.wantedIn, slot->wantedIn);
      _running.erase(slot);
    }
    const auto forgotten = std::find(_forgotten.begin(), _forgotten.end(), job.spriteId);
    if (forgotten != _forgotten.end()) {
      SDL_FreeSurface(job.surface);
      // The id stays while another size of the sprite is running: with 64 and 128 pixel jobs in
      // progress, the first to finish is discarded and leaves the id for the second.
      if (std::none_of(_running.begin(), _running.end(),
                       [&](const Job& j) { return j.spriteId == job.spriteId; }))
        _forgotten.erase(forgotten);
    } else {
      _finished.push_back(std::move(job));
    }
    // Waiters test different conditions, one job in Wait and all of them in WaitIdle, so waking
    // just one could wake the wrong one.
    _done.notify_all();
  }
}

}  // namespace engine
