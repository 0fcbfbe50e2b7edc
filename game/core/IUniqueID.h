// Authored records that saved data refers to by an integer identifier.
#pragma once

namespace Korvane {

class IUniqueID {
 public:
  virtual ~IUniqueID() = default;
  virtual int Id() const = 0;
};

}  // namespace Korvane
