#include "engine/ui/SceneDump.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFit.h"

namespace slant {
namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  std::size_t n = 0;
  char32_t cp = 0;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF)
    n = 2, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF)
    n = 3, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4)
    n = 4, cp = c & 0x07;
  else
    return 0;
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

void String(std::ostream& out, std::string_view s) {
  out << '"';
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\') {
      out << '\\' << static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out << buf;
      ++i;
    } else if (const std::size_t n = Utf8Length(s, i); n > 0) {
      out.write(s.data() + i, static_cast<std::streamsize>(n));
      i += n;
    } else {
      out << "\\ufffd";
      ++i;
    }
  }
  out << '"';
}

void Number(std::ostream& out, double v) {
  if (!std::isfinite(v)) {
    out << "null";
    return;
  }
  char buf[32];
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

void Key(std::ostream& out, const char* key) { out << ",\"" << key << "\":"; }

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
  const Text* text = nullptr;
  const Button* button = nullptr;
  const Sprite* sprite = nullptr;
  bool first = true;
  for (const auto& c : o.components()) {
    if (!first) out << ',';
    first = false;
    String(out, c->TypeName());
    if (!text) text = dynamic_cast<const Text*>(c.get());
    if (!button) button = dynamic_cast<const Button*>(c.get());
    if (!sprite) sprite = dynamic_cast<const Sprite*>(c.get());
  }
  out << ']';
  if (text) {
    Key(out, "text");
    String(out, text->text);
    Key(out, "fits");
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

bool DumpSceneToFile(Runtime& runtime, const std::filesystem::path& file, std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot open " + file.string() + " for writing";
    return false;
  }
  DumpScene(runtime, out);
  out.flush();
  if (!out) {
    error = "could not write " + file.string();
    return false;
  }
  return true;
}

}  // namespace slant
