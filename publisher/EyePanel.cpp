/*
 * Turns the command's single truth value into a call that shows or hides the panel on the running
 * AutoAdSettings.
 */
#include "publisher/EyePanel.h"

#include <stdexcept>

#include "publisher/AutoAdSettings.h"

namespace AdEvent {

const CmdManager::CmdKey EyePanel::Token{"EyePanel"};

void EyePanel::Execute(const std::string& value) {
  const std::vector<std::string> parts = Parts(value);
  // Parts gives at least one part, so parts[0] exists below; an empty value arrives there as ""
  // and ParseTruth throws.
  if (parts.size() > 1) {
    Invalid(Token.ToString(), value);
    return;
  }
  AutoAdSettings* settings = AutoAdSettings::Instance();
  if (!settings) throw std::invalid_argument("no AutoAdSettings is running");
  settings->EyePanelActive(ParseTruth(parts[0]));
}

}  // namespace AdEvent
