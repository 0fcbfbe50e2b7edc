// Counting number texts: count-ups and their end, redirection, digit texts and their limits.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "game/ui/TextInterpolate.h"

namespace Korvane {
namespace {

using Method = TextInterpolate::TextInterpolateMethod;

// Puts one counter on a label, in text mode, and counts its completion events. A frame lasts 1/30
// s here, so a count of one second takes thirty steps.
class CountUp : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Clock::Reset();
    world = std::make_unique<World>();
    Canvas* canvas = UiKit::CreateCanvas(*world, "Canvas");
    text = UiKit::CreateLabel(canvas->Object(), "Number", "");
    counter = text->Object().AddComponent<TextInterpolate>();
    counter->text = text;
    counter->method = Method::String;
    counter->OnInterpolateCompleteEvent.Add([this] { ++completions; });
    Frame();  // counts start inside a frame, with its time step
  }
  // Switches the counter to one label per digit. The labels run from the units upwards, so
  // digits[0] is the last figure of the number.
  void UseDigits(int places) {
    counter->method = Method::Char;
    for (int i = 0; i < places; ++i) digits.push_back(UiKit::CreateLabel(text->Object(), "Digit", ""));
    counter->charTexts = digits;
  }
  std::string Digits() const {
    std::string s;
    // The labels start with the units, so they are read backwards to give the number as it is
    // written.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) s += (*it)->GetText();
    return s;
  }
  void Frame(float dt = 1.f / 30) { world->Frame(dt); }

  std::unique_ptr<World> world;
  Text* text = nullptr;
  TextInterpolate* counter = nullptr;
  std::vector<Text*> digits;
  int completions = 0;
};

// The values a count shows, one per step, and the step that raised the completion (0 for none).
struct Steps {
  // Just changes of text are recorded, so a step that leaves the text as it was adds no entry.
  std::vector<std::string> shown;
  int completedAt = 0;
};

TEST_F(CountUp, CountsOverItsTimeShowsTheTargetThenEndsOnTheNextStep) {
  Steps s;
  counter->InterpolateText(500);
  // InterpolateText takes the first step itself, so a value is on show before any further frame:
  // 500 / 30 is 16.7, shown as 16, and the next step gives 33.
  s.shown.push_back(text->GetText());
  while (s.shown.size() < 40 && !completions) {
    const std::string before = text->GetText();
    Frame();
    // Completion leaves the text alone, so no entry is added for its step. The step is therefore
    // one more than the entries so far: 30 values, then completion on step 31.
    if (completions) s.completedAt = static_cast<int>(s.shown.size()) + 1;
    if (text->GetText() != before) s.shown.push_back(text->GetText());
  }
  ASSERT_GE(s.shown.size(), 3u);
  EXPECT_EQ(s.shown[0], "16");  // 1/30 s in
  EXPECT_EQ(s.shown[1], "33");
  EXPECT_EQ(s.shown.size(), 30u) << "the target on the step at which one second has passed";
  EXPECT_EQ(s.shown.back(), "500");
  EXPECT_EQ(s.completedAt, 31) << "and the completion on the step after";
  EXPECT_EQ(counter->PreviousInt(), 500);
  EXPECT_FALSE(counter->Interpolating());
}

TEST_F(CountUp, ANewTargetRedirectsTheRunningCountWithoutRestartingItsClock) {
  counter->InterpolateText(500);
  while (text->GetText() != "250") Frame();  // half a second in
  // The count keeps its start of 0 and its clock, and only the target changes. The next value is
  // 800 * 16 / 30 = 426.7, shown as 426; a count begun anew from 250 would show far less of a
  // jump.
  counter->InterpolateText(800);
  std::string before = text->GetText();
  while (text->GetText() == before) Frame();
  EXPECT_EQ(text->GetText(), "426") << "16 of 30 steps towards the new target: it jumps";
  for (int i = 0; i < 40 && !completions; ++i) Frame();
  EXPECT_EQ(text->GetText(), "800");
  // The first target was given up on the way, so it must raise no completion of its own.
  EXPECT_EQ(completions, 1);
}

TEST_F(CountUp, CountsThatCouldNeverSettleEndOnTheirTarget) {
  struct Case {
    float from, to;
  };
  // To exactly 0 the relative test alone never holds; above 2^24 the lerp misses the target.
  for (const Case& c : {Case{12.5f, 0.f}, Case{0.f, 3.3f}, Case{-4.f, 0.f}}) {
    completions = 0;
    // UpdateText shows a value at once without counting, which here sets the start of the count.
    counter->UpdateText(c.from);
    counter->InterpolateText(c.to);
    // Forty frames are 1.33 s, enough for the one-second count and the completion step after it.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(completions, 1) << c.from << " -> " << c.to;
    EXPECT_EQ(counter->PreviousFloat(), c.to);
  }
  completions = 0;
  // 16,777,217 is 2^24 + 1, the first whole number a float cannot hold. The target, 2,147,483,646,
  // would round to 2^31 as a float, which no int can hold, so the count must end on the integer
  // itself.
  counter->UpdateText(16'777'217);
  counter->InterpolateText(INT_MAX - 1);
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(counter->PreviousInt(), INT_MAX - 1);
  EXPECT_EQ(text->GetText(), "2,147,483,646");
}

// Whole numbers get thousands separators, and floats get one decimal and the suffix. Digit labels
// fill unused places with 0, and a number too long for them loses its leading figures: 12345 on
// four places reads 2345.
TEST_F(CountUp, ShowsNumbersAsTextOrDigits) {
  counter->UpdateText(1234);
  EXPECT_EQ(text->GetText(), "1,234");
  counter->suffix = " km";
  counter->UpdateText(12.345f);
  EXPECT_EQ(text->GetText(), "12.3 km");

  UseDigits(4);
  struct Case {
    int value;
    const char* shown;
  };
  // Negative amounts come from saved files: drawn as 0, never indexing outside the digit table.
  for (const Case& c : {Case{1234, "1234"}, Case{12345, "2345"}, Case{7, "0007"}, Case{-3, "0000"}, Case{INT_MIN, "0000"}}) {
    counter->UpdateText(c.value);
    EXPECT_EQ(Digits(), c.shown) << c.value;
  }
}

// The largest int has ten figures, so the eleventh and twelfth places have nothing to show but 0.
// The float target 5.9 is cut to 5, not rounded to 6.
TEST_F(CountUp, DigitTextsBeyondTenPlacesShowZero) {
  UseDigits(12);
  counter->UpdateText(INT_MAX);
  EXPECT_EQ(Digits(), "002147483647");
  counter->InterpolateText(5.9f);  // a float target counts whole digits
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(Digits(), "000000000005");
}

TEST_F(CountUp, HaltsWhileTheGameIsPaused) {
  counter->InterpolateText(100);
  Time::SetTimeScale(0);
  const std::string shown = text->GetText();
  // Sixty frames would be two seconds of real time, more than the whole count, so an unchanged
  // text shows that the counter goes by scaled time.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(text->GetText(), shown);
  Time::SetTimeScale(1);
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(text->GetText(), "100");
}

}  // namespace
}  // namespace Korvane
