#include "engine/ui/UISystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFit.h"

namespace slant {

static_assert(UICanvas::kWidth == CanvasMapping::kWidth && UICanvas::kHeight == CanvasMapping::kHeight,
              "the UI canvas and the renderer's canvas mapping must agree");

namespace {

// True when the object, as a canvas element, catches a press on its box.
bool TakesPointer(const Object& o) {
  for (const auto& c : o.components()) {
    if (!c->enabled) continue;
    if (c->Is(ComponentKind::UIButton | ComponentKind::PointerHandler)) return true;
    if (c->Is(ComponentKind::UIImage) && static_cast<const Image&>(*c).raycastTarget) return true;
    if (c->Is(ComponentKind::UIText) && static_cast<const Text&>(*c).raycastTarget) return true;
  }
  return false;
}

// True when the object has an enabled Button or PointerHandler: a press can land on it.
bool ReceivesPress(const Object& o) {
  for (const auto& c : o.components())
    if (c->enabled && c->Is(ComponentKind::UIButton | ComponentKind::PointerHandler)) return true;
  return false;
}

Button* AsButton(Component& c) { return c.Is(ComponentKind::UIButton) ? static_cast<Button*>(&c) : nullptr; }

bool Gone(const Object& o) { return !o.activeSelf() || o.destroyPending(); }

// The topmost element in `o`'s subtree under `p`: children before their parent, later
// siblings before earlier ones (the reverse of draw order).
Object* HitIn(Object& o, Vec2 p) {
  if (Gone(o)) return nullptr;
  const auto& kids = o.children();
  for (std::size_t i = kids.size(); i-- > 0;)
    if (Object* hit = HitIn(*kids[i], p)) return hit;
  if (const auto* rt = o.GetComponent<RectTransform>())
    if (TakesPointer(o) && rt->CanvasRect().Contains(p)) return &o;
  return nullptr;
}

// Visits `o`'s subtree (active objects only) in draw order; stops when `f` returns true.
template <typename F>
bool VisitActive(Object& o, F& f) {
  if (Gone(o)) return false;
  if (f(o)) return true;
  const auto& kids = o.children();
  for (std::size_t i = 0; i < kids.size(); ++i)
    if (VisitActive(*kids[i], f)) return true;
  return false;
}

template <typename F>
void VisitCanvas(const Runtime& runtime, F&& f) {
  const auto& roots = runtime.roots();
  for (std::size_t i = 0; i < roots.size(); ++i)
    if (VisitActive(*roots[i], f)) return;
}

}  // namespace

void UISystem::SetHeldLook(Object* o, bool held) {
  if (!o) return;
  for (const auto& c : o->components())
    if (c->Is(ComponentKind::UIButton)) {
      auto& b = static_cast<Button&>(*c);
      b.pressed_ = held && b.interactable && b.enabled;
    }
}

Object* PointerTargetAt(const Runtime& runtime, Vec2 canvasPoint) {
  const auto& roots = runtime.roots();
  for (std::size_t i = roots.size(); i-- > 0;)
    if (Object* hit = HitIn(*roots[i], canvasPoint)) return hit;
  return nullptr;
}

Object* PointerReceiverAt(const Runtime& runtime, Vec2 canvasPoint) {
  for (Object* o = PointerTargetAt(runtime, canvasPoint); o; o = o->parent())
    if (ReceivesPress(*o)) return o;
  return nullptr;
}

void UISystem::OnInput(Runtime& runtime) {
  // The first input step after a scene load: the events it brings were made while the
  // old scene was on screen, and a press held from before the load belongs to it too.
  const bool freshScene = runtime.sceneLoads() != loadsSeen_;
  if (freshScene) {
    loadsSeen_ = runtime.sceneLoads();
    if (held_) ignoring_ = true;
  }
  const auto& events = runtime.input().pointerEvents();
  for (std::size_t i = 0; i < events.size(); ++i) {
    const PointerEvent e = events[i];
    switch (e.kind) {
      case PointerEvent::Kind::Down:
        held_ = true;
        ignoring_ = freshScene;
        if (ignoring_) {
          SetHeldLook(pressed_.get(), false);
          pressed_ = Ref<Object>();
          break;
        }
        HandleDown(runtime, e);
        break;
      case PointerEvent::Kind::Drag:
        if (!ignoring_) HandleDrag(runtime, e);
        break;
      case PointerEvent::Kind::Up:
        held_ = false;
        if (ignoring_) {
          ignoring_ = false;
          break;
        }
        HandleUp(runtime, e);
        break;
    }
  }
}

std::function<void(Renderer&)> UISystem::Overlay(Runtime& runtime) {
  return [this, &runtime](Renderer& r) { Draw(runtime, r); };
}

void UISystem::HandleDown(Runtime& runtime, const PointerEvent& e) {
  // A press without a release before it (a lost Up) ends the old one silently.
  SetHeldLook(pressed_.get(), false);
  Object* receiver = PointerReceiverAt(runtime, e.position);
  pressed_ = Ref<Object>(receiver);
  if (!receiver) return;
  SetHeldLook(receiver, true);
  ForPointerHandlers(runtime, *receiver, "OnPointerDown", [&](PointerHandler& h) { h.OnPointerDown(e); });
}

void UISystem::HandleDrag(Runtime& runtime, const PointerEvent& e) {
  Object* receiver = pressed_.get();
  if (!receiver || !receiver->activeInHierarchy()) return;
  SetHeldLook(receiver, PointerReceiverAt(runtime, e.position) == receiver);
  ForPointerHandlers(runtime, *receiver, "OnDrag", [&](PointerHandler& h) { h.OnDrag(e); });
}

void UISystem::HandleUp(Runtime& runtime, const PointerEvent& e) {
  Object* receiver = pressed_.get();
  pressed_ = Ref<Object>();
  if (!receiver) return;
  SetHeldLook(receiver, false);
  if (!receiver->activeInHierarchy()) return;
  ForPointerHandlers(runtime, *receiver, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(e); });
  // The release handlers may have moved or hidden things: look again.
  if (!receiver->activeInHierarchy() || PointerReceiverAt(runtime, e.position) != receiver) return;
  const auto& comps = receiver->components();
  const std::size_t n = comps.size();
  for (std::size_t i = 0; i < n && i < comps.size(); ++i)
    if (comps[i]->Is(ComponentKind::UIButton) && comps[i]->enabled) static_cast<Button&>(*comps[i]).Click();
}

