// The lights of the crossings: the colour-mask renderer they drive, the railway's blinking while a
// train comes, and the traffic lights that only switch while someone can see them.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/NullDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/road/Railway.h"
#include "game/road/RailwayLight.h"
#include "game/road/TrafficLight.h"
#include "game/skins/ColorMaskRenderer.h"

namespace Korvane {
namespace {

// Builds lamps in a small world, steps frames and reads the resulting colours back from each
// renderer's property block. The shared fixture makes the objects, and two derived fixtures add
// what their lamps depend on: a railway that owns a pair of lights and drives them, or a camera
// and render system that decide whether a traffic light is seen. Colours travel from a look
// through the colour-mask renderer into the block, so the tests can tell a black channel from one
// never written.
const Color RED(1, 0, 0, 1), AMBER(1, 0.6f, 0, 1), GREEN(0, 1, 0, 1), BLACK = Color::Black();

class Lights : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Clock::Reset();
    Random::Seed(5);
  }

  // An object with a mesh renderer and a colour-mask renderer of the given looks, built as a
  // template builder would (fields first, then the creation hooks).
  template <class Light>
  Light* MakeLight(const std::vector<ChannelColor3>& looks, SceneObject* parent = nullptr,
                   const Vector3& position = Vector3(0)) {
    // One mesh per light type, built on the first call and shared by later ones.
    static MeshPtr mesh = MeshBuilder().Box(Vector3(0), Vector3(1)).Build("LightBox");
    world.BeginConstruction();
    SceneObject* o = world.CreateObject("light", parent);
    o->SetLocalPosition(position);
    o->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Standard"));
    // The looks must be in place before EndConstruction, because enabling the mask shows one of
    // them straight away.
    o->AddComponent<ColorMaskRenderer>()->channelColors = looks;
    Light* light = o->AddComponent<Light>();
    world.EndConstruction();
    return light;
  }

  static Color Channel(const Renderer& r, int channel) {
    static const int ids[] = {Shader::PropertyToID("_Color1"), Shader::PropertyToID("_Color2"),
                              Shader::PropertyToID("_Color3")};
    // The half-grey default comes back when the block holds no value for the channel. No test
    // colour equals it, which lets Unset use it as a marker.
    return r.Block().GetColor(ids[channel], Color(0.5f, 0.5f, 0.5f, 0.5f));
  }
  static bool Unset(const Renderer& r, int channel) { return Channel(r, channel) == Color(0.5f, 0.5f, 0.5f, 0.5f); }

  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) world.Frame(dt);
  }

  World world;
};

// The object has a single look, so the random pick can only fall on it and the expected colours
// are fixed. The target then chooses the channel: 1 gives black, amber, black, and -1 gives black
// three times.
TEST_F(Lights, ChannelTargetsLightOneChannelOrDarkenAllOrClear) {
  auto* light = MakeLight<RailwayLight>({ChannelColor3{RED, AMBER, GREEN}});
  ColorMaskRenderer* mask = light->ColorMaskRenderer();
  ASSERT_NE(mask, nullptr);
  const Renderer& r = *mask->Renderer();
  struct Case {
    int target;
    Color c1, c2, c3;
  };
  for (const Case& c : {Case{0, RED, BLACK, BLACK}, Case{1, BLACK, AMBER, BLACK}, Case{2, BLACK, BLACK, GREEN},
                        Case{-1, BLACK, BLACK, BLACK}}) {
    SCOPED_TRACE(c.target);
    mask->SetRandomRendererColors(c.target);
    EXPECT_EQ(Channel(r, 0), c.c1);
    EXPECT_EQ(Channel(r, 1), c.c2);
    EXPECT_EQ(Channel(r, 2), c.c3);
  }
  // Any other target leaves the block cleared: the shader's own values show.
  mask->SetRandomRendererColors(5);
  for (int ch = 0; ch < 3; ++ch) EXPECT_TRUE(Unset(r, ch)) << ch;
}

TEST_F(Lights, ALookAlreadyShownIsNotWrittenAgainButTheBlockIsApplied) {
  auto* light = MakeLight<RailwayLight>({ChannelColor3{RED, AMBER, GREEN}});
  ColorMaskRenderer* mask = light->ColorMaskRenderer();
  // Enabling at creation showed the one look and remembered it.
  EXPECT_EQ(mask->previousChannelIndex, 0);
  EXPECT_EQ(Channel(*mask->Renderer(), 1), AMBER);
  // Emptying the block while the remembered index stays 0 separates the two effects: the same look
  // is picked and not written again, yet the emptied block reaches the renderer. A second write
  // would have made channel 0 red.
  mask->propertyBlock.Clear();
  mask->SetRandomRendererColors();
  EXPECT_TRUE(Unset(*mask->Renderer(), 0));

  // With no looks nothing is ever written.
  auto* bare = MakeLight<RailwayLight>({});
  bare->ColorMaskRenderer()->SetRandomRendererColors(0);
  EXPECT_FALSE(bare->ColorMaskRenderer()->Renderer()->HasPropertyBlock());
}

