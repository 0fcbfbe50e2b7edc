// The authored record of one vehicle model; its Id keys the vehicle's saved status.
#pragma once
#include <string>

#include "game/core/IUniqueID.h"

namespace Korvane {
class Template;
}

namespace Korvane::Info {

class VehicleInfo : public IUniqueID {
 public:
  int id = 0;
  std::string displayName;
  const Korvane::Template* vehicleTemplate = nullptr;  // "template" is a C++ keyword

  int Id() const override { return id; }
  const std::string& DisplayName() const { return displayName; }
  const Korvane::Template* Template() const { return vehicleTemplate; }
};

}  // namespace Korvane::Info
