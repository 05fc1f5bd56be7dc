#include "engine/render/sdl/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/DrawList.h"

#include <SDL_image.h>

namespace engine {

struct SdlRenderer::Impl {};

std::unique_ptr<SdlRenderer> SdlRenderer::Create(SdlWindow& window, bool vsync) {
  Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* r = SDL_CreateRenderer(window.handle(), -1, flags);
  if (!r) r = SDL_CreateRenderer(window.handle(), -1, 0);
  if (!r) {
    Log::Error("Cannot create the renderer: {}", SDL_GetError());
    return nullptr;
  }
  window.SetRenderer(r);
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(r));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer), _impl(std::make_unique<Impl>()) {}

SdlRenderer::~SdlRenderer() {
  _impl.reset();
  if (_renderer) SDL_DestroyRenderer(_renderer);
}

void SdlRenderer::Render(const DrawList& list, Color background) {
  (void)list;
  SDL_SetRenderDrawColor(_renderer, static_cast<Uint8>(background.r * 255), static_cast<Uint8>(background.g * 255),
                         static_cast<Uint8>(background.b * 255), 255);
  SDL_RenderClear(_renderer);
}

void SdlRenderer::Draw(const DrawList& list, Color background) {
  Render(list, background);
  SDL_RenderPresent(_renderer);
}

bool SdlRenderer::Screenshot(const DrawList& list, Color background, const std::string& path) {
  Render(list, background);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return false;
  bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch) == 0 &&
            IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) Log::Error("Cannot write screenshot '{}': {}", path, SDL_GetError());
  SDL_FreeSurface(s);
  SDL_RenderPresent(_renderer);
  return ok;
}

}  // namespace engine
