// The mixer on its own: allocation-free mixing, and the SDL device with its fallback.
#include <iterator>

#include "engine/audio/audio_device.h"
#include "engine/audio/wav_decoder.h"
#include "tests/engine/audio/alloc_count.h"
#include "tests/engine/audio/audio_fixture.h"

namespace audiotest {
namespace {

TEST(AudioMixer, MixingAFrameAllocatesNothing) {
  AudioWorld w;
  AudioSource& s = w.source("s", w.constant("hum", 0.01f, 0.3), true);
  s.pitch = 1.3f;
  s.Play();
  auto stereo = AudioClip::fromSamples("st", 22050, 2, std::vector<float>(22050, 0.01f));
  for (int i = 0; i < 20; ++i) s.PlayOneShot(stereo, 0.5f);
  engine::audio::Mixer& m = w.mixer();
  double clock = w.now();
  m.advanceTo(clock += 1.0 / 60, 0);  // warm up
  allocCount::begin();
  for (int i = 0; i < 120; ++i) m.advanceTo(clock += 1.0 / 60, i);  // one-shots end meanwhile
  m.advanceTo(clock += 0.5, 121);  // a long frame, rendered in several blocks
  EXPECT_EQ(allocCount::end(), 0);
  EXPECT_EQ(m.activeVoices(), 1);
  EXPECT_GT(m.lastPeak(), 0.0f);
}

TEST(AudioMixer, OwnerlessVoicesAndStops) {
  engine::audio::Mixer m(1.0);
  EXPECT_EQ(m.renderedFrames(), engine::audio::mixRate)
      << "output starts at the clock it was made at";
  auto clip =
      AudioClip::fromSamples("c", engine::audio::mixRate, 1, std::vector<float>(1600, 0.25f));
  const auto a = m.start(clip, nullptr, 1, false, true, 1.0, 1);
  const auto b = m.start(clip, nullptr, 2, true, false, 1.0, 1);
  EXPECT_NE(a, b);
  m.advanceTo(1.0 + 800.0 / engine::audio::mixRate, 2);
  EXPECT_NEAR(m.lastPeak(), 0.75f, 1e-6);
  EXPECT_EQ(m.lastBlock().size(), 1600u);
  EXPECT_FLOAT_EQ(m.lastBlock()[0], 0.75f);
  m.stop(b);
  EXPECT_FALSE(m.active(b));
  m.advanceTo(1.0 + 1600.0 / engine::audio::mixRate, 3);
  EXPECT_FALSE(m.active(a)) << "the one-shot ran out";
  EXPECT_EQ(m.start(AudioClip::missingClip("x"), nullptr, 1, false, true, 1.0, 3), 0u);
  // A stale id stays stale after its slot is reused.
  const auto c = m.start(clip, nullptr, 1, false, true, 2.0, 3);
  EXPECT_TRUE(m.active(c));
  EXPECT_FALSE(m.active(a));
}

// Silent blocks of growing length, a block with a voice, and silence again: each block holds
// exactly its own frames, and silence is zeros even where a voice wrote before.
TEST(AudioMixer, SilenceIsZerosWhateverTheBlocksBeforeIt) {
  engine::audio::Mixer m(0.0);
  const double rate = engine::audio::mixRate;
  auto allZero = [&] {
    for (float v : m.lastBlock())
      if (v != 0.0f) return false;
    return true;
  };
  double clock = 0;
  for (int frames : {100, 800, 3000}) {
    m.advanceTo(clock += frames / rate, 0);
    EXPECT_EQ(m.lastBlock().size(), 2u * frames);
    EXPECT_TRUE(allZero()) << frames << " frames";
  }
  auto clip =
      AudioClip::fromSamples("c", engine::audio::mixRate, 1, std::vector<float>(6000, 0.5f));
  m.start(clip, nullptr, 1, false, true, clock, 1);
  m.advanceTo(clock += 5000 / rate, 1);
  ASSERT_EQ(m.lastBlock().size(), 10000u);
  EXPECT_FLOAT_EQ(m.lastBlock()[9999], 0.5f);
  m.advanceTo(clock += 2000 / rate, 2);  // the clip's last 1000 frames, then silence
  m.advanceTo(clock += 7000 / rate, 3);
  EXPECT_EQ(m.lastBlock().size(), 14000u);
  EXPECT_TRUE(allZero());
}

// The one test on SDL: the system's device, or the dummy driver it falls back to.
TEST(AudioDevice, OpensADeviceOrFallsBackToTheDummyDriverAndSaysWhich) {
  coretest::World world;
  engine::log::Capture log;
  engine::audio::Audio& audio = engine::audio::attach(world.engine, false);
  ASSERT_TRUE(audio.hasDevice()) << "even the dummy driver did not open";
  EXPECT_FALSE(audio.driver().empty());
  EXPECT_TRUE(log.contains("audio: sound device open on the " + audio.driver() +
                           " driver, 48000 Hz stereo"));
  world.start();
  auto& o = world.scene().createObject("o");
  auto* s = o.addComponent<AudioSource>();
  s->PlayOneShot(AudioClip::fromSamples("c", 48000, 1, std::vector<float>(4800, 0.1f)));
  const auto before = audio.mixer().device()->submitted();
  world.frame();
  EXPECT_EQ(audio.mixer().device()->submitted() - before, 800)
      << "each frame's block reaches the device";
  EXPECT_EQ(audio.mixer().device()->dropped(), 0);
  // The frame clock, not the device, still decides when sound ends.
  world.frame(6);
  EXPECT_EQ(s->plays().back().stopCause, StopCause::Ended);
  EXPECT_EQ(&engine::audio::attach(world.engine, true), &audio)
      << "attach again returns the same service";
}

}  // namespace
}  // namespace audiotest

namespace audiotest {
namespace {

TEST(AudioRecording, WritesWhatWasMixedToAWavFileThatReadsBack) {
  AudioWorld w;
  const std::string path = (w.root / "heard.wav").string();
  ASSERT_TRUE(w.audio.recordTo(path));
  AudioSource& s = w.source("s");
  s.PlayOneShot(w.constant("half", 0.5f, 0.1));  // 6 frames of sound
  w.frame(10);
  w.audio.stopRecording();
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto heard = engine::audio::decodeWav(bytes, "heard", error);
  ASSERT_TRUE(heard) << error;
  EXPECT_EQ(heard->channels(), 2);
  EXPECT_EQ(heard->frames(), 10u * 800);
  EXPECT_NEAR(heard->samples()[0], 0.5f, 1e-3) << "the first block holds the one-shot";
  EXPECT_NEAR(heard->samples()[2 * 4799 + 1], 0.5f, 1e-3);
  EXPECT_NEAR(heard->samples()[2 * 4800], 0.0f, 1e-4) << "and then silence";
  engine::log::Capture log;
  EXPECT_FALSE(w.audio.recordTo((w.root / "no" / "such" / "folder.wav").string()));
  EXPECT_EQ(log.entries().size(), 1u);
}

}  // namespace
}  // namespace audiotest
