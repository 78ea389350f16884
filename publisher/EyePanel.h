// The native command "EyePanel TRUTH": shows (True) or hides (False) the eye-rest panel that
// AutoAdSettings names.
#pragma once

#include "publisher/CmdManager.h"
#include "publisher/ICmdExecutor.h"

namespace AdEvent {

class EyePanel final : public ICmdExecutor {
 public:
  static const CmdManager::CmdKey Token;
  void Execute(const std::string& value) override;
};

}  // namespace AdEvent
