// Texts: the bundled font, line layout, wrapping, alignment, strikes and bad input.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiRenderer.h"
#include "ui_raster.h"
#include "ui_test_world.h"

namespace Korvane::Test {
namespace {

// Horizontal extent of what a list drew, in screen pixels.
void Extent(const UiDrawList& list, float& lo, float& hi) {
  lo = 1e9f, hi = -1e9f;
  for (const OverlayVertex& v : list.Vertices()) lo = std::min(lo, v.position.x), hi = std::max(hi, v.position.x);
}

TEST(Font, BundledFontLoadsWithItsCharacters) {
  const Font& f = Font::Default();
  ASSERT_TRUE(f.IsLoaded()) << Font::DefaultPath();
  EXPECT_NE(Font::DefaultPath().find("/data/fonts/DejaVuSans-Bold.ttf"), std::string::npos);
  ASSERT_NE(f.Atlas(), nullptr);
  for (uint32_t cp : {uint32_t('A'), uint32_t('7'), uint32_t(0xE9), uint32_t(0x2212), uint32_t(0x20AC)}) {
    const Font::Glyph* g = f.Find(cp);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->codepoint, cp);
    EXPECT_GT(g->advance, 0.2f);
  }
  EXPECT_EQ(f.Find(0x4E2D)->codepoint, uint32_t('?'));  // not in the set: shown as '?'
  EXPECT_GT(f.CapHeight(), 0.6f);
  EXPECT_LT(f.CapHeight(), f.Ascent());
}

TEST(Font, StrikeFollowsTheSizeOnScreen) {
  const Font& f = Font::Default();
  ASSERT_TRUE(f.IsLoaded());
  const Font::Glyph& a = *f.Find('A');
  const Font::Glyph& e = *f.Find(0xE9);
  const Font::Glyph& seven = *f.Find('7');
  EXPECT_EQ(f.PickStrike(a, 12), 0);
  EXPECT_EQ(f.PickStrike(a, 40), 1);
  EXPECT_EQ(f.PickStrike(a, 90), 2);
  EXPECT_EQ(f.PickStrike(a, 300), 2);  // letters stop below the numbers' strike
  EXPECT_EQ(f.PickStrike(seven, 300), 3);
  EXPECT_EQ(f.PickStrike(seven, 90), 2);
  EXPECT_EQ(f.PickStrike(e, 300), 1);  // accented letters stop at the middle strike
}

TEST(Font, MissingOrDamagedFileIsLoggedNotFatal) {
  int errors = Log::ErrorCount();
  Font f;
  EXPECT_FALSE(f.LoadFile("/nonexistent/font.ttf"));
  EXPECT_FALSE(f.LoadMemory(std::vector<uint8_t>(64, 0xAB), "junk"));
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(f.Find('A'), nullptr);
  EXPECT_EQ(Log::ErrorCount(), errors + 2);
}

// The atlas kept between runs: taken back whole when it fits, rendered and written again when it is
// damaged, cut short or foreign, and never in the way when it cannot be written.
TEST(Font, AKeptAtlasIsTakenBackOnlyWhenItIsWhole) {
  char folder[] = "/tmp/korvane-font-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/atlas.bin";
  auto inode = [&] {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_ino) : -1ll;
  };
  auto sameAtlas = [](const Font& a, const Font& b) {
    if (!a.IsLoaded() || !b.IsLoaded() || a.Atlas()->Pixels() != b.Atlas()->Pixels()) return false;
    if (a.WhiteUv() != b.WhiteUv() || a.GlyphCount() != b.GlyphCount()) return false;
    for (uint32_t cp : {uint32_t('A'), uint32_t('7'), uint32_t(0xE9)}) {
      const Font::Glyph &ga = *a.Find(cp), &gb = *b.Find(cp);
      for (int s = 0; s < Font::STRIKE_COUNT; ++s)
        if (ga.inStrike[s] != gb.inStrike[s] || std::memcmp(&ga.fill[s], &gb.fill[s], sizeof(Font::Box)) != 0 ||
            std::memcmp(&ga.outline[s], &gb.outline[s], sizeof(Font::Box)) != 0)
          return false;
    }
    return true;
  };
  auto rewrite = [&](const std::function<void(std::string&)>& change) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    change(bytes);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  };

  Font plain;  // no file: the reference
  ASSERT_TRUE(plain.LoadFile(Font::DefaultPath()));
  Font::SetAtlasCacheFile(path);
  Font first;
  ASSERT_TRUE(first.LoadFile(Font::DefaultPath()));
  EXPECT_TRUE(sameAtlas(first, plain));
  const long long written = inode();
  ASSERT_GE(written, 0) << "the built atlas was not kept";

  Font second;  // taken from the file, which stays as it is
  ASSERT_TRUE(second.LoadFile(Font::DefaultPath()));
  EXPECT_TRUE(sameAtlas(second, plain));
  EXPECT_EQ(inode(), written);

  const std::pair<const char*, std::function<void(std::string&)>> damages[] = {
      {"a pixel changed", [](std::string& b) { b[b.size() - 5000] ^= 0x40; }},
      {"a glyph box changed", [](std::string& b) { b[56 + 40] ^= 0x01; }},
      {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
      {"one byte too many", [](std::string& b) { b.push_back('x'); }},
      {"not an atlas", [](std::string& b) { b.assign(4096, 'k'); }},
      {"empty", [](std::string& b) { b.clear(); }},
  };
  for (const auto& [what, damage] : damages) {
    rewrite(damage);
    const long long damaged = inode();
    Font f;
    ASSERT_TRUE(f.LoadFile(Font::DefaultPath())) << what;
    EXPECT_TRUE(sameAtlas(f, plain)) << what;
    EXPECT_NE(inode(), damaged) << what << ": the damaged file was not replaced";
    Font again;  // and the replacement is taken back
    const long long replaced = inode();
    ASSERT_TRUE(again.LoadFile(Font::DefaultPath())) << what;
    EXPECT_TRUE(sameAtlas(again, plain)) << what;
    EXPECT_EQ(inode(), replaced) << what;
  }

  // Another font's file is not taken: a font from other bytes renders its own.
  std::ifstream in(Font::DefaultPath(), std::ios::binary);
  std::vector<uint8_t> fontBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fontBytes.push_back(0);  // same glyphs, other bytes
  Font other;
  ASSERT_TRUE(other.LoadMemory(fontBytes, "padded font"));
  EXPECT_TRUE(sameAtlas(other, plain));
  EXPECT_NE(inode(), -1);

  // A folder that cannot be written: the font loads all the same.
  Font::SetAtlasCacheFile(std::string(folder) + "/no/such/folder/atlas.bin");
  Font unkept;
  EXPECT_TRUE(unkept.LoadFile(Font::DefaultPath()));
  EXPECT_TRUE(sameAtlas(unkept, plain));
  Font::SetAtlasCacheFile("");
  std::remove(path.c_str());
  rmdir(folder);
}

