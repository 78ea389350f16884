#include "engine/ads/stand_in_view.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/stand_in_sdk.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rectangle.h"

namespace engine::ads {
namespace {

// requests() returns a reference, so the empty answer needs an object that outlives the call.
const reflect::List<AdRequest> noRequests;

// With both anchors and the pivot on one point the rectangle keeps a fixed size, and offset runs
// between matching points of parent and child: anchor {0.5, 1} with offset {0, -36} puts the top
// edge 36 units below the parent's top.
ui::Rectangle& place(SceneObject& o, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
  auto* r = o.addComponent<ui::Rectangle>();
  r->anchorMin = r->anchorMax = anchor;
  r->pivot = anchor;
  r->sizeDelta = size;
  r->anchoredPosition = offset;
  return *r;
}

SceneObject& child(SceneObject& parent, const char* name) {
  SceneObject& o = parent.scene().createObject(name, &parent.transform());
  o.layer(parent.layer());
  return o;
}

// A label filling its parent, less a margin.
ui::Label& label(SceneObject& parent, const char* name, int size, ui::TextAlignment alignment,
                 glm::vec2 anchorMin, glm::vec2 anchorMax) {
  SceneObject& o = child(parent, name);
  auto* r = o.addComponent<ui::Rectangle>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  // The anchors stretch the label, so this is a difference and not a size: on the 560 wide card
  // the text gets 528.
  r->sizeDelta = {-32, 0};
  auto* l = o.addComponent<ui::Label>();
  l->fontSize = size;
  l->alignment = alignment;
  l->color = {0.92f, 0.92f, 0.9f, 1};
  l->raycastTarget = false;
  return *l;
}

const char* title(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "Advertisement: interstitial, first kind";
    case AdKind::Interstitial2: return "Advertisement: interstitial, second kind";
    case AdKind::RewardVideo: return "Advertisement: rewarded video";
    default: return "Advertisement";
  }
}

}  // namespace

// Keeps only the address of sdk, so sdk has to outlive every later call on this component.
void AdSdkStandIn::bind(StandInSdk& sdk) {
  sdk_ = &sdk;
  SceneObject& root = object();
  auto* area = root.addComponent<ui::Rectangle>();
  area->anchorMin = {0, 0};
  area->anchorMax = {1, 1};
  area->sizeDelta = {0, 0};
  auto* canvas = root.addComponent<ui::Canvas>();
  canvas->scaleMode = ui::ScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {1920, 1080};
  canvas->matchWidthOrHeight = 1;
  canvas->sortOrder = sortOrder;

  SceneObject& card = child(root, "Card");
  place(card, {0.5f, 1}, {560, 190}, {0, -36});
  auto* face = card.addComponent<ui::Image>();
  face->color = {0.16f, 0.17f, 0.2f, 0.94f};
  auto* button = card.addComponent<ui::Button>();
  // The listener holds a handle rather than a bare this, and tests it before the call.
  Handle<AdSdkStandIn> self(this);
  button->addListener([self] {
    if (self) self->Close();
  });
  cardTitle_ = Handle<ui::Label>(&label(card, "Title", 28, ui::TextAlignment::MiddleCenter,
                                        {0, 0.55f}, {1, 1}));
  cardBody_ = Handle<ui::Label>(&label(card, "Body", 22, ui::TextAlignment::MiddleCenter,
                                       {0, 0}, {1, 0.55f}));
  card.setActive(false);
  card_ = Handle<SceneObject>(&card);

  SceneObject& toast = child(root, "Toast");
  place(toast, {0.5f, 0}, {760, 72}, {0, 120});
  auto* back = toast.addComponent<ui::Image>();
  back->raycastTarget = false;
  toastBackground_ = Handle<ui::Image>(back);
  toastText_ = Handle<ui::Label>(&label(toast, "Text", 26, ui::TextAlignment::MiddleCenter,
                                        {0, 0}, {1, 1}));
  toast.setActive(false);
  toast_ = Handle<SceneObject>(&toast);
  // Comes last because show() needs the handles set above; an SDK that already has a card or a
  // toast gets it drawn at once.
  show();
}

void AdSdkStandIn::show() {
  if (!sdk_) return;
  const StandInSdk::Card* c = sdk_->card();
  if (card_ && card_->activeSelf() != (c != nullptr)) card_->setActive(c != nullptr);
  if (c && cardTitle_ && cardBody_) {
    // Unscaled time keeps the countdown running while game time is stopped. Rounding up means a
    // card of 5 s shown at 10 reads 3 at time 12.3 (2.7 left), and 0 only once the time is over.
    const double left = std::max(0.0, c->length - (engine().time().unscaledNow - c->shownAt));
    const int seconds = static_cast<int>(std::ceil(left));
    cardTitle_->text(title(c->kind));
    if (c->kind == AdKind::RewardVideo)
      cardBody_->text("placeholder video: the reward in " + std::to_string(seconds) +
                      " s; click to close without it");
    else
      cardBody_->text("placeholder: closes in " + std::to_string(seconds) + " s, or click it");
  }
  const StandInSdk::Toast* t = sdk_->toastShown();
  if (toast_ && toast_->activeSelf() != (t != nullptr)) toast_->setActive(t != nullptr);
  if (t && toastText_ && toastBackground_) {
    toastText_->text(t->text);
    toastBackground_->color = t->background;
  }
}

const reflect::List<AdRequest>& AdSdkStandIn::requests() const {
  return sdk_ ? sdk_->requests() : noRequests;
}
// The list is rebuilt in a member on each call, so the returned reference shows new contents after
// the next one.
const reflect::List<std::string>& AdSdkStandIn::handlers() const {
  handlerIds_.clear();
  if (sdk_)
    for (std::string& id : sdk_->receiver().ids()) handlerIds_.push_back(std::move(id));
  return handlerIds_;
}
SalesPlatform AdSdkStandIn::platform() const { return sdk_ ? sdk_->platform() : SalesPlatform{0}; }
std::string AdSdkStandIn::card() const { return sdk_ ? sdk_->describeCard() : std::string(); }
int AdSdkStandIn::waitingCards() const {
  return sdk_ ? static_cast<int>(sdk_->waitingCards()) : 0;
}
std::string AdSdkStandIn::toast() const { return sdk_ ? sdk_->describeToast() : std::string(); }

// Redraws only when the SDK reports that it closed a card.
void AdSdkStandIn::Close() {
  if (sdk_ && sdk_->closeCard()) show();
}

namespace {
// The initialiser runs during static initialisation; the constant exists only to trigger the
// registration.
const bool registered = [] {
  reflect::Class<AdSdkStandIn>("AdSdkStandIn")
      .module("engine")
      .base<Behaviour>()
      .property("requests", &AdSdkStandIn::requests)
      .property("handlers", &AdSdkStandIn::handlers)
      .property("platform", &AdSdkStandIn::platform)
      .property("card", &AdSdkStandIn::card)
      .property("waitingCards", &AdSdkStandIn::waitingCards)
      .property("toast", &AdSdkStandIn::toast)
      .method("Close", &AdSdkStandIn::Close);
  return true;
}();
}  // namespace

}  // namespace engine::ads
