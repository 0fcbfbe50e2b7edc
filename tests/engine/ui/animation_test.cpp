// Interface properties driven by animation clips through the UI's property binder.
#include <memory>

#include "ui_test_world.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/UiAnimation.h"

namespace Korvane::Test {
namespace {

// Checks the link between property names and interface components, first by name lookup, then by
// direct SetProperty calls, and last through an Animator playing clips. A clip curve carries an
// object path and a property name, and the value it yields must end up in the matching Image or
// RectTransform. The tests read results back through the ordinary getters.
TEST(UiProperties, NamesResolveBothWays) {
  for (UiProperty p : {UiProperty::AnchoredPositionX, UiProperty::SizeDeltaY, UiProperty::ColorA, UiProperty::FillAmount,
                       UiProperty::FontSize, UiProperty::ScaleX, UiProperty::RotationZ})
    EXPECT_EQ(UiPropertyFromName(UiPropertyName(p)), p);
  EXPECT_EQ(UiPropertyFromName("m_Color.a"), UiProperty::None);
}

TEST_F(UiTest, SetPropertyReachesTheComponentThatHasIt) {
  Image* img = UiKit::CreatePanel(Root(), "Swatch", Color::White());
  RectTransform* rt = UiKit::RectOf(*img);
  EXPECT_TRUE(img->SetProperty("color.a", 0.25f));
  // The call reports success although 2 is out of range; the stored amount becomes 1.
  EXPECT_TRUE(img->SetProperty("fillAmount", 2.f));  // clamped like the setter
  EXPECT_TRUE(rt->SetProperty("anchoredPosition.y", 30.f));
  EXPECT_TRUE(rt->SetProperty("localRotation.z", 15.f));
  // False means that this component lacks the property: a fill amount belongs to the Image, not to
  // its RectTransform, and an unknown name is refused the same way.
  EXPECT_FALSE(rt->SetProperty("fillAmount", 0.5f));
  EXPECT_FALSE(img->SetProperty("no.such", 1.f));
  EXPECT_EQ(img->GetColor().a, 0.25f);
  EXPECT_EQ(img->FillAmount(), 1.f);
  EXPECT_EQ(rt->AnchoredPosition().y, 30.f);
  EXPECT_NEAR(rt->LocalRotationDegrees(), 15.f, 1e-3f);
}

// A swatch whose "Toggled" state fades its frame in, fills its gauge and grows, as the garage's
// swatches and area buttons animate.
TEST_F(UiTest, AnimatorClipDrivesColourFillPositionAndScale) {
  Image* root = UiKit::CreatePanel(Root(), "Swatch", Color::White());
  Image* frame = UiKit::CreatePanel(root->Object(), "Frame", Color(1, 1, 1, 0));
  Image* gauge = UiKit::CreatePanel(root->Object(), "Gauge", UiKit::PRIMARY);
  gauge->SetFillMethod(FillMethod::Radial);
  gauge->SetFillAmount(0);

  auto on = std::make_shared<AnimationClip>("On");
  // Paths are relative to the object holding the Animator, so "Frame" is a child and the empty
  // path is the swatch itself.
  on->AddCurve("Frame", "color.a", AnimationCurve::Linear({{0, 0}, {0.25f, 1}}))
      .AddCurve("Gauge", "fillAmount", AnimationCurve::Linear({{0, 0}, {0.25f, 0.5f}}))
      .AddCurve("", "anchoredPosition.y", AnimationCurve::Linear({{0, 0}, {0.25f, 40}}))
      .AddCurve("", TransformChannel::ScaleX, AnimationCurve::Linear({{0, 1}, {0.25f, 1.1f}}));
  auto off = std::make_shared<AnimationClip>("Off");
  // Sets every property that the other clip moves, so going back leaves none of them at its
  // toggled value.
  off->AddCurve("Frame", "color.a", AnimationCurve::Constant(0))
      .AddCurve("Gauge", "fillAmount", AnimationCurve::Constant(0))
      .AddCurve("", "anchoredPosition.y", AnimationCurve::Constant(0))
      .AddCurve("", TransformChannel::ScaleX, AnimationCurve::Constant(1));
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddParameter("Toggled", AnimatorParameterType::Bool);
  auto& base = ctl->AddLayer("Base");
  auto& idle = base.AddState("Off", off);
  auto& toggled = base.AddState("On", on);
  // Both directions hang on one bool, so clearing it is enough to return to the first state.
  base.AddTransition(idle, toggled).WhenTrue("Toggled");
  base.AddTransition(toggled, idle).WhenFalse("Toggled");

  auto* anim = root->Object().AddComponent<Animator>();
  anim->SetController(ctl);
  Frames(2);
  EXPECT_EQ(frame->GetColor().a, 0.f);
  anim->SetBool("Toggled", true);
  // Long enough to pass the last keys at 0.25 s, after which the values hold at their ends.
  Frames(30);
  EXPECT_NEAR(frame->GetColor().a, 1.f, 1e-4f);
  EXPECT_NEAR(gauge->FillAmount(), 0.5f, 1e-4f);
  EXPECT_NEAR(UiKit::RectOf(*root)->AnchoredPosition().y, 40.f, 1e-3f);
  EXPECT_NEAR(UiKit::RectOf(*root)->LocalScale2().x, 1.1f, 1e-4f);
  anim->SetBool("Toggled", false);
  // A few frames are enough, because the curves of this clip are constant and have no ramp to play
  // through.
  Frames(3);
  EXPECT_EQ(frame->GetColor().a, 0.f);
  EXPECT_EQ(gauge->FillAmount(), 0.f);
}

}  // namespace
}  // namespace Korvane::Test
