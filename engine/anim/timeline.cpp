/*
 * Runs the clock of a cut-scene and turns each step of it into calls on scene objects. Play() goes
 * through begin(), which looks up the object and curve targets of each track; advance() then moves
 * time_ and hands apply() a window from the previous time to the new one. Activations and keyed
 * clips are chosen by the new time, while markers and state clips fire when their time falls in
 * the window. What a track does can stop this player or swap its definition, so apply() checks
 * again after each one. Play stops only through end().
 */
#include "engine/anim/timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/library.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine::anim {

namespace {

// Frame times are sums of fixed steps: compare with a little slack so that a marker at 0.5 s
// fires in the frame that reaches 0.5 s, whichever way the sum rounded.
constexpr double slack = 1e-9;

// The window is open at `previous` and closed at `now`, so a time on the border of two steps
// counts in one of them. For `at` 0.5 and a sum of 0.4999999999, 0.499999999 <= now holds and it
// fires; the next step starts from that sum, which 0.499999999 does not exceed, so it does not
// fire twice.
bool reaches(double at, double previous, double now) {
  return at - slack > previous && at - slack <= now;
}

bool loadTimeline(Component& self, const std::string& name,
                  std::shared_ptr<const TimelineDefinition>& out, std::string& error) {
  Library* library = self.engine().service<Library>();
  // Keeps a temporary library alive until the function returns; after that the shared pointer in
  // `out` holds the result.
  std::unique_ptr<Library> own;
  if (!library) {
    own = std::make_unique<Library>(self.engine().resources());
    library = own.get();
  }
  out = library->timeline(name, error);
  return out != nullptr;
}

}  // namespace

bool Timeline::asset(const std::string& name) {
  if (name.empty()) {
    definition(nullptr);
    return true;
  }
  std::shared_ptr<const TimelineDefinition> loaded;
  std::string error;
  if (!loadTimeline(*this, name, loaded, error)) {
    log::error(describe() + ": cannot use timeline \"" + name + "\": " + error);
    return false;
  }
  definition(std::move(loaded));
  return true;
}

void Timeline::definition(std::shared_ptr<const TimelineDefinition> def) {
  const bool wasPlaying = state_ != PlayState::Stopped;
  // end() walks the old definition's tracks to apply their `after`, so it must run before the
  // swap. A paused player comes back playing from 0, and with a null definition begin() only logs
  // a warning and play stays stopped.
  if (wasPlaying) end(false);
  definition_ = std::move(def);
  assetName_ = definition_ ? definition_->name : std::string();
  tracks_.clear();
  if (wasPlaying) begin();
}

double Timeline::duration() const { return definition_ ? definition_->duration : 0; }

void Timeline::Play() {
  if (state_ == PlayState::Paused) {
    state_ = PlayState::Playing;
  } else if (state_ == PlayState::Stopped) {
    begin();
  }
}

void Timeline::Pause() {
  if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void Timeline::Stop() {
  if (state_ != PlayState::Stopped) end(true);
}

void Timeline::time(double seconds) {
  time_ = std::clamp(seconds, 0.0, duration());
  // The next step applies this exact time without adding its delta. Its window is 2e-9 s wide, so
  // a marker at the target still fires.
  fresh_ = true;
}

void Timeline::onEnable() {
  if (playOnEnable) Play();
}

void Timeline::onDisable() {
  if (state_ != PlayState::Stopped) end(false);
}

void Timeline::begin() {
  if (!definition_) {
    log::warning(describe() + ": Play() with no timeline set");
    return;
  }
  // Objects are looked up at each start, so a change to `bindings` during play counts only from
  // the next begin().
  resolve();
  time_ = 0;
  fresh_ = true;
  endReported_ = false;
  state_ = PlayState::Playing;
}

void Timeline::resolve() {
  tracks_.assign(definition_->tracks.size(), TrackRuntime());
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    const Track& track = definition_->tracks[i];
    TrackRuntime& rt = tracks_[i];
    rt.resolved = true;
    SceneObject* found = nullptr;
    // There is no break: of several bindings for one track the last with an object wins. One
    // without an object is passed over.
    for (const TimelineBinding& b : bindings)
      if (b.track == track.name && b.object) found = b.object.get();
    if (!found) {
      if (track.path.empty()) {
        found = &object();
      } else if (track.path.front() == '/') {
        found = scene().find(track.path.substr(1));
      } else if (Transform* t = transform().find(track.path)) {
        found = &t->object();
      }
    }
    if (!found) {
      log::error(describe() + ": timeline \"" + assetName_ + "\" track \"" + track.name +
                 "\": no object \"" + track.path + "\" (nor a binding for it)");
      // rt.object stays empty, which makes apply() and end() skip this track.
      continue;
    }
    rt.object = found;
    rt.wasActive = found->activeSelf();
    if (track.type != TrackType::Animation) continue;
    rt.targets.resize(track.clips.size());
    for (std::size_t c = 0; c < track.clips.size(); ++c) {
      if (!track.clips[c].clip) continue;
      for (const Curve& curve : track.clips[c].clip->curves) {
        std::string problem;
        // Pushed even when there is a problem, so that targets[c][k] stays paired with curve k in
        // applyAnimation().
        rt.targets[c].push_back(BoundTarget::bind(*found, curve.target, &problem));
        if (!problem.empty())
          log::warning(describe() + ": timeline \"" + assetName_ + "\" track \"" + track.name +
                       "\" keys " + curve.target.describe() + ", which is not there: " + problem);
      }
    }
  }
}

