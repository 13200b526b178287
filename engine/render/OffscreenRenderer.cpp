#include "engine/render/OffscreenRenderer.h"

#include <SDL.h>
#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define SLANT_WIDE_PIXELS 1
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/ShapeGeometry.h"

namespace slant {

namespace {

// The whole surface is written every frame. Where the system hands out huge pages on
// request, its 2 MB-aligned inside asks for them: the first frame then takes a few page
// faults instead of two thousand, and the end of the process frees a few pages. Memory
// in use is the same, since every page of the surface is touched anyway.
void AskHugePages(void* store, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  const auto at = reinterpret_cast<std::uintptr_t>(store);
  const std::uintptr_t from = (at + kHuge - 1) & ~(kHuge - 1), to = (at + bytes) & ~(kHuge - 1);
  if (to > from)
    ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);  // only advice: a refusal changes nothing
#else
  (void)store;
  (void)bytes;
#endif
}

// The largest offscreen side, in pixels (a 16384 × 16384 surface is a gigabyte).
constexpr int kMaxOffscreenSide = 16384;

#if defined(SLANT_WIDE_PIXELS)
// Whether the processor has 32-byte integer vectors (a run of pixels then takes half the
// steps).
bool WidePixels() {
  static const bool wide = __builtin_cpu_supports("avx2");
  return wide;
}

__attribute__((target("avx2"))) int FillPixelsWide(std::uint32_t* p, int n, std::uint32_t v) {
  const __m256i q = _mm256_set1_epi32(static_cast<int>(v));
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), q);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + 8), q);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + 16), q);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + 24), q);
  }
  for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), q);
  return i;
}

__attribute__((target("avx2"))) int ReplaceRunWide(std::uint32_t* row, int x, int end, std::uint32_t from,
                                                   std::uint32_t to) {
  const __m256i in = _mm256_set1_epi32(static_cast<int>(from)), out = _mm256_set1_epi32(static_cast<int>(to));
  const auto at = [row](int i) { return reinterpret_cast<__m256i*>(row + i); };
  while (x + 32 <= end) {
    const __m256i same = _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi32(_mm256_loadu_si256(at(x)), in),
                                                           _mm256_cmpeq_epi32(_mm256_loadu_si256(at(x + 8)), in)),
                                          _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_loadu_si256(at(x + 16)), in),
                                                           _mm256_cmpeq_epi32(_mm256_loadu_si256(at(x + 24)), in)));
    if (_mm256_movemask_epi8(same) != -1) break;
    _mm256_storeu_si256(at(x), out);
    _mm256_storeu_si256(at(x + 8), out);
    _mm256_storeu_si256(at(x + 16), out);
    _mm256_storeu_si256(at(x + 24), out);
    x += 32;
  }
  while (x + 8 <= end) {
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_loadu_si256(at(x)), in)) != -1) break;
    _mm256_storeu_si256(at(x), out);
    x += 8;
  }
  return x;
}
#endif

// Sets `n` pixels from `p` to `v`, sixteen bytes a store where the compiler allows (32
// where the processor does).
void FillPixels(std::uint32_t* p, int n, std::uint32_t v) {
  int i = 0;
#if defined(SLANT_WIDE_PIXELS)
  if (n >= 32 && WidePixels()) i = FillPixelsWide(p, n, v);
#endif
#if defined(__GNUC__)
  typedef std::uint32_t Quad __attribute__((vector_size(16)));
  const Quad q = {v, v, v, v};
  for (; i + 16 <= n; i += 16) {
    std::memcpy(p + i, &q, sizeof q);
    std::memcpy(p + i + 4, &q, sizeof q);
    std::memcpy(p + i + 8, &q, sizeof q);
    std::memcpy(p + i + 12, &q, sizeof q);
  }
  for (; i + 4 <= n; i += 4) std::memcpy(p + i, &q, sizeof q);
#endif
  for (; i < n; ++i) p[i] = v;
}

// From `x`, replaces the pixels equal to `from` with `to` until the first other pixel or
// `end`; returns where it stopped. Sixteen pixels a step where the processor allows (the
// whole step's comparison read as one mask).
int ReplaceRun(std::uint32_t* row, int x, int end, std::uint32_t from, std::uint32_t to) {
#if defined(SLANT_WIDE_PIXELS)
  if (end - x >= 32 && WidePixels()) x = ReplaceRunWide(row, x, end, from, to);
#endif
#if defined(__SSE2__)
  const __m128i in = _mm_set1_epi32(static_cast<int>(from)), out = _mm_set1_epi32(static_cast<int>(to));
  const auto at = [row](int i) { return reinterpret_cast<__m128i*>(row + i); };
  while (x + 16 <= end) {
    const __m128i same = _mm_and_si128(
        _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(at(x)), in), _mm_cmpeq_epi32(_mm_loadu_si128(at(x + 4)), in)),
        _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(at(x + 8)), in),
                      _mm_cmpeq_epi32(_mm_loadu_si128(at(x + 12)), in)));
    if (_mm_movemask_epi8(same) != 0xFFFF) break;
    _mm_storeu_si128(at(x), out);
    _mm_storeu_si128(at(x + 4), out);
    _mm_storeu_si128(at(x + 8), out);
    _mm_storeu_si128(at(x + 12), out);
    x += 16;
  }
  while (x + 4 <= end) {
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_loadu_si128(at(x)), in)) != 0xFFFF) break;
    _mm_storeu_si128(at(x), out);
    x += 4;
  }
