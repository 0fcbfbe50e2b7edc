// The game's font, rendered once at load into one atlas texture (or read back from the file it was
// kept in): every glyph at a few pixel sizes
// ("strikes"), each as a fill and as an outline silhouette (the fill grown by OUTLINE_EM). A text picks
// the strike nearest its size on screen, so edges stay sharp from small labels to big numbers. The atlas
// also holds a white patch that untextured shapes draw from, so they batch with text.
// The font is bundled in the game's data folder (fonts/DejaVuSans-Bold.ttf), never read from the system.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/UiGeometry.h"

namespace Korvane {

struct FontInfo;

class Font {
 public:
  static constexpr int STRIKE_COUNT = 4;
  // Em sizes in pixels. The largest holds only digits and the signs numbers use, for big scores and counts.
  static constexpr std::array<float, STRIKE_COUNT> STRIKE_SIZES{18.f, 34.f, 72.f, 150.f};
  static constexpr float OUTLINE_EM = 0.09f;  // outline thickness as a fraction of the font size

  // A glyph picture: its box in em units (y up from the baseline, x from the pen) and its place in the atlas.
  struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  };
  struct Glyph {
    uint32_t codepoint = 0;
    int index = 0;         // the font's glyph index, for kerning
    float advance = 0;     // em units
    bool visible = false;  // false for blanks
    std::array<bool, STRIKE_COUNT> inStrike{};
    std::array<Box, STRIKE_COUNT> fill{};
    std::array<Box, STRIKE_COUNT> outline{};
  };

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The game's font, loaded from the data folder on first use (from any thread: a start-up thread may
  // build it while the window opens). If it cannot be read the failure is logged once and texts lay
  // out empty.
  static Font& Default();
  static std::string DefaultPath();
  // A file the built atlas is kept in between runs (empty, the default: none). A load whose font,
  // settings and glyphs match the file's takes the atlas from it instead of rendering every glyph's
  // distance field; a missing, foreign or damaged file is rendered afresh and written again.
  static void SetAtlasCacheFile(std::string path);

  // False (with a log line) when the file is missing or not a usable font.
  bool LoadFile(const std::string& path);
  bool LoadMemory(std::vector<uint8_t> bytes, std::string_view nameForLog);
  bool IsLoaded() const { return loaded_; }
  uint32_t Generation() const { return generation_; }  // grows on every load

  // The glyph for a codepoint; characters the font lacks show as '?'. Null only when nothing is loaded.
  const Glyph* Find(uint32_t codepoint) const;
  float Kerning(const Glyph& left, const Glyph& right) const;  // em units
  // The strike to draw a glyph from at this em size in screen pixels: the smallest that is not much
  // smaller than the size, or the largest that has the glyph.
  int PickStrike(const Glyph& glyph, float pixelSize) const;

  float Ascent() const { return ascent_; }    // em units
  float Descent() const { return descent_; }  // em units, negative
  float LineGap() const { return lineGap_; }
  float CapHeight() const { return capHeight_; }  // height of capitals and digits above the baseline
  const TexturePtr& Atlas() const { return atlas_; }
  // A uv point inside the atlas's white patch.
  Vector2 WhiteUv() const { return whiteUv_; }
  int GlyphCount() const { return int(glyphs_.size()); }

 private:
  bool Build();
  bool RenderAtlas(std::vector<uint8_t>& alpha, int& height);
  bool ReadCachedAtlas(std::vector<uint8_t>& alpha, int& height);
  void WriteCachedAtlas(const std::vector<uint8_t>& alpha, int height) const;

  std::vector<uint8_t> data_;
  std::unique_ptr<FontInfo> info_;
  TexturePtr atlas_;
  std::vector<Glyph> glyphs_;         // sorted by codepoint
  std::array<int16_t, 256> latin_{};  // index into glyphs_ for codepoints below 256, -1 if none
  int fallback_ = -1;
  float scale_ = 1;  // font units to em units
  float ascent_ = 0, descent_ = 0, lineGap_ = 0, capHeight_ = 0;
  Vector2 whiteUv_{0, 0};
  uint32_t generation_ = 0;
  bool loaded_ = false;
};

}  // namespace Korvane
