// The back key (Escape, Android's back): the popups that are open, newest last. The screen that owns
// the key asks the newest to close before doing anything else with it.
#pragma once

namespace Korvane {

class BackHandler {
 public:
  virtual ~BackHandler() = default;
  // Closes the popup; false when it did not (it stays on the stack then).
  virtual bool OnBack() = 0;
};

namespace BackStack {
// Opened: on top. Pushing one already on the stack moves it to the top.
void Push(BackHandler* handler);
void Remove(BackHandler* handler);
// Asks the newest popup to close; true when one did.
bool CloseTop();
int Count();
}  // namespace BackStack

}  // namespace Korvane
