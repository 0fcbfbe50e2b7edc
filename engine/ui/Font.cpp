#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/core/Log.h"
#include "stb_truetype.h"

namespace Korvane {

struct FontInfo {
  stbtt_fontinfo info;
};

namespace {
constexpr int ATLAS_WIDTH = 2048;
constexpr int ATLAS_MAX_HEIGHT = 4096;
constexpr unsigned char ON_EDGE = 128;
constexpr size_t MAX_FONT_BYTES = 32u << 20;
constexpr float STRIKE_SLACK = 1.3f;  // a strike may be drawn up to this much larger than it was rendered

// Everything the game writes: ASCII, Latin-1, and the few typographic signs its texts and icons use.
void CharacterSet(std::vector<uint32_t>& out) {
  for (uint32_t c = 32; c < 127; ++c) out.push_back(c);
  for (uint32_t c = 160; c < 256; ++c) out.push_back(c);
  const uint32_t extra[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2191,
                            0x2192, 0x2193, 0x2212, 0x25B2, 0x25B6, 0x25BC, 0x25C0, 0x2605, 0x2713, 0x2715, 0x266A};
  out.insert(out.end(), std::begin(extra), std::end(extra));
}

// Which glyphs each strike carries: the small ones everything; the large one ASCII and signs (accented
// letters stop below it); the largest only what big numbers are written with.
bool InStrike(int strike, uint32_t cp) {
  if (strike < Font::STRIKE_COUNT - 2) return true;
  if (strike == Font::STRIKE_COUNT - 2) return cp < 0xC0 || cp == 0xD7 || cp > 0xFF;
  return (cp >= '0' && cp <= '9') || cp == '+' || cp == '-' || cp == ',' || cp == '.' || cp == '%' || cp == ':' ||
         cp == '/' || cp == 'x' || cp == 0xD7 || cp == 0x2212;
}

struct Bitmap {
  int glyph = 0, strike = 0;
  int w = 0, h = 0, x = 0, y = 0;  // y from the top of the atlas
  int xoff = 0, yoff = 0;
  bool outline = false;
  std::vector<uint8_t> alpha;  // w*h, top row first
};
}  // namespace

Font::Font() { latin_.fill(-1); }
Font::~Font() = default;

Font& Font::Default() {
  static Font font;
  static std::once_flag loaded;  // a start-up thread may be building it already: wait for that one
  std::call_once(loaded, [] { font.LoadFile(DefaultPath()); });
  return font;
}

std::string Font::DefaultPath() { return std::string(KORVANE_DATA_DIR) + "/fonts/DejaVuSans-Bold.ttf"; }

bool Font::LoadFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    Log::Error("Font file not found: " + path);
    return false;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[16384];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof(chunk), f)) > 0) {
    if (bytes.size() + n > MAX_FONT_BYTES) {
      std::fclose(f);
      Log::Error("Font file too large: " + path);
      return false;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  std::fclose(f);
  return LoadMemory(std::move(bytes), path);
}

bool Font::LoadMemory(std::vector<uint8_t> bytes, std::string_view nameForLog) {
  loaded_ = false;
  ++generation_;
  glyphs_.clear();
  atlas_.reset();
  latin_.fill(-1);
  fallback_ = -1;
  data_ = std::move(bytes);
  info_ = std::make_unique<FontInfo>();
  int offset = data_.size() >= 12 ? stbtt_GetFontOffsetForIndex(data_.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&info_->info, data_.data(), offset)) {
    Log::Error(std::string("Not a usable font: ") + std::string(nameForLog));
    data_.clear();
    return false;
  }
  if (!Build()) {
    Log::Error(std::string("Font atlas could not be built: ") + std::string(nameForLog));
    glyphs_.clear();
    return false;
  }
  loaded_ = true;
  return true;
}

