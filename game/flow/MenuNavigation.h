// Keyboard, gamepad and mouse-over selection for a column of menu controls.
//
// One of `items` is selected at a time and drawn in `selectedColor` (the image on its object;
// its own colour comes back when the selection moves on). Up and down (the arrow keys, W and S,
// the d-pad or the left stick, which repeats while held) move the selection past items that
// cannot be used now; Enter or the gamepad's south button presses the selected button; left and
// right move the selected slider by `sliderStep`. Moving the mouse over an item, or pressing on
// it with the mouse or a finger, selects it, so the highlight follows the pointer too. A press goes
// through only when the pointer could reach the item at its centre: nothing behind a dark fade or
// another panel is pressed by a key. Runs on unscaled time, so it works while the game is paused.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/raycast.h"
#include "engine/ui/selectable.h"

class MenuNavigation : public engine::Behaviour {
 public:
  std::vector<engine::Handle<engine::ui::Selectable>> items;  // in order, top to bottom
  engine::Color selectedColor{0.58f, 0.37f, 0.14f, 0.95f};
  float sliderStep = 1;

  // The selected item's index, or -1.
  int selected() const { return selected_; }
  // Selects item `index` if it can be used now; returns whether it did.
  bool select(int index);
  // Presses the selected button (true if it ran its calls).
  bool press();

 protected:
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  engine::ui::Selectable* item(int index) const;
  bool usable(int index) const;
  bool reachable(int index);
  void move(int step);
  void tint(int index, bool selected);
  void showSelection();
  int itemUnderPointer();
  int stickDirection(float axis, int& held, double& repeatAt);

  int selected_ = -1;
  int tinted_ = -1;                    // the item drawn in the selected colour
  std::vector<engine::Color> normal_;  // the items' own colours, saved when first selected
  std::vector<bool> saved_;
  int stickY_ = 0, stickX_ = 0;
  double repeatY_ = 0, repeatX_ = 0;
  std::vector<engine::ui::RaycastResult> hits_;
};
