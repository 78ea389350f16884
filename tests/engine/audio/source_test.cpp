// Sources on the silent mixer: what plays, when it ends, and what the mix holds.
#include <cmath>

#include "tests/engine/audio/audio_fixture.h"

namespace audiotest {
namespace {

// Three one-shots from one source must coexist. The click lasts 1 s, far longer than the few
// frames stepped here, so no voice may end before the mix is checked, and the constant samples
// simply add up: 3 × 0.1 = 0.3.
TEST(AudioOneShots, ThreeInARowAreAllRecordedAndAllHeardTogether) {
  AudioWorld w;
  auto click = w.constant("click", 0.1f, 1.0);
  AudioSource& s = w.source("typer");
  // The loop steps before it plays, so the first start falls in the next frame and start i carries
  // frame first + i.
  const long long first = w.frameNumber() + 1;
  for (int i = 0; i < 3; ++i) {
    w.frame();
    s.PlayOneShot(click);
  }
  ASSERT_EQ(s.plays().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const auto& r = s.plays()[static_cast<std::size_t>(i)];
    EXPECT_EQ(r.clip, "click");
    EXPECT_TRUE(r.oneShot);
    EXPECT_EQ(r.startFrame, first + i);
    EXPECT_TRUE(r.playing()) << "a later one-shot must not stop an earlier one";
  }
  // Each is first heard in the frame after the one that started it.
  w.frame();
  EXPECT_NEAR(w.mixer().lastPeak(), 0.3f, 1e-5);
  EXPECT_EQ(s.voicesPlaying(), 3);
  // The peak alone could come from a single sample; checking the whole block shows that all three
  // voices sound from its first sample to its last.
  for (float v : w.mixer().lastBlock()) ASSERT_NEAR(v, 0.3f, 1e-5);
}

TEST(AudioOneShots, OverlapTheSourcesOwnClipWithoutStoppingIt) {
  AudioWorld w;
  AudioSource& s = w.source("alarm", w.constant("ring", 0.05f, 0.5), true);
  auto bang = w.constant("bang", 0.2f, 0.1);
  s.Play();
  w.frame();
  s.PlayOneShot(bang, 0.5f);
  s.PlayOneShot(bang, 0.5f);
  w.frame();
  EXPECT_TRUE(s.isPlaying());
  // The loop gives 0.05 and each bang 0.2 × 0.5 = 0.1, so the sum is 0.25.
  EXPECT_NEAR(w.mixer().lastPeak(), 0.05f + 2 * 0.1f, 1e-5);
  // The one-shots end after their 0.1 s; the clip goes on, and Stop() touches only the clip.
  w.frame(6);
  EXPECT_TRUE(s.isPlaying());
  // Records stay in starting order: 0 is the ring, 1 and 2 are the bangs. A bang fills six frames
  // of 1/60 s and one had already passed, so the seventh block holds the ring alone.
  EXPECT_EQ(s.plays()[1].stopCause, StopCause::Ended);
  EXPECT_NEAR(w.mixer().lastPeak(), 0.05f, 1e-5);
  s.PlayOneShot(bang);
  s.Stop();
  w.frame();
  EXPECT_FALSE(s.isPlaying());
  // A full-volume bang alone gives 0.2; 0.25 would mean that Stop() had left the ring in the mix.
  EXPECT_NEAR(w.mixer().lastPeak(), 0.2f, 1e-5);
  EXPECT_EQ(s.plays()[0].stopCause, StopCause::Stopped);
}

// The frame count is length / (pitch × step), rounded up: 0.06 s at 60 Hz is 3.6 steps, so 4. The
// time scale has no part in it.
struct EndCase {
  const char* name;
  double length;  // seconds
  float pitch;
  double step;
  double timeScale;
  int frames;     // frames after the one that started it, until it is no longer playing
  bool fromFrameWork = false;  // started by a behaviour's per-frame work, as game code does
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

// Starts its object's source in its per-frame work once armed.
class Starter : public engine::Behaviour {
 public:
  bool armed = false;

