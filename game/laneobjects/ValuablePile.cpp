#include "game/laneobjects/ValuablePile.h"

#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "game/savedata/GameData.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"

namespace Korvane {

void ValuablePile::OnCreate() {
  Management::GlobalGameInfo* info = Management::GameManager::GlobalInfo();
  if (info && info->GameData()) Initialize(*info->GameData());
}

void ValuablePile::OnDestroy() {
  if (!gameData || !subscription) return;
  (pileType == PayType::Cash ? gameData->OnMoneyChangedEvent : gameData->OnGoldChangedEvent).Remove(subscription);
  subscription = 0;
}

void ValuablePile::Initialize(Data::GameData& data) {
  OnDestroy();
  gameData = &data;
  const bool cash = pileType == PayType::Cash;
  valuePerObject = cash ? CASH_PER_CASH_OBJECT : GOLD_PER_GOLD_OBJECT;
  InitializeValuableObjectsByValue(cash ? data.Money() : data.Gold(), valuePerObject);
  subscription = (cash ? data.OnMoneyChangedEvent : data.OnGoldChangedEvent).Add(this, &ValuablePile::InterpolatByPileType);
}

void ValuablePile::InitializeValuableObjectsByValue(int value, int perObject) {
  if (perObject <= 0) return;
  targetIndex = Math::Clamp(value / perObject, 0, ObjectCount());
  for (int i = 0; i < targetIndex; ++i) Show(i, true);
  index = targetIndex;
}

// A routine already stepping only gets the new target and carries on towards it.
void ValuablePile::InterpolatByPileType(int value) {
  if (valuePerObject <= 0 || ObjectCount() == 0) return;
  targetIndex = Math::Clamp(value / valuePerObject, 0, ObjectCount());
  index = Math::Clamp(index, 0, ObjectCount() - 1);
  if (index == targetIndex || stepping) return;
  stepping = true;
  routine = StartRoutine(InterpolateToTarget());
}

// One object per interpolateTime towards the target. On the way down the first interval is spent
// on the object at the index (already hidden unless the index was clamped to the last object), and
// the final check hides the object at the target.
Routine ValuablePile::InterpolateToTarget() {
  float t = 0;
  int lastDirection = 0;
  for (;;) {
    if (index == targetIndex) {
      if (index > ObjectCount() - 1) Show(ObjectCount() - 1, true);
      else if (lastDirection < 0) Show(index, false);
      routine = RoutineHandle{};
      stepping = false;
      co_return;
    }
    t = Math::Clamp(t + Time::DeltaTime(), 0.f, interpolateTime);
    if (t >= interpolateTime) {
      t = 0;
      if (index < targetIndex) {
        Show(index, true);
        ++index;
        lastDirection = 1;
      } else {
        Show(index, false);
        --index;
        lastDirection = -1;
      }
    }
    co_await NextFrame();
  }
}

void ValuablePile::Show(int i, bool shown) {
  if (i < 0 || i >= ObjectCount() || !valuableObjects[static_cast<size_t>(i)]) return;
  valuableObjects[static_cast<size_t>(i)]->SetActive(shown);
}

}  // namespace Korvane
