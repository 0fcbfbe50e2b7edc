/*
 * Draws and assembles the cosmetic parts from code: small functions map a point (u, v) to a paint
 * channel, and the same function feeds both a part's mask texture and its icon. Build fills one
 * static catalogue on the first call of an accessor, and the accessors and SkinsFor hand out
 * references and pointers into it. In masks and wheel meshes red, green and blue are not colours
 * but channels 1, 2 and 3, to which a skin assigns its own colours. Ids, not list positions, tie a
 * car's plan to its parts.
 */
#include "content/skins/FleetSkins.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <type_traits>

#include "content/vehicles/CarMeshes.h"
#include "engine/render/MeshBuilder.h"

namespace Korvane::FleetSkins {
namespace {

// ---- pictures drawn in code ----

using Pixel = std::function<Color32(float u, float v)>;

// The picture functions below are template parameters, so their per-pixel calls inline.
template <class PixelFn>
TexturePtr MaskTexture(const char* name, const PixelFn& pixel, int w = 64, int h = 64) {
  // Each texel is sampled at its centre: at width 64, u runs from 0.0078 to 0.9922, so a picture
  // function never receives exactly 0 or 1.
  auto tex = std::make_shared<Texture>(w, h, name);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      tex->SetPixel(x, y,
                    pixel((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                          (static_cast<float>(y) + 0.5f) / static_cast<float>(h)));
  tex->Apply();
  return tex;
}

// The icon counterpart of MaskTexture: the picture returns a float Color with its own alpha,
// converted to four bytes per pixel here. Row 0 is written first and stands for y near 0, which
// the pictures treat as the bottom.
template <class PixelFn>
SpritePtr SpriteOf(int w, int h, const PixelFn& pixel) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color c = pixel((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                      (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
      Color32 b = c.ToColor32();
      uint8_t* p = &rgba[static_cast<size_t>((y * w + x) * 4)];
      p[0] = b.r, p[1] = b.g, p[2] = b.b, p[3] = b.a;
    }
  return Sprite::FromPixels(w, h, rgba.data());
}

// Coverage of a rounded square of half size 0.5 (radius r) at x, y in 0..1, softened over a pixel.
float RoundedSquare(float x, float y, float r, float inset, float soft) {
  // Distances are measured from an inner square shrunk by inset and r, which rounds the corners.
  // With r 0.16, inset 0 and soft 1.5/64, the last pixel centre at mid-height (x = 0.992) gives dx
  // = 0.152, d = -0.008 and a coverage of about 0.83; deep inside, d is -r and the result clamps
  // to 1.
  float dx = std::max(std::fabs(x - 0.5f) - (0.5f - inset - r), 0.f);
  float dy = std::max(std::fabs(y - 0.5f) - (0.5f - inset - r), 0.f);
  float d = std::sqrt(dx * dx + dy * dy) - r;
  return std::clamp(0.5f - d / soft, 0.f, 1.f);
}

// Moves the colour from under to over by amount, which callers keep within 0..1. The alpha of over
// does not weaken the colour; it only enters the result's alpha, which never drops below that of
// under.
Color Blend(const Color& under, const Color& over, float amount) {
  return Color(under.r + (over.r - under.r) * amount, under.g + (over.g - under.g) * amount,
               under.b + (over.b - under.b) * amount, std::max(under.a, amount * over.a));
}

// A swatch frame: a rounded ring in the rarity's colour, clear inside.
SpritePtr FrameSprite(const Color& color, int size, float ring) {
  // The ring is the outer shape minus the same shape inset by the ring width. Width is a share of
  // the picture, so 0.08 at 64 pixels is about 5 pixels, while soft is tied to size and keeps the
  // edge about 1.5 pixels wide at both sizes.
  return SpriteOf(size, size, [&](float x, float y) {
    const float soft = 1.5f / static_cast<float>(size);
    float outer = RoundedSquare(x, y, 0.16f, 0.f, soft);
    float inner = RoundedSquare(x, y, 0.12f, ring, soft);
    float a = std::clamp(outer - inner, 0.f, 1.f);
    // A lighter top edge, so the frame reads as a bevel.
    Color c = Blend(color, Color(1, 1, 1, 1), 0.35f * std::clamp((y - 0.5f) * 2.f, 0.f, 1.f));
    return Color(c.r, c.g, c.b, a);
  });
}

// An icon of a three-channel mask: channel 1 light grey, 2 yellow, 3 dark, on a rounded tile.
SpritePtr MaskIcon(const Pixel& mask, bool decal) {
  // These are display colours for the icon only; the colours a player picks are not shown here.
  const Color c1 = decal ? Color::Hex(0xF2F2E9) : Color::Hex(0xC9CED6), c2 = Color::Hex(0xFFC83D),
              c3 = Color::Hex(0x3A3F4B);
  const Color back = Color::Hex(0x2A3040);
  // A decal covers a small part of the body: its icon frames just that part, square, with a margin.
  float cu = 0.5f, cv = 0.5f, side = 1.f;
  // A first pass over a 96 by 96 grid finds the bounds of the painted part, and the icon then
  // looks at a square window of width side centred on (cu, cv).
  if (decal) {
    float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
    constexpr int N = 96;
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < N; ++i) {
        const float u = (static_cast<float>(i) + 0.5f) / N, v = (static_cast<float>(j) + 0.5f) / N;
        const Color32 m = mask(u, v);
        // Only the channels are tested, because NONE has full alpha and would otherwise count as
        // painted.
        if (m.r + m.g + m.b == 0) continue;
        u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
      }
    // A mask with nothing painted leaves u1 below u0, and the window stays the whole picture.
    if (u1 >= u0) {
      cu = (u0 + u1) * 0.5f, cv = (v0 + v1) * 0.5f;
      // A long thin band (a stripe, a roof pattern) shows a piece of itself, not a hairline.
      const float w = u1 - u0, h = v1 - v0;
      // The longer side sets the window, but at most three times the shorter one, plus a 30
      // percent margin. Roof Chequer spans 0.99 by 0.0625 on the grid, so side is 3 * 0.0625 * 1.3
      // = 0.24 instead of 1.29; Pinstripe would come to 0.04 and is raised to 0.2.
      side = std::clamp(std::min(std::max(w, h), 3.f * std::min(w, h)) * 1.3f, 0.2f, 1.f);
    }
  }
  return SpriteOf(64, 64, [&](float x, float y) {
    float tile = RoundedSquare(x, y, 0.18f, 0.04f, 1.5f / 64.f);
    const float u = cu + (x - 0.5f) * side, v = cv + (y - 0.5f) * side;
    // The window may reach past the picture, and points outside count as unpainted. For Roof
    // Chequer it is centred at v = 0.96, so about the top third of the tile shows plain
    // background.
    Color32 m = u < 0 || u > 1 || v < 0 || v > 1 ? Color32(0, 0, 0, 255) : mask(u, v);
    float r = m.r / 255.f, g = m.g / 255.f, b = m.b / 255.f, sum = r + g + b;
    Color c = back;
    if (sum > 0.001f) {
      // Dividing by sum gives the average of the icon colours weighted by channel, and sum then
      // serves as coverage over the background. Sunset Fade halfway up gives (127, 127, 0): an
      // even mix of the first two colours at almost full coverage.
      Color mix((r * c1.r + g * c2.r + b * c3.r) / sum, (r * c1.g + g * c2.g + b * c3.g) / sum,
                (r * c1.b + g * c2.b + b * c3.b) / sum, 1.f);
      c = Blend(back, mix, std::min(sum, 1.f));
    }
    return Color(c.r, c.g, c.b, tile);
  });
}

// A blank decal's icon: an empty tile crossed out.
SpritePtr BlankIcon() {
  return SpriteOf(64, 64, [](float x, float y) {
    float tile = RoundedSquare(x, y, 0.18f, 0.04f, 1.5f / 64.f);
    // The ring is centred on radius 0.26 and 0.07 thick; the bar follows the line x + y = 1 and
    // stops at 0.27, inside the ring's outer edge.
    float ring = std::fabs(std::hypot(x - 0.5f, y - 0.5f) - 0.26f) < 0.035f ? 1.f : 0.f;
    float bar = std::fabs((x - 0.5f) + (y - 0.5f)) < 0.035f && std::hypot(x - 0.5f, y - 0.5f) < 0.27f ? 1.f : 0.f;
    Color c = Blend(Color::Hex(0x2A3040), Color(1, 1, 1, 0.85f), std::max(ring, bar));
    return Color(c.r, c.g, c.b, tile);
  });
}

// A wheel's icon from its spoke pattern: rim ring, spokes, hub.
SpritePtr WheelIcon(const std::function<bool(float angle, float radius)>& spoke) {
  return SpriteOf(64, 64, [&](float x, float y) {
    float tile = RoundedSquare(x, y, 0.18f, 0.04f, 1.5f / 64.f);
    // Doubling the distance makes r = 1 the middle of a tile edge. The tests below run from the
    // outside in and later ones overwrite earlier ones, so their order decides what lies on top.
    float dx = x - 0.5f, dy = y - 0.5f, r = std::hypot(dx, dy) * 2.f, a = std::atan2(dy, dx);
    Color c = Color::Hex(0x2A3040);
    if (r < 0.9f) c = Color::Hex(0x24262B);                // tyre
    if (r < 0.66f) c = Color::Hex(0x3A3F4B);               // rim well
    if (r < 0.66f && r > 0.56f) c = Color::Hex(0xC9CED6);  // rim lip
    // The spoke test gets the radius rescaled to 0..1 within the lip, and an angle from -pi to pi.
    if (r < 0.56f && spoke(a, r / 0.56f)) c = Color::Hex(0xE8ECF0);
    if (r < 0.16f) c = Color::Hex(0xFFC83D);  // hub
    return Color(c.r, c.g, c.b, tile);
  });
}

// ---- masks ----

constexpr Color32 CH1(255, 0, 0, 255), CH2(0, 255, 0, 255), CH3(0, 0, 255, 255), NONE(0, 0, 0, 255);
// The belt line sits at v = 0.6 on every car; the roof from about 0.9.
constexpr float ROOF = 0.9f;

// A mask function must return channel 1 wherever the base paint shows; black is used by decals
// alone.
Color32 Solid(float, float) { return CH1; }

// The roof is tested first here and in the masks below that treat it separately, so their flank
// patterns cannot reach it.
Color32 TwoTone(float, float v) {
  if (v > ROOF) return CH3;
  if (v > 0.48f && v < 0.53f) return CH2;
  return CH1;
}

// Two bands of unequal height, 0.06 and 0.03 of v, with base paint between them.
Color32 RacingStripes(float, float v) {
  if (v > ROOF) return CH3;
  if ((v > 0.36f && v < 0.42f) || (v > 0.45f && v < 0.48f)) return CH2;
  return CH1;
}

// Flames lick back from the nose (u = 1): tongues whose length wavers with height.
Color32 Flames(float u, float v) {
  if (v > ROOF) return CH1;
  // The two waves add at most 0.24 either way, so reach stays between 0.18 and 0.66 and the
  // division by it below is never by zero.
  float reach = 0.42f + 0.16f * std::sin(v * 38.f) + 0.08f * std::sin(v * 91.f + 1.3f);
  float from = 1.f - reach;
  if (v < 0.18f || v > 0.62f || u < from) return CH1;
  // Depth is 0 at a tongue's tip and 1 at the nose. With reach 0.42 the tongue starts at u = 0.58
  // and changes from channel 2 to channel 3 at about u = 0.77.
  float depth = (u - from) / reach;
  return depth > 0.45f ? CH3 : CH2;
}

Color32 Chequers(float u, float v) {
  if (v > ROOF) return CH3;
  if (v < 0.2f || v > 0.56f) return CH1;
  // Sixteen columns along the car and eight rows over the band: 0.36 * 22 is 7.92, so the top row
  // is slightly short. The parity of column plus row alternates the squares.
  int cu = static_cast<int>(u * 16.f), cv = static_cast<int>((v - 0.2f) * 22.f);
  return ((cu + cv) & 1) ? CH2 : CH1;
}

// Blotches of three greens from a few overlapping waves: a camouflage that never repeats along a car.
Color32 Camouflage(float u, float v) {
  float a = std::sin(u * 17.f + std::sin(v * 9.f) * 2.f) + std::sin(v * 13.f + u * 5.f);
  float b = std::sin(u * 11.f - v * 7.f + 2.f) + std::cos(v * 19.f - u * 3.f);
  // Where both waves are high, channel 2 wins because it is tested first. There is no roof test,
  // so the pattern runs over the whole car.
  if (a > 0.6f) return CH2;
  if (b > 0.7f) return CH3;
  return CH1;
}

// A soft fade from channel 1 low down to channel 2 at the belt line, the roof in channel 3.
Color32 SunsetFade(float, float v) {
  if (v > ROOF) return CH3;
  // v = 0.15 gives t = 0 and v = 0.6 gives t = 1; from there up to the roof the paint is pure
  // channel 2. The two channels share 255 between them, so coverage stays full across the fade.
  float t = std::clamp((v - 0.15f) / 0.45f, 0.f, 1.f);
  return Color32(static_cast<uint8_t>(255 * (1 - t)), static_cast<uint8_t>(255 * t), 0, 255);
}

// Decals: transparent (black) where the paint shows through.
// A roundel on the doors: a ring in channel 2 round a disc in channel 1 with a bar of channel 3.
Color32 Roundel(float u, float v) {
  // The scales differ, so the disc in (u, v) is an ellipse reaching about 0.155 to each side of u
  // = 0.5 and 0.142 above and below v = 0.36. Changing one scale alone changes its proportions,
  // bar included.
  float dx = (u - 0.5f) * 2.2f, dy = (v - 0.36f) * 2.4f, r = std::hypot(dx, dy);
  if (r > 0.34f) return NONE;
  if (r > 0.27f) return CH2;
  if (std::fabs(dx) < 0.06f && std::fabs(dy) < 0.18f) return CH3;
  return CH1;
}

// A lightning bolt along the flank and over the hood's front edge.
Color32 Bolt(float u, float v) {
  if (v < 0.2f || v > 0.6f) return NONE;
  // The centre line leans forward with height, from u = 0.35 at v = 0.2 to 0.75 at v = 0.6.
  float centre = 0.55f + 0.1f * (v - 0.4f) * 10.f;
  // The offset flips sign every 1/12 of v, which makes the zigzag. At v = 0.4, 4.8 modulo 2 is
  // 0.8, so the bolt sits at 0.55 + 0.04 = 0.59.
  float zig = std::fmod(v * 12.f, 2.f) < 1.f ? 0.04f : -0.04f;
  float d = std::fabs(u - (centre + zig) + (u - 0.5f) * 0.f);
  if (d < 0.03f) return CH2;
  if (d < 0.045f) return CH1;
  return NONE;
}

// Bands across the hood's front, where its top meets the belt line.
Color32 HoodBands(float u, float v) {
  if (u < 0.72f || v < 0.5f || v > 0.66f) return NONE;
  // Each band is 0.025 of u wide and the pattern repeats every three: channel 1, channel 2, then a
  // gap that shows the paint.
  int band = static_cast<int>((u - 0.72f) * 40.f);
  return band % 3 == 0 ? CH1 : band % 3 == 1 ? CH2 : NONE;
}

// A chequered strip over the roof.
// A double pinstripe just under the belt line.
Color32 Pinstripe(float, float v) {
  if ((v > 0.545f && v < 0.558f) || (v > 0.568f && v < 0.576f)) return CH1;
  return NONE;
}

// A centre stripe over the roof, edged in the second colour.
Color32 RoofStripe(float u, float v) {
  if (v < 0.93f) return NONE;
  // The inner 0.07 on each side of the middle is channel 1, and the next 0.025 is the channel 2
  // edging.
  const float d = std::fabs(u - 0.5f);
  if (d < 0.07f) return CH1;
  if (d < 0.095f) return CH2;
  return NONE;
}

// Thirty columns over the roof strip. In a 64-texel mask only the four topmost texel rows lie
// above v = 0.93, and they fall into rows 0 to 3, so each row of squares is one texel high; a
// finer row count would skip rows.
Color32 RoofChequer(float u, float v) {
  if (v < 0.93f) return NONE;
  int cu = static_cast<int>(u * 30.f), cv = static_cast<int>((v - 0.93f) * 60.f);
  return ((cu + cv) & 1) ? CH1 : CH2;
}

// ---- wheels ----

MeshPtr RimMesh(const char* name, const std::function<void(MeshBuilder&)>& faces) {
  using CarMeshes::RIM_RADIUS;
  using CarMeshes::WHEEL_WIDTH;
  MeshBuilder b;
  // Turns the cylinders so that their axis is the wheel's axle, x.
  Quaternion alongX = Math::Euler(0, 0, 90);
  b.SetColor(CH1);
  b.SetTransform(Vector3(0), alongX);
  b.Cylinder(Vector3(0), RIM_RADIUS, WHEEL_WIDTH + 0.02f, 14);
  b.SetColor(CH2);
  // The caller's faces are drawn in channel 2 and may set any transform they like; colour and
  // transform are both set again before the hub.
  faces(b);
  b.SetColor(CH3);
  b.SetTransform(Vector3(0), alongX);
  // The hub is given more length than the barrel, 0.06 over the wheel width against 0.02, so that
  // it stands out of both faces.
  b.Cylinder(Vector3(0), 0.085f, WHEEL_WIDTH + 0.06f, 10);
  return b.Build(name);
}

// Spokes on both faces: count of them, width and twist (degrees the outer end turns ahead).
void Spokes(MeshBuilder& b, int count, float width, float length, float twist) {
  using CarMeshes::RIM_RADIUS;
  using CarMeshes::WHEEL_WIDTH;
  for (float side : {-1.f, 1.f})
    for (int k = 0; k < count; ++k) {
      // Spokes are spread evenly about the axle, and twist is added to the angle of the whole
      // spoke. With five spokes and no twist they stand at 0, 72, 144, 216 and 288 degrees. The
      // builder is left with the last spoke's transform.
      Quaternion spin = Math::Euler(static_cast<float>(k) * 360.f / static_cast<float>(count) + twist, 0, 0);
      b.SetTransform(Vector3(side * (WHEEL_WIDTH * 0.5f + 0.012f), 0, 0), spin);
      b.Box(Vector3(0, RIM_RADIUS * 0.5f, 0), Vector3(0.02f, RIM_RADIUS * length, width));
    }
}

// ---- records ----

struct Catalogue {
  Rarity rarities[4];
  std::vector<const Rarity*> rarityList;
  // Colours and parts live in deques because pointers to them are handed out while more are added:
  // emplace_back on a deque leaves existing elements in place, where a growing vector would move
  // them.
  std::deque<ReferenceColor> colors;
  ReferenceColorGroup body, emission, glass;
  std::deque<CustomPaintJob> paintJobs;
  std::deque<CustomDecal> decals;
  std::deque<CustomWheel> wheels;
  std::vector<const CustomPaintJob*> paintJobList;
  std::vector<const CustomDecal*> decalList;
  std::vector<const CustomWheel*> wheelList;
};

// The colour is stored in the shared deque and the group receives only its address, so a group
// lists its colours in the order of these calls. The returned pointer lets the caller make a
// colour the group's fallback.
const ReferenceColor* AddColor(Catalogue& c, ReferenceColorGroup& group, int id, const char* name, uint32_t hex,
                               float reflectivity, bool isDefault) {
  ReferenceColor& color = c.colors.emplace_back();
  color.id = id;
  color.displayName = name;
  color.isDefault = isDefault;
  color.color = Color::Hex(hex).ToColor32();
  color.reflectivity = reflectivity;
  group.referenceColors.push_back(&color);
  return &color;
}

// A template, since the three kinds of part share these fields. Rarity is kept by address, so it
// must be one of the catalogue's own, not a temporary. The channel flags must agree with what the
// mask paints: Solid returns channel 1 alone and sets only the first.
template <class Part>
void Name(Part& part, int id, const char* name, const Rarity& rarity, bool c1, bool c2, bool c3) {
  part.id = id;
  part.displayName = name;
  part.rarity = &rarity;
  part.usesChannel1 = c1;
  part.usesChannel2 = c2;
  part.usesChannel3 = c3;
}

// Everything is drawn on the first call; later calls return the same catalogue.
Catalogue& Build() {
  static Catalogue c = [] {
    Catalogue c;
    // Weights as chances beside a common part's 1: a rare part turns up about two and a half times
    // less often, a legendary one fifteen times less. Everything rarer than common glows when won.
    const struct {
      float weight;
      uint32_t hex;
    } grades[4] = {{1.f, 0xB8C0CC}, {0.42f, 0x3AA0FF}, {0.18f, 0xB04DFF}, {0.07f, 0xFFC83D}};
    // Position in grades is the rarity's index, and RarityNames follows the same order; the two
    // must change together.
    for (int i = 0; i < 4; ++i) {
      Rarity& r = c.rarities[i];
      r.weight = grades[i].weight;
      r.color = Color::Hex(grades[i].hex);
      r.frame = FrameSprite(r.color, 64, 0.08f);
      r.largeFrame = FrameSprite(r.color, 192, 0.05f);
      c.rarityList.push_back(&r);
    }
    const Rarity &common = c.rarities[0], &rare = c.rarities[1], &epic = c.rarities[2], &legendary = c.rarities[3];

    // Body and wheels: ids 1..12. The first six every player owns.
    c.body.fallbackColor = AddColor(c, c.body, 1, "Sunflower", 0xFFC83D, 0.7f, true);
    AddColor(c, c.body, 2, "Ink", 0x1E2230, 0.4f, true);
    AddColor(c, c.body, 3, "Chalk", 0xF2F2E9, 0.6f, true);
    AddColor(c, c.body, 4, "Silver", 0xC9CED6, 1.0f, true);
    AddColor(c, c.body, 5, "Graphite", 0x3A3F4B, 0.5f, true);
    AddColor(c, c.body, 6, "Racing Red", 0xE63946, 0.8f, true);
    AddColor(c, c.body, 7, "Ocean", 0x2962FF, 0.9f, false);
    AddColor(c, c.body, 8, "Mint", 0x3DDC84, 0.6f, false);
    AddColor(c, c.body, 9, "Tangerine", 0xFF8A1F, 0.7f, false);
    AddColor(c, c.body, 10, "Lilac", 0xB39DDB, 0.5f, false);
    AddColor(c, c.body, 11, "Matte Forest", 0x3E8E4F, 0.15f, false);
    AddColor(c, c.body, 12, "Gold Leaf", 0xD4AF37, 1.4f, false);
    // Lights: ids 101..106, no reflectivity.
    c.emission.fallbackColor = AddColor(c, c.emission, 101, "Warm White", 0xFFF4D6, 0.f, true);
    AddColor(c, c.emission, 102, "Brake Red", 0xFF2A2A, 0.f, true);
    AddColor(c, c.emission, 103, "Ice Blue", 0x9FE6FF, 0.f, false);
    AddColor(c, c.emission, 104, "Amber", 0xFFB300, 0.f, false);
    AddColor(c, c.emission, 105, "Neon Green", 0x76FF03, 0.f, false);
    AddColor(c, c.emission, 106, "Magenta", 0xE040FB, 0.f, false);
    // Glass: ids 201..206, from matte to mirror.
    c.glass.fallbackColor = AddColor(c, c.glass, 201, "Smoke", 0x1B2633, 1.0f, true);
    AddColor(c, c.glass, 202, "Clear", 0x5F7A8E, 1.2f, false);
    AddColor(c, c.glass, 203, "Mirror", 0xB8C2CC, 1.8f, false);
    AddColor(c, c.glass, 204, "Blue Tint", 0x1A3C6E, 1.1f, false);
    AddColor(c, c.glass, 205, "Amber Tint", 0x5A3A12, 0.9f, false);
    AddColor(c, c.glass, 206, "Limousine", 0x0A0C10, 0.6f, false);

    struct PaintDef {
      int id;
      const char* name;
      Color32 (*mask)(float, float);
      const Rarity* rarity;
      bool c1, c2, c3;
    };
    // Paint jobs, decals and wheels each number their ids on their own, so 0 occurs in all three.
    const PaintDef paints[] = {{0, "Two Tone", TwoTone, &common, true, true, true},
                               {1, "Solid", Solid, &common, true, false, false},
                               {2, "Racing Stripes", RacingStripes, &rare, true, true, true},
                               {3, "Chequers", Chequers, &rare, true, true, true},
                               {4, "Flames", Flames, &epic, true, true, true},
                               {5, "Camouflage", Camouflage, &epic, true, true, true},
                               {6, "Sunset Fade", SunsetFade, &legendary, true, true, true}};
    for (const PaintDef& d : paints) {
      CustomPaintJob& p = c.paintJobs.emplace_back();
      Name(p, d.id, d.name, *d.rarity, d.c1, d.c2, d.c3);
      p.mask = MaskTexture(d.name, d.mask);
      p.icon = MaskIcon(d.mask, false);
      c.paintJobList.push_back(&p);
    }

    struct DecalDef {
      int id;
      const char* name;
      Color32 (*mask)(float, float);
      int placement;
      const Rarity* rarity;
      bool c1, c2, c3;
    };
    // The blank decal sits everywhere, so any decal slot can be cleared with it.
    const DecalDef decals[] = {{0, "No Decal", nullptr, Sides | Hood | Roof, &common, false, false, false},
                               {3, "Roundel", Roundel, Sides, &rare, true, true, true},
                               {4, "Lightning", Bolt, Sides | Hood, &epic, true, true, false},
                               {5, "Hood Bands", HoodBands, Hood, &common, true, true, false},
                               {6, "Roof Chequer", RoofChequer, Roof, &legendary, true, true, false},
                               {7, "Pinstripe", Pinstripe, Sides, &common, true, false, false},
                               {8, "Roof Stripe", RoofStripe, Roof, &rare, true, true, false}};
    for (const DecalDef& d : decals) {
      CustomDecal& p = c.decals.emplace_back();
      Name(p, d.id, d.name, *d.rarity, d.c1, d.c2, d.c3);
      // The placement flags are joined with |, which yields an int, hence the cast back.
      p.decalPlacement = static_cast<DecalPlacment>(d.placement);
      // The blank decal has no mask function, so its mask stays unset and it gets the crossed-out
      // icon.
      if (d.mask) {
        p.mask = MaskTexture(d.name, d.mask);
        p.icon = MaskIcon(d.mask, true);
      } else {
        p.icon = BlankIcon();
      }
      c.decalList.push_back(&p);
    }

    // The mesh and the icon pattern are described separately; a changed spoke design needs both
    // altered to keep the icon true. All three channels are marked as used because RimMesh paints
    // barrel, faces and hub in one each.
    auto wheel = [&](int id, const char* name, const Rarity& rarity, MeshPtr mesh,
                     std::function<bool(float, float)> pattern) {
      CustomWheel& w = c.wheels.emplace_back();
      Name(w, id, name, rarity, true, true, true);
      w.mesh = std::move(mesh);
      w.icon = WheelIcon(pattern);
      c.wheelList.push_back(&w);
    };
    auto angular = [](int count, float halfWidth) {
      return [count, halfWidth](float a, float) {
        float step = 2.f * Math::PI / static_cast<float>(count);
        // A full turn is added first because fmod keeps the sign of its argument. For five spokes
        // step is 1.257: an angle of -0.1 becomes 6.183, m is 1.157, and step - m is 0.1, within
        // the half width of 0.22, so the point lies on a spoke.
        float m = std::fmod(a + 2.f * Math::PI, step);
        return std::min(m, step - m) < halfWidth;
      };
    };
    wheel(0, "Five Spoke", common, RimMesh("FiveSpoke", [](MeshBuilder& b) { Spokes(b, 5, 0.07f, 0.85f, 0.f); }),
          angular(5, 0.22f));
    wheel(1, "Steel Disc", common,
          RimMesh("SteelDisc",
                  [](MeshBuilder& b) {
                    for (float side : {-1.f, 1.f}) {
                      b.SetTransform(Vector3(side * (CarMeshes::WHEEL_WIDTH * 0.5f + 0.01f), 0, 0),
                                     Math::Euler(0, 0, 90));
                      b.Cylinder(Vector3(0), CarMeshes::RIM_RADIUS * 0.82f, 0.02f, 14);
                    }
                  }),
          [](float, float r) { return r < 0.8f && r > 0.3f; });
    wheel(2, "Mesh", epic,
          RimMesh("MeshRim",
                  [](MeshBuilder& b) {
                    // Two sets of ten, 36 degrees apart and shifted 12 degrees either way, give
                    // twenty separate spokes on each face.
                    Spokes(b, 10, 0.025f, 0.9f, 12.f);
                    Spokes(b, 10, 0.025f, 0.9f, -12.f);
                  }),
          angular(20, 0.06f));
    wheel(3, "Turbine", legendary, RimMesh("Turbine", [](MeshBuilder& b) { Spokes(b, 8, 0.05f, 0.9f, 22.f); }),
          [](float a, float r) {
            // Adding the radius to the angle bends the blades, by 1.2 radians from centre to lip.
            // The 4 pi is sixteen whole steps, so it keeps the value positive without turning the
            // pattern.
            float step = 2.f * Math::PI / 8.f, m = std::fmod(a + r * 1.2f + 4.f * Math::PI, step);
            return m < 0.3f;
          });
    return c;
  }();
  return c;
}

}  // namespace

const std::vector<const Rarity*>& Rarities() { return Build().rarityList; }

const std::vector<std::string>& RarityNames() {
  static const std::vector<std::string> names{"Common", "Rare", "Epic", "Legendary"};
  return names;
}

const ReferenceColorGroup& BodyAndWheelColors() { return Build().body; }
const ReferenceColorGroup& EmissionColors() { return Build().emission; }
const ReferenceColorGroup& GlassColors() { return Build().glass; }
const std::vector<const CustomPaintJob*>& PaintJobs() { return Build().paintJobList; }
const std::vector<const CustomDecal*>& Decals() { return Build().decalList; }
const std::vector<const CustomWheel*>& Wheels() { return Build().wheelList; }

// The plan's name is the only key: a second plan under a known name gets the first one's database,
// whatever its other fields hold. A deque keeps returned references valid as more cars are added.
const SkinDataBase& SkinsFor(const CarSkinPlan& plan) {
  static std::deque<std::pair<std::string, SkinDataBase>> made;
  for (auto& [name, skins] : made)
    if (name == plan.name) return skins;
  Catalogue& c = Build();
  SkinDataBase& s = made.emplace_back(plan.name, SkinDataBase{}).second;
  // The car's list follows the order of the plan's ids; an id that matches no paint job adds
  // nothing.
  for (int id : plan.paintJobIds)
    for (const CustomPaintJob* p : c.paintJobList)
      if (p->Id() == id) s.paintJobs.push_back(p);
  // Decals and wheels are not limited by plan: each car offers the full lists.
  s.decals = c.decalList;
  s.wheels = c.wheelList;
  // Gives null for an unknown id. The return type is taken from the list's element, so one lambda
  // serves all three kinds of part.
  auto find = [](const auto& list, int id) -> std::decay_t<decltype(list.front())> {
    for (const auto* p : list)
      if (p->Id() == id) return p;
    return nullptr;
  };
  // Searched in the whole catalogue and not in the plan's own list, so the plan must name a
  // default that it also offers.
  s.defaultPaintJob = find(c.paintJobList, plan.defaultPaintJob);
  s.defaultDecal = find(c.decalList, 0);
  s.defaultWheel = find(c.wheelList, plan.defaultWheel);
  // Paint, decal and wheel colours all come from the body group, so plan ids for them run from 1
  // to 12.
  auto body = [&](int id) { return c.body.FindReferenceColor(id, false); };
  s.defaultPaintJobColor1 = body(plan.body1);
  s.defaultPaintJobColor2 = body(plan.body2);
  s.defaultPaintJobColor3 = body(plan.body3);
  s.defaultDecalColor1 = body(plan.decal1);
  s.defaultDecalColor2 = body(plan.decal2);
  s.defaultDecalColor3 = body(plan.decal3);
  s.defaultWheelColor1 = body(plan.wheel1);
  s.defaultWheelColor2 = body(plan.wheel2);
  s.defaultWheelColor3 = body(plan.wheel3);
  // Lights and glass do not vary by plan: each car starts with Warm White, Brake Red and Smoke.
  s.defaultLightColor1 = c.emission.FindReferenceColor(101, false);
  s.defaultLightColor2 = c.emission.FindReferenceColor(102, false);
  s.defaultGlassColor = c.glass.FindReferenceColor(201, false);
  return s;
}

SpritePtr ColorSwatch(const ReferenceColor& color) {
  const Color base = color.Color32().ToColor();
  // 1.8 is the highest reflectivity in the catalogue (Mirror) and maps to 1; a more reflective
  // colour would clamp there.
  const float shine = std::clamp(color.Reflectivity() / 1.8f, 0.f, 1.f);
  return SpriteOf(64, 64, [&](float x, float y) {
    float r = std::hypot(x - 0.5f, y - 0.5f);
    float a = std::clamp((0.46f - r) * 64.f, 0.f, 1.f);
    // A highlight up and to the left, as bright and as tight as the colour is reflective.
    float h = std::hypot(x - 0.36f, y - 0.66f);
    // Sunflower, at 0.7, has shine 0.39: the glint fades out at radius 0.24 and adds at most 31
    // percent white. Mirror gets radius 0.12 and 80 percent, and light colours, at 0, get none.
    float glint = std::clamp(1.f - h / (0.12f + 0.2f * (1.f - shine)), 0.f, 1.f) * shine;
    Color c = Blend(base, Color(1, 1, 1, 1), glint * 0.8f);
    return Color(c.r, c.g, c.b, a);
  });
}

}  // namespace Korvane::FleetSkins