void Timeline::update(const Time& time) {
  advance(updateMode == UpdateMode::UnscaledTime ? time.unscaledDelta : time.delta);
}

void Timeline::advance(double seconds) {
  if (state_ != PlayState::Playing || !definition_) return;
  const double total = duration();
  // Window for a first step. reaches() takes 1e-9 off a marker's time, so one at 0 becomes -1e-9,
  // which lies above -2e-9 and fires.
  double previous = time_ - 2 * slack;
  double now = time_;
  if (fresh_) {
    fresh_ = false;
  } else {
    previous = time_;
    now = time_ + seconds;
  }
  if (now < total - slack) {
    time_ = now;
    apply(previous, now, false);
    return;
  }
  // A wrap is applied in two parts. With a total of 2, time 1.9 and a step of 0.3, the first
  // covers 1.9 to 2, fmod turns 2.2 into 0.2, and the second covers 0 to 0.2. A total of about 0
  // cannot loop: it falls through and ends play as None does.
  if (wrapMode == WrapMode::Loop && total > slack) {
    time_ = total;
    apply(previous, total, false);
    if (state_ != PlayState::Playing) return;
    now = std::fmod(now, total);
    // `now` can lie within the slack just under total, where fmod leaves it unchanged; the new
    // pass would then begin at its end.
    if (now >= total - slack) now = 0;
    time_ = now;
    // Otherwise a clip still open at the wrap would write its end frame into the new pass.
    for (auto& rt : tracks_) rt.inside = -1;
    apply(-2 * slack, now, false);
    return;
  }
  time_ = total;
  // With Hold this runs again each frame. The window is then total to total, so markers at the end
  // do not fire again.
  apply(previous, total, true);
  if (state_ != PlayState::Playing) return;
  if (wrapMode == WrapMode::Hold) {
    if (!endReported_) {
      // Set before the calls, so that a listener calling Stop() does not make end() report a
      // second time.
      endReported_ = true;
      for (const PersistentCall& call : finished) call.invoke();
      for (auto& listener : listeners_) listener(*this);
    }
    return;
  }
  end(true);
}

void Timeline::apply(double previous, double now, bool atEnd) {
  for (std::size_t i = 0; i < tracks_.size() && i < definition_->tracks.size(); ++i) {
    const Track& track = definition_->tracks[i];
    TrackRuntime& rt = tracks_[i];
    if (!rt.object) continue;
    switch (track.type) {
      case TrackType::Activation:
        applyActivation(track, rt, now, atEnd);
        break;
      case TrackType::Animation:
        applyAnimation(track, rt, previous, now, atEnd);
        break;
      case TrackType::Event:
        if (!fireMarkers(track, rt, previous, now)) return;
        break;
    }
    // A marker or an activation may have stopped this player, or swapped its definition.
    if (state_ != PlayState::Playing || !definition_ ||
        tracks_.size() != definition_->tracks.size())
      return;
  }
}

void Timeline::applyActivation(const Track& track, TrackRuntime& rt, double now, bool atEnd) {
  const double total = duration();
  bool on = false;
  // A clip's end is exclusive: with clips 0 to 1 and 1 to 2, time 1 belongs to the second. On the
  // final step a clip running to the duration still counts, or Hold would switch its object off.
  for (const TimelineClip& c : track.clips)
    if (now >= c.start - slack && (now < c.end - slack || (atEnd && c.end >= total - slack)))
      on = true;
  if (rt.object->activeSelf() != on) rt.object->setActive(on);
}

