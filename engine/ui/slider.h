// A slider: a value within a range that the player drags, with calls run when it changes.
//
// The value always lies within the range (between minValue and maxValue, whichever is lower
// first) and, with wholeNumbers, is a whole number. Every change, whether by the player, by code
// or by a change of the range, runs `onValueChanged` with the new value, then the listeners;
// setting the value it already has runs nothing. Values given by scene data are taken whole
// while the slider is being built, and brought into the range (without calls) once it exists,
// so the order of fields in the data does not matter.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/persistent_call.h"
#include "engine/ui/pointer.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Rectangle;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public PointerDownHandler, public DragHandler {
 public:
  SliderDirection direction = SliderDirection::LeftToRight;
  // Stretched from the start to the value along the direction (its anchors are set).
  Handle<Rectangle> fillRect;
  // Placed at the value along the direction (its anchors are set); the player's pointer is
  // measured against its parent's rectangle, or the slider's own when there is no handle.
  Handle<Rectangle> handleRect;
  // Bound in scene data; each receives the new value.
  std::vector<PersistentCall> onValueChanged;

  float minValue() const { return min_; }
  void minValue(float v);
  float maxValue() const { return max_; }
  void maxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void wholeNumbers(bool on);

  float value() const { return value_; }
  // NaN is refused (the value stays).
  void value(float v);
  // Sets the value without running the calls or listeners.
  void setValueWithoutNotify(float v);
  // The value as a fraction of the range (0 with an empty range).
  float normalizedValue() const;
  void normalizedValue(float n);

  // A listener from code, run after the persistent calls; lives as long as the slider.
  void addListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

  void onPointerDown(const PointerEvent& event) override;
  void onDrag(const PointerEvent& event) override;

 protected:
  void onCreate() override;

 private:
  float fit(float v) const;
  void set(float v, bool notify);
  void placeVisuals();
  void follow(const PointerEvent& event);

  float min_ = 0, max_ = 1;
  bool whole_ = false;
  float value_ = 0;
  bool built_ = false;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace engine::ui
