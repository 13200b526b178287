#include "engine/render/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <sched.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/render/FontChoice.h"
#include "engine/render/TextScript.h"

namespace slant {

namespace {

struct Wanted {
  const char* family;
  const char* lang;
  char32_t sample;  // a letter the face must have
};

// Arabic and Thai use the UI cuts of their Noto families: the same letters with vertical
// metrics close to Latin's, where the text cuts reserve about twice the height for marks
// that the game's short labels never stack, so their labels fit boxes sized for Latin.
// The faces for ideographs written alone (without kana or hangul beside them), by the
// regional forms the text's language expects.
constexpr Wanted kHanFaces[] = {
    {"Noto Sans CJK SC", "zh-cn", 0x4E2D},
    {"Noto Sans CJK TC", "zh-tw", 0x4E2D},
    {"Noto Sans CJK JP", "ja", 0x4E2D},
    {"Noto Sans CJK KR", "ko", 0x4E2D},
};

Wanted WantedFor(Script s, FontLibrary::HanForms han) {
  switch (s) {
    case Script::Arabic:
      return {"Noto Sans Arabic UI", "ar", 0x0627};
    case Script::Hebrew:
      return {"Noto Sans Hebrew", "he", 0x05D0};
    case Script::Thai:
      return {"Noto Sans Thai UI", "th", 0x0E01};
    case Script::Devanagari:
      return {"Noto Sans Devanagari", "hi", 0x0915};
    case Script::Hangul:
      return {"Noto Sans CJK KR", "ko", 0xD55C};
    case Script::Kana:
      return {"Noto Sans CJK JP", "ja", 0x3042};
    case Script::Han:
      return kHanFaces[static_cast<int>(han)];
    case Script::Common:
    case Script::Latin:
    case Script::Count:
      break;
  }
  return {"Noto Sans", "en", 0x0416};  // Cyrillic Zhe: the face covers Latin, Greek and Cyrillic
}

bool LoadableFontFile(const std::string& file) {
  const auto dot = file.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = file.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == "ttf" || ext == "otf" || ext == "ttc" || ext == "otc";
}

// What a family lookup found: a face's file, index and weight.
struct Found {
  bool found = false;
  std::string file;
  int index = 0, weight = 0;
};

// fontconfig's configuration, parsed when first wanted: ahead on a thread of its own when
// the game asks for it while it starts (LoadFontConfigurationAhead), which then looks up
// the Latin faces too (every screen has Latin letters or digits); else on the first lookup.
// It is let go once the language list's faces are taken in, and parsed again by a lookup
// after that.
// The faces chosen at earlier starts come first (read and written on the game's thread).
struct ConfigLoad {
  std::mutex mutex;
  std::future<FcConfig*> ahead;
  FcConfig* config = nullptr;
  bool loaded = false;
  bool latinFound = false;  // `latin` holds the lookups, regular and bold
  Found latin[2];
  // The choices file the kept choices came from (empty: none).
  std::filesystem::path choicesFile;
  // Read and written on the game's thread, and by the thread readying faces ahead
  // (FontLibrary::StartFacesAhead), each under `choicesMutex`.
  std::mutex choicesMutex;
  FontChoices choices;
};

ConfigLoad& Configuration() {
  static ConfigLoad load;
  return load;
}

std::optional<FontChoice> KeptChoice(std::string_view key) {
  ConfigLoad& load = Configuration();
  std::lock_guard<std::mutex> lock(load.choicesMutex);
  return load.choices.Find(key);
}

void KeepChoice(std::string_view key, const FontChoice& choice) {
  ConfigLoad& load = Configuration();
  std::lock_guard<std::mutex> lock(load.choicesMutex);
  load.choices.Remember(key, choice);
}

FcConfig* FontConfig() {
  ConfigLoad& load = Configuration();
  std::lock_guard<std::mutex> lock(load.mutex);
  if (!load.loaded) {
    load.config = load.ahead.valid() ? load.ahead.get() : FcInitLoadConfigAndFonts();
    load.loaded = true;
  }
  return load.config;
}

// Lets fontconfig's configuration go (its caches are unmapped, its heap freed); the next
// lookup parses it again. Only on the game's thread with no other thread looking up.
void LetFontConfigGo() {
  ConfigLoad& load = Configuration();
  std::lock_guard<std::mutex> lock(load.mutex);
  if (!load.loaded || !load.config) return;
  FcConfigDestroy(load.config);
  load.config = nullptr;
  load.loaded = false;
}

Script FontScript(Script s) { return s == Script::Common ? Script::Latin : s; }

}  // namespace

FontLibrary::FontLibrary() {
  for (auto& slots : scriptFace_) slots = {-2, -2};
  FT_Library library = nullptr;
  if (const FT_Error error = FT_Init_FreeType(&library)) {
    Debug::LogError(std::string("text: FreeType could not start (") +
                    (FT_Error_String(error) ? FT_Error_String(error) : "error") + "); texts are skipped");
    return;
  }
  freetype_ = library;
}

FontLibrary::~FontLibrary() {
  facesAhead_.reset();
  open_.clear();
  files_.clear();
  for (FT_LibraryRec_* library : aheadLibraries_) FT_Done_FreeType(library);
  if (freetype_) FT_Done_FreeType(freetype_);
}

int FontLibrary::AddFace(std::string file, int index, bool synthesiseBold) {
  for (std::size_t i = 0; i < faces_.size(); ++i)
    if (faces_[i].file == file && faces_[i].index == index && faces_[i].synthesiseBold == synthesiseBold)
      return static_cast<int>(i);
  faces_.push_back({std::move(file), index, synthesiseBold});
  return static_cast<int>(faces_.size()) - 1;
}

namespace {

// The first face in fontconfig's order for `pattern` that has `sample` and that the text
// engine can open: its file, index and weight.
bool BestFace(FcConfig* config, FcPattern* pattern, char32_t sample, std::string& file, int& index, int& weight) {
  if (!config) return false;
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  // Usually the best match has the letter: one match, where sorting every installed font
  // by how well it matches costs a few times more. A variable font's weight is the one
  // asked for in the match, so those are taken from the sorted list as they are listed.
  const auto take = [&](FcPattern* font) {
    FcCharSet* chars = nullptr;
    FcChar8* path = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch ||
        !FcCharSetHasChar(chars, static_cast<FcChar32>(sample)))
      return false;
    if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch) return false;
    std::string f = reinterpret_cast<const char*>(path);
    if (!LoadableFontFile(f)) return false;
    file = std::move(f);
    index = 0;
    weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    return true;
  };
  FcResult result = FcResultNoMatch;
  if (FcPattern* best = FcFontMatch(config, pattern, &result)) {
    FcBool variable = FcFalse;
    const bool found = (FcPatternGetBool(best, FC_VARIABLE, 0, &variable) != FcResultMatch || !variable) && take(best);
    FcPatternDestroy(best);
    if (found) return true;
  }
  FcFontSet* set = FcFontSort(config, pattern, FcTrue, nullptr, &result);
  bool found = false;
  if (set) {
    for (int i = 0; i < set->nfont && !found; ++i) found = take(set->fonts[i]);
    FcFontSetDestroy(set);
  }
  return found;
}

