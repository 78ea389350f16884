// A round button of the overlay: holds the control its path names (a key such as
// "<Keyboard>/space") down from the press that begins on it until that press is released,
// wherever the finger then is. Disabling or destroying it releases the key.
#pragma once

#include <string>

#include "engine/input/on_screen_control.h"
#include "engine/ui/pointer.h"

namespace OnScreenInput {

class OnScreenButton : public engine::input::OnScreenControl,
                       public engine::ui::PointerDownHandler,
                       public engine::ui::PointerUpHandler,
                       public engine::ui::PressTaker {
 public:
  std::string m_ControlPath;

  void onPointerDown(const engine::ui::PointerEvent& event) override;
  void onPointerUp(const engine::ui::PointerEvent& event) override;

 protected:
  const std::string& controlPathInternal() const override { return m_ControlPath; }
  void controlPathInternal(std::string path) override { m_ControlPath = std::move(path); }
};

}  // namespace OnScreenInput
