/*
 * Applies a sales platform, and optionally a flag, to the running AutoAdSettings.
 */
#include "publisher/SetPlatform.h"

#include <stdexcept>

#include "publisher/AutoAdSettings.h"

namespace AdEvent {

const CmdManager::CmdKey SetPlatform::Token{"SetPlatform"};

void SetPlatform::Execute(const std::string& value) {
  const std::vector<std::string> parts = Parts(value);
  if (parts.size() > 2) {
    Invalid(Token.ToString(), value);
    return;
  }
  AutoAdSettings* settings = AutoAdSettings::Instance();
  if (!settings) throw std::invalid_argument("no AutoAdSettings is running");
  settings->Platform(ParsePlatform(parts[0]));
  // A trailing space counts as a second, empty part: the platform is set by then, and ParseTruth
  // throws.
  if (parts.size() == 2) settings->IsRongYao(ParseTruth(parts[1]));
}

}  // namespace AdEvent
