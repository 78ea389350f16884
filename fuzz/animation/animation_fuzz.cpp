// Animation clips, state machines and cut-scene timelines are definitions of the resource folder:
// any bytes must read into a definition whose numbers are all finite, or into one
// DefinitionError that names the file. The same bytes are read as each of the three kinds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/anim/clip.h"
#include "engine/anim/definition_reader.h"
#include "engine/anim/state_machine.h"
#include "engine/anim/timeline_definition.h"

namespace {

using namespace engine::anim;

// Aborting makes the fuzzer report the input as a crash. It is no exception, so the catch in
// readAs cannot swallow it.
[[noreturn]] void broken(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "animation definitions: %s %s\n", what, detail.c_str());
  std::abort();
}

// Checks what a reader of clips relies on; a clip of length 0, or one without curves, passes.
void checkClip(const Clip& clip) {
  if (!std::isfinite(clip.length) || clip.length < 0) broken("a clip length that is no length");
  for (const Curve& c : clip.curves) {
    // Tested before the sampling below, so sample() is only called on a curve that has keys.
    if (c.keys.empty()) broken("a curve without keys");
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      if (!std::isfinite(c.keys[i].time)) broken("a key time that is not finite");
      // Equal times are allowed: 0, 1, 1 passes, while 0, 1, 0.5 is broken.
      if (i && c.keys[i].time < c.keys[i - 1].time) broken("keys out of time order");
      for (float v : c.keys[i].value)
        if (!std::isfinite(v)) broken("a key value that is not finite");
    }
    // Samples beyond both ends too: a clip of length 2 is read at -1, 0, 1, 2 and 3.
    for (double t : {-1.0, 0.0, clip.length * 0.5, clip.length, clip.length + 1})
      for (float v : c.sample(t))
        if (!std::isfinite(v)) broken("a sample that is not finite");
  }
  for (const ClipEvent& e : clip.events)
    if (!std::isfinite(e.time)) broken("an event time that is not finite");
}

// A clip named by a definition: one small clip, or none for names that start with "no".
std::shared_ptr<const Clip> lookup(const std::string& name, std::string& error) {
  // The input itself picks the outcome through the names it holds, so both found and missing clips
  // can be reached without touching files. "north" counts as missing too.
  if (name.starts_with("no")) {
    error = "animation/" + name + ".json: no such clip file in the resource folder";
    return nullptr;
  }
  auto clip = std::make_shared<Clip>();
  clip->name = name;
  clip->length = 1;
  return clip;
}

template <class Read>
void readAs(const std::string& file, const std::string& text, Read read) {
  // `file` is the label errors must begin with; the content comes from `text`.
  const Reader reader(file);
  try {
    const auto json = reader.parse(text);
    // Runs inside the try, so errors from parsing and from reading meet the same checks. An
    // exception of another type is not caught and ends the run as a failure.
    read(reader, json);
  } catch (const DefinitionError& e) {
    const std::string what = e.what();
    if (!what.starts_with(file + ": ")) broken("an error that does not name its file:", what);
    if (what.find('\n') != std::string::npos) broken("an error of more than one line:", what);
  }
}

}  // namespace

// Each pass parses the bytes afresh, so a refusal by one kind does not keep the others from
// running.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  readAs("animation/fuzz.json", text,
         [](const Reader& r, const Reader::Json& j) { checkClip(*readClip(r, j, "", "fuzz")); });
  readAs("animation/fuzz.json", text, [](const Reader& r, const Reader::Json& j) {
    const auto machine = readStateMachine(r, j, "fuzz", lookup);
    if (!machine) broken("no state machine and no error");
  });
  readAs("timelines/fuzz.json", text, [](const Reader& r, const Reader::Json& j) {
    const auto timeline = readTimeline(r, j, "fuzz", lookup);
    // Zero is a valid duration; only negative or non-finite ones are broken.
    if (!std::isfinite(timeline->duration) || timeline->duration < 0)
      broken("a duration that is no duration");
    for (const Track& t : timeline->tracks) {
      for (const TimelineClip& c : t.clips)
        if (!std::isfinite(c.start) || !std::isfinite(c.end) || !std::isfinite(c.speed) ||
            !std::isfinite(c.normalizedTime))
          broken("a clip time that is not finite");
      for (const Marker& m : t.markers)
        if (!std::isfinite(m.time)) broken("a marker time that is not finite");
    }
  });
  return 0;
}
