/*
 * Turns a UTF-8 string into textured glyph quads. One pass moves a pen over the codepoints,
 * breaking lines and recording an entry per visible glyph; a second pass shifts the entries for
 * alignment, once the line widths are known. The result is cached under a key of the values the
 * layout reads, so the setters have nothing to invalidate. Drawing brings the cache up to date for
 * its rectangle, then walks the same entries up to three times, for shadow, outline and fill.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace Korvane {
namespace {
constexpr uint32_t REPLACEMENT = 0xFFFD;

// Next codepoint of UTF-8 text; malformed bytes give the replacement character and advance by one.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  // Covers stray continuation bytes and sequences cut off by the end of the text, so the loop
  // below never reads past it.
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return REPLACEMENT;
  }
  // Keeps the lead byte's payload bits: 5, 4 or 3 for 1, 2 or 3 extra bytes. E2 82 AC starts as 2,
  // becomes 0x82, then 0x20AC.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char n = static_cast<unsigned char>(s[i + k]);
    if ((n & 0xC0) != 0x80) {
      ++i;
      return REPLACEMENT;
    }
    cp = (cp << 6) | (n & 0x3F);
  }
  i += extra + 1;
  return cp;
}

bool IsUpper(TextAnchor a) { return a == TextAnchor::UpperLeft || a == TextAnchor::UpperCenter || a == TextAnchor::UpperRight; }
bool IsLower(TextAnchor a) { return a == TextAnchor::LowerLeft || a == TextAnchor::LowerCenter || a == TextAnchor::LowerRight; }
bool IsLeft(TextAnchor a) { return a == TextAnchor::UpperLeft || a == TextAnchor::MiddleLeft || a == TextAnchor::LowerLeft; }
bool IsRight(TextAnchor a) { return a == TextAnchor::UpperRight || a == TextAnchor::MiddleRight || a == TextAnchor::LowerRight; }
}  // namespace

Text::Text() { raycastTarget_ = false; }

void Text::Reserve(size_t characters) {
  text_.reserve(characters);
  quads_.reserve(characters);
}

void Text::SetText(std::string_view text) {
  // Equal text leaves the version alone, so setting the same string every frame costs a comparison
  // and no new layout.
  if (text == text_) return;
  text_.assign(text.data(), text.size());
  ++version_;
}

const Font& Text::GetFont() const { return font_ ? *font_ : Font::Default(); }

// Walks the pen as the layout does but breaks only at newlines. The last line adds its ascent and
// descent without a line gap, and a trailing newline counts as one more line.
Vector2 Text::PreferredSize() const {
  const Font& f = GetFont();
  if (!f.IsLoaded() || text_.empty()) return Vector2(0, 0);
  const float lineH = (f.Ascent() - f.Descent() + f.LineGap()) * fontSize_ * lineSpacing_;
  float pen = 0, widest = 0;
  int lines = 1;
  const Font::Glyph* prev = nullptr;
  for (size_t i = 0; i < text_.size();) {
    uint32_t cp = NextCodepoint(text_, i);
    if (cp == '\n') {
      widest = std::max(widest, pen);
      pen = 0;
      prev = nullptr;
      ++lines;
      continue;
    }
    const Font::Glyph* g = f.Find(cp);
    if (prev) pen += f.Kerning(*prev, *g) * fontSize_;
    pen += g->advance * fontSize_;
    prev = g;
  }
  widest = std::max(widest, pen);
  return Vector2(widest, (lines - 1) * lineH + (f.Ascent() - f.Descent()) * fontSize_);
}

void Text::EnsureLayout(const UiRect& rect) const {
  const Font& f = GetFont();
  // The rectangle's position is left out because entries are relative to its corner: a moving text
  // keeps its layout. The font's generation is in the key because the entries hold pointers to its
  // glyphs. A new setting that affects layout must be added here.
  LayoutKey key{version_, &f, f.Generation(), fontSize_, lineSpacing_, rect.width, rect.height, alignment_, wrap_};
  if (key == key_) return;
  // Stored before the early return, so an empty result is cached too, with zero lines.
  key_ = key;
  quads_.clear();
  lineWidths_.clear();
  if (!f.IsLoaded() || text_.empty() || fontSize_ <= 0) return;

  const float em = fontSize_;
  const float lineH = (f.Ascent() - f.Descent() + f.LineGap()) * em * lineSpacing_;
  const float limit = wrap_ ? rect.width : INFINITY;
  float pen = 0;
  int line = 0;
  const Font::Glyph* prev = nullptr;
  // The last space of the current line: where to break, the line's width before it, the next word's start.
  size_t breakQuad = 0;
  float breakWidth = 0, breakPen = -1;

  for (size_t i = 0; i < text_.size();) {
    uint32_t cp = NextCodepoint(text_, i);
    if (cp == '\n') {
      lineWidths_.push_back(pen);
      ++line;
      pen = 0;
      prev = nullptr;
      breakPen = -1;
      continue;
    }
    const Font::Glyph* g = f.Find(cp);
    if (prev) pen += f.Kerning(*prev, *g) * em;
    // With a limit of 100, letters 20 wide and a space of 10, "aaa bbb" has its break at 60 and
    // the next word at 70. The second b would end at 110, so the first b moves from 70 to 0 and
    // the pen from 90 to 20. A word with no space before it on its line runs past the limit
    // instead of being split.
    if (cp != ' ' && breakPen >= 0 && pen + g->advance * em > limit) {
      // Wrap at the last space: the word so far moves down to a new line.
      lineWidths_.push_back(breakWidth);
      ++line;
      for (size_t q = breakQuad; q < quads_.size(); ++q) {
        quads_[q].line = line;
        quads_[q].x -= breakPen;
      }
      pen -= breakPen;
      breakPen = -1;
    }
    if (cp == ' ') {
      breakQuad = quads_.size();
      breakWidth = pen;
      breakPen = pen + g->advance * em;
    }
    if (g->visible) quads_.push_back(Placed{line, pen, 0, g});
    pen += g->advance * em;
    prev = g;
  }
  lineWidths_.push_back(pen);

  const int lines = int(lineWidths_.size());
  const float capH = f.CapHeight() * em;
  float baseline0;
  // Baselines are measured upwards from the bottom of the box. For the middle rows, one line with
  // capitals 30 high in a box of 100 gets its baseline at 50 + 15 - 30 = 35, so the capitals span
  // 35 to 65.
  if (IsUpper(alignment_)) baseline0 = rect.height - f.Ascent() * em;
  else if (IsLower(alignment_)) baseline0 = -f.Descent() * em + (lines - 1) * lineH;
  else baseline0 = rect.height * 0.5f + (capH + (lines - 1) * lineH) * 0.5f - capH;  // capitals centred
  for (Placed& q : quads_) {
    float w = lineWidths_[q.line];
    q.x += IsLeft(alignment_) ? 0.f : IsRight(alignment_) ? rect.width - w : (rect.width - w) * 0.5f;
    q.y = baseline0 - q.line * lineH;
  }
}

int Text::LineCount(const UiRect& rect) const {
  EnsureLayout(rect);
  return int(lineWidths_.size());
}

int Text::GlyphQuadCount(const UiRect& rect) const {
  EnsureLayout(rect);
  return int(quads_.size());
}

// Expects the layout to be current for the frame's rectangle, since it reads the cached entries as
// they are.
void Text::Emit(UiDrawList& list, const UiFrame& frame, const Vector2& offset, Color32 color, bool outline,
                float pixelSize) const {
  const Font& f = GetFont();
  const Texture* atlas = f.Atlas().get();
  const Vector2 origin = frame.rect.Min() + offset;
  for (const Placed& q : quads_) {
    int strike = f.PickStrike(*q.glyph, pixelSize);
    if (strike < 0) continue;
    const Font::Box& b = outline ? q.glyph->outline[strike] : q.glyph->fill[strike];
    Vector2 p0 = origin + Vector2(q.x + b.x0 * fontSize_, q.y + b.y0 * fontSize_);
    Vector2 p1 = origin + Vector2(q.x + b.x1 * fontSize_, q.y + b.y1 * fontSize_);
    // Asked for per glyph, because a full batch may end between two glyphs and the indices then
    // restart.
    uint32_t base = list.BeginShape(atlas, 4);
    list.AddVertex(frame.toScreen.Apply(p0), Vector2(b.u0, b.v0), color);
    list.AddVertex(frame.toScreen.Apply(Vector2(p1.x, p0.y)), Vector2(b.u1, b.v0), color);
    list.AddVertex(frame.toScreen.Apply(p1), Vector2(b.u1, b.v1), color);
    list.AddVertex(frame.toScreen.Apply(Vector2(p0.x, p1.y)), Vector2(b.u0, b.v1), color);
    list.AddTriangle(base, base + 1, base + 2);
    list.AddTriangle(base, base + 2, base + 3);
  }
}

void Text::Populate(UiDrawList& list, const UiFrame& frame, const UiTint& tint) const {
  EnsureLayout(frame.rect);
  if (quads_.empty()) return;
  Vector2 axes = frame.toScreen.AxisScale();
  // Averages the two axes to pick a glyph strike: size 48 under scales of 0.5 and 1 gives 36. The
  // negated test below also rejects NaN.
  float pixelSize = fontSize_ * (axes.x + axes.y) * 0.5f;
  if (!(pixelSize > 0)) return;
  bool outline = outlineColor_.a > 0;
  // Drawn from back to front. The shadow uses the outline's shape when there is one, so it matches
  // the whole silhouette.
  if (shadowColor_.a > 0) Emit(list, frame, shadowOffset_, tint.Apply(shadowColor_).ToColor32(), outline, pixelSize);
  if (outline) Emit(list, frame, Vector2(0), tint.Apply(outlineColor_).ToColor32(), true, pixelSize);
  Emit(list, frame, Vector2(0), tint.Apply(color_).ToColor32(), false, pixelSize);
}

bool Text::SetUiProperty(UiProperty p, float v) {
  if (p == UiProperty::FontSize) {
    // Goes through the setter, so a curve that dips below zero gives size 0, which lays out
    // nothing.
    SetFontSize(v);
    return true;
  }
  return Graphic::SetUiProperty(p, v);
}

bool Text::GetUiProperty(UiProperty p, float& v) const {
  if (p == UiProperty::FontSize) {
    v = fontSize_;
    return true;
  }
  return Graphic::GetUiProperty(p, v);
}

}  // namespace Korvane
