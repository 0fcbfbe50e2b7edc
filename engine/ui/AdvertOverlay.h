// The full-screen "advert" of the local advert stand-in: while the current advert service is the local
// one and it shows a placement, this covers the whole screen (above every other canvas, taking every
// touch) with the placement's countdown, a progress bar, and a skip button that works once the placement
// allows skipping. Rewarded placements cannot be skipped and say so.
#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace Korvane {

class Button;
class Canvas;
class Image;
class LocalAdvertService;
class Text;

class AdvertOverlay : public Component {
 public:
  static constexpr int SORT_ORDER = 32000;

  bool IsShown() const;
  // The parts, for tests and for restyling.
  Button* SkipButton() const { return skip_; }
  Text* CountdownText() const { return countdown_; }
  Image* ProgressFill() const { return progress_; }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  static LocalAdvertService* Service();
  void Refresh(const LocalAdvertService& service);

  Canvas* canvas_ = nullptr;
  Text* title_ = nullptr;
  Text* countdown_ = nullptr;
  Text* note_ = nullptr;
  Text* testMode_ = nullptr;
  Image* progress_ = nullptr;
  Button* skip_ = nullptr;
  Text* skipLabel_ = nullptr;
  std::string shownPlacement_;
  float totalSeconds_ = 0;
};

}  // namespace Korvane
