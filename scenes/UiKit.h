#pragma once
// Small builders that scenes use to lay out their canvas: panels, labels and buttons in
// canvas pixels (1080 x 1920, y down), so a scene reads as a list of what is on screen.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/Palette.h"

namespace slant::scenes {

struct Box {
  Anchor anchor = Anchor::Centre;
  Vec2 position{};  // from the anchor point of the parent, canvas pixels, y down
  Vec2 size{100, 100};
};

// An element with a RectTransform only (a group that children are placed in).
Object& Group(Scene& s, Object* parent, std::string name, Box box);
// A filled shape.
Object& Panel(Scene& s, Object* parent, std::string name, Box box, Color color,
              ImageShape shape = ImageShape::RoundedRect, float cornerRadius = 28);
// A text label.
Text& Label(Scene& s, Object* parent, std::string name, Box box, std::string text, float fontSize,
            Color color = palette::kInk, HorizontalAlign align = HorizontalAlign::Centre, bool bold = false);

// A child object of `parent` (a root when null) at `local` from it, turned by `rotation`
// degrees: a piece of a world look, or a point other parts refer to.
Object& Child(Scene& s, Object* parent, std::string name, Vec3 local = {}, float rotation = 0.0f);

// A button: a face of colour `face` (a rounded rectangle unless `shape` says otherwise), its
// click bound to `handler` of `target`. Words or an icon go on it with AddCaption or an icon
// maker.
template <typename T>
Button& MakeButton(Scene& s, Object* parent, std::string name, Box box, Color face, T& target, std::string handler,
                   void (T::*method)(), ImageShape shape = ImageShape::RoundedRect, float cornerRadius = 28) {
  Object& o = Panel(s, parent, std::move(name), box, face, shape, cornerRadius);
  Button& b = o.AddComponent<Button>();
  b.Bind(target, std::move(handler), method);
  return b;
}

// A button's words: a bold label over the whole face (narrower by `inset`), named
// `labelName`, or the button's name + " caption" when that is empty.
Text& AddCaption(Scene& s, Button& button, std::string labelName, std::string text, float fontSize = 52,
                 Color color = palette::kWhite, float inset = 0);

// Lets a label whose text does not fit shrink to 60 % of its design size, but never below
// 24 canvas pixels (still easy to read on a phone): the floor for texts that come from the
// translations, whose length the layout cannot know.
void SetTranslatedFontFloor(Text& label);

// The way the scene's screens run: right to left when the language the scene will read
// (chosen from the stored "LanguageStats" as the texts choose it) is written right to left,
// its own name's first strong letter being Arabic or Hebrew.
LayoutDirection ReadingDirection(Scene& s);
// Lays `canvas` and everything on it out in ReadingDirection(s): rows, grids, corners and
// the yes and no of every confirmation run from the right in Arabic and Hebrew.
void FollowReadingDirection(Scene& s, Object& canvas);
// Keeps `element` and what is in it in its left-to-right place and look on any canvas: a
// picture of the field, a control that steers left or right, an icon that shows no way.
void KeepLeftToRight(Object& element);

// Icons drawn from strokes, so that a control says what it does in no language: a cross
// (close, no) and a tick (yes), centred in `parent`, `size` canvas pixels wide. The tick
// keeps its look on a mirrored canvas.
void CrossIcon(Scene& s, Object& parent, float size, Color ink);
void TickIcon(Scene& s, Object& parent, float size, Color ink);
// An arrow head pointing on (`forward`: the way rows run, right on a left-to-right canvas)
// or back; on a mirrored canvas it points the other way with its row.
void ArrowIcon(Scene& s, Object& parent, float size, Color ink, bool forward);

// A full-canvas shade that blocks the pointer from what lies under it, with a card on it.
// Returns the shade (show or hide it as the panel); `card` receives the card.
Object& ModalPanel(Scene& s, Object* parent, std::string name, Vec2 cardSize, Object*& card,
                   Color cardColor = palette::kPaper);

}  // namespace slant::scenes
