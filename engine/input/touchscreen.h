// The touch list: the fingers on the screen in this frame, in the order they went down.
//
// A finger reports Began in the frame it went down, Moved in a frame in which its position
// changed, Stationary otherwise, and Ended (or Cancelled, when the platform took it away) in the
// frame it left the screen; the frame after that it is gone from the list. Each phase is seen for
// at least one frame: a finger that goes down and up between two frames reports Began in one
// frame and Ended in the next. Positions are screen pixels, origin bottom left, y up.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace engine::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

const char* touchPhaseName(TouchPhase phase);  // "began", "moved", ...

struct Touch {
  int id = 0;  // the platform's finger id, unique among the fingers down
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0, 0};
  glm::vec2 delta{0, 0};  // movement since the previous frame (zero when it began)

  bool ending() const { return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled; }
};

class Touchscreen {
 public:
  enum class Change { Down, Move, Up, Cancel };

  const std::vector<Touch>& touches() const { return touches_; }
  int count() const { return static_cast<int>(touches_.size()); }
  // The finger with this id in this frame's list, or nullptr.
  const Touch* find(int id) const;
  bool anyBegan() const { return anyBegan_; }
  bool anyEnded() const { return anyEnded_; }
  // A finger still on the screen at the end of this frame's update.
  bool anyDown() const;

  // Drops the fingers that ended last frame, makes the rest Stationary, and applies the changes
  // that had to wait for this frame.
  void beginFrame();
  // One change from the platform. A change that would hide a phase of this frame (a finger that
  // ends in the frame it began, or goes down again in the frame it ended) waits for the next frame,
  // and so does every later change of that finger in this frame.
  void apply(Change change, int id, glm::vec2 position);

 private:
  struct Pending {
    Change change;
    int id;
    glm::vec2 position;
  };
  Touch* findMutable(int id);
  bool deferred(int id) const;

  std::vector<Touch> touches_;
  std::vector<Pending> waiting_;  // for the next frame
  std::vector<Pending> carried_;  // swapped in at beginFrame
  bool anyBegan_ = false;
  bool anyEnded_ = false;
};

}  // namespace engine::input
