#pragma once

#include "engine/platform/Platform.h"
#include "engine/platform/WindowOptions.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The desktop window on SDL2, with its GPU renderer created by the render
/// backend. Owns SDL's video subsystem for the engine's lifetime.
class SdlWindow {
 public:
  /// Opens the window; none (with SDL's reason logged) when it cannot.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* handle() const { return _window; }
  /// Size in window coordinates.
  void WindowSize(int& width, int& height) const;
  /// Size in drawable pixels (larger than the window size on HiDPI). Set by
  /// the renderer once it exists, else read from the window.
  void DrawableSize(int& width, int& height) const;
  void SetRenderer(SDL_Renderer* renderer) { _renderer = renderer; }
  SDL_Renderer* renderer() const { return _renderer; }

  bool fullscreen() const;
  void SetFullscreen(bool value);
  const WindowOptions& options() const { return _options; }

 private:
  SdlWindow() = default;
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  WindowOptions _options;
};

/// The SDL platform: pumps SDL's events at the start of every frame, keeps
/// `Screen` in step with the drawable size, toggles fullscreen on F11 and
/// Alt+Enter, raises the lifecycle events and asks the engine to quit on
/// SDL_QUIT. Every event is also handed, in registration order, to the
/// handlers other SDL code registers (input registers one).
class SdlPlatform final : public Platform {
 public:
  using EventHandler = std::function<void(const SDL_Event&)>;

  /// Takes an open window; see `OpenWindow`.
  explicit SdlPlatform(std::unique_ptr<SdlWindow> window);
  ~SdlPlatform() override;

  /// The installed SDL platform of the current engine, or null.
  static SdlPlatform* Current();

  /// Registers a handler for every SDL event; returns its id. Handlers run
  /// on the main thread during `OnFrameBegin`, after the platform's own
  /// handling of the event.
  int AddEventHandler(EventHandler handler);
  void RemoveEventHandler(int id);

  SdlWindow& window() { return *_window; }
  bool hasWindow() const override { return true; }
  bool fullscreen() const override;
  void SetFullscreen(bool value) override;
  Vec2 WindowToScreenPoint(Vec2 windowPoint) const override;

  void OnFrameBegin() override;
  void OnShutdown() override;

  /// Feeds one event as if SDL had reported it (used by tests and tools).
  void HandleEvent(const SDL_Event& event);
  /// Re-reads the drawable size into `Screen`; raises `resized` on change.
  void RefreshScreenSize();

 private:
  struct Handler {
    int id;
    EventHandler fn;
  };
  std::unique_ptr<SdlWindow> _window;
  std::vector<Handler> _handlers;
  int _nextHandlerId = 1;
};

}  // namespace engine
