// Template objects by name, so authored records (JSON) can name the objects they copy.
// Templates registered here live for the whole process and are compared by identity.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/World.h"

namespace Korvane {

class TemplateRegistry {
 public:
  // Registers a template under its own name; a name taken already is refused (null) with an error line.
  static const Template* Register(std::string name, Template::Builder builder);
  // Null when no template of that name exists.
  static const Template* Find(std::string_view name);
  static void Names(std::vector<std::string>& out);
};

}  // namespace Korvane