#elif defined(__GNUC__)
  typedef std::uint32_t Quad __attribute__((vector_size(16)));
  const Quad in = {from, from, from, from}, out = {to, to, to, to};
  while (x + 16 <= end) {
    Quad v0, v1, v2, v3;
    std::memcpy(&v0, row + x, sizeof v0);
    std::memcpy(&v1, row + x + 4, sizeof v1);
    std::memcpy(&v2, row + x + 8, sizeof v2);
    std::memcpy(&v3, row + x + 12, sizeof v3);
    const Quad same = (v0 == in) & (v1 == in) & (v2 == in) & (v3 == in);
    if (!(same[0] & same[1] & same[2] & same[3])) break;
    std::memcpy(row + x, &out, sizeof out);
    std::memcpy(row + x + 4, &out, sizeof out);
    std::memcpy(row + x + 8, &out, sizeof out);
    std::memcpy(row + x + 12, &out, sizeof out);
    x += 16;
  }
  while (x + 4 <= end) {
    Quad v;
    std::memcpy(&v, row + x, sizeof v);
    const Quad same = v == in;
    if (!(same[0] & same[1] & same[2] & same[3])) break;
    std::memcpy(row + x, &out, sizeof out);
    x += 4;
  }
#endif
  while (x < end && row[x] == from) row[x++] = to;
  return x;
}

#if defined(SLANT_WIDE_PIXELS)
// BlendPixels eight pixels a step, over the first whole steps of `n`; returns the pixels
// done.
__attribute__((target("avx2"))) int BlendPixelsWide(std::uint32_t* dst, const std::uint32_t* src, int n) {
  const __m256i pair = _mm256_set1_epi32(0x00FF00FF), alphaPart = _mm256_set1_epi32(0x00FF0000);
  const __m256i none = _mm256_setzero_si256(), full = _mm256_set1_epi32(255);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    const __m256i a = _mm256_srli_epi32(sv, 24);
    const __m256i a2 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16)), inv2 = _mm256_sub_epi32(pair, a2);
    const __m256i rb = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(sv, pair), a2), 8),
                                        _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(dv, pair), inv2), 8));
    const __m256i ga = _mm256_add_epi16(
        _mm256_srli_epi16(
            _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(sv, 8), pair), _mm256_or_si256(a, alphaPart)), 8),
        _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(dv, 8), pair), inv2), 8));
    const __m256i out = _mm256_or_si256(rb, _mm256_slli_epi32(ga, 8));
    const __m256i clear = _mm256_cmpeq_epi32(a, none), solid = _mm256_cmpeq_epi32(a, full);
    const __m256i kept = _mm256_or_si256(_mm256_and_si256(dv, clear), _mm256_and_si256(sv, solid));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                        _mm256_or_si256(_mm256_andnot_si256(_mm256_or_si256(clear, solid), out), kept));
  }
  return i;
}
#endif

// Copies `n` pixels of a texture from `src` over `dst` as SDL's blended copy of an
// ARGB8888 texture does on this processor (its MMX path): a transparent pixel leaves the
// destination, an opaque one replaces it, any other blends: each channel of the source
// times its alpha, and of the destination times 255 - alpha, each product shifted down
// by 8 and the two added (the alpha channel takes 255 × alpha for its source part).
// Four pixels a step where the compiler allows, eight where the processor does.
void BlendPixels(std::uint32_t* dst, const std::uint32_t* src, int n) {
  int i = 0;
#if defined(SLANT_WIDE_PIXELS)
  if (n >= 8 && WidePixels()) i = BlendPixelsWide(dst, src, n);
#endif
#if defined(__GNUC__)
  // Red and blue, and green and alpha, as pairs of 16-bit lanes per pixel: each product
  // of a channel and an alpha fits its lane.
  typedef std::uint32_t Pixels __attribute__((vector_size(16)));
  typedef std::uint16_t Lanes __attribute__((vector_size(16)));
  typedef std::int32_t Mask __attribute__((vector_size(16)));
  const Pixels pair = {0x00FF00FF, 0x00FF00FF, 0x00FF00FF, 0x00FF00FF};
  const Pixels alphaPart = {0x00FF0000, 0x00FF0000, 0x00FF0000, 0x00FF0000};
  const auto lanes = [](Pixels v) { return reinterpret_cast<Lanes>(v); };
  const auto pixels = [](Lanes v) { return reinterpret_cast<Pixels>(v); };
  for (; i + 4 <= n; i += 4) {
    Pixels sv, dv;
    std::memcpy(&sv, src + i, sizeof sv);
    std::memcpy(&dv, dst + i, sizeof dv);
    const Pixels a = sv >> 24;
    const Pixels a2 = a | (a << 16), inv2 = pair - a2;
    const Lanes rb = ((lanes(sv & pair) * lanes(a2)) >> 8) + ((lanes(dv & pair) * lanes(inv2)) >> 8);
    const Lanes ga =
        ((lanes((sv >> 8) & pair) * lanes(a | alphaPart)) >> 8) + ((lanes((dv >> 8) & pair) * lanes(inv2)) >> 8);
    Pixels out = pixels(rb) | (pixels(ga) << 8);
    const Pixels clear = reinterpret_cast<Pixels>(static_cast<Mask>(a == 0));
    const Pixels solid = reinterpret_cast<Pixels>(static_cast<Mask>(a == 255));
    out = (out & ~(clear | solid)) | (dv & clear) | (sv & solid);
    std::memcpy(dst + i, &out, sizeof out);
  }
#endif
  for (; i < n; ++i) {
    const std::uint32_t s = src[i], d = dst[i];
    const std::uint32_t a = s >> 24, inva = 255 - a;
    if (a == 0) continue;
    if (a == 255) {
      dst[i] = s;
      continue;
    }
    const std::uint32_t oa = ((a * 255) >> 8) + (((d >> 24) * inva) >> 8);
    const std::uint32_t orr = ((((s >> 16) & 0xFF) * a) >> 8) + ((((d >> 16) & 0xFF) * inva) >> 8);
    const std::uint32_t og = ((((s >> 8) & 0xFF) * a) >> 8) + ((((d >> 8) & 0xFF) * inva) >> 8);
    const std::uint32_t ob = (((s & 0xFF) * a) >> 8) + (((d & 0xFF) * inva) >> 8);
    dst[i] = oa << 24 | orr << 16 | og << 8 | ob;
  }
}

