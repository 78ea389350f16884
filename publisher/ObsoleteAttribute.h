// The obsolete mark: attached to a member that has a current form to be used instead. The C++
// declaration carries [[deprecated]] beside it, so that calls from code are warned about too.
#pragma once

#include <string>

#include "engine/reflect/type.h"

class ObsoleteAttribute final : public engine::reflect::Mark {
 public:
  std::string toString() const override { return "Obsolete"; }
};
