// Cut-scene definitions: tracks of activation clips, animation clips and event markers.
//
// Times are seconds from the start of the cut-scene. Each track is bound to one scene object:
// by `path` from the cut-scene player's own object ("" for itself, "Child/Leaf" for a
// descendant, "/Root/Child" from a root of its scene), or by the player's bindings in the scene
// data, which take precedence and are matched by the track's name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/reflect/reflect.h"

namespace engine::anim {

enum class TrackType { Activation, Animation, Event };

// What an activation track leaves its object as when play stops.
enum class PostPlayback { Keep, Active, Inactive, Revert };

struct TimelineClip {
  double start = 0;
  double end = 0;
  // Animation tracks play either a clip on the bound object (curves relative to it) ...
  std::shared_ptr<const Clip> clip;
  double speed = 1;
  bool loop = false;
  // ... or a state of the animator on the bound object, from `normalizedTime`, at `start`.
  std::string state;
  int layer = -1;  // -1: the first layer that has the state
  double normalizedTime = 0;
};

struct Marker {
  double time = 0;
  std::string component;  // "" calls every component of the bound object that has the operation
  std::string operation;
  reflect::Value argument;  // missing, a text, a number or a bool
};

struct Track {
  std::string name;
  TrackType type = TrackType::Activation;
  std::string path;
  bool hasPath = false;             // event tracks without a path call the player's own object
  std::vector<TimelineClip> clips;  // activation and animation tracks, ascending start
  std::vector<Marker> markers;      // event tracks, ascending time
  PostPlayback after = PostPlayback::Keep;
};

struct TimelineDefinition {
  std::string name;
  double duration = 0;  // the given one, else the end of the last clip or marker
  std::vector<Track> tracks;
};

}  // namespace engine::anim