// In a texture's note, opaque runs at least this long are copied, and transparent ones
// skipped; shorter ones go with the pixels around them through BlendPixels.
constexpr int kLongRun = 16;

// Texture notes kept at most; a frame drawing more textures than this copies the rest
// through SDL.
constexpr std::size_t kTextureNotes = 64;
// What the notes hold together, in one store each made with the renderer: 32-bit words
// (each note's row table and pixels; 1.5 MB, more than one screen's texts take) and runs
// (576 kB).
// A texture whose note does not fit beside those drawn in this frame and the last is
// copied through SDL.
constexpr std::size_t kNoteWords = std::size_t{3} << 17;
constexpr std::size_t kNoteRuns = std::size_t{3} << 14;
// In a texture's user data: no room to note it (it is left to SDL while its pixels last).
constexpr std::uintptr_t kLeftToSdl = kTextureNotes + 1;
// The most texture pixels a frame reads back to note (besides the first texture it notes).
constexpr std::size_t kNotedPixelsPerFrame = std::size_t{1} << 16;
// A texture is read back through a target this large, a strip of rows at a time; a wider
// one is copied through SDL.
constexpr int kReadWidth = 2048, kReadRows = 64;

}  // namespace

// What the renderer knows of one texture's pixels: per row, its runs to copy (long runs
// of opaque pixels) and to blend (the rest, less long transparent runs, which are
// skipped), and their pixels. They are spans of the renderer's two stores: from
// `wordsAt`, the row table (height + 1 words: row y's runs are the note's runs
// table[y] .. table[y + 1] - 1) and then the pixels; from `runsAt`, the runs.
struct OffscreenRenderer::TextureNote {
  SDL_Texture* texture = nullptr;  // nullptr: a free note
  int width = 0, height = 0;
  std::uint64_t lastFrame = 0;
  enum class Kind : std::uint8_t { Copy, Blend };
  struct Run {
    // No initial values: the store of runs is made without touching its pages.
    std::uint16_t x, length;
    std::uint32_t at;  // its first pixel, counted from the note's first
    Kind kind;
  };
  std::size_t wordsAt = 0, words = 0;  // its span of the words' store
  std::size_t runsAt = 0, runs = 0;    // its span of the runs' store
};

// The notes and their two stores, made once (their pages are taken from the system as
// the notes first reach them), each note a span of each; a new note goes after the
// others, and when it finds no room there the notes drawn longest ago go and the rest
// move down.
struct OffscreenRenderer::NoteStore {
  std::unique_ptr<std::uint32_t[]> words{new std::uint32_t[kNoteWords]};
  std::unique_ptr<TextureNote::Run[]> runs{new TextureNote::Run[kNoteRuns]};
  std::size_t wordsUsed = 0, runsUsed = 0;  // the ends of the last notes' spans
  TextureNote notes[kTextureNotes];
  // Its pixels, read back a strip at a time.
  std::unique_ptr<std::uint32_t[]> readBack{new std::uint32_t[static_cast<std::size_t>(kReadWidth) * kReadRows]};

  const std::uint32_t* Table(const TextureNote& n) const { return words.get() + n.wordsAt; }
  const std::uint32_t* Pixels(const TextureNote& n) const {
    return words.get() + n.wordsAt + static_cast<std::size_t>(n.height) + 1;
  }
  const TextureNote::Run* Runs(const TextureNote& n) const { return runs.get() + n.runsAt; }

  // Moves every note's spans down over the room of those let go (in the order they lie,
  // which is the order they were made in); `last`, when set, is the note being made, at
  // the end, with `words` and `runs` of it written so far.
  void Compact(TextureNote* last) {
    TextureNote* order[kTextureNotes];
    std::size_t count = 0;
    for (TextureNote& n : notes)
      if (n.texture && &n != last) order[count++] = &n;
    std::sort(order, order + count, [](const TextureNote* a, const TextureNote* b) { return a->wordsAt < b->wordsAt; });
    if (last) order[count++] = last;
    std::size_t w = 0, r = 0;
    for (std::size_t i = 0; i < count; ++i) {
      TextureNote& n = *order[i];
      if (n.wordsAt != w) std::memmove(words.get() + w, words.get() + n.wordsAt, n.words * sizeof(std::uint32_t));
      if (n.runsAt != r) std::memmove(runs.get() + r, runs.get() + n.runsAt, n.runs * sizeof(TextureNote::Run));
      n.wordsAt = w;
      n.runsAt = r;
      w += n.words;
      r += n.runs;
    }
    wordsUsed = w;
    runsUsed = r;
  }

