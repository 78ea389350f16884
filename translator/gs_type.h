// How a member access container reaches the place it stands for.
#pragma once

namespace AdTranslator {

enum class GSType {
  Reflect = 0,  // through a field or property of the member model
  GS = 1,       // through a getter function and a setter function
};

}  // namespace AdTranslator
