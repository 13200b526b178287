/*
 * Walks the object tree from each root and writes one JSON line per object, parent before
 * children. Small writers for strings, numbers and keys serve one recursive function, which shares
 * a single path buffer down the tree. The file version collects the whole dump in memory before
 * writing it out.
 */
#include "engine/ui/SceneDump.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/Object.h"
#include "engine/core/Utf8.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFit.h"

namespace slant {
namespace {

void String(std::ostream& out, std::string_view s) { out << ToJsonString(s); }

void Number(std::ostream& out, double v) {
  // JSON has no literal for infinity or NaN, and snprintf would give inf or nan, which a strict
  // parser rejects.
  if (!std::isfinite(v)) {
    out << "null";
    return;
  }
  char buf[32];
  // Keeps six significant digits: 1234.5678 becomes 1234.57, and 1234567 becomes 1.23457e+06,
  // which is still a valid JSON number.
  std::snprintf(buf, sizeof buf, "%.6g", v);
  out << buf;
}

void Numbers(std::ostream& out, std::initializer_list<double> values) {
  out << '[';
  bool first = true;
  for (double v : values) {
    if (!first) out << ',';
    first = false;
    Number(out, v);
  }
  out << ']';
}

// Begins with a comma, so it cannot write an object's first key; that is why path is written out
// by hand.
void Key(std::ostream& out, const char* key) { out << ",\"" << key << "\":"; }

// Appends this object's name to the shared path and cuts it off again before returning, so
// siblings start from the same parent path: Level grows to Level/Door, then shrinks back to 5
// characters.
void DumpObject(Runtime& runtime, Object& o, std::string& path, std::ostream& out) {
  const std::size_t parentLength = path.size();
  if (!path.empty()) path += '/';
  path += o.name();

  out << "{\"path\":";
  String(out, path);
  Key(out, "name");
  String(out, o.name());
  Key(out, "tag");
  String(out, o.tag);
  Key(out, "active");
  out << (o.activeSelf() ? "true" : "false");
  Key(out, "shown");
  out << (o.activeInHierarchy() ? "true" : "false");
  const Vec3 p = o.position();
  Key(out, "pos");
  Numbers(out, {p.x, p.y, p.z});
  const Vec3 r = o.eulerAngles();
  Key(out, "rot");
  Numbers(out, {r.x, r.y, r.z});
  Key(out, "components");
  out << '[';
  const RectTransform* element = nullptr;
  const Text* text = nullptr;
  const Button* button = nullptr;
  const Sprite* sprite = nullptr;
  bool first = true;
  for (const auto& c : o.components()) {
    if (!first) out << ',';
    first = false;
    String(out, c->TypeName());
    // The first component of each kind is kept; its fields are written as separate keys once the
    // list of names is closed.
    if (!element) element = dynamic_cast<const RectTransform*>(c.get());
    if (!text) text = dynamic_cast<const Text*>(c.get());
    if (!button) button = dynamic_cast<const Button*>(c.get());
    if (!sprite) sprite = dynamic_cast<const Sprite*>(c.get());
  }
  out << ']';
  if (element) {
    const Rect box = element->CanvasRect();
    Key(out, "rect");
    Numbers(out, {box.x, box.y, box.w, box.h});
  }
  if (text) {
    Key(out, "text");
    String(out, text->text);
    Key(out, "fits");
    // Also false for a label without a RectTransform, which has no box to fit.
    out << (TextFitsBox(runtime, *text) ? "true" : "false");
  }
  if (button) {
    Key(out, "interactable");
    out << (button->interactable ? "true" : "false");
  }
  if (sprite) {
    Key(out, "drawn");
    out << (sprite->enabled ? "true" : "false");
    const Color c = sprite->color;
    Key(out, "tint");
    Numbers(out, {c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0});
  }
  out << "}\n";

  for (Object* child : o.children()) DumpObject(runtime, *child, path, out);
  path.resize(parentLength);
}

}  // namespace

void DumpScene(Runtime& runtime, std::ostream& out) {
  std::string path;
  for (Object* root : runtime.roots()) DumpObject(runtime, *root, path, out);
}

Status DumpSceneToFile(Runtime& runtime, const std::filesystem::path& file) {
  // Built whole in memory, then written as the store is: a temporary file renamed over
  // the target, so a dump is never left torn and nothing but a regular file is replaced.
  std::ostringstream out;
  DumpScene(runtime, out);
  if (const Status written = WriteFileAtomically(file, out.view()); !written)
    return Status::Failure(file.string() + " " + written.why());
  return {};
}

}  // namespace slant
