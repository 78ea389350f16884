// Clips: the WAV reader, the per-engine cache, missing clips and clips named by scene data.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "engine/audio/wav_decoder.h"
#include "engine/reflect/reflect.h"
#include "tests/engine/audio/audio_fixture.h"

namespace audiotest {
namespace {

// A WAV file written by hand, independent of the reader under test.
struct WavSpec {
  int rate;
  int channels;
  int bits;     // 8, 16 (integer PCM) or 32 (float)
};

void put16(std::string& s, std::uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); }
void put32(std::string& s, std::uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }

// `frames` frames; channel c of frame i holds (c ? -1 : 1) * 0.5 * sin(2π · 441 · i / rate).
std::string makeWav(const WavSpec& wav, int frames) {
  std::string data;
  for (int i = 0; i < frames; ++i) {
    const double v = 0.5 * std::sin(2 * M_PI * 441.0 * i / wav.rate);
    for (int c = 0; c < wav.channels; ++c) {
      const double x = c ? -v : v;
      if (wav.bits == 8) {
        data.push_back(static_cast<char>(static_cast<std::uint8_t>(std::lround(128 + x * 127))));
      } else if (wav.bits == 16) {
        put16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(x * 32767))));
      } else {
        float f = static_cast<float>(x);
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        put32(data, u);
      }
    }
  }
  const int bytesPerSample = wav.bits / 8;
  std::string out = "RIFF";
  put32(out, static_cast<std::uint32_t>(36 + data.size()));
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, wav.bits == 32 ? 3 : 1);
  put16(out, static_cast<std::uint16_t>(wav.channels));
  put32(out, static_cast<std::uint32_t>(wav.rate));
  put32(out, static_cast<std::uint32_t>(wav.rate * wav.channels * bytesPerSample));
  put16(out, static_cast<std::uint16_t>(wav.channels * bytesPerSample));
  put16(out, static_cast<std::uint16_t>(wav.bits));
  out += "data";
  put32(out, static_cast<std::uint32_t>(data.size()));
  return out + data;
}

void PrintTo(const WavSpec& w, std::ostream* os) {
  *os << w.rate << " Hz, " << w.channels << " channels, " << w.bits << " bits";
}

class AudioWavRoundTrip : public ::testing::TestWithParam<WavSpec> {};

TEST_P(AudioWavRoundTrip, AWrittenFileLoadsWithItsLengthAndItsSound) {
  const WavSpec wav = GetParam();
  AudioWorld w;
  const int frames = wav.rate / 4;  // a quarter second
  w.writeFile("audio/tone.wav", makeWav(wav, frames));
  engine::log::Capture log;
  ClipPtr clip = w.audio.clip("tone");
  EXPECT_TRUE(log.entries().empty());
  ASSERT_FALSE(clip->missing());
  EXPECT_EQ(clip->name(), "tone");
  EXPECT_EQ(clip->channels(), wav.channels);
  EXPECT_NEAR(clip->length(), 0.25, 1.0 / engine::audio::mixRate);
  // The same wave at the mixing rate: compare with the formula at a few points.
  const double tolerance = wav.bits == 8 ? 0.02 : 0.003;
  for (std::size_t i : {0u, 37u, 1000u, 5999u, 11111u}) {
    const double expected = 0.5 * std::sin(2 * M_PI * 441.0 * static_cast<double>(i) / engine::audio::mixRate);
    const std::size_t ch = static_cast<std::size_t>(wav.channels);
    EXPECT_NEAR(clip->samples()[i * ch], expected, tolerance) << "frame " << i;
    if (ch == 2) {
      EXPECT_NEAR(clip->samples()[i * ch + 1], -expected, tolerance) << "frame " << i;
    }
  }
  // Loaded once: the cache hands out the same clip.
  EXPECT_EQ(w.audio.clip("tone"), clip);
  EXPECT_EQ(w.audio.clip("tone.wav")->length(), clip->length());
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioWavRoundTrip,
                         ::testing::Values(WavSpec{22050, 1, 16}, WavSpec{44100, 2, 16},
                                           WavSpec{48000, 1, 32}, WavSpec{11025, 2, 8}),
                         [](const auto& info) {
                           return std::to_string(info.param.rate) + "Hz" +
                                  std::to_string(info.param.channels) + "ch" +
                                  std::to_string(info.param.bits) + "bit";
                         });