bool Font::Build() {
  const stbtt_fontinfo* info = &info_->info;
  scale_ = stbtt_ScaleForMappingEmToPixels(info, 1.f);
  int asc, desc, gap;
  stbtt_GetFontVMetrics(info, &asc, &desc, &gap);
  ascent_ = asc * scale_;
  descent_ = desc * scale_;
  lineGap_ = gap * scale_;

  std::vector<uint32_t> codepoints;
  CharacterSet(codepoints);
  std::sort(codepoints.begin(), codepoints.end());
  for (uint32_t cp : codepoints) {
    int index = stbtt_FindGlyphIndex(info, int(cp));
    if (index == 0 && cp != '?') continue;
    Glyph g;
    g.codepoint = cp;
    g.index = index;
    int adv, lsb;
    stbtt_GetGlyphHMetrics(info, index, &adv, &lsb);
    g.advance = adv * scale_;
    g.visible = !stbtt_IsGlyphEmpty(info, index);
    glyphs_.push_back(g);
  }

  std::vector<uint8_t> alpha;
  int height = 0;
  if (!ReadCachedAtlas(alpha, height)) {
    if (!RenderAtlas(alpha, height)) return false;
    WriteCachedAtlas(alpha, height);
  }
  // Every texel is white with a coverage: one byte a texel holds all of it.
  atlas_ = std::make_shared<Texture>(ATLAS_WIDTH, height, "UiFontAtlas", TextureFormat::Alpha8);
  atlas_->SetPixels(alpha.data(), alpha.size());

  for (size_t i = 0; i < glyphs_.size(); ++i) {
    if (glyphs_[i].codepoint < 256) latin_[glyphs_[i].codepoint] = int16_t(i);
    if (glyphs_[i].codepoint == '?') fallback_ = int(i);
  }
  if (fallback_ < 0) return false;
  int x0, y0, x1, y1;
  if (latin_['H'] >= 0 && stbtt_GetGlyphBox(info, glyphs_[latin_['H']].index, &x0, &y0, &x1, &y1))
    capHeight_ = y1 * scale_;
  if (capHeight_ <= 0) capHeight_ = ascent_ * 0.75f;
  return true;
}

// Every visible glyph at every strike, from its distance field, shelf-packed into one coverage atlas
// (a byte a texel); fills in the glyphs' boxes and the white patch.
bool Font::RenderAtlas(std::vector<uint8_t>& alpha, int& height) {
  const stbtt_fontinfo* info = &info_->info;
  // Render every visible glyph at every strike from its distance field: the fill edge sits on the outline
  // of the letter, the outline's edge OUTLINE_EM further out, both smoothed over about a pixel.
  std::vector<Bitmap> bitmaps;
  for (int s = 0; s < STRIKE_COUNT; ++s) {
    const float size = STRIKE_SIZES[s];
    const float outlinePx = OUTLINE_EM * size;
    const int pad = int(std::ceil(outlinePx)) + 2;
    const float distScale = float(ON_EDGE) / pad;  // field units per pixel
    for (size_t gi = 0; gi < glyphs_.size(); ++gi) {
      Glyph& g = glyphs_[gi];
      if (!g.visible) continue;
      if (!InStrike(s, g.codepoint)) continue;
      int w = 0, h = 0, xoff = 0, yoff = 0;
      unsigned char* sdf =
          stbtt_GetGlyphSDF(info, scale_ * size, g.index, pad, ON_EDGE, distScale, &w, &h, &xoff, &yoff);
      if (!sdf) continue;
      Bitmap fill, line;
      fill.glyph = line.glyph = int(gi);
      fill.strike = line.strike = s;
      fill.w = line.w = w;
      fill.h = line.h = h;
      fill.xoff = line.xoff = xoff;
      fill.yoff = line.yoff = yoff;
      line.outline = true;
      fill.alpha.resize(size_t(w) * h);
      line.alpha.resize(size_t(w) * h);
      for (int i = 0; i < w * h; ++i) {
        float outside = (float(ON_EDGE) - float(sdf[i])) / distScale;  // pixels outside the letter's edge
        fill.alpha[i] = uint8_t(std::clamp(0.5f - outside, 0.f, 1.f) * 255.f + 0.5f);
        line.alpha[i] = uint8_t(std::clamp((outlinePx + 0.75f - outside) / 1.5f, 0.f, 1.f) * 255.f + 0.5f);
      }
      stbtt_FreeSDF(sdf, nullptr);
      g.inStrike[s] = true;
      bitmaps.push_back(std::move(fill));
      bitmaps.push_back(std::move(line));
    }
  }

  // Shelf packing, tallest first; 1 pixel of space between pictures keeps bilinear samples apart.
  std::vector<Bitmap*> order;
  for (Bitmap& b : bitmaps) order.push_back(&b);
  std::stable_sort(order.begin(), order.end(), [](const Bitmap* a, const Bitmap* b) { return a->h > b->h; });
  const int whiteSize = 4;
  int x = 1 + whiteSize + 1, y = 1, shelf = whiteSize;
  for (Bitmap* b : order) {
    if (x + b->w + 1 > ATLAS_WIDTH) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    b->x = x;
    b->y = y;
    x += b->w + 1;
    shelf = std::max(shelf, b->h);
  }
  // GLES 3 takes any texture size, so the atlas is only as tall as its shelves.
  height = (y + shelf + 1 + 15) & ~15;
  if (height > ATLAS_MAX_HEIGHT) return false;

  alpha.assign(size_t(ATLAS_WIDTH) * height, 0);
  auto put = [&](int px, int rowFromTop, uint8_t a) { alpha[size_t(height - 1 - rowFromTop) * ATLAS_WIDTH + px] = a; };
  for (int yy = 0; yy < whiteSize; ++yy)
    for (int xx = 0; xx < whiteSize; ++xx) put(1 + xx, 1 + yy, 255);
  whiteUv_ = Vector2((1 + whiteSize * 0.5f) / ATLAS_WIDTH, (height - 1 - whiteSize * 0.5f) / height);
  for (const Bitmap& b : bitmaps) {
    for (int row = 0; row < b.h; ++row)
      for (int col = 0; col < b.w; ++col) put(b.x + col, b.y + row, b.alpha[size_t(row) * b.w + col]);
    Glyph& g = glyphs_[b.glyph];
    const float size = STRIKE_SIZES[b.strike];
    Box& box = b.outline ? g.outline[b.strike] : g.fill[b.strike];
    box.x0 = b.xoff / size;
    box.x1 = (b.xoff + b.w) / size;
    box.y1 = -b.yoff / size;
    box.y0 = -(b.yoff + b.h) / size;
    box.u0 = float(b.x) / ATLAS_WIDTH;
    box.u1 = float(b.x + b.w) / ATLAS_WIDTH;
    box.v1 = float(height - b.y) / height;
    box.v0 = float(height - b.y - b.h) / height;
  }
  return true;
}