  // Lets go of the note drawn longest ago, other than `keep`, and none drawn in frame
  // `frame` or the one before it; false when there is none.
  bool LetOldestGo(const TextureNote* keep, std::uint64_t frame) {
    TextureNote* oldest = nullptr;
    for (TextureNote& n : notes)
      if (n.texture && &n != keep && n.lastFrame + 1 < frame && (!oldest || n.lastFrame < oldest->lastFrame))
        oldest = &n;
    if (!oldest) return false;
    oldest->texture = nullptr;
    return true;
  }

  // Writes rows y0 .. y1-1 of `n`'s texture, `rows` of `n.width` pixels (ARGB8888,
  // packed), after the note's earlier rows; false, with nothing of row `y` kept (where it
  // stopped), when the stores had no room for it.
  bool TakeRows(TextureNote& n, const std::uint32_t* rows, int y0, int y1, int& y) {
    const int w = n.width;
    std::uint32_t* table = words.get() + n.wordsAt;
    const std::size_t pixelsAt = n.wordsAt + static_cast<std::size_t>(n.height) + 1;
    for (y = y0; y < y1; ++y) {
      const std::uint32_t* row = rows + static_cast<std::ptrdiff_t>(y - y0) * w;
      const std::size_t runsBefore = n.runs, wordsBefore = n.words;
      bool room = true;
      table[y] = static_cast<std::uint32_t>(n.runs);
      const auto add = [&](int from, int to, TextureNote::Kind kind) {
        const std::size_t count = static_cast<std::size_t>(to - from);
        if (!room || n.runsAt + n.runs + 1 > kNoteRuns || n.wordsAt + n.words + count > kNoteWords) {
          room = false;
          return;
        }
        runs[n.runsAt + n.runs++] = {static_cast<std::uint16_t>(from), static_cast<std::uint16_t>(to - from),
                                     static_cast<std::uint32_t>(n.wordsAt + n.words - pixelsAt), kind};
        std::memcpy(words.get() + n.wordsAt + n.words, row + from, count * sizeof(std::uint32_t));
        n.words += count;
      };
      int mixedFrom = -1;  // the start of the blended run being gathered
      const auto endMixed = [&](int at) {
        if (mixedFrom < 0) return;
        // Whole steps of four where the row has room, forward or back: the pixels it takes
        // in are transparent ones, which blending leaves alone, or opaque ones, which it
        // copies as their own run does.
        const int whole = (at - mixedFrom + 3) / 4 * 4;
        if (whole <= w) {
          at = mixedFrom + whole;
          if (at > w) {
            mixedFrom -= at - w;
            at = w;
          }
        }
        add(mixedFrom, at, TextureNote::Kind::Blend);
        mixedFrom = -1;
      };
      for (int x = 0; x < w;) {
        // The run of pixels with the same kind of alpha (none, full, partial) from x.
        const std::uint32_t a = row[x] >> 24;
        const int kind = a == 0 ? 0 : (a == 255 ? 1 : 2);
        int end = x + 1;
        // Texts are mostly transparent: those runs are passed over four pixels a step.
        if (kind == 0)
          while (end + 4 <= w && ((row[end] | row[end + 1] | row[end + 2] | row[end + 3]) >> 24) == 0) end += 4;
        while (end < w) {
          const std::uint32_t b = row[end] >> 24;
          if ((b == 0 ? 0 : (b == 255 ? 1 : 2)) != kind) break;
          ++end;
        }
        const bool longRun = end - x >= kLongRun || (kind == 0 && (x == 0 || end == w));
        if (kind == 0 && longRun) {
          endMixed(x);
        } else if (kind == 1 && longRun) {
          endMixed(x);
          add(x, end, TextureNote::Kind::Copy);
        } else if (mixedFrom < 0) {
          mixedFrom = x;
        }
        x = end;
      }
      endMixed(w);
      if (!room) {
        n.runs = runsBefore;
        n.words = wordsBefore;
        return false;
      }
    }
    if (y1 == n.height) table[n.height] = static_cast<std::uint32_t>(n.runs);
    return true;
  }
};

// The surface's pixels and the frame's clear, held back block by block of each row.
struct OffscreenRenderer::Rows {
  std::uint32_t* pixels = nullptr;  // the surface's first row, ARGB8888
  int pitch = 0;                    // pixels from one row to the next
  int width = 0, height = 0;
  SDL_Rect clip{};  // the drawing limits, within the surface
  bool clipped = false;
  bool clearPending = false;
  std::uint32_t clearPixel = 0;
  // Each row is cut into at most 64 blocks of `blockWidth` pixels (the last one may be
  // shorter); per row, bit b set: block b still owes the clear (not cleared, not covered).
  std::vector<std::uint64_t> owed;
  int blockWidth = 1, blocks = 1;
  std::uint64_t allBlocks = 1;
  int rowsLeft = 0;    // rows owing the clear in some block
  SDL_Rect sdlClip{};  // the clip as SDL was given it

