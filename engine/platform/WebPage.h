// The browser page around the game. The page reports its visibility (hidden: the application goes to
// the background, pauses and saves; shown again: it comes back, and the pause screen waits for a
// touch); the game asks for short vibrations. Outside the browser nothing happens.
#pragma once

namespace Korvane::Platform::WebPage {

// A short vibration where the browser allows one (phones; ignored elsewhere).
void Vibrate(int milliseconds);

}  // namespace Korvane::Platform::WebPage