namespace {

// An opaque, unturned panel drawn over what came before it in draw order (a card over the
// menu, say): `hole` is a rectangle of whole output pixels inside the panel's own pixels.
struct Occluder {
  int order;
  float x0, y0, x1, y1;
  bool Covers(Rect r) const { return r.x >= x0 && r.y >= y0 && r.x + r.w <= x1 && r.y + r.h <= y1; }
  bool Meets(Rect r) const { return r.x < x1 && r.y < y1 && r.x + r.w > x0 && r.y + r.h > y0; }
};
constexpr int kMostOccluders = 8;
// Panels smaller than this share of the output are not worth looking for.
constexpr float kOccluderShare = 1.0f / 16.0f;

bool WholePixels(Rect r) {
  return r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.w == std::floor(r.w) && r.h == std::floor(r.h);
}

// Calls f(object) for `o` and every object under it, shown or hidden, depth first,
// until f returns true.
template <typename F>
bool VisitAll(Object& o, F& f) {
  if (f(o)) return true;
  for (const auto& kid : o.children())
    if (VisitAll(*kid, f)) return true;
  return false;
}

// Calls f(rect, label) for every label drawn with a placed element under `root` (shown or
// hidden: enabled, with text, not wholly transparent), depth first, until f returns true.
template <typename F>
bool VisitLabels(Object& root, F& f) {
  auto each = [&](Object& o) {
    const RectTransform* rt = o.GetComponent<RectTransform>();
    if (!rt) return false;
    for (const auto& c : o.components()) {
      if (!c->enabled || !c->Is(ComponentKind::UIText)) continue;
      const auto* txt = static_cast<const Text*>(c.get());
      if (txt->text.empty() || txt->color.a == 0) continue;
      if (f(*rt, *txt)) return true;
    }
    return false;
  };
  return VisitAll(root, each);
}

}  // namespace

