// The eye-rest reminder: shows the eye-rest panel firstTime seconds after its first frame and
// then every repeatTime seconds, each time with an interstitial advertisement. Game time: the
// reminder waits while the game is paused. The panel's own close control calls HideEye.
//
// Its scene object is kept across scene loads, so the reminder runs through scene changes. A
// second EyeManager (its scene loaded again) becomes Instance and runs a timer of its own beside
// the first: carry its object with DDOL where the scene can be loaded more than once.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace AdGeneric::AdEye {

class EyeManager : public engine::Behaviour {
 public:
  engine::Handle<engine::SceneObject> eyePanel;
  float firstTime = 180;   // seconds from the first frame to the first showing
  float repeatTime = 120;  // seconds between later showings; must be more than 0

  // The latest EyeManager made, or nullptr once it is gone.
  static EyeManager* Instance();

  // Logs "ShowEye", shows the panel and asks for an interstitial advertisement.
  void ShowEye();
  // Logs "HideEye" and hides the panel.
  void HideEye();

 protected:
  void onCreate() override;
  void onFirstFrame() override;

 private:
  friend struct EyeManagerRegistration;
  // The timer's work: logs "RepeatEye", then ShowEye.
  void RepeatEye();

  static engine::Handle<EyeManager> instance;
};

}  // namespace AdGeneric::AdEye
