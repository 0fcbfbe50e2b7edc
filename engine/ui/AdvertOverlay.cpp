/*
 * Builds a hidden layer of labels, bar and button once, then polls the local advert service each
 * update and mirrors its state. OnUpdate decides whether the layer is shown and notes the length
 * of a new placement; Refresh then rewrites the texts, bar and button from the service's current
 * times. The overlay keeps no timer of its own, and the skip button only passes the request on, so
 * the service stays in charge of when an advert ends.
 */
#include "engine/ui/AdvertOverlay.h"

#include <cmath>
#include <cstdio>

#include "engine/platform/Adverts.h"
#include "engine/ui/UiKit.h"

namespace Korvane {

// Null when there is no current service or it is of another kind, so callers must check the
// result.
LocalAdvertService* AdvertOverlay::Service() { return dynamic_cast<LocalAdvertService*>(AdvertService::Current()); }

bool AdvertOverlay::IsShown() const { return canvas_ && canvas_->IsShown(); }

void AdvertOverlay::OnCreate() {
  using namespace UiKit;
  SceneObject& o = Object();
  canvas_ = o.AddComponent<Canvas>();
  canvas_->SetSortOrder(SORT_ORDER);
  o.AddComponent<TouchReceiver>();

  Image* back = CreatePanel(o, "Backdrop", Color::Hex(0x0B0D14), 0);
  RectOf(*back)->Stretch(-4, -4, -4, -4);  // past the edges, so no smoothed rim lets the game show through
  RectOf(*back)->SetIgnoreSafeArea(true);  // covers everything and takes every touch

  testMode_ = CreateLabel(o, "TestMode", "TEST MODE", 36, PRIMARY, false);
  RectOf(*testMode_)->Place(Vector2(0.5f, 1), Vector2(0, -EDGE_MARGIN), Vector2(600, 60));
  title_ = CreateLabel(o, "Title", "", 56, SECONDARY_TEXT, false);
  RectOf(*title_)->Place(Vector2(0.5f, 0.5f), Vector2(0, 300), Vector2(900, 90));
  countdown_ = CreateLabel(o, "Countdown", "", 220);
  RectOf(*countdown_)->Place(Vector2(0.5f, 0.5f), Vector2(0, 60), Vector2(600, 280));

  Image* bar = CreatePanel(o, "Progress", TRACK, 14);
  RectOf(*bar)->Place(Vector2(0.5f, 0.5f), Vector2(0, -150), Vector2(720, 28));
  progress_ = CreatePanel(bar->Object(), "Fill", PRIMARY, 14);
  RectOf(*progress_)->Stretch();
  progress_->SetFillMethod(FillMethod::Horizontal);
  progress_->SetFillOrigin(FillOrigin::Left);

  note_ = CreateLabel(o, "Note", "Watch to the end for your reward", 40, SECONDARY_TEXT, false);
  RectOf(*note_)->Place(Vector2(0.5f, 0.5f), Vector2(0, -260), Vector2(900, 70));

  skip_ = CreateButton(o, "Skip", "SKIP", ButtonStyle::Secondary);
  RectOf(*skip_)->Place(Vector2(1, 0), Vector2(-EDGE_MARGIN, EDGE_MARGIN + 40), Vector2(360, MIN_TOUCH_SIZE));
  skipLabel_ = skip_->Object().Find("Label")->GetComponent<Text>();
  // Captures nothing and looks the service up at the click, so a service replaced since OnCreate
  // is no problem.
  skip_->OnClick.Add([] {
    if (LocalAdvertService* s = Service()) s->Skip();
  });
  canvas_->Hide();
}

void AdvertOverlay::OnUpdate() {
  LocalAdvertService* s = Service();
  bool showing = s && s->IsShowing();
  if (!showing) {
    if (canvas_->IsShown()) canvas_->Hide();
    shownPlacement_.clear();
    return;
  }
  // The time left when a placement is first seen serves as its full length, against which Refresh
  // measures progress.
  if (!canvas_->IsShown() || shownPlacement_ != s->ShowingPlacement()) {
    shownPlacement_ = s->ShowingPlacement();
    totalSeconds_ = s->SecondsLeft();
    canvas_->Show();
  }
  Refresh(*s);
}

void AdvertOverlay::Refresh(const LocalAdvertService& s) {
  char buf[48];
  // A negative time until skip marks a placement that can't be skipped; 0 or more is a countdown
  // to skipping.
  bool rewarded = s.SecondsUntilSkip() < 0.f;
  title_->SetText(rewarded ? "Rewarded video" : "Video");
  testMode_->SetEnabled(s.TestMode());
  // Rounded up, so 4.2 s reads 5 and 0 appears only once no time is left.
  std::snprintf(buf, sizeof(buf), "%d", int(std::ceil(s.SecondsLeft())));
  countdown_->SetText(buf);
  // With 5 s in total and 2 s left the bar is 0.6 full; a total of 0 gives a full bar instead of a
  // division by zero.
  progress_->SetFillAmount(totalSeconds_ > 0 ? 1.f - s.SecondsLeft() / totalSeconds_ : 1.f);
  note_->SetEnabled(rewarded);
  // Set before the early return, so the button comes back when a skippable placement follows a
  // rewarded one.
  skip_->Object().SetActive(!rewarded);
  if (rewarded) return;
  skip_->SetInteractable(s.SkipAllowed());
  if (s.SkipAllowed()) {
    skipLabel_->SetText("SKIP \xE2\x96\xB6");
  } else {
    std::snprintf(buf, sizeof(buf), "SKIP IN %d", int(std::ceil(s.SecondsUntilSkip())));
    skipLabel_->SetText(buf);
  }
}

}  // namespace Korvane