void UISystem::PrepareAhead(Object& root) {
  ahead_.emplace_back(&root);
  aheadWait_ = kPrepareAheadWait;
}

void UISystem::ReserveAhead(Object& root) { reserveAhead_.emplace_back(&root); }

void UISystem::ReserveStep(Renderer& renderer, const CanvasMapping& map) {
  auto each = [&](const RectTransform& rt, const Text& txt) {
    bool fits = true;
    const TextDraw t = LabelDraw(renderer, txt, map.CanvasToOutput(rt.CanvasRect()), map.scale, rt.mirrored(), fits);
    renderer.ReserveText(t);
    renderer.PrepareText(t);
    return false;
  };
  for (const Ref<Object>& root : reserveAhead_)
    if (root) VisitLabels(*root, each);
  reserveAhead_.clear();
}

void UISystem::PrepareStep(Renderer& renderer, const CanvasMapping& map) {
  ahead_.erase(std::remove_if(ahead_.begin(), ahead_.end(), [](const Ref<Object>& r) { return !r; }), ahead_.end());
  if (ahead_.empty()) return;
  if (aheadWait_ > 0) {
    --aheadWait_;
    // In the frame after the first (a scene's second, which may still make things), the
    // faces the texts take are found and opened on a thread while the frames to wait pass.
    if (aheadWait_ == kPrepareAheadWait - 2) {
      auto want = [&](const RectTransform&, const Text& txt) {
        renderer.WantTextFonts(txt.text, txt.bold);
        return false;
      };
      for (const Ref<Object>& root : ahead_) VisitLabels(*root, want);
      renderer.OpenWantedTextFonts();
    }
    return;
  }
  // The texts under the roots in hierarchy order: those prepared already are asked for
  // again (kept in use, so the text cache neither lets them go nor gives their textures
  // to other texts), and the next one is prepared in two frames: fitted (laid out, its
  // faces opened) in one, rasterised in the next.
  std::size_t i = 0;
  bool reached = false;
  auto each = [&](const RectTransform& rt, const Text& txt) {
    if (i > aheadNext_) return true;
    reached = i == aheadNext_;
    ++i;
    bool fits = true;
    const TextDraw t = LabelDraw(renderer, txt, map.CanvasToOutput(rt.CanvasRect()), map.scale, rt.mirrored(), fits);
    if (!reached || aheadFitted_) renderer.PrepareText(t);
    return false;
  };
  for (const Ref<Object>& root : ahead_)
    if (VisitLabels(*root, each)) break;
  if (!reached) return;
  if (aheadFitted_) ++aheadNext_;
  aheadFitted_ = !aheadFitted_;
}