Found LookUpFamily(FcConfig* config, const Wanted& want, bool bold) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(want.family));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(want.lang));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  Found f;
  f.found = BestFace(config, pattern, want.sample, f.file, f.index, f.weight);
  FcPatternDestroy(pattern);
  return f;
}

}  // namespace

void FontLibrary::LoadFontConfigurationAhead(const std::filesystem::path& choicesFile) {
  ConfigLoad& load = Configuration();
  std::lock_guard<std::mutex> lock(load.mutex);
  // A start with another data folder (or none) keeps the choices of that folder only.
  if (choicesFile != load.choicesFile) {
    load.choicesFile = choicesFile;
    std::lock_guard<std::mutex> choicesLock(load.choicesMutex);
    load.choices = FontChoices();
    if (!choicesFile.empty() && load.choices.Load(choicesFile)) return;  // the last start's faces are all still there
  }
  if (load.loaded || load.ahead.valid()) return;
  try {
    load.ahead = std::async(std::launch::async, [&load] {
      FcConfig* config = FcInitLoadConfigAndFonts();
      // Read by the first lookup once this is done (the future orders it).
      for (const bool bold : {false, true})
        load.latin[bold ? 1 : 0] = LookUpFamily(config, WantedFor(Script::Latin, HanForms::Simplified), bold);
      load.latinFound = true;
      return config;
    });
  } catch (const std::system_error&) {
    // No thread to spare: the first lookup parses it.
  }
}

