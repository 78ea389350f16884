/*
 * Keeps a value inside its range, shows it through the anchors of the fill and handle, and lets
 * the pointer drag it. Pointer events pass through follow, normalizedValue and value into set,
 * which fits the value, moves the visuals and then notifies. Until onCreate runs, the setters for
 * the range and value store what they are given, because the rest of the data may still be to
 * come.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rectangle.h"

namespace engine::ui {

void Slider::minValue(float v) {
  if (std::isnan(v)) return;
  min_ = v;
  // Refits the value to the new bound, notifying if that moves it.
  if (built_) set(value_, true);
}

void Slider::maxValue(float v) {
  if (std::isnan(v)) return;
  max_ = v;
  if (built_) set(value_, true);
}

void Slider::wholeNumbers(bool on) {
  whole_ = on;
  if (built_) set(value_, true);
}

float Slider::fit(float v) const {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  if (whole_) {
    // In 0.2 to 2.7, 0.3 rounds to 0 and is raised to 1, while 2.6 rounds to 3 and is lowered to
    // 2. In 0.2 to 0.8 neither step finds a whole number inside, so 0.3 stays.
    float r = std::round(v);
    // Rounding may step out of a range with fractional ends; the nearest whole number inside
    // wins, and a range without one keeps the clamped value.
    if (r < lo) r = std::ceil(lo);
    if (r > hi) r = std::floor(hi);
    if (r >= lo && r <= hi) v = r;
  }
  return v;
}

void Slider::value(float v) {
  if (std::isnan(v)) return;
  if (!built_) {
    value_ = v;  // brought into the range once the slider exists
    return;
  }
  set(v, true);
}

void Slider::setValueWithoutNotify(float v) {
  if (std::isnan(v)) return;
  set(v, false);
}

void Slider::set(float v, bool notify) {
  v = fit(v);
  // The visuals are placed even so, since the range may have changed: 5 in 0 to 10 sits at 0.5,
  // but in 0 to 20 at 0.25.
  if (v == value_) {
    placeVisuals();
    return;
  }
  value_ = v;
  placeVisuals();
  if (!notify) return;
  // Copies, so a callback may add a listener without upsetting the loops. If a callback sets
  // another value, that notification runs nested, and the remaining callbacks here still receive
  // this v.
  std::vector<PersistentCall> calls = onValueChanged;
  std::vector<std::function<void(float)>> listeners = listeners_;
  reflect::Value boxed = reflect::Value::of(v);
  for (const PersistentCall& call : calls) call.invoke(boxed);
  for (auto& listener : listeners) listener(v);
}

float Slider::normalizedValue() const {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  return hi > lo ? (value_ - lo) / (hi - lo) : 0.0f;
}

void Slider::normalizedValue(float n) {
  if (std::isnan(n)) return;
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  // In a range of 10 to 20, 0.25 gives 12.5; going through value keeps the rounding and
  // notification.
  value(lo + (hi - lo) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::onCreate() {
  built_ = true;
  // Assigned directly rather than through set, so no calls run.
  value_ = fit(value_);
  placeVisuals();
}

void Slider::placeVisuals() {
  float n = normalizedValue();
  bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  if (Rectangle* fill = fillRect.get()) {
    // At 0.3 the fill covers 0 to 0.3, or 0.7 to 1 when reversed; the other axis is left alone.
    fill->anchorMin[axis] = reversed ? 1 - n : 0;
    fill->anchorMax[axis] = reversed ? 1 : n;
  }
  if (Rectangle* handle = handleRect.get()) {
    handle->anchorMin[axis] = reversed ? 1 - n : n;
    // Equal anchors leave no span, so the handle's length on this axis is its sizeDelta.
    handle->anchorMax[axis] = handle->anchorMin[axis];
  }
}

void Slider::follow(const PointerEvent& event) {
  if (!isInteractable()) return;
  Rectangle* area = nullptr;
  // The handle itself moves with the value, so its parent serves as the fixed measure.
  if (Rectangle* handle = handleRect.get()) area = handle->parentRectangle();
  if (!area) area = object().getComponent<Rectangle>();
  if (!area) return;
  Canvas* canvas = Canvas::nearest(object());
  glm::vec2 at;
  if (!area->normalizedPoint(event.position, canvas ? canvas->drawCamera() : nullptr, at)) return;
  bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  // A drag past either end holds the value at that end.
  float n = std::clamp(horizontal ? at.x : at.y, 0.0f, 1.0f);
  bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  normalizedValue(reversed ? 1 - n : n);
}

void Slider::onPointerDown(const PointerEvent& event) { follow(event); }
void Slider::onDrag(const PointerEvent& event) { follow(event); }

namespace {
const bool registered = [] {
  reflect::Enum<SliderDirection>("SliderDirection")
      .module("engine")
      .value("LeftToRight", SliderDirection::LeftToRight)
      .value("RightToLeft", SliderDirection::RightToLeft)
      .value("BottomToTop", SliderDirection::BottomToTop)
      .value("TopToBottom", SliderDirection::TopToBottom);
  reflect::Class<Slider>("Slider")
      .module("engine")
      .base<Selectable>()
      .field("direction", &Slider::direction)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .property("minValue", &Slider::minValue, &Slider::minValue)
      .property("maxValue", &Slider::maxValue, &Slider::maxValue)
      .property("wholeNumbers", &Slider::wholeNumbers, &Slider::wholeNumbers)
      .property("value", &Slider::value, &Slider::value)
      .property("normalizedValue", &Slider::normalizedValue, &Slider::normalizedValue)
      .field("onValueChanged", &Slider::onValueChanged)
      .method("setValueWithoutNotify", &Slider::setValueWithoutNotify);
  return true;
}();
}  // namespace

}  // namespace engine::ui