 protected:
  void onFrame() override {
    if (!armed) return;
    // Disarmed before playing, so one arming gives one start; left armed, it would restart the
    // clip every frame.
    armed = false;
    // The source must sit on the same object, which is why the test adds the Starter to the
    // source's own object.
    object().getComponent<AudioSource>()->Play();
  }
};

// The initializer runs during static initialization, so the type is registered before a test adds
// the component.
const bool registered = [] {
  engine::reflect::Class<Starter>("AudioTestStarter").base<engine::Behaviour>();
  return true;
}();

class AudioClipEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(AudioClipEnd, ANonLoopingClipEndsAfterItsLengthOnTheFrameClock) {
  const EndCase c = GetParam();
  AudioWorld w;
  w.engine.timeScale(c.timeScale);
  AudioSource& s = w.source("s", w.constant("tone", 0.1f, c.length));
  s.pitch = c.pitch;
  if (c.fromFrameWork) {
    auto* starter = s.object().addComponent<Starter>();
    w.engine.step(c.step);  // its first frame
    starter->armed = true;
    w.engine.step(c.step);
    EXPECT_EQ(w.mixer().lastPeak(), 0.0f) << "first heard in the next frame's block";
  } else {
    w.engine.step(c.step);
    s.Play();
  }
  // Read after the step in both branches, so this is the clock of the frame in which Play() ran,
  // whoever called it.
  const double start = w.now();
  const long long startFrame = w.frameNumber();
  // Stops one step short of the expected end; the step after the loop is number c.frames, the one
  // that must end the clip.
  for (int i = 1; i < c.frames; ++i) {
    w.engine.step(c.step);
    ASSERT_TRUE(s.isPlaying()) << "frame " << i;
    // Position counts in clip seconds: at pitch 2, three frames of 1/60 s advance it by 0.1 s, not
    // 0.05 s.
    EXPECT_NEAR(s.time(), (w.now() - start) * c.pitch, 1e-6);
    EXPECT_GT(w.mixer().lastPeak(), 0.09f);
  }
  w.engine.step(c.step);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0);
  const auto& r = s.plays().back();
  EXPECT_EQ(r.stopCause, StopCause::Ended);
  EXPECT_EQ(r.stopFrame, startFrame + c.frames);
  // The stop time is where the sound ran out, not the clock of the frame that noticed it: for
  // EndBetweenFrames 0.06 s after the start, though the fourth frame ends at about 0.067 s.
  EXPECT_NEAR(r.stopTime, start + c.length / c.pitch, 1e-4);
  // One more step is needed before listening for silence, since the block of the ending frame can
  // still hold the clip's tail.
  w.engine.step(c.step);
  EXPECT_EQ(w.mixer().lastPeak(), 0.0f) << "nothing is heard after the end";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioClipEnd,
    ::testing::Values(EndCase{"HalfSecondAt60Hz", 0.5, 1, 1.0 / 60, 1, 30},
                      EndCase{"HalfSecondAt30Hz", 0.5, 1, 1.0 / 30, 1, 15},
                      // The end falls inside the 4th frame: the clip still plays after the 3rd.
                      EndCase{"EndBetweenFrames", 0.06, 1, 1.0 / 60, 1, 4},
                      EndCase{"PitchTwoHalvesTheTime", 0.5, 2, 1.0 / 60, 1, 15},
                      // Sound runs on the unscaled clock: a paused game does not hold it.
                      EndCase{"PausedGame", 0.5, 1, 1.0 / 60, 0, 30},
                      EndCase{"StartedInFrameWork", 0.5, 1, 1.0 / 60, 1, 30, true},
                      EndCase{"StartedInFrameWorkAt30Hz", 0.1, 1, 1.0 / 30, 1, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioLoop, ALoopingClipGoesOnAndWrapsAround) {
  AudioWorld w;
  AudioSource& s = w.source("drone", w.constant("hum", 0.1f, 0.5), true);
  s.Play();
  w.frame(200);  // 3.3 s: more than six times round
  EXPECT_TRUE(s.isPlaying());
  // 200 frames are 3.333 s; six rounds of 0.5 s leave a position of 0.333 s.
  EXPECT_NEAR(s.time(), std::fmod(200.0 / 60.0, 0.5), 1e-6);
  EXPECT_NEAR(w.mixer().lastPeak(), 0.1f, 1e-5);
  // Wrapping round is not a new start, so the whole loop stays one record.
  ASSERT_EQ(s.plays().size(), 1u);
  EXPECT_TRUE(s.plays()[0].playing());
  // Turning the loop off lets the current round finish.
  s.loop = false;
  // From 0.333 s the round has 0.167 s left, which is ten frames: still playing after nine, ended
  // after the tenth.
  w.frame(9);
  EXPECT_TRUE(s.isPlaying());
  w.frame(1);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.plays()[0].stopCause, StopCause::Ended);
}

struct EnableCase {
  const char* name;
  bool viaObject;  // deactivate the object rather than disable the source
  bool playOnEnable;
};

void PrintTo(const EnableCase& c, std::ostream* os) { *os << c.name; }

class AudioEnable : public ::testing::TestWithParam<EnableCase> {};

TEST_P(AudioEnable, DisablingSilencesAndEnablingPlaysAgainWhenAsked) {
  const EnableCase c = GetParam();
  AudioWorld w;
  AudioSource& s = w.source("steps", w.constant("step", 0.1f, 0.5), true);
  s.playOnEnable = c.playOnEnable;
  auto bang = w.constant("bang", 0.2f, 1.0);
  // Both routes to silence go through the same checks below, so disabling the source and
  // deactivating its object must behave alike.
  auto off = [&] { c.viaObject ? s.object().setActive(false) : s.enabled(false); };
  auto on = [&] { c.viaObject ? s.object().setActive(true) : s.enabled(true); };
  s.Play();
  s.PlayOneShot(bang);
  w.frame();
  ASSERT_TRUE(s.isPlaying());
  off();
  EXPECT_FALSE(s.isPlaying());
  // Checked before any frame is stepped: the records close within the disabling call itself, for
  // the loop and the one-shot alike.
  for (const auto& r : s.plays()) EXPECT_EQ(r.stopCause, StopCause::Disabled) << r.clip;
  w.frame();
  EXPECT_EQ(w.mixer().lastPeak(), 0.0f) << "a disabled source falls silent, one-shots too";
  {
    // Scoped so that the capture sees only the refused Play(), which logs one entry.
    engine::log::Capture log;
    s.Play();
    EXPECT_FALSE(s.isPlaying()) << "a disabled source does not play";
    EXPECT_EQ(log.entries().size(), 1u);
  }
  on();
  w.frame();
  EXPECT_EQ(s.isPlaying(), c.playOnEnable);
  EXPECT_NEAR(w.mixer().lastPeak(), c.playOnEnable ? 0.1f : 0.0f, 1e-5);
  // Play() and PlayOneShot() made two records and enabling may add a third; the refused Play()
  // left none.
  EXPECT_EQ(s.plays().size(), c.playOnEnable ? 3u : 2u);
  if (c.playOnEnable) {
    // One frame had been played before the source went off, so a resumed clip would read 2/60
    // here.
    EXPECT_NEAR(s.time(), 1.0 / 60, 1e-6) << "it starts from the beginning";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioEnable,
                         ::testing::Values(EnableCase{"SourcePlayOnEnable", false, true},
                                           EnableCase{"SourceNoPlayOnEnable", false, false},
                                           EnableCase{"ObjectPlayOnEnable", true, true},
                                           EnableCase{"ObjectNoPlayOnEnable", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioEnable, AnObjectShownLaterStartsItsSoundThen) {
  AudioWorld w;
  auto bang = w.constant("bang", 0.2f, 1.0);
  auto& o = w.engine.activeScene()->createObject("gedor");
  o.setActive(false);
  // Added while the object is inactive, so the clip can be assigned before the source is first
  // enabled.
  auto* s = o.addComponent<AudioSource>();
  s->clip = bang;
  w.frame(3);
  EXPECT_TRUE(s->plays().empty());
  o.setActive(true);
  // No frame is stepped in between: activating the object starts the sound at once.
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->plays().back().startFrame, w.frameNumber());
}

TEST(AudioRecords, PauseHoldsTheClipAndDestructionEndsEverything) {
  AudioWorld w;
  AudioSource& s = w.source("s", w.constant("tone", 0.1f, 1.0));
  s.PlayOneShot(w.constant("long", 0.1f, 5.0));
  s.Play();
  w.frame(5);
  s.Pause();
  w.frame(5);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  // Five frames played and five held: the position stays at 5/60, not 10/60.
  EXPECT_NEAR(s.time(), 5.0 / 60, 1e-6);
  EXPECT_NEAR(w.mixer().lastPeak(), 0.1f, 1e-5) << "only the one-shot is heard while the clip is held";
  s.Resume();
  w.frame();
  // Resuming continues from the held position, so one more frame gives 6/60 rather than starting
  // over.
  EXPECT_NEAR(s.time(), 6.0 / 60, 1e-6);
  ASSERT_EQ(w.mixer().activeVoices(), 2);
  s.object().destroy();
  w.frame();
  EXPECT_EQ(w.mixer().activeVoices(), 0);
  // The peak describes the latest block, so a further frame is mixed with no voices left before it
  // is read.
  w.frame();
  EXPECT_EQ(w.mixer().lastPeak(), 0.0f);
}

TEST(AudioRecords, StopCausesAndTimes) {
  AudioWorld w;
  AudioSource& s = w.source("s", w.constant("tone", 0.1f, 1.0));
  s.Play();
  const double t0 = w.now();
  w.frame(10);
  s.Play();
  // Read without a step after the second Play(), so it is both the end of the first record and the
  // start of the second.
  const double t1 = w.now();
  w.frame(5);
  s.Stop();
  const auto& p = s.plays();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].stopCause, StopCause::Restarted);
  EXPECT_DOUBLE_EQ(p[0].startTime, t0);
  EXPECT_DOUBLE_EQ(p[0].stopTime, t1);
  EXPECT_EQ(p[1].stopCause, StopCause::Stopped);
  EXPECT_DOUBLE_EQ(p[1].stopTime, w.now());
  EXPECT_FALSE(p[1].oneShot);
}

TEST(AudioMix, VolumeAndMasterVolumeScaleWhatIsHeardAtOnce) {
  AudioWorld w;
  AudioSource& s = w.source("s", w.constant("tone", 0.4f, 1.0), true);
  s.Play();
  w.frame();
  EXPECT_NEAR(w.mixer().lastPeak(), 0.4f, 1e-5);
  s.volume = 0.5f;
  w.frame();
  EXPECT_NEAR(w.mixer().lastPeak(), 0.2f, 1e-5);
  s.volume = 3;  // clamped to 1
  w.mixer().masterVolume(0.25f);
  w.frame();
  // 0.4 × 1 × 0.25 = 0.1; an unclamped volume of 3 would give 0.3.
  EXPECT_NEAR(w.mixer().lastPeak(), 0.1f, 1e-5);
}

TEST(AudioMix, TooManySoundsCutTheOldestOneShotOnceWarned) {
  AudioWorld w;
  AudioSource& s = w.source("typer");
  auto click = w.constant("click", 0.01f, 2.0);
  engine::log::Capture log;
  // No frame passes between the starts, so no click can end by itself and each of the two beyond
  // the limit must displace an older one.
  for (int i = 0; i < engine::audio::Mixer::maxVoices + 2; ++i) s.PlayOneShot(click);
  EXPECT_EQ(w.mixer().activeVoices(), engine::audio::Mixer::maxVoices);
  EXPECT_EQ(s.plays()[0].stopCause, StopCause::Cut);
  EXPECT_EQ(s.plays()[1].stopCause, StopCause::Cut);
  EXPECT_TRUE(s.plays()[2].playing());
  // Two voices were cut but only one entry is logged, so a burst of sounds does not flood the log.
  EXPECT_EQ(log.entries().size(), 1u);
}

TEST(AudioMix, NoSoundWithoutAttachGetsASilentMixerOnFirstUse) {
  coretest::World world;
  world.start();
  auto& o = world.scene().createObject("o");
  auto* s = o.addComponent<AudioSource>();
  // Adding the component does not create the service; the first PlayOneShot() below does.
  EXPECT_EQ(world.engine.service<engine::audio::Audio>(), nullptr);
  s->PlayOneShot(AudioClip::fromSamples("c", 48000, 1, std::vector<float>(4800, 0.1f)));
  ASSERT_NE(world.engine.service<engine::audio::Audio>(), nullptr);
  // 4800 samples at 48000 Hz are 0.1 s, six frames, so the clip ends on time without a sound
  // device.
  world.frame(6);
  EXPECT_EQ(s->plays().back().stopCause, StopCause::Ended);
}

}  // namespace
}  // namespace audiotest