  bool texturesInRows = true;
  std::uint64_t frame = 0;      // counts the frames' clears
  std::size_t notedPixels = 0;  // texture pixels noted in this frame
  NoteStore notes;
  SDL_Texture* readTarget = nullptr;  // textures are read back through it, kReadWidth × kReadRows

  ~Rows() {
    if (readTarget) SDL_DestroyTexture(readTarget);
  }

  std::uint32_t Pixel(Color c) const {
    return static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
           static_cast<std::uint32_t>(c.g) << 8 | c.b;
  }

  // Clears the blocks of `row` whose bits are set in `bits`, each stretch of neighbouring
  // blocks in one fill.
  void ClearBlocks(std::uint32_t* row, std::uint64_t bits) const {
    while (bits) {
      const int b = __builtin_ctzll(bits);
      const std::uint64_t from = bits >> b;
      const int n = ~from == 0 ? 64 - b : __builtin_ctzll(~from);
      const int x0 = b * blockWidth, x1 = std::min(width, (b + n) * blockWidth);
      FillPixels(row + x0, x1 - x0, clearPixel);
      bits &= ~Span(b, b + n);
    }
  }

  // Before drawing over pixels x0 .. x1-1 of row y: the blocks there still owing the
  // clear get it, except, when `covered` (an opaque fill replaces every pixel of the
  // span), the blocks wholly inside it, which need none.
  void Settle(int y, std::uint32_t* row, int x0, int x1, bool covered) {
    if (!clearPending) return;
    std::uint64_t& o = owed[static_cast<std::size_t>(y)];
    if (!o) return;
    const int b0 = x0 / blockWidth, b1 = (x1 - 1) / blockWidth;  // the blocks met, inclusive
    const std::uint64_t met = o & Span(b0, b1 + 1);
    if (!met) return;
    std::uint64_t toClear = met;
    if (covered) {
      const int in0 = (x0 + blockWidth - 1) / blockWidth, in1 = x1 >= width ? blocks : x1 / blockWidth;
      toClear &= ~Span(in0, in1);
    }
    ClearBlocks(row, toClear);
    o &= ~met;
    if (!o && --rowsLeft == 0) clearPending = false;
  }

  // Bits b0 .. b1-1.
  static std::uint64_t Span(int b0, int b1) {
    if (b1 <= b0) return 0;
    const std::uint64_t upTo = b1 >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << b1) - 1;
    return upTo & ~((std::uint64_t{1} << b0) - 1);
  }

  // Copies rows `sy` .. `sy` + dst.h - 1 of the noted texture to `dst` (clipped; the clear
  // resolved), as SDL's
  // copy of it with blending does: transparent pixels leave what is there, opaque ones
  // replace it, the others blend (BlendPixels).
  void CopyNoted(const TextureNote& n, int sx, int sy, SDL_Rect dst) {
    const std::uint32_t* table = notes.Table(n);
    const std::uint32_t* notePixels = notes.Pixels(n);
    const TextureNote::Run* runs = notes.Runs(n);
    int x0 = dst.x, y0 = dst.y, x1 = dst.x + dst.w, y1 = dst.y + dst.h;
    if (!ClipSpan(x0, y0, x1, y1)) return;
    // Texture column tx lands on output column tx + dx.
    const int dx = dst.x - sx, dy = dst.y - sy;
    for (int y = y0; y < y1; ++y) {
      const int ty = y - dy;
      if (ty < 0 || ty >= n.height) continue;
      std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
      const std::uint32_t first = table[ty], last = table[ty + 1];
      if (first == last) continue;
      for (std::uint32_t i = first; i < last; ++i) {
        const TextureNote::Run& run = runs[i];
        const int from = std::max(run.x + dx, x0), to = std::min(run.x + run.length + dx, x1);
        if (from >= to) continue;
        const std::uint32_t* src = notePixels + run.at + (from - run.x - dx);
        if (run.kind == TextureNote::Kind::Copy)
          std::memcpy(row + from, src, static_cast<std::size_t>(to - from) * 4);
        else
          BlendPixels(row + from, src, to - from);
      }
    }
  }

  // Before SDL draws anything: the rows still waiting for the clear get it now.
  void ResolveClear() {
    if (!clearPending) return;
    clearPending = false;
    for (int y = 0; y < height; ++y)
      if (const std::uint64_t o = owed[static_cast<std::size_t>(y)])
        ClearBlocks(pixels + static_cast<std::ptrdiff_t>(y) * pitch, o);
  }

  // Narrows the pixel span x0 .. x1-1 of rows y0 .. y1-1 to the clip rectangle (or the
  // surface); false when nothing of it is left.
  bool ClipSpan(int& x0, int& y0, int& x1, int& y1) const {
    const SDL_Rect lim = clipped ? clip : SDL_Rect{0, 0, width, height};
    x0 = std::max(x0, lim.x);
    y0 = std::max(y0, lim.y);
    x1 = std::min(x1, lim.x + lim.w);
    y1 = std::min(y1, lim.y + lim.h);
    return x0 < x1 && y0 < y1;
  }

  // Blends `c` over pixels x0 .. x1-1 of rows y0 .. y1-1 (clipped) exactly as SDL's
  // blended fill of an ARGB8888 surface does: the colour premultiplied by its alpha, the
  // pixel's channels scaled by 255 - alpha, each product divided by 255 and truncated.
  // Flat art has long runs of one pixel value, so the last result is reused while the
  // pixel repeats.
  void BlendRows(int x0, int y0, int x1, int y1, Color c) {
    if (!ClipSpan(x0, y0, x1, y1)) return;
    const std::uint32_t a = c.a, inva = 255 - a;
    const std::uint32_t r = c.r * a / 255, g = c.g * a / 255, b = c.b * a / 255;
    std::uint32_t lastIn = 0, lastOut = 0;
    bool known = false;
    for (int y = y0; y < y1; ++y) {
      std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
      Settle(y, row, x0, x1, false);
      for (int x = x0; x < x1;) {
        const std::uint32_t p = row[x];
        if (!known || p != lastIn) {
          known = true;
          lastIn = p;
          const std::uint32_t sa = inva * (p >> 24) / 255 + a, sr = inva * ((p >> 16) & 0xFF) / 255 + r,
                              sg = inva * ((p >> 8) & 0xFF) / 255 + g, sb = inva * (p & 0xFF) / 255 + b;
          lastOut = sa << 24 | sr << 16 | sg << 8 | sb;
        }
        row[x++] = lastOut;
        x = ReplaceRun(row, x, x1, lastIn, lastOut);
      }
    }
  }

  // Fills pixels x0 .. x1-1 of rows y0 .. y1-1 (clipped) with `pixel`, as SDL's fill of
  // that rectangle without blending would.
  void FillRows(int x0, int y0, int x1, int y1, std::uint32_t pixel) {
    if (!ClipSpan(x0, y0, x1, y1)) return;
    for (int y = y0; y < y1; ++y) {
      std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
      Settle(y, row, x0, x1, true);
      FillPixels(row + x0, x1 - x0, pixel);
    }
  }
};

