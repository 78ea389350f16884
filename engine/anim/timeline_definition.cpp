/*
 * Turns the JSON of a cut-scene into a TimelineDefinition, checking as it reads. A track's type is
 * read first, since it decides which keys are allowed, then its markers or clips. Errors go to
 * r.fail() with the path of the offending field, and the code after such a call counts on it not
 * returning. The player relies on what is checked or arranged here: distinct track names, markers
 * in time order and clips in order of start. The latest end seen on the way becomes the default
 * duration.
 */
#include "engine/anim/timeline_definition.h"

#include <algorithm>

#include "engine/anim/definition_reader.h"

namespace engine::anim {

std::shared_ptr<const TimelineDefinition> readTimeline(
    const Reader& r, const Reader::Json& j, const std::string& name,
    const std::function<std::shared_ptr<const Clip>(const std::string&, std::string&)>& clips) {
  r.object(j, "");
  r.onlyKnown(j, "", {"kind", "duration", "tracks"});
  auto def = std::make_shared<TimelineDefinition>();
  def->name = name;
  double last = 0;
  const auto& tracks = r.array(r.required(j, "tracks", ""), "tracks");
  for (std::size_t ti = 0; ti < tracks.size(); ++ti) {
    const std::string at = Reader::at("tracks", ti);
    const auto& t = r.object(tracks[ti], at);
    Track track;
    static const std::vector<std::string> types{"activation", "animation", "event"};
    const std::string type = r.text(t, "type", at);
    if (type == "activation")
      track.type = TrackType::Activation;
    else if (type == "animation")
      track.type = TrackType::Animation;
    else if (type == "event")
      track.type = TrackType::Event;
    else
      r.fail(Reader::at(at, "type"),
             "unknown track type \"" + type + "\"" + Reader::suggestion(type, types));
    // Checked per type, so `after` on an animation track or `clips` on an event track is an error
    // instead of being ignored.
    if (track.type == TrackType::Activation)
      r.onlyKnown(t, at, {"type", "name", "object", "clips", "after"});
    else if (track.type == TrackType::Animation)
      r.onlyKnown(t, at, {"type", "name", "object", "clips"});
    else
      r.onlyKnown(t, at, {"type", "name", "object", "markers"});
    // The player matches bindings by name, so names must differ. Defaults count too: a first track
    // called "track 1" collides with an unnamed second one, whose index is 1.
    track.name = r.text(t, "name", at, "track " + std::to_string(ti));
    for (auto& other : def->tracks)
      if (other.name == track.name)
        r.fail(Reader::at(at, "name"), "a second track named \"" + track.name + "\"");
    track.hasPath = r.member(t, "object") != nullptr;
    track.path = r.text(t, "object", at, std::string());

    if (track.type == TrackType::Event) {
      const std::string msAt = Reader::at(at, "markers");
      const auto& markers = r.array(r.required(t, "markers", at), msAt);
      for (std::size_t mi = 0; mi < markers.size(); ++mi) {
        const std::string mAt = Reader::at(msAt, mi);
        const auto& m = r.object(markers[mi], mAt);
        r.onlyKnown(m, mAt, {"time", "component", "operation", "argument"});
        Marker marker;
        marker.time = r.number(m, "time", mAt);
        if (marker.time < 0) r.fail(Reader::at(mAt, "time"), "times start at 0");
        marker.component = r.text(m, "component", mAt, std::string());
        marker.operation = r.text(m, "operation", mAt);
        if (marker.operation.empty())
          r.fail(Reader::at(mAt, "operation"), "a marker needs an operation");
        if (const auto* a = r.member(m, "argument"))
          marker.argument = readArgument(r, *a, Reader::at(mAt, "argument"));
        last = std::max(last, marker.time);
        track.markers.push_back(std::move(marker));
      }
      // Markers may be written in any order, unlike clips. The player calls them in list order,
      // and the stable sort keeps those of equal time as written.
      std::stable_sort(track.markers.begin(), track.markers.end(),
                       [](const Marker& a, const Marker& b) { return a.time < b.time; });
    } else {
      if (track.type == TrackType::Activation) {
        static const std::vector<std::string> afters{"keep", "active", "inactive", "revert"};
        const std::string after = r.text(t, "after", at, std::string("keep"));
        if (after == "keep")
          track.after = PostPlayback::Keep;
        else if (after == "active")
          track.after = PostPlayback::Active;
        else if (after == "inactive")
          track.after = PostPlayback::Inactive;
        else if (after == "revert")
          track.after = PostPlayback::Revert;
        else
          r.fail(Reader::at(at, "after"),
                 "unknown \"" + after + "\"" + Reader::suggestion(after, afters));
      }
      const std::string csAt = Reader::at(at, "clips");
      const auto& cs = r.array(r.required(t, "clips", at), csAt);
      for (std::size_t ci = 0; ci < cs.size(); ++ci) {
        const std::string cAt = Reader::at(csAt, ci);
        const auto& c = r.object(cs[ci], cAt);
        TimelineClip clip;
        clip.start = r.number(c, "start", cAt);
        if (clip.start < 0) r.fail(Reader::at(cAt, "start"), "times start at 0");
        if (track.type == TrackType::Activation) {
          r.onlyKnown(c, cAt, {"start", "end"});
          clip.end = r.number(c, "end", cAt);
        } else {
          r.onlyKnown(
              c, cAt,
              {"start", "end", "clip", "speed", "loop", "state", "layer", "normalizedTime"});
          const bool hasClip = r.member(c, "clip") != nullptr;
          const bool hasState = r.member(c, "state") != nullptr;
          // Equal flags mean that both keys are given or neither is.
          if (hasClip == hasState)
            r.fail(cAt, "an animation clip names either a \"clip\" or an animator \"state\"");
          if (hasClip) {
            const auto& value = *r.member(c, "clip");
            // A string is looked up through the `clips` callback; any other value is read as a
            // clip written in place.
            if (value.is_string()) {
              std::string error;
              clip.clip = clips(value.get<std::string>(), error);
              if (!clip.clip) r.fail(Reader::at(cAt, "clip"), error);
            } else {
              clip.clip = readClip(r, value, Reader::at(cAt, "clip"), name + "/" + track.name);
            }
            clip.speed = r.number(c, "speed", cAt, 1.0);
            // Without a "loop" key the clip's own flag counts, so the clip must be loaded first.
            clip.loop = r.flag(c, "loop", cAt, clip.clip->loop);
            // Time of one pass on the timeline: 3 s at speed 2 take 1.5 s, so with start 1 the
            // default end is 2.5. For a speed of 0 or less the division would give no usable span,
            // so the plain length stands in.
            const double natural =
                clip.speed > 0 ? clip.clip->length / clip.speed : clip.clip->length;
            clip.end = r.number(c, "end", cAt, clip.start + natural);
          } else {
            clip.state = r.text(c, "state", cAt);
            clip.layer = static_cast<int>(r.number(c, "layer", cAt, -1.0));
            clip.normalizedTime = r.number(c, "normalizedTime", cAt, 0.0);
            // Without an "end" a state clip has no span, which the check below allows; its start
            // still counts towards the default duration.
            clip.end = r.number(c, "end", cAt, clip.start);
          }
        }
        if (clip.end < clip.start)
          r.fail(Reader::at(cAt, "end"), "a clip cannot end before it starts");
        // Comparing with the previous clip is enough to keep starts ascending. Clips may touch:
        // after 0 to 2 a start of 2 is accepted, since ends are exclusive during play, while 1.9
        // is refused.
        if (!track.clips.empty()) {
          const TimelineClip& before = track.clips.back();
          if (clip.start < before.start)
            r.fail(Reader::at(cAt, "start"), "clips of one track come in order of start");
          // A state clip only starts a state; keyed clips and activations own their span.
          if (clip.state.empty() && before.state.empty() && clip.start < before.end)
            r.fail(Reader::at(cAt, "start"), "overlaps the clip before it");
        }
        last = std::max(last, clip.end);
        track.clips.push_back(std::move(clip));
      }
    }
    def->tracks.push_back(std::move(track));
  }
  // A given duration may be shorter than the contents: with 3 and a marker at 5, the player ends
  // or wraps at 3 and the marker does not fire.
  def->duration = r.number(j, "duration", "", last);
  if (def->duration < 0) r.fail("duration", "a duration is 0 or more");
  return def;
}

}  // namespace engine::anim
