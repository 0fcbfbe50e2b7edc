// Parameter blocks, keyword variants, global values, the bend, fog and sky, the image pass and the
// overlay, checked on the values the renderer keeps and on the pixels it draws.
#include <gtest/gtest.h>

#include "engine/render/BuiltinShaders.h"
#include "tests/engine/render/render_fixture.h"

namespace Korvane {
namespace {

using TestRender::H;
using TestRender::RenderTest;
using TestRender::W;

class Shading : public RenderTest {};

// ---- parameter blocks ----

TEST(PropertyBlocks, AScratchBlockSharedByRenderersCarriesNothingAcross) {
  World world;
  auto make = [&]() {
    SceneObject* o = world.CreateObject("r");
    o->AddComponent<MeshFilter>();
    return o->AddComponent<MeshRenderer>();
  };
  MeshRenderer* a = make();
  MeshRenderer* b = make();
  const int color1 = Shader::PropertyToID("_Color1"), shape = Shader::PropertyToID("_Shape");
  PropertyBlock scratch;
  a->GetPropertyBlock(scratch);
  scratch.SetColor(color1, Color(1, 0, 0));
  scratch.SetFloat(shape, 1.f);
  a->SetPropertyBlock(scratch);
  // The next user fetches b's (empty) block into the same scratch first.
  b->GetPropertyBlock(scratch);
  EXPECT_TRUE(scratch.IsEmpty());
  scratch.SetFloat(shape, 0.f);
  b->SetPropertyBlock(scratch);
  // Writing the scratch afterwards changes neither renderer.
  scratch.SetFloat(shape, 7.f);
  EXPECT_EQ(a->Block().GetFloat(shape), 1.f);
  EXPECT_EQ(a->Block().GetColor(color1), Color(1, 0, 0));
  EXPECT_EQ(b->Block().GetFloat(shape), 0.f);
  EXPECT_FALSE(b->Block().Has(color1));
  // Fetching keeps what was not written; clearing empties.
  a->GetPropertyBlock(scratch);
  scratch.SetFloat(shape, 2.f);
  a->SetPropertyBlock(scratch);
  EXPECT_EQ(a->Block().GetColor(color1), Color(1, 0, 0));
  scratch.Clear();
  a->SetPropertyBlock(scratch);
  EXPECT_FALSE(a->HasPropertyBlock());
}

TEST(PropertyBlocks, IdsAreFixedPerNameAndValuesKeepTheirType) {
  EXPECT_EQ(Shader::PropertyToID("_Tint"), Shader::PropertyToID("_Tint"));
  EXPECT_NE(Shader::PropertyToID("_Tint"), Shader::PropertyToID("_Amount"));
  EXPECT_EQ(Shader::PropertyName(Shader::PropertyToID("_Amount")), "_Amount");
  PropertyBlock b;
  int tex = Shader::PropertyToID("_DecalMask2");
  b.SetTexture(tex, Texture::Black());
  EXPECT_EQ(b.GetTexture(tex), Texture::Black());
  b.SetFloat(tex, 3.f);  // the same id now holds a float: no stale texture
  EXPECT_EQ(b.GetTexture(tex), nullptr);
  EXPECT_EQ(b.GetFloat(tex), 3.f);
  EXPECT_EQ(Texture::Black()->GetPixel(0, 0), Color32(0, 0, 0, 255));
}

TEST_F(Shading, ABlockColourReachesOnlyItsRendererOnScreen) {
  KORVANE_START_GL();
  MakeCamera(Vector3(0, 0, -20));
  MaterialPtr shared = Unlit(Color::White());
  MeshRenderer* left = MakeBox(Vector3(-4, 0, 0), shared);
  MakeBox(Vector3(4, 0, 0), shared);
  PropertyBlock block;
  block.SetColor("_Color", Color(1, 0, 0));
  left->SetPropertyBlock(block);
  Frame();
  EXPECT_GT(CentroidX(Color32(255, 0, 0)), 0.f);
  EXPECT_LT(CentroidX(Color32(255, 0, 0)), W / 2.f);
  // The other renderer, drawn after it with the same material, shows the material's white.
  EXPECT_GT(CentroidX(Color32(255, 255, 255), 10), W / 2.f);
}

// ---- textures ----

// The CPU copy of a texture can go once the device holds it: the picture stays, and changing or
// reading the freed copy does nothing instead of touching freed memory.
TEST_F(Shading, ATextureFreedOnTheCpuDrawsAsBeforeAndIgnoresChanges) {
  KORVANE_START_GL();
  auto tex = std::make_shared<Texture>(2, 2, "Red");
  tex->Fill(Color32(255, 0, 0, 255));
  EXPECT_FALSE(tex->ReleaseCpuPixels());  // not on the device yet: the copy is all there is
  EXPECT_EQ(tex->Pixels().size(), 16u);
  ShaderDesc d;
  d.name = "Test/Textured";
  d.fragment = "uniform sampler2D _MainTex;\nvoid main() { k_FragColor = texture(_MainTex, v_UV); }";
  Shader::Register(d);
  MaterialPtr m = Material::Create("Test/Textured");
  m->SetTexture("_MainTex", tex);
  MakeCamera(Vector3(0, 0, -20));
  MakeBox(Vector3(0), m);
  Frame();
  const Color32 before = Pixel(W / 2, H / 2);
  EXPECT_TRUE(Near(before, Color32(255, 0, 0, 255), 10));

  ASSERT_TRUE(tex->ReleaseCpuPixels());
  EXPECT_TRUE(tex->CpuPixelsReleased());
  EXPECT_TRUE(tex->Pixels().empty());
  tex->SetPixel(0, 0, Color32(0, 255, 0, 255));
  tex->Fill(Color32(0, 0, 255, 255));
  EXPECT_FALSE(tex->SetPixels(std::vector<uint8_t>(16, 7).data(), 16));
  EXPECT_EQ(tex->GetPixel(0, 0), Color32(0, 0, 0, 0));
  EXPECT_TRUE(tex->ReleaseCpuPixels());  // again: nothing left to free
  Frame();
  EXPECT_EQ(Pixel(W / 2, H / 2), before);
}

// ---- keyword variants ----

struct VariantCase {
  const char* name;
  std::vector<const char*> material;
  std::vector<const char*> global;
  std::vector<std::string> expected;
};

class Variants : public ::testing::TestWithParam<VariantCase> {};

TEST_P(Variants, ChoiceFollowsMaterialThenGlobalThenDefault) {
  Shader::ResetGlobals();
  ShaderDesc d;
  d.name = "Test/Decals";
  d.fragment = "void main() { k_FragColor = vec4(1.0); }";
  d.keywords = {{"_", "DECAL_1_ON"}, {"_", "DECAL_2_ON"}};
  Shader* s = Shader::Register(d);
  EXPECT_EQ(s->VariantCount(), 8u);  // two decal groups and the bend group
  Material m(s);
  for (auto k : GetParam().material) m.EnableKeyword(k);
  for (auto k : GetParam().global) Shader::EnableKeyword(k);
  std::vector<std::string_view> got;
  s->VariantKeywords(m.Variant(), got);
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), GetParam().expected);
  Shader::ResetGlobals();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Variants,
    ::testing::Values(
        VariantCase{"defaults", {}, {}, {"WORLD_BEND_OFF"}},
        VariantCase{"global_bend", {}, {"WORLD_BEND_ON"}, {"WORLD_BEND_ON"}},
        VariantCase{
            "material_decal_and_global_bend", {"DECAL_2_ON"}, {"WORLD_BEND_ON"}, {"DECAL_2_ON", "WORLD_BEND_ON"}},
        VariantCase{"material_beats_global", {"WORLD_BEND_OFF"}, {"WORLD_BEND_ON"}, {"WORLD_BEND_OFF"}},
        VariantCase{"unknown_keyword_ignored", {"NOT_DECLARED"}, {}, {"WORLD_BEND_OFF"}},
        VariantCase{"both_decals", {"DECAL_1_ON", "DECAL_2_ON"}, {}, {"DECAL_1_ON", "DECAL_2_ON", "WORLD_BEND_OFF"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Variants, MaterialKeywordsApplyToEverySharer) {
  World world;
  Shader* s = Shader::Find("Standard");
  MaterialPtr shared = std::make_shared<Material>(s);
  SceneObject* o1 = world.CreateObject("a");
  SceneObject* o2 = world.CreateObject("b");
  auto* r1 = o1->AddComponent<MeshRenderer>();
  auto* r2 = o2->AddComponent<MeshRenderer>();
  r1->SetSharedMaterial(shared);
  r2->SetSharedMaterial(shared);
  r1->SharedMaterial()->EnableKeyword("DECAL_1_ON");
  EXPECT_TRUE(r2->SharedMaterial()->IsKeywordEnabled("DECAL_1_ON"));
  // A renderer's own material is a copy: its changes stay with it.
  r1->GetMaterial().DisableKeyword("DECAL_1_ON");
  EXPECT_TRUE(r2->SharedMaterial()->IsKeywordEnabled("DECAL_1_ON"));
  EXPECT_FALSE(r1->SharedMaterial()->IsKeywordEnabled("DECAL_1_ON"));
}

TEST_F(Shading, TheVariantDrawnIsTheOneTheKeywordsChoose) {
  KORVANE_START_GL();
  ShaderDesc d;
  d.name = "Test/RedWhenOn";
  d.keywords = {{"_", "PAINT_RED"}};
  d.fragment = R"(
void main() {
#ifdef PAINT_RED
  k_FragColor = vec4(1.0, 0.0, 0.0, 1.0);
#else
  k_FragColor = vec4(0.0, 0.0, 1.0, 1.0);
#endif
})";
  Shader::Register(d);
  MakeCamera(Vector3(0, 0, -20));
  MaterialPtr on = Material::Create("Test/RedWhenOn");
  on->EnableKeyword("PAINT_RED");
  MakeBox(Vector3(-4, 0, 0), on);
  MakeBox(Vector3(4, 0, 0), Material::Create("Test/RedWhenOn"));
  ShaderVariantCollection set;
  set.AddAllVariants("Test/RedWhenOn");
  EXPECT_EQ(set.WarmUp(), 4);
  Frame();
  EXPECT_EQ(render->Stats().draw.lateCompiles, 0);
  EXPECT_LT(CentroidX(Color32(255, 0, 0)), W / 2.f);
  EXPECT_GT(CentroidX(Color32(0, 0, 255)), W / 2.f);
}

TEST_F(Shading, WarmUpCompilesEveryVariantOfTheSet) {
  Start(false);
  ShaderVariantCollection set;
  set.Add("Standard", {"WORLD_BEND_ON"});
  set.Add("Standard", {"WORLD_BEND_OFF"});
  set.Add("No/SuchShader", {});
  EXPECT_EQ(set.WarmUp(), 2);
  EXPECT_TRUE(set.IsWarmedUp());
  Shader* s = Shader::Find("Standard");
  EXPECT_TRUE(render->Device().IsVariantReady(*s, s->VariantOf({"WORLD_BEND_ON"})));
  EXPECT_TRUE(render->Device().IsVariantReady(*s, s->VariantOf({"WORLD_BEND_OFF"})));
}

TEST_F(Shading, EveryBuiltInShaderCompilesInEveryVariant) {
  KORVANE_START_GL();
  for (const auto& s : Shader::All())
    for (uint32_t v = 0; v < s->VariantCount(); ++v)
      EXPECT_TRUE(render->Device().PrepareVariant(*s, v)) << s->Name() << " variant " << v;
}

TEST(Globals, TurnAmountIsReadBackAsWritten) {
  Shader::ResetGlobals();
  EXPECT_EQ(Shader::GetGlobalFloat("_TurnAmount"), 0.f);
  Shader::SetGlobalFloat("_TurnAmount", -7.5f);
  EXPECT_EQ(Shader::GetGlobalFloat(Shader::PropertyToID("_TurnAmount")), -7.5f);
  Shader::EnableKeyword("WORLD_BEND_ON");
  Shader::DisableKeyword("WORLD_BEND_OFF");
  EXPECT_TRUE(Shader::IsKeywordEnabled("WORLD_BEND_ON"));
  EXPECT_FALSE(Shader::IsKeywordEnabled("WORLD_BEND_OFF"));
  Shader::ResetGlobals();
}

// ---- the bend ----

TEST_F(Shading, TheBendMovesAFarObjectSidewaysAndLeavesANearOneInPlace) {
  KORVANE_START_GL();
  RenderSettings::Get().fog = false;
  Camera* cam = MakeCamera(Vector3(0, 0, 0));
  cam->farClip = 400.f;
  MakeBox(Vector3(0, -1.5f, 6), Unlit(Color(0, 1, 0)), Vector3(0.6f));  // near, low on screen
  MakeBox(Vector3(0, 30, 150), Unlit(Color(1, 0, 0)), Vector3(12.f));   // far, high on screen
  Frame();
  float nearStraight = CentroidX(Color32(0, 255, 0));
  float farStraight = CentroidX(Color32(255, 0, 0));
  ASSERT_GE(nearStraight, 0.f);
  ASSERT_GE(farStraight, 0.f);
  EXPECT_NEAR(farStraight, W / 2.f, 2.f);

  Shader::EnableKeyword("WORLD_BEND_ON");
  Shader::SetGlobalFloat("_TurnAmount", 10.f);
  Frame();
  float nearBent = CentroidX(Color32(0, 255, 0));
  float farBent = CentroidX(Color32(255, 0, 0));
  EXPECT_NEAR(nearBent, nearStraight, 1.5f);
  EXPECT_GT(farBent, farStraight + 10.f) << "a positive turn moves the far road to the right";

  // The straight variant ignores the amount.
  Shader::DisableKeyword("WORLD_BEND_ON");
  Shader::EnableKeyword("WORLD_BEND_OFF");
  Frame();
  EXPECT_NEAR(CentroidX(Color32(255, 0, 0)), farStraight, 1.f);
}

TEST_F(Shading, BentObjectsOutsideTheStraightViewAreStillDrawn) {
  Start(false);
  MakeCamera();
  // Straight ahead this box is far to the left of the view; a strong right bend brings it in.
  MeshRenderer* r = MakeBox(Vector3(-60, 0, 150), Unlit(Color::White()), Vector3(4.f));
  Frame();
  EXPECT_FALSE(r->IsVisible());
  Shader::EnableKeyword("WORLD_BEND_ON");
  Shader::SetGlobalFloat("_TurnAmount", 27.f);
  Frame();
  EXPECT_TRUE(r->IsVisible());
}

// ---- clear, light, fog, image pass, overlay ----

TEST_F(Shading, SkyIsAGradientFromBlueAtTheTopToTheHorizonColour) {
  KORVANE_START_GL();
  Camera* cam = MakeCamera(Vector3(0), Vector3(-20, 0, 0));  // looking a little up
  cam->clearMode = ClearMode::Sky;
  Frame();
  const RenderSettingsData& rs = RenderSettings::Get();
  EXPECT_TRUE(Near(Pixel(W / 2, H - 1), rs.skyTop.ToColor32(), 12));
  // Below the horizon (screen bottom looks down past it) the sky is the horizon colour.
  Color32 top = Pixel(W / 2, H - 1), low = Pixel(W / 2, 0);
  EXPECT_GT(low.r, top.r);
  EXPECT_TRUE(Near(low, rs.skyHorizon.ToColor32(), 12));
}

TEST_F(Shading, LitFaceTowardsTheSunIsBrighterAndFogMeltsFarObjectsIntoTheHorizon) {
  KORVANE_START_GL();
  RenderSettingsData& rs = RenderSettings::Get();
  rs.sunDirection = Vector3(0, 0, 1);  // shining away from the camera: lights faces that look at it
  rs.sunColor = Color(0.5f, 0.5f, 0.5f);
  rs.ambient = Color(0.25f, 0.25f, 0.25f);
  rs.fogStart = 50.f;
  rs.fogEnd = 100.f;
  rs.fogColor = Color(0, 0, 1);
  MakeCamera(Vector3(0, 0, -10));
  MaterialPtr lit = Material::Create("Standard");
  MakeBox(Vector3(-1.5f, 0, 0), lit, Vector3(1.f));
  MakeBox(Vector3(0, 0, 200), lit, Vector3(40.f));
  Frame();
  Vector3 s = Camera::Main()->WorldToScreenPoint(Vector3(-1.5f, 0, -0.5f));
  // Ambient 0.25 + sun 0.5 on a face looking straight at the light: 0.75 of white.
  EXPECT_TRUE(Near(Pixel(static_cast<int>(s.x), static_cast<int>(s.y)), Color32(191, 191, 191), 6));
  Vector3 f = Camera::Main()->WorldToScreenPoint(Vector3(0, 0, 180));
  EXPECT_TRUE(Near(Pixel(static_cast<int>(f.x), static_cast<int>(f.y)), Color32(0, 0, 255), 6));
}

struct FadeCase {
  float amount;
  Color32 expected;
};

class Fade : public RenderTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(Fade, ImagePassBlendsTheColourOverTheFrameByAmount) {
  KORVANE_START_GL();
  Camera* scene = MakeCamera();
  scene->backgroundColor = Color(1, 1, 1);
  Camera* fade = MakeCamera();
  fade->depth = 10.f;
  fade->clearMode = ClearMode::Nothing;
  fade->cullingMask = 0;
  MaterialPtr m = Material::Create("Hidden/ScreenFade");
  m->SetColor("_Color", Color(0, 0, 0));
  m->SetFloat("_Amount", GetParam().amount);
  fade->SetImagePass(m);
  Frame();
  for (auto [x, y] : {std::pair{0, 0}, std::pair{W / 2, H / 2}, std::pair{W - 1, H - 1}})
    EXPECT_TRUE(Near(Pixel(x, y), GetParam().expected, 3)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Amounts, Fade,
                         ::testing::Values(FadeCase{0.f, Color32(255, 255, 255)},
                                           FadeCase{0.5f, Color32(128, 128, 128)}, FadeCase{1.f, Color32(0, 0, 0)}));

TEST_F(Shading, OverlaysDrawAfterEveryCameraAndItsFade) {
  KORVANE_START_GL();
  Camera* cam = MakeCamera();
  MaterialPtr m = Material::Create("Hidden/ScreenFade");
  m->SetColor("_Color", Color(0, 0, 0));
  m->SetFloat("_Amount", 1.f);
  cam->SetImagePass(m);
  std::vector<int> order;
  render->AddOverlay(
      [&](OverlayCanvas& c) {
        order.push_back(2);
        c.DrawRect(10, 20, 30, 40, Color(0, 1, 0));
      },
      5);
  int first = render->AddOverlay([&](OverlayCanvas&) { order.push_back(1); }, -1);
  Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(Near(Pixel(25, 40), Color32(0, 255, 0), 2));  // inside the rectangle, bottom-left origin
  EXPECT_TRUE(Near(Pixel(5, 40), Color32(0, 0, 0), 2));
  EXPECT_TRUE(Near(Pixel(25, 65), Color32(0, 0, 0), 2));
  render->RemoveOverlay(first);
  Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}

// A coverage-only texture keeps a byte a texel and reads back as white at that alpha.
TEST(Textures, AnAlphaOnlyTextureKeepsOnlyTheAlpha) {
  Texture t(3, 2, "Coverage", TextureFormat::Alpha8);
  EXPECT_EQ(t.BytesPerPixel(), 1);
  EXPECT_EQ(t.Pixels().size(), 6u);
  t.SetPixel(1, 1, Color32(10, 20, 30, 40));
  EXPECT_EQ(t.GetPixel(1, 1), Color32(255, 255, 255, 40));
  EXPECT_EQ(t.Pixels()[4], 40);
  t.Fill(Color32(0, 0, 0, 7));
  EXPECT_EQ(t.GetPixel(2, 0), Color32(255, 255, 255, 7));
  EXPECT_FALSE(t.SetPixels(std::vector<uint8_t>(24, 1).data(), 24));  // an RGBA-sized buffer is refused
  EXPECT_TRUE(t.SetPixels(std::vector<uint8_t>(6, 200).data(), 6));
  EXPECT_EQ(t.GetPixel(0, 1).a, 200);
}

// On screen the overlay tints it like an RGBA white texture of that alpha, and an RGBA texture drawn
// next keeps its own colours (the one-channel read is per draw, not left over).
TEST_F(Shading, TheOverlayDrawsAnAlphaOnlyTextureAsTintedCoverage) {
  KORVANE_START_GL();
  auto coverage = std::make_shared<Texture>(1, 1, "Coverage", TextureFormat::Alpha8);
  coverage->Fill(Color32(0, 0, 0, 128));
  auto red = std::make_shared<Texture>(1, 1, "Red");
  red->Fill(Color32(255, 0, 0, 255));
  render->AddOverlay(
      [&](OverlayCanvas& c) {
        c.DrawRect(10, 20, 30, 40, Color(0, 1, 0), coverage.get());
        c.DrawRect(60, 20, 30, 40, Color(1, 1, 1), red.get());
        c.DrawRect(100, 20, 30, 40, Color(1, 1, 1), coverage.get());
      },
      0);
  Frame();
  EXPECT_TRUE(Near(Pixel(25, 40), Color32(0, 128, 0), 2));  // green at half cover over black
  EXPECT_TRUE(Near(Pixel(75, 40), Color32(255, 0, 0), 2));
  EXPECT_TRUE(Near(Pixel(115, 40), Color32(128, 128, 128), 2));
}

TEST_F(Shading, OverlaysDrawOnAFrameWithNoCamera) {
  KORVANE_START_GL();  // a loading frame: the screen is cleared and only the overlay draws
  render->AddOverlay([&](OverlayCanvas& c) { c.DrawRect(10, 20, 30, 40, Color(0, 1, 0)); }, 0);
  Frame();
  EXPECT_TRUE(Near(Pixel(25, 40), Color32(0, 255, 0), 2));
  EXPECT_TRUE(Near(Pixel(5, 40), Color32(0, 0, 0), 2));
}

TEST(ShaderSource, AVariantDefinesExactlyItsKeywords) {
  Shader* s = Shader::Find("Standard");
  std::string on = ComposeShaderSource(*s, s->VariantOf({"WORLD_BEND_ON"}), false, false);
  std::string off = ComposeShaderSource(*s, s->VariantOf({}), false, true);
  EXPECT_NE(on.find("#define WORLD_BEND_ON 1"), std::string::npos);
  EXPECT_EQ(on.find("#define WORLD_BEND_OFF"), std::string::npos);
  EXPECT_EQ(on.rfind("#version 300 es", 0), 0u);
  EXPECT_EQ(off.rfind("#version 330 core", 0), 0u);
  EXPECT_NE(off.find("#define WORLD_BEND_OFF 1"), std::string::npos);
}

}  // namespace
}  // namespace Korvane
