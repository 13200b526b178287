/*
 * Builds canvas elements in layers: Group makes an object with a RectTransform, Panel adds an
 * Image to such a group, Label adds a Text, and captions, icons and modal panels are put together
 * from these. Helpers that derive a size read it once, at the call, so the button or label must
 * have its final size first. The reading direction comes from the stored language and is set on a
 * canvas's RectTransform; an element that must not mirror sets its own direction instead.
 */
#include "scenes/UiKit.h"

#include <algorithm>
#include <optional>

#include "app/AppFrame.h"
#include "engine/core/Runtime.h"
#include "engine/render/TextScript.h"
#include "engine/storage/PrefStore.h"
#include "localisation/Languages.h"

namespace slant::scenes {

Object& Group(Scene& s, Object* parent, std::string name, Box box) {
  Object& o = s.CreateObject(std::move(name), parent);
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchor = box.anchor;
  rt.anchoredPosition = box.position;
  rt.sizeDelta = box.size;
  return o;
}

Object& Panel(Scene& s, Object* parent, std::string name, Box box, Color color, ImageShape shape, float cornerRadius) {
  Object& o = Group(s, parent, std::move(name), box);
  auto& img = o.AddComponent<Image>();
  img.shape = shape;
  img.color = color;
  img.cornerRadius = cornerRadius;
  return o;
}

Text& Label(Scene& s, Object* parent, std::string name, Box box, std::string text, float fontSize, Color color,
            HorizontalAlign align, bool bold) {
  Object& o = Group(s, parent, std::move(name), box);
  auto& t = o.AddComponent<Text>(std::move(text));
  t.fontSize = fontSize;
  t.color = color;
  t.horizontal = align;
  t.bold = bold;
  return t;
}

// Adds no RectTransform, unlike Group, so the result can't be passed to KeepLeftToRight, which
// dereferences one.
Object& Child(Scene& s, Object* parent, std::string name, Vec3 local, float rotation) {
  Object& o = s.CreateObject(std::move(name), parent);
  o.localPosition = local;
  o.localRotation = rotation;
  return o;
}

Text& AddCaption(Scene& s, Button& button, std::string labelName, std::string text, float fontSize, Color color,
                 float inset) {
  Object& face = button.gameObject();
  if (labelName.empty()) labelName = face.name() + " caption";
  // A copy of the face's size: resizing the button later leaves the caption's box as it was.
  const Vec2 size = face.GetComponent<RectTransform>()->sizeDelta;
  // The inset is split between both sides: a face 300 wide with inset 40 gets a centred box 260
  // wide, 20 free at each end.
  Text& caption = Label(s, &face, std::move(labelName), {Anchor::Centre, {0, 0}, {size.x - inset, size.y}},
                        std::move(text), fontSize, color, HorizontalAlign::Centre, true);
  // Wrapped and shrunk captions keep off the button's edges.
  caption.padding = std::min(12.0f, 0.25f * fontSize);
  return caption;
}

// Set fontSize before calling: 52 gives a floor of 31.2, while 30 would give 18 and is raised to
// 24.
void SetTranslatedFontFloor(Text& label) { label.minFontSize = std::max(24.0f, 0.6f * label.fontSize); }

LayoutDirection ReadingDirection(Scene& s) {
  const std::optional<LanguageChoice> choice =
      ChooseLanguage(s.runtime().prefs().GetInt(app::kLanguageStats, 0), s.runtime().platform());
  const LanguageEntry* language = choice ? FindLanguage(choice->index) : nullptr;
  // With no language chosen, or no entry for its index, the null pointer falls through to left to
  // right.
  return language && ParagraphIsRightToLeft(language->nativeName) ? LayoutDirection::RightToLeft
                                                                  : LayoutDirection::LeftToRight;
}

void FollowReadingDirection(Scene& s, Object& canvas) {
  canvas.GetComponent<RectTransform>()->layoutDirection = ReadingDirection(s);
}

void KeepLeftToRight(Object& element) {
  element.GetComponent<RectTransform>()->layoutDirection = LayoutDirection::LeftToRight;
}

namespace {

// A stroke of an icon: a bar `length` long and `width` wide, centred at `at`, turned by
// `degrees` counter-clockwise.
void Stroke(Scene& s, Object& icon, const std::string& name, Vec2 at, float length, float width, float degrees,
            Color ink) {
  // A radius of half the width turns the ends into half circles, so strokes that meet join
  // smoothly.
  Object& o = Panel(s, &icon, name, {Anchor::Centre, at, {length, width}}, ink, ImageShape::RoundedRect, width / 2);
  auto* img = o.GetComponent<Image>();
  img->rotation = degrees;
  // Keeps the stroke from taking the pointer in place of the control it is drawn on.
  img->raycastTarget = false;
}

}  // namespace

// Mirroring only swaps the two strokes, so the cross needs no fixed direction.
void CrossIcon(Scene& s, Object& parent, float size, Color ink) {
  Object& icon = Group(s, &parent, parent.name() + " icon", {Anchor::Centre, {0, 0}, {size, size}});
  Stroke(s, icon, "Cross stroke 1", {0, 0}, size, size * 0.16f, 45, ink);
  Stroke(s, icon, "Cross stroke 2", {0, 0}, size, size * 0.16f, -45, ink);
}

void TickIcon(Scene& s, Object& parent, float size, Color ink) {
  Object& icon = Group(s, &parent, parent.name() + " icon", {Anchor::Centre, {0, 0}, {size, size}});
  KeepLeftToRight(icon);
  const float w = size * 0.16f;
  // At size 100 this stroke ends near (-10, 27) and the long one starts near (-16, 28); at 16 wide
  // they overlap to form the foot.
  Stroke(s, icon, "Tick short stroke", {-size * 0.25f, size * 0.12f}, size * 0.42f, w, -45, ink);
  Stroke(s, icon, "Tick long stroke", {size * 0.12f, 0}, size * 0.8f, w, 45, ink);
}

void ArrowIcon(Scene& s, Object& parent, float size, Color ink, bool forward) {
  Object& icon = Group(s, &parent, parent.name() + " icon", {Anchor::Centre, {0, 0}, {size, size}});
  // Two strokes meeting at the tip, a little past the middle on the side it points to.
  const float way = forward ? 1.0f : -1.0f, w = size * 0.16f, length = size * 0.56f;
  // At size 100, pointing forward, this stroke ends near (22, 2) and the lower one near (22, -2),
  // which makes the tip. Back negates both x and the angle, so the same strokes meet at -22.
  Stroke(s, icon, "Arrow upper stroke", {way * size * 0.025f, -size * 0.175f}, length, w, -45 * way, ink);
  Stroke(s, icon, "Arrow lower stroke", {way * size * 0.025f, size * 0.175f}, length, w, 45 * way, ink);
}

Object& ModalPanel(Scene& s, Object* parent, std::string name, Vec2 cardSize, Object*& card, Color cardColor) {
  // The name is copied, not moved, because the card's name is built from it below.
  Object& shade = Panel(s, parent, name, {Anchor::Centre, {0, 0}, {UICanvas::kWidth, UICanvas::kHeight}},
                        palette::kShade, ImageShape::Rect);
  // The card is a child of the shade, so it goes wherever the shade goes.
  card = &Panel(s, &shade, name + " card", {Anchor::Centre, {0, 0}, cardSize}, cardColor, ImageShape::RoundedRect, 40);
  return shade;
}

}  // namespace slant::scenes
