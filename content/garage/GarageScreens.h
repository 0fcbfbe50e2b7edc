// The garage's unlock sequence and customise screen, built in code for the garage scene: the roller
// door with its two timelines, the offer popup, the prize screen with its three cards, and the
// customise screen with its area buttons, target swatches, grid and sounds.
#pragma once

namespace Korvane {
class GarageMainUI;
class SceneObject;
class UnlockManager;
class World;
}  // namespace Korvane

namespace Korvane::Content {

// The door (a child of the unlock manager's object), the timelines and the two screens, wired to
// the main screen (its unlock button, the popup's pay buttons and the prize screen's back button).
void BuildUnlockSequence(World& world, UnlockManager& unlock, SceneObject& vehicles, GarageMainUI& main);
// The customise screen, wired to the main screen (its customise button and the screen's back button).
void BuildCustomiseScreen(World& world, UnlockManager& unlock, GarageMainUI& main);

}  // namespace Korvane::Content
