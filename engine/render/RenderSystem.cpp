#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Sprite.h"

// A program may define this to hear of every frame as it is presented (a test counting
// what each frame allocates does); the game defines none, and then nothing is called.
extern "C" __attribute__((weak)) void SlantFrameProbe(int sceneIndex, long long sceneLoads, long long frame);

namespace slant {

namespace {
constexpr std::size_t kScratchReserve = 1024;
}  // namespace

CanvasMapping CanvasMapping::ForOutput(Vec2 outputSize) {
  CanvasMapping m;
  if (outputSize.x <= 0 || outputSize.y <= 0) return m;
  m.scale = std::min(outputSize.x / kWidth, outputSize.y / kHeight);
  m.offset = {(outputSize.x - kWidth * m.scale) * 0.5f, (outputSize.y - kHeight * m.scale) * 0.5f};
  return m;
}

RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {
  if (!renderer_) {
    Debug::LogError("render: no renderer was made; frames are not drawn");
    renderer_ = std::make_unique<NullRenderer>();
  }
  // Room for a busy view, so that frames do not grow the scratch lists in play.
  draws_.reserve(kScratchReserve);
  order_.reserve(kScratchReserve);
}
RenderSystem::~RenderSystem() = default;

int RenderSystem::AddOverlayPass(OverlayPass pass) {
  const int id = nextPassId_++;
  passes_.push_back({id, std::move(pass)});
  return id;
}

void RenderSystem::RemoveOverlayPass(int id) {
  std::erase_if(passes_, [id](const Pass& p) { return p.id == id; });
}

void RenderSystem::RequestScreenshot(std::filesystem::path path) {
  screenshotPath_ = std::move(path);
  screenshotPending_ = true;
}

void RenderSystem::OnRender(Runtime& runtime) {
  Camera* camera = Camera::main(runtime);
  renderer_->Clear(camera ? camera->backgroundColor : Color{0, 0, 0, 255});
  DrawWorld(runtime);
  for (std::size_t i = 0; i < passes_.size(); ++i) passes_[i].run(*renderer_);
  if (screenshotPending_) {
    screenshotPending_ = false;
    lastScreenshotOk_ = renderer_->SaveScreenshot(screenshotPath_);
  }
  renderer_->Present();
  if (SlantFrameProbe)
    SlantFrameProbe(runtime.activeSceneIndex(), static_cast<long long>(runtime.sceneLoads()), Time::frameCount);
}

void RenderSystem::DrawWorld(Runtime& runtime) {
  Camera* camera = Camera::main(runtime);
  if (!camera) return;
  const Vec2 out = renderer_->outputSize();
  const float ppu = camera->PixelsPerUnit(out);
  const bool fromAbove = camera->view == CameraView::Top;

  // Camera::WorldToScreen with the eye found once for every sprite.
  const Camera::ScreenPlacer place = camera->Placer(out);

  // Every sprite (the runtime keeps them in a list of their own) is placed and tested
  // against the output first; only the ones that can be seen are kept, sorted and drawn.
  // Off screen, a sprite costs its place and a cull.
  draws_.clear();
  order_.clear();
  const std::vector<Component*>& sprites = runtime.ComponentsOfKind(ComponentKind::Sprite);
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    PrefetchAhead(sprites, i);
    Component* c = sprites[i];
    if (!c->enabled || !c->gameObject().activeInHierarchy()) continue;
    const Sprite* s = static_cast<const Sprite*>(c);
    const Object& o = s->gameObject();
    const Object::Pose pose = o.WorldPose();
    const Vec3 scale = pose.scale;
    ShapeDraw d;
    d.kind = s->shape;
    d.centre = place(camera->ViewPoint(pose.position));
    // From above a sprite is the object's footprint on the ground: size.x along its right
    // axis, size.y along its forward axis.
    d.size = {s->size.x * scale.x * ppu, s->size.y * (fromAbove ? scale.z : scale.y) * ppu};
    // Shapes wholly outside the output are not sent.
    // First against half the sum of the sides (never less than half the diagonal), which
    // is cheap and settles most sprites off screen; then against the diagonal itself.
    const auto outside = [&](float reach) {
      return d.centre.x + reach < 0 || d.centre.x - reach > out.x || d.centre.y + reach < 0 ||
             d.centre.y - reach > out.y;
    };
    if (outside(0.5f * (std::fabs(d.size.x) + std::fabs(d.size.y))) || outside(0.5f * std::hypot(d.size.x, d.size.y)))
      continue;
    const float minScale = std::min(std::fabs(scale.x), std::fabs(fromAbove ? scale.z : scale.y));
    if (fromAbove) {
      // The footprint turns with the object's right axis as seen from above.
      const Vec3 r = o.right();
      d.rotation = std::atan2(r.z, r.x) * (180.0f / 3.14159265358979323846f);
    } else {
      d.rotation = pose.rotation;
    }
    d.color = s->color;
    d.cornerRadius = s->cornerRadius * minScale * ppu;
    d.thickness = s->thickness * minScale * ppu;
    d.points = s->points;
    d.innerRatio = s->innerRatio;
    // The key orders by sortingOrder, then by creation order (the sprite list's).
    const auto orderBits = static_cast<std::uint64_t>(static_cast<std::uint32_t>(s->sortingOrder) ^ 0x80000000u);
    order_.push_back({(orderBits << 32) | static_cast<std::uint32_t>(draws_.size()), draws_.size()});
    draws_.push_back(d);
  }
  // Keys are unique, so an unstable sort gives the one order; O(n log n) in what is seen,
  // and nothing when the sprites already come in order.
  const auto byKey = [](const Keyed& a, const Keyed& b) { return a.key < b.key; };
  if (!std::is_sorted(order_.begin(), order_.end(), byKey)) std::sort(order_.begin(), order_.end(), byKey);
  for (const Keyed& k : order_) renderer_->FillShape(draws_[k.index]);
}

}  // namespace slant
