// A text in the game's font: size in reference units (the em size), colour, nine-way alignment inside its
// rectangle, optional word wrap, and an outline and a drop shadow that keep numbers legible over the
// road. Layout is redone only when the text or its box changes, into storage the text keeps, so a
// steady frame does not allocate.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace Korvane {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
 public:
  Text();

  const std::string& GetText() const { return text_; }
  // Reuses the text's storage; no allocation when the new text fits the old capacity.
  void SetText(std::string_view text);
  // Room for texts of this many characters, so a number that grows a digit does not allocate.
  void Reserve(size_t characters);
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size > 0 ? size : 0; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  bool Wrap() const { return wrap_; }
  void SetWrap(bool wrap) { wrap_ = wrap; }
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }
  // Null means the game's default font.
  void SetFont(const Font* font) { font_ = font; }
  const Font& GetFont() const;

  // A dark outline keeps the text legible over anything; its thickness is the font's (Font::OUTLINE_EM).
  // A transparent colour draws none.
  void SetOutline(const Color& color) { outlineColor_ = color; }
  const Color& OutlineColor() const { return outlineColor_; }
  // A copy of the text's silhouette under it, offset in reference units (y up); transparent draws none.
  void SetShadow(const Color& color, const Vector2& offset) { shadowColor_ = color, shadowOffset_ = offset; }
  const Color& ShadowColor() const { return shadowColor_; }

  // Size the text needs without wrapping, in reference units.
  Vector2 PreferredSize() const;
  // Lines and visible glyphs of the last layout for the current box.
  int LineCount(const UiRect& rect) const;
  int GlyphQuadCount(const UiRect& rect) const;

  void Populate(UiDrawList& list, const UiFrame& frame, const UiTint& tint) const override;
  bool SetUiProperty(UiProperty property, float value) override;
  bool GetUiProperty(UiProperty property, float& value) const override;

 private:
  struct Placed {
    int line;
    float x, y;  // pen position in units from the box's lower-left corner
    const Font::Glyph* glyph;
  };
  struct LayoutKey {
    uint64_t version = ~0ull;
    const Font* font = nullptr;
    uint32_t fontGeneration = 0;
    float size = -1, spacing = 0, width = -1, height = -1;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = false;
    bool operator==(const LayoutKey&) const = default;
  };
  void EnsureLayout(const UiRect& rect) const;
  void Emit(UiDrawList& list, const UiFrame& frame, const Vector2& offset, Color32 color, bool outline,
            float pixelSize) const;

  std::string text_;
  uint64_t version_ = 0;
  const Font* font_ = nullptr;
  float fontSize_ = 48;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  bool wrap_ = false;
  float lineSpacing_ = 1;
  Color outlineColor_ = Color::Clear();
  Color shadowColor_ = Color::Clear();
  Vector2 shadowOffset_{0, 0};

  mutable LayoutKey key_;
  mutable std::vector<Placed> quads_;
  mutable std::vector<float> lineWidths_;
  mutable Vector2 preferred_{0, 0};
};

}  // namespace Korvane