namespace {

// A face opened ahead on a thread of its own, with the FreeType library it was opened in
// (FreeType's libraries are not shared between threads; a face is used in one thread at a
// time, and this one is used by the game's thread only once the thread that opened it is
// done).
struct AheadFace {
  FT_Library library = nullptr;
  std::shared_ptr<MappedFont> file;
  std::unique_ptr<FontFace> face;
};

struct AheadFaces {
  std::mutex mutex;
  struct Pending {
    std::string file;
    int index = 0;
    std::future<AheadFace> result;
  };
  std::vector<Pending> pending;
  // A face never taken (the game ended first, or wanted another language) is closed here.
  ~AheadFaces() {
    for (Pending& p : pending) {
      if (!p.result.valid()) continue;
      AheadFace a = p.result.get();
      a.face.reset();
      if (a.library) FT_Done_FreeType(a.library);
    }
  }
};

AheadFaces& Ahead() {
  static AheadFaces ahead;
  return ahead;
}

// The face opened ahead for `file` and `index`, waited for; an empty one when none was.
AheadFace TakeAhead(const std::string& file, int index) {
  AheadFaces& ahead = Ahead();
  std::future<AheadFace> result;
  {
    std::lock_guard<std::mutex> lock(ahead.mutex);
    for (auto& p : ahead.pending)
      if (p.result.valid() && p.file == file && p.index == index) {
        result = std::move(p.result);
        break;
      }
  }
  return result.valid() ? result.get() : AheadFace{};
}

// A language tag's primary subtag in lower case ("zh" of "zh-Hant", "ZH_rTW"...).
std::string PrimaryLanguage(std::string_view language) {
  std::string primary(language.substr(0, std::min<std::size_t>(language.find_first_of("-_"), 8)));
  std::transform(primary.begin(), primary.end(), primary.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return primary;
}

// The scripts of the text a language's first screen is mostly written in (the first one
// names the face) and a short text of the language, for the languages whose faces are
// large collections.
struct AheadText {
  std::vector<Script> scripts;
  const char* sample;
};
std::optional<AheadText> AheadTextFor(std::string_view language) {
  const std::string primary = PrimaryLanguage(language);
  if (primary == "ja")
    return AheadText{{Script::Kana, Script::Han, Script::Common}, "\u65e5\u672c\u8a9e\u306e\u6587\u7ae0\u3067\u3059"};
  if (primary == "zh") return AheadText{{Script::Han, Script::Common}, "\u4e2d\u6587\u7684\u53e5\u5b50"};
  if (primary == "ko")
    return AheadText{{Script::Hangul, Script::Common}, "\ud55c\uad6d\uc5b4 \ubb38\uc7a5\uc785\ub2c8\ub2e4"};
  return std::nullopt;
}

// Keeps the calling thread (one opening ahead) off `gameCpu`, the processor the game's
// thread was on when it started the work: left to itself, the system often runs a new
// thread on its parent's processor and shares it between the two until it moves one, so
// the first screen's drawing waited for the processor about as long as the faces took to
// open. Where the process may use only one processor, nothing changes.
void KeepOffProcessor(int gameCpu) {
#if defined(__linux__)
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (gameCpu < 0 || gameCpu >= CPU_SETSIZE || sched_getaffinity(0, sizeof allowed, &allowed) != 0 ||
      !CPU_ISSET(gameCpu, &allowed) || CPU_COUNT(&allowed) < 2)
    return;
  CPU_CLR(gameCpu, &allowed);
  sched_setaffinity(0, sizeof allowed, &allowed);  // a refusal leaves the thread where it was
#else
  (void)gameCpu;
#endif
}

}  // namespace

void FontLibrary::OpenAhead(std::string_view language) {
  const std::optional<AheadText> text = AheadTextFor(language);
  if (!text) return;
  // The regular and the bold face (which the first screen's titles and buttons use).
  std::vector<std::pair<std::string, int>> wanted;
  const Wanted want = WantedFor(text->scripts.front(), HanFormsFor(language));
  for (const bool bold : {false, true})
    if (const auto kept = KeptChoice(FontChoices::FamilyKey(want.family, want.lang, bold)))
      wanted.emplace_back(kept->file, kept->index);
  // A first start has none kept: fontconfig looks them up when the first text wants them.
  AheadFaces& ahead = Ahead();
  std::lock_guard<std::mutex> lock(ahead.mutex);
  bool readyBreaks = true;  // ICU's are readied once, by the first thread
#if defined(__linux__)
  const int gameCpu = sched_getcpu();
#else
  const int gameCpu = -1;
#endif
  for (const auto& [file, index] : wanted) {
    if (std::any_of(ahead.pending.begin(), ahead.pending.end(),
                    [&](const auto& p) { return p.file == file && p.index == index; }))
      continue;
    try {
      std::future<AheadFace> result = std::async(std::launch::async, [file, index, t = *text, readyBreaks, gameCpu] {
        KeepOffProcessor(gameCpu);
        AheadFace a;
        if (FT_Init_FreeType(&a.library)) return AheadFace{};
        std::string why;
        a.file = MappedFont::Map(file, why);
        if (a.file) a.face = FontFace::Open(a.library, a.file, index, -1, nullptr, why);
        if (a.face)
          for (const Script s : t.scripts) a.face->PrepareShaping(t.sample, ScriptTag(s));
        // ICU's rules and dictionary for breaking the language's lines, shared by every
        // thread's break iterators once built.
        if (readyBreaks) {
          std::vector<std::size_t> breaks;
          LineBreaks(t.sample, breaks);
        }
        return a;  // a face that did not open is opened (and its failure logged) by the game
      });
      ahead.pending.push_back({file, index, std::move(result)});
      readyBreaks = false;
    } catch (const std::system_error&) {
      // No thread to spare: the first text opens it, as without this.
    }
  }
}

// The faces wanted ahead (WantFacesAhead) and the thread readying them: each family and
// weight once, with the texts of its script that want it (shaped once on the thread).
struct FontLibrary::FacesAhead {
  struct Want {
    Script script;
    bool bold;
    HanForms han;
    std::string sample;
    std::optional<FontChoice> kept;      // the face chosen at an earlier start
    std::shared_ptr<MappedFont> mapped;  // its file, when the library has it mapped already
    // Hangul and kana: the face ideographs are drawn with, when the library knows it.
    std::string hanFile;
    int hanIndex = 0;
  };
  std::vector<Want> wants;
  struct Ready {
    Script script = Script::Latin;
    bool bold = false;
    HanForms han = HanForms::Simplified;
    bool found = false;
    std::string file;
    int index = 0, weight = 0;
    std::shared_ptr<MappedFont> mapped;
    std::unique_ptr<FontFace> face;  // none when an earlier one is of the same file and index, or it did not open
  };
  struct Result {
    FT_Library library = nullptr;  // the thread's, which opened every face in `faces`
    std::vector<Ready> faces;
  };
  std::future<Result> result;
  ~FacesAhead() {
    if (!result.valid()) return;
    Result r = result.get();
    r.faces.clear();
    if (r.library) FT_Done_FreeType(r.library);
  }
};

void FontLibrary::WantFacesAhead(std::string_view text, bool bold) {
  if (!freetype_ || text.empty()) return;
  if (!facesAhead_) facesAhead_ = std::make_unique<FacesAhead>();
  FacesAhead& ahead = *facesAhead_;
  if (ahead.result.valid()) return;  // readying already: asked for before it started
  std::vector<TextRun> runs;
  SplitByScript(text, runs);
  for (const TextRun& run : runs) {
    const Script script = FontScript(run.script);
    if (scriptFace_[static_cast<std::size_t>(script)][bold ? 1 : 0] != -2) continue;  // known already
    auto want = std::find_if(ahead.wants.begin(), ahead.wants.end(),
                             [&](const FacesAhead::Want& w) { return w.script == script && w.bold == bold; });
    if (want == ahead.wants.end())
      want = ahead.wants.insert(ahead.wants.end(), FacesAhead::Want{script, bold, han_, {}, {}, {}, {}, 0});
    want->sample.append(text.substr(run.begin, run.end - run.begin));
  }
}

void FontLibrary::StartFacesAhead() {
  if (!facesAhead_ || facesAhead_->result.valid() || facesAhead_->wants.empty()) return;
  FacesAhead& ahead = *facesAhead_;
  // Room for taking the faces in without allocating, and for a few more found meanwhile.
  const std::size_t more = ahead.wants.size() + 16;
  faces_.reserve(faces_.size() + more);
  open_.reserve(open_.size() + more);
  files_.reserve(files_.size() + more);
  aheadLibraries_.reserve(aheadLibraries_.size() + 1);
  // The ideographs' faces first, for hangul and kana to share.
  std::stable_partition(ahead.wants.begin(), ahead.wants.end(),
                        [](const FacesAhead::Want& w) { return w.script == Script::Han; });
  // The kept choices are read here, and a file mapped already is shared with the thread.
  for (FacesAhead::Want& w : ahead.wants) {
    const Wanted want = WantedFor(w.script, w.han);
    w.kept = KeptChoice(FontChoices::FamilyKey(want.family, want.lang, w.bold));
    if (w.kept)
      for (const auto& f : files_)
        if (f->path() == w.kept->file) w.mapped = f;
    if (w.script == Script::Hangul || w.script == Script::Kana) {
      const int han = scriptFace_[static_cast<std::size_t>(Script::Han)][w.bold ? 1 : 0];
      if (han >= 0) {
        w.hanFile = faces_[static_cast<std::size_t>(han)].file;
        w.hanIndex = faces_[static_cast<std::size_t>(han)].index;
      }
    }
    // A face the library has open already is shaped here, in this frame, where the thread
    // cannot touch it.
    if (!w.kept) continue;
    const int index = w.hanFile == w.kept->file ? w.hanIndex : w.kept->index;
    for (const auto& f : open_)
      if (f->file() == w.kept->file && f->index() == index) f->PrepareShaping(w.sample, ScriptTag(w.script), true);
  }
  // The faces the library has open already are not opened again there.
  std::vector<std::pair<std::string, int>> open;
  for (const auto& f : open_) open.emplace_back(f->file(), f->index());
  try {
    ahead.result = std::async(std::launch::async, [wants = ahead.wants, open = std::move(open)] {
      FacesAhead::Result r;
      if (FT_Init_FreeType(&r.library)) r.library = nullptr;
      for (const FacesAhead::Want& w : wants) {
        FacesAhead::Ready f;
        f.script = w.script;
        f.bold = w.bold;
        f.han = w.han;
        const Wanted want = WantedFor(w.script, w.han);
        if (w.kept) {
          f.found = true;
          f.file = w.kept->file;
          f.index = w.kept->index;
          f.weight = w.kept->weight;
        } else if (Found found = LookUpFamily(FontConfig(), want, w.bold); found.found) {
          KeepChoice(FontChoices::FamilyKey(want.family, want.lang, w.bold), {found.file, found.index, found.weight});
          f.found = true;
          f.file = std::move(found.file);
          f.index = found.index;
          f.weight = found.weight;
        }
        // Hangul and kana from the ideographs' face of the same collection.
        if (f.found && (w.script == Script::Hangul || w.script == Script::Kana)) {
          const auto han = std::find_if(r.faces.begin(), r.faces.end(), [&](const FacesAhead::Ready& o) {
            return o.script == Script::Han && o.bold == w.bold && o.found;
          });
          if (han != r.faces.end() && han->file == f.file)
            f.index = han->index;
          else if (!w.hanFile.empty() && w.hanFile == f.file)
            f.index = w.hanIndex;
        }
        // Each face of a file once, whatever the weights it serves.
        const auto opened = std::find_if(r.faces.begin(), r.faces.end(), [&](const FacesAhead::Ready& o) {
          return o.face && o.file == f.file && o.index == f.index;
        });
        const bool onGamesFace = std::any_of(open.begin(), open.end(),
                                             [&](const auto& o) { return o.first == f.file && o.second == f.index; });
        if (opened != r.faces.end()) {
          opened->face->PrepareShaping(w.sample, ScriptTag(w.script), true);
          opened->mapped->ReleaseAll();
        } else if (f.found && !onGamesFace && r.library) {
          std::string why;
          f.mapped = w.mapped && w.mapped->path() == f.file ? w.mapped : MappedFont::Map(f.file, why);
          if (f.mapped) f.face = FontFace::Open(r.library, f.mapped, f.index, -1, nullptr, why);
          // A face that did not open is opened (and its failure logged) by the game.
        }
        if (f.face) {
          f.face->PrepareShaping(w.sample, ScriptTag(w.script), true);
          // The pages its tables and glyphs were read from go until the face is drawn with
          // (a CJK collection's face reads megabytes of its file as it opens).
          f.mapped->ReleaseAll();
        }
        r.faces.push_back(std::move(f));
      }
      return r;
    });
  } catch (const std::system_error&) {
    // No thread to spare: the texts open their faces as they are laid out.
  }
}

bool FontLibrary::FacesAheadDone() const {
  return !facesAhead_ || !facesAhead_->result.valid() ||
         facesAhead_->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void FontLibrary::TakeFacesAhead() {
  if (!facesAhead_ || !facesAhead_->result.valid()) return;
  FacesAhead::Result r = facesAhead_->result.get();
  if (r.library) aheadLibraries_.push_back(r.library);  // closed after the faces (room was made)
  // The list's scripts were the last the screens look up: fontconfig's caches and heap
  // (about 1 MB on a first start) go before the names are drawn into their textures.
  LetFontConfigGo();
  for (FacesAhead::Ready& f : r.faces) {
    int& slot = scriptFace_[static_cast<std::size_t>(f.script)][f.bold ? 1 : 0];
    // Looked up meanwhile, for other Han forms, or not found (then the text's own lookup
    // logs it as it would have).
    if (slot != -2 || (f.script == Script::Han && f.han != han_) || !f.found) continue;
    slot = AddFace(std::move(f.file), f.index, f.bold && f.weight < FC_WEIGHT_DEMIBOLD);
    Face& info = faces_[static_cast<std::size_t>(slot)];
    if (info.open >= 0 || !f.face) continue;  // open already, or opened by the first text that wants it
    if (std::any_of(open_.begin(), open_.end(),
                    [&](const auto& o) { return o->file() == info.file && o->index() == info.index; }))
      continue;
    // Its file lets its pages go with the others (a second mapping of a file the library
    // mapped meanwhile included).
    if (std::none_of(files_.begin(), files_.end(), [&](const auto& m) { return m == f.mapped; }))
      files_.push_back(std::move(f.mapped));
    f.face->Adopt(static_cast<int>(open_.size()), &glyphs_);
    ++opens_;
    info.open = static_cast<int>(open_.size());
    open_.push_back(std::move(f.face));
  }
  facesAhead_.reset();
}

FontLibrary::HanForms FontLibrary::HanFormsFor(std::string_view language) {
  std::string tag(language.substr(0, 16));
  std::transform(tag.begin(), tag.end(), tag.begin(),
                 [](unsigned char c) { return c == '_' ? '-' : static_cast<char>(std::tolower(c)); });
  const std::string_view t = tag;
  const std::string primary = PrimaryLanguage(language);
  if (primary == "ja") return HanForms::Japanese;
  if (primary == "ko") return HanForms::Korean;
  if (primary == "zh") {
    // Traditional: a Hant script subtag, or the regions that write it (Android's
    // resource qualifiers spell a region "rTW").
    for (std::string_view mark : {"hant", "-tw", "-hk", "-mo", "-rtw", "-rhk", "-rmo"})
      if (t.find(mark) != std::string_view::npos) return HanForms::Traditional;
  }
  return HanForms::Simplified;
}

bool FontLibrary::SetHanForms(HanForms forms) {
  if (forms == han_) return false;
  han_ = forms;
  for (auto& slot : scriptFace_[static_cast<std::size_t>(Script::Han)]) slot = -2;
  return true;
}

int FontLibrary::FaceFor(Script script, bool bold) {
  script = FontScript(script);
  int& slot = scriptFace_[static_cast<std::size_t>(script)][bold ? 1 : 0];
  if (slot != -2) return slot;
  if (facesAhead_ && facesAhead_->result.valid() &&
      std::any_of(facesAhead_->wants.begin(), facesAhead_->wants.end(),
                  [&](const FacesAhead::Want& w) { return w.script == script && w.bold == bold; })) {
    TakeFacesAhead();
    if (slot != -2) return slot;
  }
  slot = -1;
  const Wanted want = WantedFor(script, han_);
  ConfigLoad& load = Configuration();
  const std::string key = FontChoices::FamilyKey(want.family, want.lang, bold);
  Found found;
  if (auto kept = KeptChoice(key)) {
    found = {true, std::move(kept->file), kept->index, kept->weight};
  } else {
    FcConfig* config = FontConfig();
    found = script == Script::Latin && load.latinFound ? load.latin[bold ? 1 : 0] : LookUpFamily(config, want, bold);
    if (found.found) KeepChoice(key, {found.file, found.index, found.weight});
  }
  // Hangul and kana are drawn from the ideographs' face when one of the same collection is
  // known already (each face of a CJK collection has every one of its scripts; their runs
  // are shaped in their own language, which picks their forms), so one face of it serves
  // them all.
  if (found.found && (script == Script::Hangul || script == Script::Kana)) {
    const int han = scriptFace_[static_cast<std::size_t>(Script::Han)][bold ? 1 : 0];
    if (han >= 0 && faces_[static_cast<std::size_t>(han)].file == found.file)
      found.index = faces_[static_cast<std::size_t>(han)].index;
  }
  if (found.found) slot = AddFace(std::move(found.file), found.index, bold && found.weight < FC_WEIGHT_DEMIBOLD);
  if (slot < 0)
    Debug::LogError(std::string("text: no font found for ") + ScriptName(script) + (bold ? " bold" : "") +
                    " text (wanted " + want.family + "); such text is skipped");
  return slot;
}

int FontLibrary::FaceForChar(char32_t c, bool bold) {
  auto& known = charFace_[bold ? 1 : 0];
  for (const auto& [ch, face] : known)
    if (ch == c) return face;
  int face = -1;
  const std::string key = FontChoices::CharKey(c, bold);
  if (auto kept = KeptChoice(key)) {
    face = AddFace(std::move(kept->file), kept->index, bold && kept->weight < FC_WEIGHT_DEMIBOLD);
  } else {
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* want = FcCharSetCreate();
    FcCharSetAddChar(want, static_cast<FcChar32>(c));
    FcPatternAddCharSet(pattern, FC_CHARSET, want);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Noto Sans"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    std::string file;
    int index = 0, weight = 0;
    if (BestFace(FontConfig(), pattern, c, file, index, weight)) {
      face = AddFace(file, index, bold && weight < FC_WEIGHT_DEMIBOLD);
      KeepChoice(key, {file, index, weight});
    }
    FcCharSetDestroy(want);
    FcPatternDestroy(pattern);
  }
  // A face fontconfig lists may still lack the glyph as FreeType sees it (whatever its
  // size: the size of a text being laid out with it stays as it is).
  if (face >= 0) {
    const FontFace* f = OpenFace(face);
    if (!f || !f->HasGlyph(c)) face = -1;
  }
  known.emplace_back(c, face);
  return face;
}

FontFace* FontLibrary::OpenFace(int face) {
  if (!freetype_ || face < 0 || face >= static_cast<int>(faces_.size())) return nullptr;
  Face& info = faces_[static_cast<std::size_t>(face)];
  if (info.open >= 0) return open_[static_cast<std::size_t>(info.open)].get();
  if (info.file.empty()) return nullptr;
  // Regular and synthesised bold faces of one file share its open font.
  for (std::size_t i = 0; i < open_.size(); ++i)
    if (open_[i]->file() == info.file && open_[i]->index() == info.index) {
      info.open = static_cast<int>(i);
      return open_[i].get();
    }
  std::string why;
  std::unique_ptr<FontFace> font;
  if (AheadFace ahead = TakeAhead(info.file, info.index); ahead.face) {
    aheadLibraries_.push_back(ahead.library);
    if (std::none_of(files_.begin(), files_.end(), [&](const auto& f) { return f->path() == info.file; }))
      files_.push_back(ahead.file);
    font = std::move(ahead.face);
    font->Adopt(static_cast<int>(open_.size()), &glyphs_);
  } else {
    if (ahead.library) FT_Done_FreeType(ahead.library);
    std::shared_ptr<MappedFont> file = File(info.file, why);
    font = file ? FontFace::Open(freetype_, std::move(file), info.index, static_cast<int>(open_.size()), &glyphs_, why)
                : nullptr;
  }
  if (!font) {
    Debug::LogError("text: could not open font " + EscapeForLog(info.file) + " (" + why + "); its text is skipped");
    for (Face& f : faces_)
      if (&f != &info && f.file == info.file && f.index == info.index) f.file.clear();
    info.file.clear();
    return nullptr;
  }
  ++opens_;
  info.open = static_cast<int>(open_.size());
  open_.push_back(std::move(font));
  return open_.back().get();
}

std::shared_ptr<MappedFont> FontLibrary::File(const std::string& path, std::string& why) {
  for (const auto& f : files_)
    if (f->path() == path) return f;
  std::shared_ptr<MappedFont> file = MappedFont::Map(path, why);
  if (file) files_.push_back(file);
  return file;
}

void FontLibrary::ReleasePages() {
  // The first frame keeps them to its end: it lays out the whole first screen, whose texts
  // read the same tables and glyphs again and again, and letting the pages go after each
  // text had the start read them back from the system's cache text after text. Only a
  // file a text read many glyphs from lets them go (the consent screen's long text).
  if (!firstFrameDrawn_) {
    for (const auto& f : files_) f->ReleaseAfterManyGlyphs();
    return;
  }
  for (const auto& f : files_) f->Release();
}

void FontLibrary::FrameDrawn() {
  firstFrameDrawn_ = true;
  ReleasePages();
}

void FontLibrary::EndFrame() {
  FrameDrawn();
  for (const auto& f : files_) f->EndFrame();
}

FontFace* FontLibrary::Open(int face, int pixelSize) {
  if (pixelSize <= 0) return nullptr;
  FontFace* font = OpenFace(face);
  if (!font) return nullptr;
  std::string why;
  if (!font->SetSize(pixelSize, faces_[static_cast<std::size_t>(face)].synthesiseBold, why)) {
    Debug::LogError("text: could not size font " + EscapeForLog(font->file()) + " to " + std::to_string(pixelSize) +
                    " px (" + why + ")");
    return nullptr;
  }
  return font;
}

std::string FontLibrary::FaceFile(Script script, bool bold) {
  const int face = FaceFor(script, bold);
  return face >= 0 ? faces_[static_cast<std::size_t>(face)].file : std::string();
}

FontFace* FontLibrary::Get(Script script, int pixelSize, bool bold) {
  if (!freetype_ || pixelSize <= 0) return nullptr;
  return Open(FaceFor(script, bold), pixelSize);
}

}  // namespace slant
