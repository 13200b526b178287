#pragma once
// FontLibrary: finds one font face per script family with fontconfig (the Noto families),
// and for a character none of them has, any installed face that draws it. Each face of a
// font file is opened once, when its text is first laid out, and stays open as long as
// the library: every size is that one open face resized (FontFace), so a font the layout
// holds is never closed under it, and a collection of 20 MB is mapped once however many
// sizes the labels fit at. A family without a font is logged once; its text is then skipped.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/FontFace.h"
#include "engine/render/TextScript.h"

namespace slant {

class FontLibrary {
 public:
  FontLibrary();
  // Starts parsing fontconfig's configuration (a few milliseconds of reading the
  // system's XML files) on a thread of its own, for the first lookup to find ready; a
  // game calls it first thing as it starts, so that the parse overlaps opening the window.
  // With `choicesFile` (in the game's data folder), the faces chosen at earlier starts are
  // read from it first (FontChoices), and when every one of them is still there nothing is
  // parsed: the configuration is loaded only when a text wants a face not chosen before.
  // Every face fontconfig chooses from then on is kept in that file. Another file (or
  // none) given later in the same process puts the choices of the earlier one aside.
  static void LoadFontConfigurationAhead(const std::filesystem::path& choicesFile = {});
  // Opens, on a thread of its own, the face the first screen's text in `language` (a
  // column key: "ja", "zh-CN", "ko", ...) will want most, and lets HarfBuzz and ICU build
  // what shaping and breaking that language's text take, while the window opens and the
  // first frame's other drawing runs: a CJK collection's face and tables take milliseconds
  // to ready. Only a face kept from an earlier start (LoadFontConfigurationAhead's file)
  // is opened ahead; languages whose faces are quick to open are left to the first text.
  // The first library to want that face takes it, waiting for the thread if need be.
  static void OpenAhead(std::string_view language);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Faces are numbered; -1 is "none".
  // The face for `script` (Common text uses the Latin face), -1 when none is installed.
  int FaceFor(Script script, bool bold);
  // An installed face that has a glyph for `c`, tried after the family's face lacked
  // it; -1 when no installed font can draw it. Looked up once per character.
  int FaceForChar(char32_t c, bool bold);
  // Face `face` at `pixelSize` (em size in pixels), or nullptr. The font stays open as
  // long as the library; it keeps that size and weight until the face is opened again at
  // another size or weight (one text is laid out and drawn at one size).
  FontFace* Open(int face, int pixelSize);
  // The font for `script` at `pixelSize`, or nullptr when there is none.
  FontFace* Get(Script script, int pixelSize, bool bold);
  // The file fontconfig chose for the family, empty when none.
  std::string FaceFile(Script script, bool bold);
  // The regional forms of ideographs written without kana or hangul beside them: one
  // character can look different in Chinese (simplified or traditional), Japanese and
  // Korean texts. Kana runs always use the Japanese forms, hangul runs the Korean ones.
  enum class HanForms { Simplified, Traditional, Japanese, Korean };
  // The forms for a language tag ("ja", "ko", "zh-Hant", "zh-TW", "zh-rTW", "zh-CN", ...);
  // any other language gets the simplified Chinese forms.
  static HanForms HanFormsFor(std::string_view language);
  // True when that changed the face ideographs are drawn with.
  bool SetHanForms(HanForms forms);
  // The faces texts drawn later will take (the names of a list that opens at a press),
  // readied off the game's thread: WantFacesAhead notes the families `text` is written in
  // (`bold` or not) that have no face yet, and StartFacesAhead has those looked up (in the
  // kept choices, else with fontconfig) and opened, with HarfBuzz's shaping of their
  // scripts made, on a thread of its own. The first lookup of one of those families waits
  // for that thread and takes in all it readied; neither the thread's work nor taking its
  // faces in allocates on the game's thread, so a frame that lays those texts out later
  // opens nothing.
  void WantFacesAhead(std::string_view text, bool bold);
  void StartFacesAhead();
  // True when no thread is readying faces (none was started, or it is done).
  bool FacesAheadDone() const;
  // Faces of font files opened so far (each face of each file once).
  int openCount() const { return opens_; }
  // Of those, the faces taken opened ahead (OpenAhead).
  int aheadCount() const { return static_cast<int>(aheadLibraries_.size()); }
  // The boxes and images of the glyphs drawn so far, shared by every face.
  GlyphCache& glyphs() { return glyphs_; }
  // Lets the pages of large font files read since the last call go from memory
  // (MappedFont::Release); called after each text, but not in the first frame, whose texts
  // read the same tables again and again.
  void ReleasePages();
  // The frame's own texts are drawn: texts laid out or rasterised after this (what the
  // frame makes ahead for later ones) let the pages go after each, the first frame's too.
  void FrameDrawn();
  // A frame's end: the pages ReleasePages would let go go (the first frame's included), and
  // files read only in this frame let theirs go too (MappedFont::EndFrame).
  void EndFrame();

 private:
  struct Face {
    std::string file;
    int index = 0;
    bool synthesiseBold = false;
    int open = -1;  // in open_, once opened
  };
  int AddFace(std::string file, int index, bool synthesiseBold);
  // The file at `path` mapped, shared by its faces; nullptr (with `why`) when it is not a
  // readable regular file of a font's size.
  std::shared_ptr<MappedFont> File(const std::string& path, std::string& why);
  // The open font of `face` at whatever size it has, opening it when it is not yet.
  FontFace* OpenFace(int face);
  // Takes in the faces readied ahead (StartFacesAhead), waiting for its thread if need be.
  void TakeFacesAhead();

  struct FacesAhead;
  std::unique_ptr<FacesAhead> facesAhead_;  // the faces wanted ahead, and the thread readying them
  FT_LibraryRec_* freetype_ = nullptr;
  // The FreeType libraries of faces opened ahead (each its own thread's), closed after them.
  std::vector<FT_LibraryRec_*> aheadLibraries_;
  HanForms han_ = HanForms::Simplified;
  std::vector<Face> faces_;
  // Per family and weight: -2 not looked up yet, -1 none, else the face.
  std::array<std::array<int, 2>, kScriptCount> scriptFace_;
  std::vector<std::pair<char32_t, int>> charFace_[2];  // fallbacks found so far, per weight
  GlyphCache glyphs_;
  std::vector<std::unique_ptr<FontFace>> open_;  // never shrinks: a face is opened once
  std::vector<std::shared_ptr<MappedFont>> files_;
  int opens_ = 0;
  bool firstFrameDrawn_ = false;  // EndFrame has been called once
};

}  // namespace slant
