// The fixture scene "dialog" with handles on its dialog managers, panel, label, indicator,
// typing sound, player and turner.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/ui/rich_label.h"
#include "game/dialog/dUIManager.h"
#include "game/dialog/dmanagerkeren.h"
#include "game/player/liat.h"
#include "game/player/player.h"
#include "game/player/playermove.h"
#include "tests/game/game_world.h"

namespace gametest {

struct DialogWorld : GameWorld {
  dmanagerkeren* alarm = nullptr;  // three lines, turns the camera
  dmanagerkeren* door = nullptr;   // one line
  engine::ui::RichLabel* text = nullptr;
  engine::SceneObject* panel = nullptr;
  engine::SceneObject* next = nullptr;
  engine::audio::AudioSource* sound = nullptr;
  playermove* body = nullptr;
  player* look = nullptr;
  liat* turner = nullptr;
  dUIManager* ui = nullptr;

  DialogWorld() {
    load("dialog");
    alarm = &component<dmanagerkeren>("Dialogs", 0);
    door = &component<dmanagerkeren>("Dialogs", 1);
    text = &component<engine::ui::RichLabel>("Canvas/Dialog/Panel/Text");
    panel = &object("Canvas/Dialog/Panel");
    next = &object("Canvas/Dialog/Panel/Next");
    sound = &component<engine::audio::AudioSource>("Dialogs");
    body = &component<playermove>("Player");
    look = &component<player>("Player/Camera");
    turner = &component<liat>("Speaker");
    ui = &component<dUIManager>("Canvas/Dialog");
  }

  // One-shots of the typing sound so far.
  int typed() const {
    int n = 0;
    for (const auto& p : sound->plays()) n += p.oneShot && p.clip == "typing";
    return n;
  }
  std::vector<long long> soundFrames() const {
    std::vector<long long> f;
    for (const auto& p : sound->plays())
      if (p.oneShot) f.push_back(p.startFrame);
    return f;
  }
  long long frameNow() const { return engine.time().frame; }
  // At least one frame, then frames until the indicator shows (the line is typed out). The
  // indicator of the line before stays until the next line begins, a frame after the press.
  int typeOut(int limit = 10000) {
    frame();
    return 1 + frameUntil([&] { return next->activeSelf(); }, limit);
  }
  static std::vector<AdTranslator::LocalizedString> lines(
      std::vector<std::optional<std::string>> texts) {
    std::vector<AdTranslator::LocalizedString> out(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) out[i].localized = texts[i];
    return out;
  }
};

}  // namespace gametest
