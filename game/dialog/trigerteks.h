// The prompt label: story components write their prompts into it with setkata and hide it by
// clearing `teksmuncul`. Each frame the label's scene object is shown exactly while
// `teksmuncul` is set; the text stays in the label while it is hidden.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/rich_label.h"

class trigerteks : public engine::Behaviour {
 public:
  engine::Handle<engine::ui::RichLabel> teks;  // the prompt text
  bool teksmuncul = false;                     // the prompt is shown while set

  // Puts `key` into the label as it is (callers pass texts already translated) and shows it.
  void setkata(std::string key);

 protected:
  void onFrame() override;
};
