// The player's body, beside its character controller: walks it with "Move", keeps it on the
// ground under gravity, and runs it with "Dash" while the stamina bar lasts.
//
// Each frame, in this order: the ground check (a sphere of `tanahdistance` metres at `cektanah`
// against `tanahMask`; standing on the ground presses the fall speed to -2), then nothing more
// while `gabisagerak` is set; else the walk (at `speed`, or 7.5 while `lari`: the run speed is a
// constant, so the default walk of 12 is faster), the fall (a second, separate move), and, when
// `bisalari`, the stamina: holding "Dash" shows the bar and drains it in 5 seconds, releasing
// hides it and refills it in 17; holding "Dash" on an empty bar exhausts the player for 10
// seconds of scaled time ("stamina kamu abis!" ... "stamina muncul lagi!"), during which the bar
// neither drains nor refills. A change of `lari` shows in the speed from the next frame on.
//
// Dialogs and story sequences write `gabisagerak`, `bisalari` and `lari`; the presentation reads
// them with `staminakosong`.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/image.h"

class playermove : public engine::Behaviour {
 public:
  static constexpr float runSpeed = 7.5f;     // units per second, whatever `speed` is
  static constexpr float drainSeconds = 5;    // a full bar lasts this long while running
  static constexpr float refillSeconds = 17;  // an empty bar fills up in this long
  static constexpr double exhaustedSeconds = 10;
  static constexpr float groundedFall = -2;  // fall speed while on the ground

  engine::Handle<engine::physics::CharacterController> controller;
  float speed = 12;                            // walking, units per second
  float gravity = -9.81f;                      // units per second squared
  engine::Handle<engine::Transform> cektanah;  // centre of the ground check, at the feet
  float tanahdistance = 0.4f;                  // radius of the ground check
  // Layers that count as ground, one bit per layer (-1: every layer).
  int tanahMask = 0;
  bool bisalari = false;                         // running allowed; the stamina bar works
  bool lari = false;                             // running
  engine::Handle<engine::SceneObject> stamina;   // the bar's container, shown while running
  engine::Handle<engine::ui::Image> staminabar;  // its fill amount is the stamina
  bool staminakosong = false;                    // exhausted
  bool gabisagerak = false;  // the player may not move: set and cleared by dialogs and stories

  // The last ground check, and the falling velocity (only its vertical part ever changes).
  bool grounded() const { return initanah; }
  const glm::vec3& fallVelocity() const { return velocity; }

 protected:
  void onFrame() override;

 private:
  friend struct playermoveRegistration;

  void abis();
  void staminaabis();
  void move(const glm::vec3& motion);
  void showStamina(bool shown);

  bool initanah = false;
  glm::vec3 velocity{0};
  bool warnedNoController_ = false;
};