class RailwayLights : public Lights {
 protected:
  void SetUp() override {
    Lights::SetUp();
    world.BeginConstruction();
    railway = world.CreateObject("railway")->AddComponent<Railway>();
    railway->laneCount = 2;
    world.EndConstruction();
    // All three channels are red, so whichever one the railway lights shows the same colour and
    // the others show black.
    railway->leftLight = MakeLight<RailwayLight>({ChannelColor3{RED, RED, RED}}, &railway->Object());
    railway->rightLight = MakeLight<RailwayLight>({ChannelColor3{RED, RED, RED}}, &railway->Object());
    railway->backgroundObjects = {railway->leftLight, railway->rightLight};
    // The lights were attached after the railway's creation hook ran, and a module that is already
    // active ignores Spawn. Parking it first makes the following Spawn take effect and pass
    // through the lights too.
    railway->Despawn();
    railway->Spawn(Vector3(0, 0, 100), Math::Identity());
  }
  const Renderer& Left() const { return *railway->leftLight->ColorMaskRenderer()->Renderer(); }
  const Renderer& Right() const { return *railway->rightLight->ColorMaskRenderer()->Renderer(); }
  Railway* railway = nullptr;
};

TEST_F(RailwayLights, StayDarkUntilATrainIsSent) {
  for (int ch = 0; ch < 3; ++ch) {
    EXPECT_EQ(Channel(Left(), ch), BLACK);
    EXPECT_EQ(Channel(Right(), ch), BLACK);
  }
  // Five seconds, several times the switch time, so a timer running without a train would show.
  Frames(20, 0.25f);
  EXPECT_EQ(railway->LightSwitchTimer(), 0.f);
  EXPECT_EQ(Channel(Left(), 0), BLACK);
}

TEST_F(RailwayLights, BlinkEverySwitchRateWhileATrainComesAndStopWhenParked) {
  railway->SetTrainInAnyLane(true);
  // The timer fills for 1 s (four frames of 0.25 s); the frame after, the lamps switch.
  Frames(4, 0.25f);
  EXPECT_EQ(railway->ActiveColorLight(), 0);
  EXPECT_EQ(Channel(Left(), 1), BLACK);
  Frames(1, 0.25f);
  EXPECT_EQ(railway->ActiveColorLight(), 1);
  for (const Renderer* r : {&Left(), &Right()}) {
    EXPECT_EQ(Channel(*r, 0), BLACK);
    EXPECT_EQ(Channel(*r, 1), RED);
    EXPECT_EQ(Channel(*r, 2), BLACK);
  }
  // Again four frames to fill the timer and one to switch, which brings the active lamp from 1
  // back to 0. Channel 2 takes no part in the blinking.
  Frames(5, 0.25f);
  EXPECT_EQ(railway->ActiveColorLight(), 0);
  EXPECT_EQ(Channel(Left(), 0), RED);
  EXPECT_EQ(Channel(Left(), 1), BLACK);

  // Leaves the timer partly filled, so that the reset by Despawn can be seen.
  Frames(2, 0.25f);
  EXPECT_GT(railway->LightSwitchTimer(), 0.f);
  railway->Despawn();
  EXPECT_EQ(railway->LightSwitchTimer(), 0.f);
  EXPECT_FALSE(railway->leftLight->Enabled());
  EXPECT_FALSE(railway->leftLight->ColorMaskRenderer()->Enabled());
  // Parked, the crossing's step no longer runs.
  const int light = railway->ActiveColorLight();
  Frames(12, 0.25f);
  EXPECT_EQ(railway->ActiveColorLight(), light);
}

class TrafficLights : public Lights {
 protected:
  void SetUp() override {
    Lights::SetUp();
    Screen::SetSize(90, 160);
    // The null device lets cameras be processed without a real graphics device; the traffic light
    // needs this because it only advances while seen.
    render = std::make_unique<RenderSystem>(std::make_unique<NullDevice>());
    world.AddSystem(render.get());
    SceneObject* eye = world.CreateObject("camera");
    camera = eye->AddComponent<Camera>();
    light = MakeLight<TrafficLight>({ChannelColor3{RED, AMBER, GREEN}}, nullptr, Vector3(0, 0, 20));
    light->Spawn();
  }
  // The render system belongs to this fixture and is destroyed before the world in the base class,
  // so the world must let go of its raw pointer first.
  void TearDown() override { world.RemoveSystem(render.get()); }
  // A channel that was never written counts as lit here, so a result of 0 means all three were set
  // to black.
  int LitChannels() const {
    int lit = 0;
    for (int ch = 0; ch < 3; ++ch) lit += Channel(*light->colorMaskRenderer->Renderer(), ch) != BLACK;
    return lit;
  }
  std::unique_ptr<RenderSystem> render;
  Camera* camera = nullptr;
  TrafficLight* light = nullptr;
};

TEST_F(TrafficLights, SwitchToOneRandomLampEveryFewTenthsOfASecondWhileSeen) {
  EXPECT_EQ(LitChannels(), 0);
  int switches = 0;
  float lastTime = 0;
  for (int i = 0; i < 60; ++i) {
    world.Frame(0.05f);
    // The light's clock grows from frame to frame and falls back when it switches, so a drop marks
    // one switch.
    if (light->time < lastTime) {
      ++switches;
      EXPECT_EQ(LitChannels(), 1);
    }
    lastTime = light->time;
  }
  // 3 s at one switch per 0.35 s plus the frame that switches.
  EXPECT_GE(switches, 6);
  EXPECT_LE(switches, 8);
}

TEST_F(TrafficLights, StandStillWhileNoCameraSeesThem) {
  // Moved before the first frame, so the light has not been seen even once and its clock must
  // still be at 0.
  light->Object().SetPosition(Vector3(0, 0, -40));  // behind the camera
  for (int i = 0; i < 40; ++i) world.Frame(0.05f);
  EXPECT_EQ(light->time, 0.f);
  EXPECT_EQ(LitChannels(), 0);
  light->Despawn();
  EXPECT_FALSE(light->colorMaskRenderer->Enabled());
}

}  // namespace
}  // namespace Korvane