OffscreenRenderer::OffscreenRenderer(SDL_Renderer* renderer, SDL_Surface* surface, void* store)
    : SdlRenderer(renderer, surface, store), rows_(std::make_unique<Rows>()) {
  Rows& m = *rows_;
  m.pixels = static_cast<std::uint32_t*>(surface->pixels);
  m.pitch = surface->pitch / 4;
  m.width = surface->w;
  m.height = surface->h;
  m.blockWidth = (m.width + 63) / 64;
  m.blocks = (m.width + m.blockWidth - 1) / m.blockWidth;
  m.allBlocks = Rows::Span(0, m.blocks);
  m.owed.assign(static_cast<std::size_t>(surface->h), 0);
  m.readTarget = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kReadWidth, kReadRows);
}

OffscreenRenderer::~OffscreenRenderer() = default;

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height) {
  if (width <= 0 || height <= 0) {
    Debug::LogError("render: offscreen size " + std::to_string(width) + "x" + std::to_string(height) +
                    " is not a size");
    return nullptr;
  }
  if (width > kMaxOffscreenSide || height > kMaxOffscreenSide) {
    Debug::LogError("render: offscreen size " + std::to_string(width) + "x" + std::to_string(height) +
                    " is larger than " + std::to_string(kMaxOffscreenSide) + " pixels a side");
    return nullptr;
  }
  // The pixels come zeroed from calloc, which takes fresh pages from the system as they
  // are (SDL's own surface would clear them all once more before the first frame does).
  void* store = std::calloc(static_cast<std::size_t>(height), static_cast<std::size_t>(width) * 4);
  if (store) AskHugePages(store, static_cast<std::size_t>(height) * static_cast<std::size_t>(width) * 4);
  SDL_Surface* s =
      store ? SDL_CreateRGBSurfaceWithFormatFrom(store, width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888)
            : nullptr;
  if (!s) {
    Debug::LogError(std::string("render: could not create an offscreen surface (") +
                    (store ? SDL_GetError() : "out of memory") + ")");
    std::free(store);
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    Debug::LogError(std::string("render: could not create a software renderer (") + SDL_GetError() + ")");
    SDL_FreeSurface(s);
    std::free(store);
    return nullptr;
  }
  return std::unique_ptr<OffscreenRenderer>(new OffscreenRenderer(r, s, store));
}

void OffscreenRenderer::BeforeSdlDraws() const { rows_->ResolveClear(); }

void OffscreenRenderer::Clear(Color c) {
  if (painting()) {
    SdlRenderer::Clear(c);
    return;
  }
  Rows& m = *rows_;
  ++m.frame;
  m.notedPixels = 0;
  m.clearPending = true;
  m.clearPixel = m.Pixel(c);
  std::fill(m.owed.begin(), m.owed.end(), m.allBlocks);
  m.rowsLeft = m.height;
}