void UISystem::Draw(Runtime& runtime, Renderer& renderer) {
  const CanvasMapping map = CanvasMapping::ForOutput(renderer.outputSize());
  const Vec2 out = renderer.outputSize();

  // First the panels that hide what lies under them: an enabled, opaque Image, unturned,
  // a rectangle or a rounded one (less its corners), not on a button (its tint changes).
  // The canvas elements in draw order, found once for both passes.
  // Only the trees that hold a RectTransform are walked, not the world's objects.
  elements_.clear();
  runtime.RootsHolding(ComponentKind::UIRect, canvasRoots_);
  const auto collect = [&](Object& o) {
    if (const RectTransform* rt = o.GetComponent<RectTransform>()) elements_.push_back({&o, rt});
    return false;
  };
  for (Object* root : canvasRoots_) VisitActive(*root, collect);
  std::array<Occluder, kMostOccluders> occluders;
  int occluderCount = 0;
  int order = 0;
  for (const Element& e : elements_) {
    ++order;
    Object& o = *e.object;
    const RectTransform* rt = e.rect;
    if (occluderCount == kMostOccluders) break;
    if (const Button* b = o.GetComponent<Button>(); b && b->enabled) continue;
    const Rect box = map.CanvasToOutput(rt->CanvasRect());
    if (box.w * box.h < out.x * out.y * kOccluderShare) continue;
    for (const auto& c : o.components()) {
      if (!c->enabled || !c->Is(ComponentKind::UIImage)) continue;
      const auto* img = static_cast<const Image*>(c.get());
      if (img->color.a != 255 || img->rotation != 0.0f ||
          (img->shape != ImageShape::Rect && img->shape != ImageShape::RoundedRect))
        continue;
      const float inset = img->shape == ImageShape::RoundedRect ? map.CanvasToOutputLength(img->cornerRadius) : 0.0f;
      // Whole pixels a pixel inside, whatever the renderer's rounding at the edges.
      const Occluder k{order, std::ceil(box.x + inset) + 1, std::ceil(box.y + inset) + 1,
                       std::floor(box.x + box.w - inset) - 1, std::floor(box.y + box.h - inset) - 1};
      if (k.x1 > k.x0 && k.y1 > k.y0) occluders[static_cast<std::size_t>(occluderCount++)] = k;
      break;
    }
  }
  // The first occluder drawn after `at` that hides all of `r`, or that meets it.
  const auto covering = [&](int at, Rect r) -> const Occluder* {
    for (int i = 0; i < occluderCount; ++i)
      if (occluders[static_cast<std::size_t>(i)].order > at && occluders[static_cast<std::size_t>(i)].Covers(r))
        return &occluders[static_cast<std::size_t>(i)];
    return nullptr;
  };
  const auto meeting = [&](int at, Rect r) -> const Occluder* {
    for (int i = 0; i < occluderCount; ++i)
      if (occluders[static_cast<std::size_t>(i)].order > at && occluders[static_cast<std::size_t>(i)].Meets(r))
        return &occluders[static_cast<std::size_t>(i)];
    return nullptr;
  };

  order = 0;
  for (const Element& e : elements_) {
    ++order;
    Object& o = *e.object;
    const RectTransform* rt = e.rect;
    const Rect box = map.CanvasToOutput(rt->CanvasRect());
    const bool mirrored = rt->mirrored();
    const Button* button = o.GetComponent<Button>();
    if (button && !button->enabled) button = nullptr;
    // Wholly under a panel drawn later: nothing of it would show. (Its images must stay in
    // its box, so none may be turned; its texts stay in their boxes, clipped when too big.)
    if (occluderCount > 0 && covering(order, box)) {
      bool turned = false;
      for (const auto& c : o.components())
        if (c->enabled && c->Is(ComponentKind::UIImage) && static_cast<const Image&>(*c).rotation != 0.0f)
          turned = true;
      if (!turned) continue;
    }
    for (const auto& c : o.components()) {
      if (!c->enabled) continue;
      if (c->Is(ComponentKind::UIImage)) {
        const auto* img = static_cast<const Image*>(c.get());
        ShapeDraw s = ShapeDraw::RectIn(box, button ? button->Tint(img->color) : img->color);
        if (s.color.a == 0) continue;
        s.kind = img->shape;
        s.cornerRadius = map.CanvasToOutputLength(img->cornerRadius);
        s.thickness = map.CanvasToOutputLength(img->ringThickness);
        s.points = img->starPoints;
        s.innerRatio = img->starInnerRatio;
        s.rotation = LaidOutRotation(img->rotation, mirrored);
        // A plain rectangle partly under a later panel (the shade around a card): drawn
        // as the bands around the panel, on whole pixels so they meet exactly.
        if (const Occluder* k = s.kind == ShapeKind::Rect && s.rotation == 0.0f && occluderCount > 0 && WholePixels(box)
                                    ? meeting(order, box)
                                    : nullptr) {
          const float x0 = box.x, y0 = box.y, x1 = box.x + box.w, y1 = box.y + box.h;
          const float hx0 = std::max(x0, k->x0), hy0 = std::max(y0, k->y0), hx1 = std::min(x1, k->x1),
                      hy1 = std::min(y1, k->y1);
          const Rect bands[4] = {{x0, y0, x1 - x0, hy0 - y0},
                                 {x0, hy1, x1 - x0, y1 - hy1},
                                 {x0, hy0, hx0 - x0, hy1 - hy0},
                                 {hx1, hy0, x1 - hx1, hy1 - hy0}};
          for (const Rect& band : bands)
            if (band.w > 0 && band.h > 0) renderer.FillShape(ShapeDraw::RectIn(band, s.color));
          continue;
        }
        // Any other shape partly under a later panel (a ring behind a card): drawn clipped
        // to the bands of the output around the panel, which are all it shows in.
        if (const Occluder* k = occluderCount > 0 ? meeting(order, box) : nullptr) {
          const Rect bands[4] = {{0, 0, out.x, k->y0},
                                 {0, k->y1, out.x, out.y - k->y1},
                                 {0, k->y0, k->x0, k->y1 - k->y0},
                                 {k->x1, k->y0, out.x - k->x1, k->y1 - k->y0}};
          // An unturned shape stays in its box: the bands it does not meet are passed over.
          const bool inBox = s.rotation == 0.0f;
          for (const Rect& band : bands) {
            if (band.w <= 0 || band.h <= 0) continue;
            if (inBox && (box.x >= band.x + band.w || box.y >= band.y + band.h || box.x + box.w <= band.x ||
                          box.y + box.h <= band.y))
              continue;
            renderer.SetClip(band);
            renderer.FillShape(s);
            renderer.ResetClip();
          }
          continue;
        }
        renderer.FillShape(s);
      } else if (c->Is(ComponentKind::UIText)) {
        const auto* txt = static_cast<const Text*>(c.get());
        if (txt->text.empty() || txt->color.a == 0) continue;
        bool fits = true;
        const TextDraw t = LabelDraw(renderer, *txt, box, map.scale, mirrored, fits);
        // A text that cannot fit even at its floor stays inside its box all the same.
        if (!fits) renderer.SetClip(box);
        renderer.DrawText(t);
        if (!fits) renderer.ResetClip();
      }
    }
  }
  if (!reserveAhead_.empty()) ReserveStep(renderer, map);
  PrepareStep(renderer, map);
}