void Timeline::applyAnimation(const Track& track, TrackRuntime& rt, double previous, double now,
                              bool atEnd) {
  const double total = duration();
  int inside = -1;
  for (std::size_t c = 0; c < track.clips.size(); ++c) {
    const TimelineClip& clip = track.clips[c];
    // A state clip is a trigger, like a marker: only the step that reaches its start acts, and its
    // end plays no part here.
    if (!clip.state.empty()) {
      if (!reaches(clip.start, previous, now)) continue;
      if (auto* animator = rt.object->getComponent<Animator>()) {
        animator->Play(clip.state, clip.layer, clip.normalizedTime);
      } else {
        log::error(describe() + ": timeline \"" + assetName_ + "\" track \"" + track.name +
                   "\": " + rt.object->path() + " has no Animator to play \"" + clip.state + "\"");
      }
      continue;
    }
    if (now >= clip.start - slack &&
        (now < clip.end - slack || (atEnd && clip.end >= total - slack)))
      inside = static_cast<int>(c);
  }
  // Leaving a clip writes its last frame, so a short frame never leaves it half-played.
  auto writeAt = [&](int c, double t) {
    const TimelineClip& clip = track.clips[c];
    // With start 1 and speed 2, t = 1.5 gives clip time 1.0. The slack can let `now` in just
    // before start, hence the max().
    double local = std::max(0.0, t - clip.start) * clip.speed;
    const double length = clip.clip->length;
    if (clip.loop && length > 0)
      local = std::fmod(local, length);
    else
      local = std::clamp(local, 0.0, length);
    const auto& curves = clip.clip->curves;
    for (std::size_t k = 0; k < curves.size() && k < rt.targets[c].size(); ++k)
      rt.targets[c][k].write(curves[k].sample(local));
  };
  // The clip being left is written first, so where both key the same value the new one wins.
  if (rt.inside >= 0 && rt.inside != inside) writeAt(rt.inside, track.clips[rt.inside].end);
  if (inside >= 0) writeAt(inside, now);
  rt.inside = inside;
}

// Returns false once a call has stopped or paused play or changed the number of tracks. `track`
// and `rt` may then refer to freed data, so the caller must not touch them.
bool Timeline::fireMarkers(const Track& track, TrackRuntime& rt, double previous, double now) {
  for (const Marker& m : track.markers) {
    if (!reaches(m.time, previous, now)) continue;
    PersistentCall call{rt.object, m.component, m.operation, m.argument};
    call.invoke();
    if (state_ != PlayState::Playing || !definition_ ||
        tracks_.size() != definition_->tracks.size())
      return false;
  }
  return true;
}

void Timeline::end(bool runFinished) {
  // Set first, because deactivating the player's own object below can call onDisable(), which
  // would otherwise enter end() again.
  state_ = PlayState::Stopped;
  fresh_ = false;
  if (definition_) {
    for (std::size_t i = 0; i < tracks_.size() && i < definition_->tracks.size(); ++i) {
      const Track& track = definition_->tracks[i];
      TrackRuntime& rt = tracks_[i];
      if (track.type != TrackType::Activation || !rt.object) continue;
      switch (track.after) {
        case PostPlayback::Keep:
          break;
        case PostPlayback::Active:
          rt.object->setActive(true);
          break;
        case PostPlayback::Inactive:
          rt.object->setActive(false);
          break;
        case PostPlayback::Revert:
          rt.object->setActive(rt.wasActive);
          break;
      }
    }
  }
  time_ = 0;
  // False on a Stop() after Hold has already reported. State and time are reset by now, so a
  // listener may call Play() to start over.
  const bool report = runFinished && !endReported_;
  endReported_ = true;
  if (!report) return;
  for (const PersistentCall& call : finished) call.invoke();
  for (auto& listener : listeners_) listener(*this);
}

}  // namespace engine::anim

namespace {

const bool registered = [] {
  using engine::anim::Timeline;
  using engine::anim::TimelineBinding;
  engine::reflect::Enum<Timeline::WrapMode>("TimelineWrapMode")
      .module("engine")
      .value("Hold", Timeline::WrapMode::Hold)
      .value("Loop", Timeline::WrapMode::Loop)
      .value("None", Timeline::WrapMode::None);
  engine::reflect::Enum<Timeline::PlayState>("TimelinePlayState")
      .module("engine")
      .value("Stopped", Timeline::PlayState::Stopped)
      .value("Playing", Timeline::PlayState::Playing)
      .value("Paused", Timeline::PlayState::Paused);
  engine::reflect::Class<TimelineBinding>("TimelineBinding")
      .module("engine")
      .field("track", &TimelineBinding::track)
      .field("object", &TimelineBinding::object);
  engine::reflect::Class<Timeline>("Timeline")
      .module("engine")
      .base<engine::Behaviour>()
      .property(
          "asset", &Timeline::asset,
          [](Timeline& t, std::string name) {
            // Scene data learns of a bad name as a load error naming this field.
            if (name.empty()) {
              t.definition(nullptr);
              return;
            }
            std::shared_ptr<const engine::anim::TimelineDefinition> loaded;
            std::string error;
            if (!engine::anim::loadTimeline(t, name, loaded, error))
              throw engine::reflect::Error(error);
            // Reached only after a good load, so a bad name leaves the old definition in place, as
            // asset() does.
            t.definition(std::move(loaded));
          })
      .field("playOnEnable", &Timeline::playOnEnable)
      .field("wrapMode", &Timeline::wrapMode)
      .field("updateMode", &Timeline::updateMode)
      .field("bindings", &Timeline::bindings)
      .field("finished", &Timeline::finished)
      .property("time", &Timeline::time, &Timeline::time)
      .property("duration", &Timeline::duration)
      .property("state", &Timeline::state)
      .method("Play", &Timeline::Play)
      .method("Stop", &Timeline::Stop)
      .method("Pause", &Timeline::Pause);
  return true;
}();

}  // namespace
