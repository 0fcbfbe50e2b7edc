#include "game/damage/DamageInfo.h"

namespace Korvane {

void DamageInfo::AddUser() {
  if (users_++ > 0 || !generatedMesh || copyStock <= 0) return;
  // Room for twice as many, so copies made when the stock ran dry are kept when they come back.
  stock_.reserve(2 * static_cast<size_t>(copyStock));
  while (static_cast<int>(stock_.size()) < copyStock) stock_.push_back(GetGeneratedCopy());
}

void DamageInfo::RemoveUser() {
  if (users_ <= 0 || --users_ > 0) return;
  std::vector<MeshPtr>().swap(stock_);
}

MeshPtr DamageInfo::TakeCopy() {
  if (stock_.empty()) return GetGeneratedCopy();
  MeshPtr copy = std::move(stock_.back());
  stock_.pop_back();
  return copy;
}

void DamageInfo::ReturnCopy(MeshPtr copy) {
  if (!copy || !generatedMesh || stock_.size() >= stock_.capacity()) return;
  if (copy->VertexCount() != generatedMesh->VertexCount() || !copy->WriteColors(generatedMesh->Colors())) return;
  stock_.push_back(std::move(copy));
}

}  // namespace Korvane
