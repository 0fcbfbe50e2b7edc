// Shows the player's saved money or gold as a pile of objects that grows and shrinks one object per
// step, following the saved game's change events.
#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "game/laneobjects/PayType.h"

namespace Korvane {

namespace Data {
class GameData;
}

class ValuablePile : public Component {
 public:
  static constexpr int CASH_PER_CASH_OBJECT = 100;
  static constexpr int GOLD_PER_GOLD_OBJECT = 1;

  // Authored.
  PayType pileType = PayType::Cash;
  float interpolateTime = 1;                 // seconds between two single-object steps
  std::vector<SceneObject*> valuableObjects;  // in the order they appear; inactive at first

  // Finds the saved game of the global game info, if there is one, and follows it.
  void OnCreate() override;
  void OnDestroy() override;
  // Sets up from the saved amount of the pile's currency and follows its changes.
  void Initialize(Data::GameData& data);

  void InitializeValuableObjectsByValue(int value, int valuePerObject);
  // Spelled so: the saved game's change handler.
  void InterpolatByPileType(int value);

  int Index() const { return index; }
  int TargetIndex() const { return targetIndex; }
  int ValuePerObject() const { return valuePerObject; }
  bool Stepping() const { return stepping; }

 private:
  Routine InterpolateToTarget();
  void Show(int i, bool shown);
  int ObjectCount() const { return static_cast<int>(valuableObjects.size()); }

  Data::GameData* gameData = nullptr;
  int subscription = 0;
  RoutineHandle routine;
  bool stepping = false;  // the step routine runs (it may end inside the call that starts it)
  int index = 0;          // objects shown: the next one to show
  int targetIndex = 0;    // objects to show
  int valuePerObject = CASH_PER_CASH_OBJECT;
};

}  // namespace Korvane
