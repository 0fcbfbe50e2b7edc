/*
 * Gives static access to the current advertising service, looked up again on each call and never
 * cached, so a service that appears or goes away is noticed.
 */
#include "game/services/AdvertManager.h"

#include "engine/platform/Adverts.h"
#include "engine/scene/World.h"

namespace Korvane::Management {

void AdvertManager::OnStart() {
  AdvertService* service = Service();
  // testMode is read only here, so changing it after the service is initialised has no effect.
  if (service && !service->IsInitialized()) service->Initialize(GAME_ID, testMode);
}

AdvertService* AdvertManager::Service() { return AdvertService::Current(); }

bool AdvertManager::IsReady(std::string_view placement) {
  const AdvertService* service = Service();
  return service && service->IsInitialized() && service->IsReady(placement);
}

bool AdvertManager::Show(std::string_view placement) {
  if (!IsReady(placement)) return false;
  // IsReady has just found the service, so the pointer needs no second test.
  Service()->Show(placement);
  return true;
}

AdvertManager* AdvertManager::Create(World& world, bool testMode) {
  auto* manager = world.CreateObject("AdvertManager")->AddComponent<AdvertManager>();
  manager->testMode = testMode;
  return manager;
}

}  // namespace Korvane::Management
