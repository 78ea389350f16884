// The native command "SetPlatform PLATFORM [TRUTH]": sets the sales platform of AutoAdSettings
// and, with a second part, its sub-flag isRongYao. A platform that does not parse changes
// nothing; a truth value that does not parse leaves the platform already set.
#pragma once

#include "publisher/CmdManager.h"
#include "publisher/ICmdExecutor.h"

namespace AdEvent {

class SetPlatform final : public ICmdExecutor {
 public:
  static const CmdManager::CmdKey Token;
  void Execute(const std::string& value) override;
};

}  // namespace AdEvent
