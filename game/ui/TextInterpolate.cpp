#include "game/ui/TextInterpolate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Math.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace Korvane {

const std::array<const char*, 10>& TextInterpolate::DigitStrings() {
  static const std::array<const char*, 10> digits{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  return digits;
}

void TextInterpolate::UpdateText(int displayValue) {
  previousInt = displayValue;
  Draw(displayValue);
}

void TextInterpolate::UpdateText(float displayValue) {
  previousFloat = displayValue;
  Draw(displayValue);
}

bool TextInterpolate::Interpolating() const {
  return enumerator && ObjectPtr() && GetWorld().Routines().IsRunning(enumerator.id);
}

void TextInterpolate::InterpolateText(int target) {
  targetInt = target;
  if (Interpolating()) return;
  enumerator = {};
  enumerator = StartRoutine(IntCountUp());
}

void TextInterpolate::InterpolateText(float target) {
  targetFloat = target;
  // Digits count whole numbers, so for digit texts a float target is counted on the integer fields.
  if (method == TextInterpolateMethod::Char)
    targetInt = std::isfinite(target) && std::fabs(target) < 2e9f ? static_cast<int>(target) : 0;
  if (Interpolating()) return;
  enumerator = {};
  enumerator = StartRoutine(method == TextInterpolateMethod::Char ? IntCountUp() : FloatCountUp());
}

float TextInterpolate::Fraction(float elapsed) const {
  return interpolateTime > 0 ? Math::Clamp01(elapsed / interpolateTime) : 1.f;
}

Routine TextInterpolate::IntCountUp() {
  int current = previousInt;
  float elapsed = 0;
  for (;;) {
    if (current == targetInt) {
      previousInt = current;
      Draw(current);
      enumerator = {};
      OnInterpolateCompleteEvent.Raise();
      co_return;
    }
    elapsed += Time::DeltaTime();
    const float t = Fraction(elapsed);
    // At the end the target itself: a lerp in float does not land on every int exactly.
    current = t >= 1.f ? targetInt
                       : static_cast<int>(Math::Lerp(static_cast<float>(previousInt), static_cast<float>(targetInt), t));
    Draw(current);
    co_await NextFrame();
  }
}

Routine TextInterpolate::FloatCountUp() {
  float current = previousFloat;
  float elapsed = 0;
  for (;;) {
    // Exact equality too: the relative test alone never holds for a count to exactly 0.
    const float scale = std::max(std::fabs(current), std::fabs(targetFloat));
    if (current == targetFloat || std::fabs(current - targetFloat) < scale * 1e-6f) {
      previousFloat = current;
      Draw(current);
      enumerator = {};
      OnInterpolateCompleteEvent.Raise();
      co_return;
    }
    elapsed += Time::DeltaTime();
    const float t = Fraction(elapsed);
    current = t >= 1.f ? targetFloat : Math::Lerp(previousFloat, targetFloat, t);
    Draw(current);
    co_await NextFrame();
  }
}

void TextInterpolate::Draw(int value) {
  if (method == TextInterpolateMethod::Char) {
    DrawDigits(value);
    return;
  }
  if (!text) return;
  char buf[64];
  int n = Format::Thousands(buf, sizeof buf, value);
  for (size_t i = 0; i < suffix.size() && n + 1 < static_cast<int>(sizeof buf); ++i) buf[n++] = suffix[i];
  buf[n] = '\0';
  text->SetText(buf);
}

void TextInterpolate::Draw(float value) {
  if (method == TextInterpolateMethod::Char) {
    DrawDigits(std::isfinite(value) && std::fabs(value) < 2e9f ? static_cast<int>(value) : 0);
    return;
  }
  if (!text) return;
  char buf[64];
  int n = Format::OneDecimal(buf, sizeof buf, value);
  for (size_t i = 0; i < suffix.size() && n + 1 < static_cast<int>(sizeof buf); ++i) buf[n++] = suffix[i];
  buf[n] = '\0';
  text->SetText(buf);
}

void TextInterpolate::DrawDigits(int value) {
  // Shown amounts may come from a saved file: nothing below 0 is drawn, and places past an int's ten
  // digits show 0 instead of overflowing the power of ten.
  const long long v = std::max(value, 0);
  long long power = 1;
  for (size_t p = 0; p < charTexts.size(); ++p) {
    const int digit = p < MAX_DIGIT_PLACES ? static_cast<int>((v / power) % 10) : 0;
    if (charTexts[p]) charTexts[p]->SetText(DigitStrings()[static_cast<size_t>(digit)]);
    if (p < MAX_DIGIT_PLACES) power *= 10;
  }
}

}  // namespace Korvane