// What a WAV header or a float file can ask for that no clip may be: the reader refuses it with a
// reason, or makes a clip that the mixer can take as it is.
TEST(AudioWavLimits, RatesLengthsChunkSizesAndSamplesOutOfRangeAreHandled) {
  std::string error;
  // A sample rate far below any recording would make a clip sixty thousand times as long.
  EXPECT_FALSE(engine::audio::decodeWav(makeWav({1, 1, 16}, 50), "slow", error));
  EXPECT_EQ(error, "a rate of 1 Hz; clips are recorded at 8000 to 192000 Hz");
  EXPECT_FALSE(engine::audio::decodeWav(makeWav({400000, 1, 16}, 50), "fast", error));
  EXPECT_EQ(error, "a rate of 400000 Hz; clips are recorded at 8000 to 192000 Hz");
  // Ten minutes and a second of the smallest samples.
  EXPECT_FALSE(engine::audio::decodeWav(makeWav({8000, 1, 8}, 8000 * 601), "long", error));
  EXPECT_EQ(error, "it lasts longer than 600 s, the longest a clip may be");

  // Without its RIFF header SDL would still look for chunks, with lengths no one checked.
  EXPECT_FALSE(engine::audio::decodeWav(makeWav({48000, 1, 16}, 10).substr(8), "headless", error));
  EXPECT_EQ(error, "not a WAV file: it does not begin with \"RIFF\" and \"WAVE\"");

  // A data chunk whose header claims gigabytes: read as far as the file goes.
  std::string claimed = makeWav({48000, 1, 16}, 100);
  const std::uint32_t huge = 0xAC440002u;
  std::memcpy(&claimed[40], &huge, 4);
  auto cut = engine::audio::decodeWav(claimed, "cut", error);
  ASSERT_TRUE(cut) << error;
  EXPECT_EQ(cut->frames(), 100u);

  // A float file's samples: no number is silence, and the rest stays within -1 to 1.
  std::string floats = makeWav({48000, 1, 32}, 4);
  const float odd[4] = {std::nanf(""), INFINITY, 3e38f, -7.5f};
  std::memcpy(&floats[44], odd, sizeof odd);
  auto clip = engine::audio::decodeWav(floats, "odd", error);
  ASSERT_TRUE(clip) << error;
  ASSERT_EQ(clip->samples().size(), 4u);
  EXPECT_EQ(clip->samples()[0], 0.0f);
  EXPECT_EQ(clip->samples()[1], 0.0f);
  EXPECT_EQ(clip->samples()[2], 1.0f);
  EXPECT_EQ(clip->samples()[3], -1.0f);
}

struct BadClip {
  const char* name;
  const char* clipName;
  const char* file;     // written to audio/bad.wav when not null
  const char* message;  // a part of the one error line
};

void PrintTo(const BadClip& c, std::ostream* os) { *os << c.name; }

class AudioMissingClip : public ::testing::TestWithParam<BadClip> {};

