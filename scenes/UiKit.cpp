#include "scenes/UiKit.h"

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

Object& ModalPanel(Scene& s, Object* parent, std::string name, Vec2 cardSize, Object*& card, Color cardColor) {
  Object& shade = Panel(s, parent, name, {Anchor::Centre, {0, 0}, {UICanvas::kWidth, UICanvas::kHeight}},
                        palette::kShade, ImageShape::Rect);
  card = &Panel(s, &shade, name + " card", {Anchor::Centre, {0, 0}, cardSize}, cardColor, ImageShape::RoundedRect, 40);
  return shade;
}

}  // namespace slant::scenes