bool PressButton(Runtime& runtime, std::string_view handlerName) {
  Button* found = nullptr;
  VisitCanvas(runtime, [&](Object& o) {
    for (const auto& c : o.components())
      if (auto* b = AsButton(*c); b && b->enabled && b->interactable && b->handlerName() == handlerName) {
        found = b;
        return true;
      }
    return false;
  });
  return found && found->Click();
}

Button* FindButton(const Runtime& runtime, std::string_view handlerName) {
  Button* found = nullptr;
  VisitCanvas(runtime, [&](Object& o) {
    for (const auto& c : o.components())
      if (auto* b = AsButton(*c); b && b->enabled && b->handlerName() == handlerName) {
        found = b;
        return true;
      }
    return false;
  });
  return found;
}

void ListButtons(const Runtime& runtime, std::vector<ButtonInfo>& out) {
  out.clear();
  VisitCanvas(runtime, [&](Object& o) {
    const RectTransform* rt = o.GetComponent<RectTransform>();
    for (const auto& c : o.components()) {
      auto* b = AsButton(*c);
      if (!b || !b->enabled) continue;
      ButtonInfo info;
      info.button = b;
      if (rt) {
        info.rect = rt->CanvasRect();
        const Vec2 centre{info.rect.x + info.rect.w * 0.5f, info.rect.y + info.rect.h * 0.5f};
        info.tappable = info.rect.w > 0 && info.rect.h > 0 && PointerReceiverAt(runtime, centre) == &o;
      }
      out.push_back(info);
    }
    return false;
  });
}

std::vector<ButtonInfo> ListButtons(const Runtime& runtime) {
  std::vector<ButtonInfo> out;
  ListButtons(runtime, out);
  return out;
}

}  // namespace slant
