// A number display that shows a value at once or counts towards it over `interpolateTime` seconds of
// scaled game time (so a count halts while the game is paused). `String` writes the whole number into
// one text (thousands grouped, or one decimal for floats); `Char` writes one digit per text, least
// significant first. A new target during a count redirects it without restarting its clock.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Korvane {

class Text;

class TextInterpolate : public Component {
 public:
  enum class TextInterpolateMethod : int { Char = 0, String = 1 };
  static constexpr int MAX_DIGIT_PLACES = 10;  // an int has at most ten decimal digits

  Event<> OnInterpolateCompleteEvent;

  TextInterpolateMethod method = TextInterpolateMethod::Char;
  float interpolateTime = 1;
  Text* text = nullptr;                // String method
  std::vector<Text*> charTexts;        // Char method, ones first
  std::string suffix;                  // after the number (String method), e.g. " km"

  // Show a value at once; it becomes the start of the next count. A running count is not stopped.
  void UpdateText(int displayValue);
  void UpdateText(float displayValue);
  // Count the shown value towards the target.
  void InterpolateText(int target);
  void InterpolateText(float target);

  bool Interpolating() const;
  int PreviousInt() const { return previousInt; }
  float PreviousFloat() const { return previousFloat; }
  int TargetInt() const { return targetInt; }
  float TargetFloat() const { return targetFloat; }

  static const std::array<const char*, 10>& DigitStrings();

 private:
  Routine IntCountUp();
  Routine FloatCountUp();
  void Draw(int value);
  void Draw(float value);
  void DrawDigits(int value);
  float Fraction(float elapsed) const;

  int previousInt = 0;
  float previousFloat = 0;
  int targetInt = 0;
  float targetFloat = 0;
  RoutineHandle enumerator;
};

}  // namespace Korvane
