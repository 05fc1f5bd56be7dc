/*
 * Opens an SDL window and turns SDL's events into engine events and `Screen` updates. `SdlWindow`
 * owns the window and its hold on the SDL subsystems; `SdlPlatform` owns the `SdlWindow`. Each
 * frame the event queue is drained, and every event goes first through the platform's own switch
 * and then to the registered handlers, so handlers already see the new screen size. Size changes
 * from any source meet in `RefreshScreenSize`.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"

#include <algorithm>
#include <string_view>

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options) {
  // Must come before the video subsystem starts, since that is when SDL picks its driver.
  if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("Cannot start SDL video: {}", SDL_GetError());
    return nullptr;
  }
  // Without a display there is no GPU to gain, and the offscreen driver's
  // EGL path costs start-up time; SDL's software renderer draws the same.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string_view(driver) == "offscreen") {
    // A render driver hint that is already set wins over the software default.
    if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER)) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  Uint32 flags = 0;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(1, options.width), std::max(1, options.height), flags);
  if (!window) {
    Log::Error("Cannot open the window: {}", SDL_GetError());
    // No `SdlWindow` exists yet to do this in its destructor, so the successful init is undone by
    // hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  std::unique_ptr<SdlWindow> out(new SdlWindow());
  out->_window = window;
  out->_options = options;
  Log::Info("Window opened on the '{}' video driver", SDL_GetCurrentVideoDriver());
  return out;
}

SdlWindow::~SdlWindow() {
  if (_window) SDL_DestroyWindow(_window);
  // Balances the init in `Open`; SDL counts subsystem users, so others that hold video or events
  // keep them.
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::WindowSize(int& width, int& height) const {
  SDL_GetWindowSize(_window, &width, &height);
}

void SdlWindow::DrawableSize(int& width, int& height) const {
  // The renderer's output size is preferred; without a renderer, or if the query fails, the
  // window's own pixel size is used.
  if (_renderer && SDL_GetRendererOutputSize(_renderer, &width, &height) == 0) return;
  SDL_GetWindowSizeInPixels(_window, &width, &height);
}

bool SdlWindow::fullscreen() const {
  // Both flags are tested so that exclusive and desktop fullscreen count alike.
  return (SDL_GetWindowFlags(_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) !=
         0;
}

void SdlWindow::SetFullscreen(bool value) {
  if (SDL_SetWindowFullscreen(_window, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning("Cannot switch fullscreen {}: {}", value ? "on" : "off", SDL_GetError());
}

SdlPlatform::SdlPlatform(std::unique_ptr<SdlWindow> window) : _window(std::move(window)) {
  RefreshScreenSize();
}

SdlPlatform::~SdlPlatform() = default;

SdlPlatform* SdlPlatform::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<SdlPlatform>() : nullptr;
}

int SdlPlatform::AddEventHandler(EventHandler handler) {
  // Ids only count up and are not reused after a removal, so an old id cannot remove a newer
  // handler.
  const int id = _nextHandlerId++;
  _handlers.push_back({id, std::move(handler)});
  return id;
}

void SdlPlatform::RemoveEventHandler(int id) {
  std::erase_if(_handlers, [id](const Handler& h) { return h.id == id; });
}

bool SdlPlatform::fullscreen() const {
  return _window->fullscreen();
}

void SdlPlatform::SetFullscreen(bool value) {
  _window->SetFullscreen(value);
  // Read back from the window instead of taken from `value`, because the switch can fail and leave
  // the mode as it was.
  Screen::SetFullScreenFlag(_window->fullscreen());
  RefreshScreenSize();
}

Vec2 SdlPlatform::WindowToScreenPoint(Vec2 windowPoint) const {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  _window->WindowSize(ww, wh);
  _window->DrawableSize(dw, dh);
  // Measured afresh per axis rather than taken from `Screen`. A 1280 by 720 window with a 2560 by
  // 1440 drawable gives 2 and 2, so (100, 50) becomes (200, 1440 - 100) = (200, 1340).
  const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
  return {windowPoint.x * sx, static_cast<float>(dh) - windowPoint.y * sy};
}

void SdlPlatform::RefreshScreenSize() {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  _window->WindowSize(ww, wh);
  _window->DrawableSize(dw, dh);
  // Set before the size, so `resized` listeners already read the new ratio. A change of ratio
  // alone raises no event.
  Screen::SetPixelRatio(ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f);
  const unsigned before = Screen::generation();
  Screen::SetSize(dw, dh);
  if (Screen::generation() != before) resized.Invoke(Screen::width(), Screen::height());
}

void SdlPlatform::OnFrameBegin() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

void SdlPlatform::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // Listeners run before the quit is requested, so they can still act on a running engine.
      quitRequested.Invoke();
      Engine::Current().RequestQuit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      enteredBackground.Invoke();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      enteredForeground.Invoke();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focusLost.Invoke();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focusGained.Invoke();
          break;
        // On the desktop, minimising or hiding the window stands in for the mobile background
        // events, and restoring or showing it for the return.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          enteredBackground.Invoke();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          enteredForeground.Invoke();
          break;
        // One resize can arrive as several of these events; `RefreshScreenSize` compares sizes, so
        // only the first that finds a change raises `resized`.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          RefreshScreenSize();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      // Key repeats are ignored, or holding F11 would keep flipping the mode. Alt with either
      // Enter key toggles as well.
      if (!event.key.repeat) {
        const SDL_Keycode key = event.key.keysym.sym;
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))
          SetFullscreen(!fullscreen());
      }
      break;
    default:
      break;
  }
  // Handlers may add or remove handlers; walk by index over a stable count.
  const size_t count = _handlers.size();
  for (size_t i = 0; i < count && i < _handlers.size(); ++i) _handlers[i].fn(event);
}

void SdlPlatform::OnShutdown() {
  // Drops the callbacks, and whatever they captured, at shutdown rather than when the platform is
  // destroyed.
  _handlers.clear();
}

}  // namespace engine
