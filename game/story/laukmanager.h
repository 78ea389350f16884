// The hunt for the six side dishes: its counter and its milestones.
//
// Each frame while `nyarilauk` is set, the counter panel is shown and both counters read the
// count followed by " / 6". While the count is exactly 1 (the first dish) the barrier, the safe
// zone, `trigermati` and the other dishes are shown. At 6 or more the hunt ends: the label
// `teksitu` takes `warnakomplit`, "semua lauk berhasil didapatkan!", the place to lay the food is
// offered, and the chaser's agent runs at 5 ("trok trok semakin cepat!"). Nothing lowers the
// count; after the hunt the counters keep showing 6.
//
// It runs after the default-order components, so a dish that the interaction ray counts in a
// frame shows on the counters, and speeds the chaser up, in that same frame.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rich_label.h"
#include "game/story/StoryLinks.h"

class laukmanager : public engine::Behaviour {
 public:
  static constexpr int dishes = 6;
  static constexpr float fastChase = 5;  // the chaser's speed once every dish is taken

  bool nyarilauk = false;                                // the hunt is on
  bool laukkomplit = false;                              // not read or written by any logic
  engine::Handle<engine::SceneObject> penghalang;        // a barrier, shown at the first dish
  engine::Handle<engine::SceneObject> laukcountUI;       // the counter panel
  engine::Handle<engine::SceneObject> jonaaman;          // the safe zone, shown at the first dish
  int laukcount = 0;                                     // dishes taken
  engine::Handle<engine::ui::RichLabel> teksitu;         // recoloured when every dish is taken
  engine::Handle<engine::ui::RichLabel> tekslauk;        // the counter on the panel
  engine::Handle<engine::ui::RichLabel> tekslaukdimeja;  // the counter at the table
  engine::Color warnakomplit;                            // the completion colour
  engine::Handle<engine::SceneObject> trigernaro;        // where the food is laid, shown at the end
  engine::Handle<engine::SceneObject> trigermati;        // shown at the first dish
  engine::Handle<engine::SceneObject> laukyanglain;      // the other dishes, shown at the first
  engine::Handle<engine::SceneObject> dadozadi;          // the chaser; its agent is sped up

 protected:
  void onFrame() override;

 private:
  StoryLinks links_{*this};
};