void OffscreenRenderer::FillShape(const ShapeDraw& shape) {
  if (shape.color.a == 0) return;
  // Inside a layer's texture everything goes through SDL.
  if (painting()) {
    SdlRenderer::FillShape(shape);
    return;
  }
  Rows& m = *rows_;
  const bool opaque = shape.color.a == 255;
  // An unturned rectangle: the pixels SDL's software fill of it covers (truncated corner
  // and size).
  if (shape.kind == ShapeKind::Rect && std::fmod(shape.rotation, 90.0f) == 0.0f) {
    const bool quarter = std::fmod(std::fabs(shape.rotation), 180.0f) == 90.0f;
    const float w = std::fabs(quarter ? shape.size.y : shape.size.x),
                h = std::fabs(quarter ? shape.size.x : shape.size.y);
    const SDL_FRect rect{shape.centre.x - w * 0.5f, shape.centre.y - h * 0.5f, w, h};
    SDL_RenderFlush(sdlRenderer());
    const int x = static_cast<int>(rect.x), y = static_cast<int>(rect.y);
    const int x1 = x + std::max(static_cast<int>(rect.w), 1), y1 = y + std::max(static_cast<int>(rect.h), 1);
    if (opaque)
      m.FillRows(x, y, x1, y1, m.Pixel(shape.color));
    else
      m.BlendRows(x, y, x1, y1, shape.color);
    return;
  }
  if (!shapesAsRows()) {
    SdlRenderer::FillShape(shape);
    return;
  }
  const std::vector<PixelSpan>& spans = ShapeSpans(shape, m.width, m.height);
  SDL_RenderFlush(sdlRenderer());
  const std::uint32_t pixel = m.Pixel(shape.color);
  for (const PixelSpan& sp : spans) {
    const int x1 = sp.x0 + std::max(sp.x1 - sp.x0, 1), y1 = sp.y + std::max(sp.rows, 1);
    if (opaque)
      m.FillRows(sp.x0, sp.y, x1, y1, pixel);
    else
      m.BlendRows(sp.x0, sp.y, x1, y1, shape.color);
  }
}

void OffscreenRenderer::SetClip(Rect clip) {
  SdlRenderer::SetClip(clip);
  if (painting()) return;
  Rows& m = *rows_;
  const PixelRect p = ClipPixels(clip, {});
  const SDL_Rect r{p.x, p.y, p.w, p.h}, all{0, 0, m.width, m.height};
  m.clipped = true;
  m.sdlClip = r;
  if (!SDL_IntersectRect(&r, &all, &m.clip)) m.clip = {0, 0, 0, 0};
}

void OffscreenRenderer::ResetClip() {
  SdlRenderer::ResetClip();
  if (!painting()) rows_->clipped = false;
}

void OffscreenRenderer::SetBlendTexturesInRows(bool inRows) { rows_->texturesInRows = inRows; }

void OffscreenRenderer::CopyTexture(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst) {
  SDL_Rect from{};
  const TextureNote* note = rows_->texturesInRows && !painting() ? NoteOf(texture, src, from) : nullptr;
  if (!note) {
    SdlRenderer::CopyTexture(texture, src, dst);
    return;
  }
  if (from.w <= 0 || from.h <= 0) return;
  // The copy is not scaled: the part of `dst` the (clipped) source fills.
  const SDL_Rect to{dst.x + (from.x - (src ? src->x : 0)), dst.y + (from.y - (src ? src->y : 0)),
                    std::min(from.w, dst.w), std::min(from.h, dst.h)};
  SDL_RenderFlush(sdlRenderer());
  // As before a copy by SDL, every row owed the clear gets it (the surface then shows the
  // frame so far).
  rows_->ResolveClear();
  rows_->CopyNoted(*note, from.x, from.y, to);
}