// ---- the atlas kept between runs ----
// A header, each glyph's codepoint, strikes and boxes, then the atlas (a byte a texel). It is taken only when the
// font's bytes, the build's settings and the glyph list are those it was made from and its checksum
// holds; anything else (missing, foreign, truncated, damaged) is rendered afresh and written again.

namespace {
constexpr char CACHE_MAGIC[8] = {'K', 'V', 'F', 'A', 'T', 'L', 'S', '1'};
constexpr uint32_t CACHE_VERSION = 2;  // 1 kept four bytes a texel

struct CacheHeader {
  char magic[8];
  uint32_t version;
  uint32_t glyphCount;
  uint64_t fontHash;
  uint64_t settingsHash;
  uint64_t payloadHash;
  int32_t height;
  float whiteU, whiteV;
  uint32_t reserved;
};

struct CachedGlyph {
  uint32_t codepoint;
  uint8_t inStrike[Font::STRIKE_COUNT];
  Font::Box fill[Font::STRIKE_COUNT];
  Font::Box outline[Font::STRIKE_COUNT];
};

// No padding: every byte written, and checksummed, is a value.
static_assert(sizeof(CachedGlyph) == 4 + Font::STRIKE_COUNT + 2 * Font::STRIKE_COUNT * sizeof(Font::Box));
static_assert(sizeof(CacheHeader) == 56);

uint64_t Hash(const void* data, size_t bytes, uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const uint8_t*>(data);
  size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {  // a word at a time: the atlas is megabytes
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 1099511628211ull;
    h ^= h >> 29;
  }
  for (; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

uint64_t SettingsHash() {
  uint64_t h = Hash(Font::STRIKE_SIZES.data(), sizeof(float) * Font::STRIKE_COUNT);
  const float outline = Font::OUTLINE_EM;
  const int32_t settings[] = {ATLAS_WIDTH, ATLAS_MAX_HEIGHT, ON_EDGE, int32_t(sizeof(CachedGlyph))};
  h = Hash(&outline, sizeof outline, h);
  return Hash(settings, sizeof settings, h);
}

std::string& CachePath() {
  static std::string path;
  return path;
}
}  // namespace

void Font::SetAtlasCacheFile(std::string path) { CachePath() = std::move(path); }

bool Font::ReadCachedAtlas(std::vector<uint8_t>& alpha, int& height) {
  if (CachePath().empty()) return false;
  FILE* f = std::fopen(CachePath().c_str(), "rb");
  if (!f) return false;
  CacheHeader h{};
  std::vector<CachedGlyph> cached;
  bool ok = std::fread(&h, sizeof h, 1, f) == 1 && std::memcmp(h.magic, CACHE_MAGIC, sizeof CACHE_MAGIC) == 0 &&
            h.version == CACHE_VERSION && h.glyphCount == glyphs_.size() &&
            h.fontHash == Hash(data_.data(), data_.size()) && h.settingsHash == SettingsHash() && h.height > 0 &&
            h.height <= ATLAS_MAX_HEIGHT;
  if (ok) {
    cached.resize(h.glyphCount);
    alpha.resize(size_t(ATLAS_WIDTH) * size_t(h.height));
    ok = std::fread(cached.data(), sizeof(CachedGlyph), cached.size(), f) == cached.size() &&
         std::fread(alpha.data(), 1, alpha.size(), f) == alpha.size() && std::fgetc(f) == EOF;
  }
  std::fclose(f);
  if (ok)
    ok = Hash(alpha.data(), alpha.size(), Hash(cached.data(), cached.size() * sizeof(CachedGlyph))) == h.payloadHash;
  for (size_t i = 0; ok && i < cached.size(); ++i) ok = cached[i].codepoint == glyphs_[i].codepoint;
  if (!ok) {
    Log::Info("The text atlas kept in " + CachePath() + " does not fit this font; it is built again.");
    alpha.clear();
    return false;
  }
  for (size_t i = 0; i < cached.size(); ++i) {
    Glyph& g = glyphs_[i];
    for (int s = 0; s < STRIKE_COUNT; ++s) {
      g.inStrike[s] = cached[i].inStrike[s] != 0;
      g.fill[s] = cached[i].fill[s];
      g.outline[s] = cached[i].outline[s];
    }
  }
  height = h.height;
  whiteUv_ = Vector2(h.whiteU, h.whiteV);
  return true;
}

void Font::WriteCachedAtlas(const std::vector<uint8_t>& alpha, int height) const {
  if (CachePath().empty()) return;
  std::vector<CachedGlyph> cached(glyphs_.size());
  for (size_t i = 0; i < glyphs_.size(); ++i) {
    CachedGlyph& c = cached[i];
    c.codepoint = glyphs_[i].codepoint;
    for (int s = 0; s < STRIKE_COUNT; ++s) {
      c.inStrike[s] = glyphs_[i].inStrike[s] ? 1 : 0;
      c.fill[s] = glyphs_[i].fill[s];
      c.outline[s] = glyphs_[i].outline[s];
    }
  }
  CacheHeader h{};
  std::memcpy(h.magic, CACHE_MAGIC, sizeof CACHE_MAGIC);
  h.version = CACHE_VERSION;
  h.glyphCount = uint32_t(glyphs_.size());
  h.fontHash = Hash(data_.data(), data_.size());
  h.settingsHash = SettingsHash();
  h.payloadHash = Hash(alpha.data(), alpha.size(), Hash(cached.data(), cached.size() * sizeof(CachedGlyph)));
  h.height = height;
  h.whiteU = whiteUv_.x;
  h.whiteV = whiteUv_.y;
  // Beside the file, then renamed over it: a reader never sees half a file.
  const std::string temporary = CachePath() + ".tmp";
  FILE* f = std::fopen(temporary.c_str(), "wb");
  bool ok = f && std::fwrite(&h, sizeof h, 1, f) == 1 &&
            std::fwrite(cached.data(), sizeof(CachedGlyph), cached.size(), f) == cached.size() &&
            std::fwrite(alpha.data(), 1, alpha.size(), f) == alpha.size();
  if (f && std::fclose(f) != 0) ok = false;
  if (ok && std::rename(temporary.c_str(), CachePath().c_str()) == 0) return;
  std::remove(temporary.c_str());
  Log::Warning("The text atlas could not be kept in " + CachePath() + "; the next start builds it again.");
}

const Font::Glyph* Font::Find(uint32_t cp) const {
  if (!loaded_) return nullptr;
  if (cp < 256) {
    int i = latin_[cp];
    return &glyphs_[i >= 0 ? i : fallback_];
  }
  auto it =
      std::lower_bound(glyphs_.begin(), glyphs_.end(), cp, [](const Glyph& g, uint32_t c) { return g.codepoint < c; });
  if (it != glyphs_.end() && it->codepoint == cp) return &*it;
  return &glyphs_[fallback_];
}

float Font::Kerning(const Glyph& left, const Glyph& right) const {
  if (!loaded_) return 0;
  return stbtt_GetGlyphKernAdvance(&info_->info, left.index, right.index) * scale_;
}

int Font::PickStrike(const Glyph& glyph, float pixelSize) const {
  int largest = -1;
  for (int s = 0; s < STRIKE_COUNT; ++s) {
    if (!glyph.inStrike[s]) continue;
    if (STRIKE_SIZES[s] * STRIKE_SLACK >= pixelSize) return s;
    largest = s;
  }
  return largest;
}

}  // namespace Korvane
