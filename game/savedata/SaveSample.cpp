/*
 * Builds a save whose size follows the shape and whose values are computed from the loop indexes,
 * not drawn at random. Each vehicle is filled completely before it is moved into the list, and
 * levels and task slots follow. The number of task slots is fixed by GameData and does not depend
 * on the shape.
 */
#include "game/savedata/SaveSample.h"

#include "game/savedata/SaveBuilder.h"

namespace Korvane::Data {

std::unique_ptr<GameData> MakeSampleGameData(const SampleShape& shape) {
  auto data = std::make_unique<GameData>();
  data->SetMoney(123456);
  data->SetGold(42);
  SaveBuilder::CurrentVehicleId(*data) = 1;
  SaveBuilder::CurrentLevelId(*data) = 2;
  data->SoundSettings() = {0.8f, 0.5f, 0.9f};
  for (int v = 0; v < shape.vehicles; ++v) {
    auto status = SaveBuilder::NewVehicleStatus();
    SaveBuilder::Id(*status) = v + 1;
    status->unlocked = v % 2 == 0;
    SaveBuilder::Body(status->VisualDamage()).assign(static_cast<size_t>(shape.bodyAreas), 0.f);
    // The areas are sized above before damage is set by index. Areas 0, 3, 6 and 9 get 0, 75, 25
    // and 100, so no amount exceeds 100.
    for (int a = 0; a < shape.bodyAreas; a += 3) status->VisualDamage().SetDamage(a, 25.f * static_cast<float>(a % 5));
    status->VisualDamage().SetWheelDamaged(v % 3 == 0 ? WheelIndex::BackLeft : WheelIndex::None, true);
    for (int i = 0; i < VisualSkin::kSavedIdCount; ++i) SaveBuilder::SkinId(status->VisualSkin(), i) = (v + i) % 7;
    for (int p = 0; p < shape.partsPerKind; ++p) {
      SaveBuilder::PaintJobIds(*status).Add(100 + p);
      SaveBuilder::DecalIds(*status).Add(200 + p);
      SaveBuilder::WheelIds(*status).Add(300 + p);
    }
    SaveBuilder::Vehicles(*data).Add(std::move(status));
  }
  for (int c = 0; c < shape.colorIds; ++c) SaveBuilder::ColorIds(*data).Add(c + 1);
  for (int l = 0; l < shape.levels; ++l)
    SaveBuilder::Levels(*data).Add(SaveBuilder::NewLevelData(l + 1, 0.5f * static_cast<float>(l), 1000 * l));
  // Slot 2, for example, gets id 3, variant 2, count 6 and time 3.
  for (int t = 0; t < GameData::kTaskSlotCount; ++t)
    data->TaskData()[static_cast<size_t>(t)] = {t + 1, t, 3 * t, 1.5f * static_cast<float>(t)};
  return data;
}

}  // namespace Korvane::Data