TEST_P(AudioMissingClip, IsOneClearErrorThenSilence) {
  const BadClip c = GetParam();
  AudioWorld w;
  if (c.file) w.writeFile("audio/bad.wav", c.file);
  engine::log::Capture log;
  ClipPtr clip = w.audio.clip(c.clipName);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, engine::log::Level::Error);
  EXPECT_NE(log.entries()[0].message.find(c.message), std::string::npos) << log.entries()[0].message;
  EXPECT_NE(log.entries()[0].message.find(c.clipName), std::string::npos);
  ASSERT_TRUE(clip);
  EXPECT_TRUE(clip->missing());
  EXPECT_EQ(clip->length(), 0);
  // Asking again, and playing it, logs nothing more and is heard as nothing.
  AudioSource& s = w.source("s", w.audio.clip(c.clipName));
  s.Play();
  s.PlayOneShot(clip);
  w.frame();
  EXPECT_EQ(log.entries().size(), 1u);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(w.mixer().lastPeak(), 0.0f);
  ASSERT_EQ(s.plays().size(), 2u);
  for (const auto& r : s.plays()) {
    EXPECT_EQ(r.clip, c.clipName);
    EXPECT_EQ(r.stopCause, StopCause::Missing);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioMissingClip,
    ::testing::Values(BadClip{"NoFile", "nope", nullptr, "not found: no file audio/nope.wav"},
                      BadClip{"NotAWav", "bad", "this is not a sound", "(audio/bad.wav) cannot be read"},
                      BadClip{"EmptyFile", "bad", "", "cannot be read: the file is empty"},
                      BadClip{"LeavesTheFolder", "../secret", nullptr, "is not a clip name inside audio/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClipNames, MapToFilesInsideTheAudioFolderOnly) {
  using engine::audio::ClipCache;
  EXPECT_EQ(ClipCache::pathOf("alarm"), "audio/alarm.wav");
  EXPECT_EQ(ClipCache::pathOf("ui/click"), "audio/ui/click.wav");
  EXPECT_EQ(ClipCache::pathOf("door.bang.wav"), "audio/door.bang.wav");
  for (const char* bad : {"", "/etc/passwd", "a/../../b", "..", "a//b", "a/"})
    EXPECT_EQ(ClipCache::pathOf(bad), "") << bad;
}

TEST(AudioSceneData, SourcesAreFilledAndCalledByMemberNames) {
  AudioWorld w;
  w.writeFile("audio/ring.wav", makeWav({22050, 1, 16}, 22050));
  const engine::reflect::Type* type = engine::reflect::Registry::instance().findByName("AudioSource");
  ASSERT_NE(type, nullptr);
  w.scenes.scenes["room"] = [type](engine::Scene& scene) {
    auto& o = scene.createObject("alarm");
    engine::Component* c = o.addComponent(*type);
    const auto self = engine::reflect::Value::ref(c);
    type->instanceMember("clip").write(self, engine::reflect::Value::of("ring"));
    type->instanceMember("loop").write(self, engine::reflect::Value::of(true));
    type->instanceMember("volume").write(self, engine::reflect::Value::of(0.5));
  };
  w.engine.loadScene("room");
  w.frame();
  auto* s = w.engine.find<AudioSource>();
  ASSERT_NE(s, nullptr);
  const auto self = engine::reflect::Value::ref(s);
  ASSERT_TRUE(s->clip);
  EXPECT_EQ(s->clip->name(), "ring");
  EXPECT_EQ(type->instanceMember("isPlaying").read(self).toBool(), true) << "it plays on enable";
  EXPECT_EQ(s->plays().back().startFrame, w.frameNumber());
  type->instanceMember("Stop").call(self);
  EXPECT_FALSE(s->isPlaying());
  const auto clip = type->instanceMember("clip").read(self);
  type->instanceMember("PlayOneShot").call(self, &clip);
  EXPECT_TRUE(s->plays().back().oneShot);
  EXPECT_EQ(clip.toString(), "ring (AudioClip)");
  // A clip that does not exist is the clip's own error, not the scene's.
  engine::log::Capture log;
  type->instanceMember("clip").write(self, engine::reflect::Value::of("ringg"));
  EXPECT_TRUE(s->clip->missing());
  EXPECT_EQ(log.entries().size(), 1u);
  type->instanceMember("clip").write(self, engine::reflect::Value());
  EXPECT_FALSE(s->clip);
}

}  // namespace
}  // namespace audiotest

namespace audiotest {
namespace {

// The clips the game ships, as the generator in tools/audio writes them.
TEST(AudioGameClips, LoadAsShortMonoClipsUnder100KB) {
  const std::filesystem::path folder = std::filesystem::path(LAMPLIGHT_SOURCE_DIR) / "assets";
  coretest::CodeScenes scenes;
  engine::Engine e(engine::EngineOptions{folder.string(), "", 0});
  engine::audio::Audio& audio = engine::audio::attach(e, true);
  engine::log::Capture log;
  int count = 0;
  for (const char* name : {"typing", "footstep", "running", "alarm", "door_bang", "switch_click",
                           "heartbeat", "drone", "pickup", "chop", "scare", "chase"}) {
    const auto file = folder / "audio" / (std::string(name) + ".wav");
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_LT(std::filesystem::file_size(file), 100u * 1024) << name;
    ClipPtr clip = audio.clip(name);
    ASSERT_FALSE(clip->missing()) << name;
    EXPECT_EQ(clip->channels(), 1) << name;
    EXPECT_GT(clip->length(), 0.02) << name;
    EXPECT_LT(clip->length(), 2.3) << name;
    float peak = 0;
    for (float v : clip->samples()) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.1f) << name << " is nearly silent";
    ++count;
  }
  EXPECT_TRUE(log.entries().empty());
  EXPECT_EQ(count, 12);
}

}  // namespace
}  // namespace audiotest