const OffscreenRenderer::TextureNote* OffscreenRenderer::NoteOf(SDL_Texture* texture, const SDL_Rect* src,
                                                                SDL_Rect& from) {
  Rows& m = *rows_;
  // Only what SDL's copy blends pixel by pixel with nothing else applied.
  Uint32 format = 0;
  int access = 0, w = 0, h = 0;
  SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  if (SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
      SDL_GetTextureBlendMode(texture, &mode) != 0 || mode != SDL_BLENDMODE_BLEND ||
      SDL_GetTextureAlphaMod(texture, &a) != 0 || a != 255 || SDL_GetTextureColorMod(texture, &r, &g, &b) != 0 ||
      r != 255 || g != 255 || b != 255 || w <= 0 || h <= 0 || w > 65535)
    return nullptr;
  // The part copied: `src` within the texture, as SDL takes it.
  from = {0, 0, w, h};
  if (src && !SDL_IntersectRect(src, &from, &from)) from = {0, 0, 0, 0};
  // A note covers the texture's pixels from its top left corner as far as copies have
  // asked (a text's texture may be larger than its text); its number (from 1) is kept in
  // the texture's user data.
  const int needW = from.x + from.w, needH = from.y + from.h;
  const auto number = reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture));
  TextureNote* mine = nullptr;
  if (number >= 1 && number <= kTextureNotes && m.notes.notes[number - 1].texture == texture) {
    mine = &m.notes.notes[number - 1];
    if (mine->width >= needW && mine->height >= needH) {
      mine->lastFrame = m.frame;
      return mine;
    }
  }
  if (number == kLeftToSdl) return nullptr;
  // Noting reads the texture back: a frame notes only so many pixels, copying the rest
  // through SDL, so that a frame showing many new texts at once does not also read them
  // all back.
  const int noteW = std::max(needW, mine ? mine->width : 0), noteH = std::max(needH, mine ? mine->height : 0);
  // The renderer's first frame (a start-up's) notes nothing.
  const std::size_t pixels = static_cast<std::size_t>(noteW) * static_cast<std::size_t>(noteH);
  if (m.frame <= 1 || (m.notedPixels > 0 && m.notedPixels + pixels > kNotedPixelsPerFrame)) return nullptr;
  NoteStore& store = m.notes;
  // Its own note goes (a new one takes in more of the texture); so does one of this
  // texture's earlier pixels (or of one gone whose place it took), which has no number.
  for (TextureNote& n : store.notes)
    if (n.texture == texture) n.texture = nullptr;
  if (noteW <= 0 || noteH <= 0 || noteW > kReadWidth || !m.readTarget) return nullptr;
  // So do notes not drawn for a couple of frames (their texts have left the screen, or
  // have new pixels), and the rest move down over the room they leave: the stores' pages
  // in use stay as few as what the screen shows.
  std::size_t liveWords = 0;
  for (TextureNote& n : store.notes) {
    if (n.texture && n.lastFrame + 2 < m.frame) n.texture = nullptr;
    if (n.texture) liveWords += n.words;
  }
  if (liveWords < store.wordsUsed) store.Compact(nullptr);
  // A free note, else the one drawn longest ago, unless that was in this frame or the
  // last.
  TextureNote* slot = nullptr;
  for (TextureNote& n : store.notes)
    if (!n.texture) {
      slot = &n;
      break;
    }
  if (!slot) {
    if (!store.LetOldestGo(nullptr, m.frame)) return nullptr;
    for (TextureNote& n : store.notes)
      if (!n.texture) slot = &n;
  }
  m.notedPixels += pixels;
  // The note is made after the others: its row table first, then a strip of rows at a
  // time; where the stores have no room, the notes drawn longest ago go and the rest
  // move down, and when none may go the texture is left to SDL while its pixels last.
  const auto leaveToSdl = [&]() -> const TextureNote* {
    slot->texture = nullptr;
    SDL_SetTextureUserData(texture, reinterpret_cast<void*>(kLeftToSdl));
    return nullptr;
  };
  slot->texture = texture;
  slot->lastFrame = m.frame;
  slot->width = noteW;
  slot->height = noteH;
  slot->runs = 0;
  slot->words = 0;
  const std::size_t tableWords = static_cast<std::size_t>(noteH) + 1;
  if (store.wordsUsed + tableWords > kNoteWords) store.Compact(nullptr);
  while (store.wordsUsed + tableWords > kNoteWords) {
    if (!store.LetOldestGo(slot, m.frame)) return leaveToSdl();
    store.Compact(nullptr);
  }
  slot->wordsAt = store.wordsUsed;
  slot->runsAt = store.runsUsed;
  slot->words = tableWords;
  bool compacted = false;
  for (int y0 = 0; y0 < noteH; y0 += kReadRows) {
    const int y1 = std::min(noteH, y0 + kReadRows);
    if (!ReadTexture(texture, y0, noteW, y1 - y0)) {
      slot->texture = nullptr;
      return nullptr;
    }
    // No room from row `at` on: first the room of notes let go is taken back, then
    // older notes go.
    for (int at = y0;
         !store.TakeRows(*slot, store.readBack.get() + static_cast<std::ptrdiff_t>(at - y0) * noteW, at, y1, at);) {
      if (compacted && !store.LetOldestGo(slot, m.frame)) return leaveToSdl();
      store.Compact(slot);
      compacted = true;
    }
  }
  store.wordsUsed = slot->wordsAt + slot->words;
  store.runsUsed = slot->runsAt + slot->runs;
  SDL_SetTextureUserData(texture, reinterpret_cast<void*>(static_cast<std::uintptr_t>(slot - store.notes) + 1));
  return slot;
}

bool OffscreenRenderer::ReadTexture(SDL_Texture* texture, int y0, int width, int rows) {
  Rows& m = *rows_;
  // A streaming texture's pixels are read where they lie: copying a texture to another
  // target than its last makes SDL tie its pixels to that target anew, which allocates.
  int access = 0;
  void* pixels = nullptr;
  int pitch = 0;
  const SDL_Rect part{0, y0, width, rows};
  if (SDL_QueryTexture(texture, nullptr, &access, nullptr, nullptr) == 0 && access == SDL_TEXTUREACCESS_STREAMING &&
      SDL_LockTexture(texture, &part, &pixels, &pitch) == 0) {
    for (int y = 0; y < rows; ++y)
      std::memcpy(m.notes.readBack.get() + static_cast<std::ptrdiff_t>(y) * width,
                  static_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch,
                  static_cast<std::size_t>(width) * 4);
    SDL_UnlockTexture(texture);
    return true;
  }
  SDL_Renderer* r = sdlRenderer();
  if (SDL_SetRenderTarget(r, m.readTarget) != 0) return false;
  // Copied unblended, so the target holds the texture's pixels as they are.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  const SDL_Rect from{0, y0, width, rows}, to{0, 0, width, rows};
  bool ok = SDL_RenderCopy(r, texture, &from, &to) == 0 &&
            SDL_RenderReadPixels(r, &to, SDL_PIXELFORMAT_ARGB8888, m.notes.readBack.get(), width * 4) == 0;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ok = SDL_SetRenderTarget(r, nullptr) == 0 && ok;
  // A target change drops the clip: put back the one in force.
  if (m.clipped) SDL_RenderSetClipRect(r, &m.sdlClip);
  return ok;
}

}  // namespace slant