class TextLayout : public UiTest {
 protected:
  Text* Make(std::string_view s, float size, Vector2 box) {
    Text* t = UiKit::CreateLabel(Root(), "T", s, size, Color::White(), false);
    UiKit::RectOf(*t)->Place(Vector2(0.5f, 0.5f), Vector2(0, 0), box);
    return t;
  }
  UiRect Box(Text* t) { return UiKit::RectOf(*t)->Frame().rect; }
};

TEST_F(TextLayout, PreferredSizeGrowsWithTheTextAndTheSize) {
  Text* t = Make("12", 100, Vector2(800, 200));
  Vector2 two = t->PreferredSize();
  t->SetText("1234");
  Vector2 four = t->PreferredSize();
  EXPECT_NEAR(four.x, 2 * two.x, 2.f);  // digits share one width
  t->SetFontSize(50);
  EXPECT_NEAR(t->PreferredSize().x, four.x / 2, 1.f);
  EXPECT_NEAR(four.y, (Font::Default().Ascent() - Font::Default().Descent()) * 100, 0.01f);
}

TEST_F(TextLayout, WrapsAtSpacesAndBreaksAtNewlines) {
  Text* t = Make("drive far and collect cash", 60, Vector2(330, 400));
  EXPECT_EQ(t->LineCount(Box(t)), 1);  // no wrapping unless asked: the line runs past the box
  t->SetWrap(true);
  EXPECT_GE(t->LineCount(Box(t)), 3);
  EXPECT_EQ(t->GlyphQuadCount(Box(t)), 22);  // every letter, no spaces
  t->SetWrap(false);
  t->SetText("one\ntwo\n\nfour");
  EXPECT_EQ(t->LineCount(Box(t)), 4);
  // A single word longer than the box stays on its line.
  t->SetWrap(true);
  t->SetText("unbreakablewordhere");
  EXPECT_EQ(t->LineCount(Box(t)), 1);
}

TEST_F(TextLayout, AlignmentPlacesTheLineInItsBox) {
  SetScreen(1080, 1920);
  Text* t = Make("SCORE", 60, Vector2(800, 100));  // box x 140..940
  float lo, hi;
  UiDrawList list;
  const TextAnchor anchors[] = {TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight};
  float width = t->PreferredSize().x;
  const float expectedLo[] = {140.f, 540.f - width / 2, 940.f - width};
  for (int i = 0; i < 3; ++i) {
    t->SetAlignment(anchors[i]);
    list.Clear();
    UiRenderer::BuildFrame(world, list);
    Extent(list, lo, hi);
    // Glyph pictures carry a few pixels of margin beyond the letters.
    EXPECT_NEAR(lo, expectedLo[i], 12.f) << i;
    EXPECT_NEAR(hi - lo, width, 24.f) << i;
  }
}

TEST_F(TextLayout, MalformedUtf8ShowsReplacementsAndNeverReadsPastTheEnd) {
  const char bad[] = {'A', char(0xC3), char(0xE2), char(0x82), 'B', char(0xF0), char(0x9F)};
  Text* t = Make(std::string_view(bad, sizeof(bad)), 40, Vector2(800, 100));
  EXPECT_EQ(t->GlyphQuadCount(Box(t)), 7);  // A, then a "?" for each stray byte, B, and two more
  t->SetText("caf\xC3\xA9");
  EXPECT_EQ(t->GlyphQuadCount(Box(t)), 4);
}

TEST_F(TextLayout, OutlineAndShadowDrawUnderTheLetters) {
  Text* t = Make("88", 80, Vector2(400, 200));
  UiDrawList plain, outlined;
  UiRenderer::BuildFrame(world, plain);
  t->SetOutline(UiKit::OUTLINE);
  t->SetShadow(Color(0, 0, 0, 0.5f), Vector2(4, -4));
  UiRenderer::BuildFrame(world, outlined);
  EXPECT_EQ(outlined.Vertices().size(), 3 * plain.Vertices().size());
  // Drawn in order shadow, outline, fill: the last quads carry the text colour.
  EXPECT_EQ(outlined.Vertices().back().color, Color::White().ToColor32());
  EXPECT_EQ(outlined.Vertices().front().color, Color(0, 0, 0, 0.5f).ToColor32());
}

}  // namespace
}  // namespace Korvane::Test
