// What the desktop stand-in of the advertising SDK draws, and what state dumps read of it: the
// component "AdSdkStandIn" on the kept scene object "AdSdk", an overlay canvas drawn over the
// game with the placeholder card at the top and the toast at the bottom.
//
// Only the card takes the pointer (a click closes it); the toast lets everything through.
#pragma once

#include <string>

#include "engine/ads/ad_request.h"
#include "engine/ads/sales_platform.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

namespace engine::ads {

class StandInSdk;

class AdSdkStandIn : public Behaviour {
 public:
  static constexpr int sortOrder = 1000;  // over every canvas of the game

  // Builds the canvas, the card and the toast under this object and shows `sdk`'s state; the
  // stand-in calls it once, right after adding the component.
  void bind(StandInSdk& sdk);
  // Shows the card and the toast as the stand-in has them now.
  void show();

  // For state dumps and by-name messages.
  const reflect::List<AdRequest>& requests() const;
  // The ids the receiver holds handlers for.
  const reflect::List<std::string>& handlers() const;
  SalesPlatform platform() const;
  std::string card() const;
  int waitingCards() const;
  std::string toast() const;
  // Closes the card on screen, as a click on it does.
  void Close();

 private:
  StandInSdk* sdk_ = nullptr;
  mutable reflect::List<std::string> handlerIds_;  // filled when read
  Handle<SceneObject> card_;
  Handle<ui::Label> cardTitle_;
  Handle<ui::Label> cardBody_;
  Handle<SceneObject> toast_;
  Handle<ui::Image> toastBackground_;
  Handle<ui::Label> toastText_;
};

}  // namespace engine::ads
