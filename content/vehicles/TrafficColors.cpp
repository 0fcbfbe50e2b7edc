/*
 * Holds the traffic and police colours as one palette that is built on the first lookup and never
 * changed afterwards. Colours are added first, and each preset then points at the colours it uses,
 * so several presets can share one. Find and Names walk the presets in the order they were added;
 * the pointers that Find returns stay good until the program ends.
 */
#include "content/vehicles/TrafficColors.h"

#include <deque>

#include "game/skins/VehicleColorPreset.h"

namespace Korvane::TrafficColors {
namespace {

// Ids of these colours live apart from the player's colour groups: no save ever holds them.
constexpr int FIRST_ID = 1000;

// Deques, because adding at the end leaves the elements already there where they are. With a
// vector a later Add could move the colours, and the pointers handed out before would dangle.
struct Palette {
  std::deque<ReferenceColor> colors;
  std::deque<VehicleColorPreset> presets;

  const ReferenceColor* Add(const char* name, uint32_t hex, float reflectivity) {
    ReferenceColor c;
    // Ids follow the order of the calls: Traffic Glass is 1000, Head Lamp 1001. A colour put in
    // the middle shifts the ids of all that come after it.
    c.id = FIRST_ID + static_cast<int>(colors.size());
    c.displayName = name;
    c.color = Color::Hex(hex).ToColor32();
    c.reflectivity = reflectivity;
    colors.push_back(c);
    return &colors.back();
  }
};

Palette& Colors() {
  // Returning the local palette moves it or builds it in place, and either way the colours keep
  // their addresses. A copy would leave the presets pointing at the colours of the destroyed
  // local.
  static Palette p = [] {
    Palette pal;
    const ReferenceColor* glass = pal.Add("Traffic Glass", 0x1B2633, 1.f);
    const ReferenceColor* head = pal.Add("Head Lamp", 0xFFF4D6, 0.f);
    const ReferenceColor* tail = pal.Add("Tail Lamp", 0xFF2A2A, 0.f);
    const ReferenceColor* rim = pal.Add("Rim Silver", 0xC9CED6, 1.f);
    const ReferenceColor* rimDark = pal.Add("Rim Graphite", 0x3A3F4B, 0.5f);
    const ReferenceColor* hub = pal.Add("Hub", 0xE8ECF0, 1.f);
    const ReferenceColor* white = pal.Add("Chalk", 0xF2F2E9, 0.6f);
    const ReferenceColor* ink = pal.Add("Ink", 0x1E2230, 0.4f);
    // One preset: body, stripe or second tone, roof, and the rims.
    auto preset = [&](const char* name, const ReferenceColor* body, const ReferenceColor* second,
                      const ReferenceColor* roof, const ReferenceColor* wheel) {
      // Glass, lamps, hub and the second wheel colour are the same in every preset; only the body,
      // second tone, roof and main rim colour vary.
      VehicleColorPreset v;
      v.name = name;
      v.glassColor = glass;
      v.paintjobColor1 = body;
      v.paintjobColor2 = second;
      v.paintjobColor3 = roof;
      v.wheelColor1 = wheel;
      v.wheelColor2 = rimDark;
      v.wheelColor3 = hub;
      v.lightColor1 = head;
      v.lightColor2 = tail;
      pal.presets.push_back(v);
    };
    const ReferenceColor* tomato = pal.Add("Tomato", 0xE63946, 0.7f);
    const ReferenceColor* sky = pal.Add("Sky", 0x4EA8DE, 0.7f);
    const ReferenceColor* mint = pal.Add("Mint", 0x52B788, 0.6f);
    const ReferenceColor* lilac = pal.Add("Lilac", 0xB39DDB, 0.6f);
    const ReferenceColor* navy = pal.Add("Navy", 0x264653, 0.8f);
    const ReferenceColor* silver = pal.Add("Silver", 0xB8C0CA, 1.f);
    const ReferenceColor* plum = pal.Add("Plum", 0x7B4B94, 0.8f);
    const ReferenceColor* teal = pal.Add("Teal", 0x2A9D8F, 0.7f);
    const ReferenceColor* orange = pal.Add("Orange", 0xF4A261, 0.6f);
    const ReferenceColor* cream = pal.Add("Cream", 0xF1E6C8, 0.5f);
    const ReferenceColor* steel = pal.Add("Steel Blue", 0x457B9D, 0.6f);
    const ReferenceColor* grass = pal.Add("Grass", 0x5FAE5A, 0.5f);
    const ReferenceColor* policeBlue = pal.Add("Police Blue", 0x2962FF, 0.8f);

    // Giving the body colour again as the roof leaves only the second tone to stand out, as here;
    // the sky one below has a white roof as well. The model in the name is a convention that
    // nothing here checks.
    preset("hatchback-tomato", tomato, white, tomato, rim);
    preset("hatchback-sky", sky, white, white, rim);
    preset("hatchback-mint", mint, ink, mint, rim);
    preset("hatchback-lilac", lilac, ink, ink, rimDark);
    preset("saloon-navy", navy, silver, navy, rim);
    preset("saloon-silver", silver, ink, silver, rim);
    preset("saloon-plum", plum, silver, plum, rim);
    preset("saloon-teal", teal, white, teal, rim);
    preset("van-cream", cream, steel, cream, rimDark);
    preset("van-orange", orange, ink, white, rim);
    preset("van-sky", sky, ink, sky, rim);
    preset("lorry-tomato", tomato, white, ink, rim);
    preset("lorry-steel", steel, cream, orange, rim);
    preset("lorry-grass", grass, white, tomato, rimDark);
    // Named by the constant that the police builders look up, so the two cannot drift apart.
    preset(POLICE, white, policeBlue, white, rimDark);
    return pal;
  }();
  return p;
}

}  // namespace

// An exact match that minds upper and lower case.
const VehicleColorPreset* Find(std::string_view name) {
  for (const VehicleColorPreset& p : Colors().presets)
    if (p.name == name) return &p;
  return nullptr;
}

// Adds to the list without clearing it, and the police preset is among the names.
void Names(std::vector<std::string>& out) {
  for (const VehicleColorPreset& p : Colors().presets) out.push_back(p.name);
}

}  // namespace Korvane::TrafficColors
