// The player's body: walks it, and takes the lock that dialogs and story sequences set.
//
// For now the class holds only the flags that other components write; walking, falling and
// stamina join it later without changing these members.
#pragma once

#include "engine/core/component.h"

class playermove : public engine::Behaviour {
 public:
  // The player may not move: set and cleared by dialogs and story sequences.
  bool gabisagerak = false;
};
