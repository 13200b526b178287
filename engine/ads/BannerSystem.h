#pragma once
// BannerSystem: the ads layer's part of the frame. Every frame it moves the banners'
// simulated loads on by the frame's real time (loads go on while the game is paused)
// and, where the runtime draws, draws the ready, visible banners in the overlay pass the
// host adds after the UI canvas's (Overlay), so the advert lies over the game. Without
// one it only keeps the banners' state.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace slant {
class Renderer;
class RenderSystem;
}  // namespace slant

namespace slant::ads {

namespace detail {
struct BannerState;
}

class BannerSystem : public RuntimeSystem {
 public:
  // The runtime's banner system, added the first time it is asked for.
  static BannerSystem& For(Runtime& runtime);

  void OnRender(Runtime& runtime) override;

  // The overlay pass that draws the ready, visible banners over the game, for the host to
  // add to `render` after the UI canvas's (the systems live as long as each other).
  std::function<void(Renderer&)> Overlay(const RenderSystem& render);

  // Moves every banner's load on by `realSeconds`.
  void Advance(float realSeconds);
  // Draws the ready, visible banners onto `renderer`; the screen is the rectangle of the
  // output that shows the app (`screen`, output pixels).
  void Draw(Renderer& renderer, Rect screen) const;
  // While a simulated advert loads, readies one step of its texts a frame (measured, then
  // rasterised, text by text), so the frame it appears in draws them without laying
  // them out. The overlay pass calls it before Draw.
  void Warm(Renderer& renderer, Rect screen);

  void Add(std::shared_ptr<detail::BannerState> banner);
  // Banners still alive (not destroyed, not released).
  int liveBanners() const;

 private:
  std::vector<std::weak_ptr<detail::BannerState>> banners_;
};

}  // namespace slant::ads
