#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// Rasterizes SVG art into surfaces on worker threads, so the frame that
/// first shows a size of a picture does not wait for the rasterizer. Only
/// surfaces are made here: textures belong to the renderer's thread, which
/// takes finished work with `TakeFinished` and uploads it. Work asked for
/// by a frame goes before work asked for ahead of need.
class SdlRasterWorker {
 public:
  struct Job {
    uint64_t spriteId = 0;
    int width = 0, height = 0;
    /// Ahead of need (a sprite just loaded), not for a frame being drawn.
    bool ahead = false;
    /// The last frame that asked for it.
    uint64_t wantedIn = 0;
    /// The SVG's bytes; a copy, so a sprite freed meanwhile costs nothing.
    std::shared_ptr<const std::vector<uint8_t>> svg;
    /// The result, in `format`; null when the art did not rasterize.
    SDL_Surface* surface = nullptr;
  };

  /// `threads` workers (none: every job runs when it is waited for) making
  /// surfaces in `format`.
  SdlRasterWorker(int threads, Uint32 format);
  ~SdlRasterWorker();

  /// Queues a job; false when the same sprite and size is queued, running
  /// or finished and not yet taken. A job asked for by a frame that was
  /// queued ahead of need moves to the front; an urgent one (what a frame
  /// is about to wait for) goes before everything.
  bool Request(uint64_t spriteId, int width, int height, bool ahead,
               std::shared_ptr<const std::vector<uint8_t>> svg, uint64_t frame,
               bool urgent = false);
  /// Drops queued work for frames that no frame since `frame` asked for
  /// again (a zoom that went past a size before it was made).
  void DropUnwanted(uint64_t frame);
  /// Waits for the job to finish, running it on this thread when no worker
  /// has started it, and hands it over; an empty job when it was never
  /// asked for.
  Job Wait(uint64_t spriteId, int width, int height);
  /// Finished jobs, oldest first; the caller owns their surfaces.
  std::vector<Job> TakeFinished();
  /// Forgets every job of a sprite (queued ones are dropped, running ones
  /// are discarded when they finish).
  void Forget(uint64_t spriteId);
  /// Waits until nothing is queued or running.
  void WaitIdle();
  /// Bytes of the surfaces queued, being made or made and not yet taken:
  /// those for frames and those ahead of need.
  struct OnTheWay {
    size_t forFrames = 0, ahead = 0;
  };
  OnTheWay BytesOnTheWay() const;
  /// Rasterizations made so far.
  uint64_t rasterizations() const;

 private:
  static bool Same(const Job& j, uint64_t id, int w, int h) {
    return j.spriteId == id && j.width == w && j.height == h;
  }
  void Run(Job& job) const;
  void Loop();

  Uint32 _format;
  mutable std::mutex _lock;
  std::condition_variable _work, _done;
  std::deque<Job> _queue;
  std::vector<Job> _running;
  std::vector<Job> _finished;
  std::vector<uint64_t> _forgotten;  // running jobs whose result is unwanted
  uint64_t _rasterizations = 0;
  bool _stopping = false;
  std::vector<std::thread> _threads;
};

}  // namespace engine
