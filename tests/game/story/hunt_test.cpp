// The hunt for the side dishes (suraatmisteri, laukmanager, ambillauk, randomlauk), laying the
// food (naromakanan), sitting down to eat (dudukmakan) and the last meal's cut-scene
// (makanterakhir), on the fixture scene "kamar".
#include <gtest/gtest.h>

#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "engine/visual/mesh_renderer.h"
#include "game/flow/transisi.h"
#include "game/player/liat.h"
#include "game/player/player.h"
#include "game/player/playermove.h"
#include "game/story/ambillauk.h"
#include "game/story/laukmanager.h"
#include "game/story/naromakanan.h"
#include "game/story/npcgerak.h"
#include "game/story/pagermanage.h"
#include "game/story/randomlauk.h"
#include "game/story/suraatmisteri.h"
#include "tests/game/story/story_world.h"

namespace {

using engine::input::Key;
using storytest::StoryWorld;

// With "Mi" these five make the six dishes of the hunt. They sit under LaukLain, which stays
// hidden until the first dish has been counted, so a test that aims at them must take the noodles
// first or show LaukLain itself.
const std::vector<std::string> plainDishes = {"LaukLain/Tempe", "LaukLain/Tahu", "LaukLain/Telur",
                                              "LaukLain/Ikan", "LaukLain/Ayam"};

// Reads the label on the HUD as the player sees it, not laukcount, so a test can tell a dish that
// was counted from a count that was displayed. The two differ once the count passes 6.
std::string counter(StoryWorld& w) {
  return w.component<engine::ui::RichLabel>("HUD/LaukCount/Angka").text();
}
std::string tableCounter(StoryWorld& w) {
  return w.component<engine::ui::RichLabel>("HUD/UiDiMeja/Angka").text();
}
bool colliderOn(StoryWorld& w, const std::string& path) {
  return w.component<engine::physics::Collider>(path).enabled();
}

// Runs through the letter's 5 seconds and one frame more, and leaves the hunt switched on. The
// ASSERT needs a void function and ends only this helper: when it fails, the calling test is
// marked as failed but goes on.
void readLetter(StoryWorld& w) {
  w.aim("Surat");
  w.click();
  w.frame(StoryWorld::framesFor(5) + 1);
  ASSERT_TRUE(w.component<laukmanager>("Lauk").nyarilauk);
}

// Waits out the 9 seconds in which the chaser is revealed, plus one frame. On return the count is
// 1, the chase is running and the player can move again. Call it after readLetter, which leaves
// the noodles active and the hunt started.
void takeNoodles(StoryWorld& w) {
  w.aim("Mi");
  w.click();
  w.frame(StoryWorld::framesFor(9) + 1);
  ASSERT_TRUE(w.component<npcgerak>("Trok").ngejar);
}

// The order matters: the letter starts the hunt, the noodles bring the count to 1 and so uncover
// LaukLain, and only then can the other five be aimed at. 1 + 5 gives the 6 that the assertion
// expects.
void takeEveryDish(StoryWorld& w) {
  readLetter(w);
  takeNoodles(w);
  for (const std::string& dish : plainDishes) {
    w.aim(dish);
    w.click();
  }
  // One more frame lets the effects of the last dish that follow a frame later take place before a
  // test goes on.
  w.frame();
  ASSERT_EQ(w.component<laukmanager>("Lauk").laukcount, 6);
}

TEST(Letter, ReadingItLocksTheViewForFiveSecondsThenStartsTheHunt) {
  StoryWorld w("kamar");
  auto& body = w.component<playermove>("Player");
  w.aim("Surat");
  w.click();
  // The frame number is read before any further frame runs, so the checks down to the next
  // w.frame() see what the click itself changed. The camera is handed to the look-at one frame
  // later, hence the separate check.
  const long long read = w.now();
  EXPECT_FALSE(colliderOn(w, "Surat")) << "it cannot be clicked again";
  EXPECT_FALSE(w.component<engine::MeshRenderer>("Surat").enabled());
  EXPECT_TRUE(w.active("HUD/Surat"));
  EXPECT_TRUE(w.active("LampuKedip"));
  EXPECT_TRUE(w.active("Mi"));
  EXPECT_TRUE(body.gabisagerak);
  w.frame();
  EXPECT_FALSE(w.component<player>("Player/Camera").enabled()) << "the camera turns to the noodles";

  w.frameUntil([&] { return !w.active("Surat"); });
  // Both ends are frame numbers, so the comparison is exact: at 64 frames a second the letter must
  // disappear 320 frames after the click, neither one earlier nor one later.
  EXPECT_EQ(w.now() - read, 5 * StoryWorld::fps);
  EXPECT_FALSE(body.gabisagerak);
  EXPECT_FALSE(w.active("HUD/Surat"));
  EXPECT_TRUE(w.active("HUD/UiDiMeja"));
  EXPECT_TRUE(w.component<laukmanager>("Lauk").nyarilauk);
  // Walking is released in the frame the letter goes, but the player's own look comes back a frame
  // later, so this step has to stand between the two groups of checks.
  w.frame();
  EXPECT_TRUE(w.component<player>("Player/Camera").enabled()) << "the look is given back";
  // The counters read 0 from the hunt's first frame on.
  EXPECT_TRUE(w.active("HUD/LaukCount"));
  EXPECT_EQ(counter(w), "0 / 6");
  EXPECT_EQ(tableCounter(w), "0 / 6");
}

TEST(Dishes, TheNoodlesRevealTheChaserForNineSecondsThenTheChaseStarts) {
  StoryWorld w("kamar");
  readLetter(w);
  // The reference is taken while "Trok" is still inactive and stays in use after the noodles wake
  // it, so the wait further down can poll ngejar on the same component.
  auto& chaser = w.component<npcgerak>("Trok");
  ASSERT_FALSE(w.active("Trok"));
  w.aim("Mi");
  w.click();
  const long long taken = w.now();
  // Comparing the logged frame with the click's frame proves that the dish is taken and the
  // warning given at once, not one update later.
  EXPECT_EQ(w.frameOf("ambil lauk: Mi"), taken);
  EXPECT_EQ(w.frameOf("awas ada trok trok.."), taken);
  EXPECT_TRUE(w.active("Trok"));
  EXPECT_TRUE(w.active("Mi")) << "the noodles stay in view";
  EXPECT_FALSE(colliderOn(w, "Mi"));
  EXPECT_TRUE(w.component<playermove>("Player").gabisagerak);
  EXPECT_FALSE(w.component<player>("Player/Camera").enabled());
  EXPECT_TRUE(w.component<liat>("Trok").ngeliat);

  // The first dish's milestone, and the counters at 1.
  w.frame();
  // These objects appear because the count has reached 1, which shows up in the frame after the
  // click. That is why they are checked after a frame, while the chaser is checked before it.
  for (const char* shown : {"Penghalang", "ZonaAman", "TrigerMati", "LaukLain"})
    EXPECT_TRUE(w.active(shown)) << shown;
  EXPECT_EQ(counter(w), "1 / 6");

  w.frameUntil([&] { return chaser.ngejar; });
  EXPECT_EQ(w.now() - taken, 9 * StoryWorld::fps);
  EXPECT_FALSE(w.active("Mi"));
  EXPECT_TRUE(w.active("SuaraKejar"));
  EXPECT_FALSE(w.component<playermove>("Player").gabisagerak);
  EXPECT_TRUE(w.component<player>("Player/Camera").enabled());
  EXPECT_FALSE(w.component<liat>("Trok").enabled());
  EXPECT_FALSE(w.component<liat>("Trok").ngeliat);
}

TEST(Dishes, TheSixthDishEndsTheHuntAndSpeedsTheChaserUpInItsOwnFrame) {
  StoryWorld w("kamar");
  readLetter(w);
  takeNoodles(w);
  auto& hunt = w.component<laukmanager>("Lauk");
  auto& agent = w.component<engine::nav::NavAgent>("Trok");
  const float slow = agent.speed;
  // The noodles are already dish 1, so plain dish i makes the count i + 2: the first gives "2 / 6"
  // and the last, i = 4, gives "6 / 6". Press and release are spelled out to tie the checks to the
  // very frame of the release.
  for (std::size_t i = 0; i < plainDishes.size(); ++i) {
    w.aim(plainDishes[i]);
    w.devices.mouseDown(engine::input::MouseButton::Left);
    w.frame();
    w.devices.mouseUp(engine::input::MouseButton::Left);
    w.frame();  // the release: the dish is taken, counted and shown in this frame
    EXPECT_FALSE(w.active(plainDishes[i])) << "a plain dish hides itself";
    EXPECT_EQ(counter(w), std::to_string(i + 2) + " / 6");
    EXPECT_EQ(tableCounter(w), std::to_string(i + 2) + " / 6");
    // Counts 2 to 5 must leave the chaser's speed and the hunt as they were. The sixth dish is
    // left out here because it changes both, which the checks after the loop cover.
    if (i + 2 < 6) {
      EXPECT_EQ(agent.speed, slow);
      EXPECT_TRUE(hunt.nyarilauk);
    }
  }
  // No frame has passed since the last release, so this is still the frame in which the sixth dish
  // was taken. Both log lines have to carry the same number.
  const long long sixth = w.now();
  EXPECT_EQ(agent.speed, laukmanager::fastChase);
  EXPECT_EQ(w.frameOf("semua lauk berhasil didapatkan!"), sixth);
  EXPECT_EQ(w.frameOf("trok trok semakin cepat!"), sixth);
  EXPECT_FALSE(hunt.nyarilauk);
  EXPECT_TRUE(w.active("Naro"));
  const engine::Color done = w.component<engine::ui::RichLabel>("HUD/LaukCount/Judul").color;
  EXPECT_EQ(done, hunt.warnakomplit);

  // A seventh dish counts, and changes no text.
  w.object("LaukLain/Tempe").setActive(true);
  // The dish hid itself when it was first taken, so it is shown again and its interaction called
  // directly. This takes the count to 7, past the total, while both labels must stay at "6 / 6".
  w.component<ambillauk>("LaukLain/Tempe").baseInterak();
  w.frame(3);
  EXPECT_EQ(hunt.laukcount, 7);
  EXPECT_EQ(counter(w), "6 / 6");
  EXPECT_EQ(tableCounter(w), "6 / 6");
}

TEST(Dishes, TheFirstDishMilestoneFollowsTheCountNotTheNoodles) {
  StoryWorld w("kamar");
  readLetter(w);
  ASSERT_FALSE(w.active("Penghalang"));
  // Any dish that makes the count 1 shows the milestone, even one that is not the noodles.
  w.object("LaukLain").setActive(true);
  // Calling the interaction directly skips aiming and clicking, and the noodles are never touched.
  // The count still goes from 0 to 1, which separates what follows from the count from what only
  // the noodles do.
  w.component<ambillauk>("LaukLain/Tahu").baseInterak();
  w.frame();
  EXPECT_TRUE(w.active("Penghalang"));
  EXPECT_TRUE(w.active("ZonaAman"));
  EXPECT_FALSE(w.active("Trok")) << "only the noodles wake the chaser";
}

TEST(RandomPlacement, TheDishTakesTheDrawnPlaceAndNamesItsIndex) {
  struct Case {
    std::uint32_t seed;
    std::size_t places;  // of the three in the scene, the first `places`
  };
  for (const Case c : {Case{0, 3}, Case{1, 3}, Case{7, 3}, Case{42, 3}, Case{3, 1}}) {
    StoryWorld w("kamar", c.seed, [&](engine::Scene& s) {
      s.find("LaukLain/Ayam")->getComponent<randomlauk>()->posisi.resize(c.places);
    });
    // The other dishes are hidden until the first dish: the place is drawn when they show.
    w.object("LaukLain").setActive(true);
    w.frame();
    // The drawn index is known only from the log, so each possible message is looked up. -1 means
    // that none was logged. With one place left in the list, only index 0 can pass the bound
    // below.
    int index = -1;
    for (int i = 0; i < 3; ++i)
      if (w.frameOf("Ayam muncul di posisi " + std::to_string(i)) > 0) index = i;
    ASSERT_GE(index, 0) << "seed " << c.seed;
    EXPECT_LT(index, static_cast<int>(c.places)) << "seed " << c.seed;
    const char* names[] = {"Tempat/A", "Tempat/B", "Tempat/C"};
    EXPECT_NEAR(glm::length(w.object("LaukLain/Ayam").transform().position() -
                            w.object(names[index]).transform().position()),
                0, 1e-5f)
        << "seed " << c.seed;
  }
}

TEST(RandomPlacement, NoCandidatePlacesIsANamedErrorAndTheDishStays) {
  StoryWorld w("kamar", 0, [](engine::Scene& s) {
    s.find("LaukLain/Ayam")->getComponent<randomlauk>()->posisi.clear();
  });
  // The position is compared exactly, without a tolerance, because a dish with nowhere to go must
  // not be moved at all. The error list is compared whole, so a second report would fail too.
  const glm::vec3 before = w.object("LaukLain/Ayam").transform().position();
  w.object("LaukLain").setActive(true);
  w.frame();
  EXPECT_EQ(w.object("LaukLain/Ayam").transform().position(), before);
  EXPECT_EQ(w.lines(engine::log::Level::Error),
            std::vector<std::string>{"object \"LaukLain/Ayam\", component \"randomlauk\", field "
                                     "\"posisi\": no candidate places to choose from; the object "
                                     "stays where it is"});
}

TEST(Laying, TheBarFillsInTwentySecondsThenTheDialogOffersTheChair) {
  StoryWorld w("kamar");
  takeEveryDish(w);
  auto& laying = w.component<naromakanan>("Naro");
  auto& fill = w.component<engine::ui::Image>("HUD/NaroBar/Isi");
  w.aim("Naro");
  w.click();
  const long long started = w.now();
  EXPECT_TRUE(laying.taromakan);
  EXPECT_FALSE(colliderOn(w, "Naro"));
  EXPECT_TRUE(w.component<pagermanage>("Pager").udhsemua);
  EXPECT_FALSE(w.active("DegDeg"));
  w.frame();
  EXPECT_TRUE(w.active("HUD/NaroBar"));
  EXPECT_TRUE(w.component<playermove>("Player").gabisagerak);
  EXPECT_FALSE(w.component<player>("Player/Camera").enabled());

  w.frameUntil([&] { return !laying.taromakan; });
  // The first step of the bar is in the frame after the click.
  EXPECT_EQ(w.now() - started, 20 * StoryWorld::fps + 1);
  EXPECT_EQ(fill.fillAmount(), 1.0f);
  EXPECT_FALSE(w.active("HUD/NaroBar"));
  EXPECT_FALSE(w.active("Naro"));
  EXPECT_FALSE(w.active("HUD/LaukCount"));
  EXPECT_FALSE(w.active("HUD/UiDiMeja"));
  EXPECT_TRUE(w.active("SemuaLauk"));
  EXPECT_TRUE(w.component<player>("Player/Camera").enabled());
  EXPECT_TRUE(w.component<dmanagerkeren>("DialogNaro").dialoglgimulai);

  w.aim("Lantai");
  w.finishDialog("DialogNaro");
  EXPECT_TRUE(w.active("KursiMakan"));
  EXPECT_GT(w.frameOf("duduk dan makan semuanya"), started);
  EXPECT_FALSE(w.component<playermove>("Player").gabisagerak);
}

TEST(Laying, ABarThatAlreadyHoldsFillEndsSoonerAndAlwaysReachesOne) {
  struct Case {
    float start;
    // The remaining fill times 1280 steps, rounded up: from 0.75 it is 0.25 * 1280 = 320, and from
    // 0.999 it is 1.28, so 2. The checks allow one frame more for rounding.
    int frames;  // until the bar is full, in exact arithmetic
  };
  // 1/64 s per frame is 1/1280 of the bar, which a float does not hold exactly: the sum may fall
  // a hair short of a whole step count, and then the next step's clamp lands on exactly 1. A
  // start just below 1 is one step from the end.
  for (const Case c :
       {Case{0.5f, 640}, Case{0.75f, 320}, Case{std::nextafter(1.0f, 0.0f), 1}, Case{0.999f, 2}}) {
    StoryWorld w("kamar");
    w.object("Naro").setActive(true);
    // The fill is set before the interaction starts, since laying goes on from whatever the image
    // already holds instead of resetting it to 0.
    w.component<engine::ui::Image>("HUD/NaroBar/Isi").fillAmount(c.start);
    w.component<naromakanan>("Naro").baseInterak();
    const int took =
        w.frameUntil([&] { return !w.component<naromakanan>("Naro").taromakan; }, 5000);
    EXPECT_GE(took, c.frames) << c.start;
    EXPECT_LE(took, c.frames + 1) << c.start;
    EXPECT_EQ(w.component<engine::ui::Image>("HUD/NaroBar/Isi").fillAmount(), 1.0f) << c.start;
  }
}

TEST(Laying, WithoutItsImageTheBarStillFillsAndEndsAfterTwentySeconds) {
  StoryWorld w("kamar");
  w.object("Naro").setActive(true);
  auto& laying = w.component<naromakanan>("Naro");
  // Progress must not depend on the image: without it the bar still takes its 1280 steps and the
  // dialog still starts. The missing reference is reported once, not on each of those frames.
  laying.img = nullptr;
  laying.baseInterak();
  const int took = w.frameUntil([&] { return !laying.taromakan; }, 5000);
  EXPECT_GE(took, 20 * StoryWorld::fps);
  EXPECT_LE(took, 20 * StoryWorld::fps + 1);
  EXPECT_TRUE(w.component<dmanagerkeren>("DialogNaro").dialoglgimulai);
  EXPECT_EQ(
      w.lines(engine::log::Level::Error),
      std::vector<std::string>{"object \"Naro\", component \"naromakanan\", field \"img\": the "
                               "reference is missing; the step that needs it is skipped"});
}

TEST(EatingChair, SpaceDarkensAndSeatsThePlayerSixSecondsLaterEachTimeItIsPressed) {
  StoryWorld w("kamar");
  w.object("KursiMakan").setActive(true);
  auto& fade = w.component<transisi>("HUD/Fade");
  // Puts the player at the chair without walking there. The two frames that follow give the prompt
  // time to appear before Space is pressed.
  w.object("Player").transform().position({0, 1.08f, -2.5f});
  w.frame(2);
  EXPECT_EQ(w.component<engine::ui::RichLabel>("HUD/Teks/Label").text(), "duduk_space");
  EXPECT_TRUE(w.active("HUD/Teks/Label"));

  w.tap(Key::Space);
  const long long first = w.now();
  EXPECT_TRUE(fade.fadein);
  w.frame(StoryWorld::framesFor(2));
  w.tap(Key::Space);  // again within the 6 seconds: a second seating is scheduled
  const long long second = w.now();
  w.frame();
  EXPECT_FALSE(w.active("HUD/Teks/Label"));

  w.frameUntil([&] { return w.active("PlayerDuduk"); });
  EXPECT_EQ(w.now() - first, 6 * StoryWorld::fps);
  EXPECT_FALSE(w.active("Player"));
  EXPECT_FALSE(w.active("Senter"));
  EXPECT_TRUE(w.active("Makan"));
  EXPECT_TRUE(w.active("MarkerMakan"));
  EXPECT_TRUE(fade.fadeout);
  // The second call shows the same again, and clears the screen once more.
  w.object("MarkerMakan").setActive(false);
  w.frameUntil([&] { return w.active("MarkerMakan"); });
  EXPECT_EQ(w.now() - second, 6 * StoryWorld::fps);
}

TEST(LastMeal, TheCutSceneLooksAtTheClockThenAtTroktrokThenLoadsTheNextScene) {
  StoryWorld w("kamar");
  // Sets up by hand the state that sitting down leaves behind: the walking player off, the seated
  // one and the meal on. "Trok" is switched on as well, because without the hunt nothing has woken
  // it.
  w.object("Player").setActive(false);
  w.object("PlayerDuduk").setActive(true);
  w.object("Makan").setActive(true);
  w.object("Trok").setActive(true);
  w.frame();
  // The standing player is inactive, so the aim has to be taken from "PlayerDuduk" instead.
  w.aim("Makan", "PlayerDuduk");
  w.click();
  const long long clicked = w.now();
  EXPECT_EQ(w.frameOf("katsin troktrok mulai.."), clicked);
  EXPECT_FALSE(colliderOn(w, "Makan"));
  EXPECT_TRUE(w.active("JamGede"));
  EXPECT_TRUE(w.active("KatsinMakan"));

  auto& clock = w.component<liat>("LiatJam");
  auto& troktrok = w.component<liat>("LiatTrok");
  engine::Transform& camera = w.object("PlayerDuduk/Camera").transform();
  // The dot product of two unit vectors is 1 when the camera looks straight at the object. The
  // 0.99 required below allows about 8 degrees of error.
  auto facing = [&](const std::string& path) {
    const glm::vec3 to = glm::normalize(w.object(path).transform().position() - camera.position());
    return glm::dot(camera.forward(), to);
  };
  w.frameUntil([&] { return w.frameOf("playr ngeliat jam") > 0; });
  const long long clockLook = w.frameOf("playr ngeliat jam");
  EXPECT_TRUE(clock.playerliat);
  w.frameUntil([&] { return w.frameOf("playr ngeliat troktrok") > 0; });
  const long long trokLook = w.frameOf("playr ngeliat troktrok");
  // The clock holds the view for exactly 3 seconds, 192 frames, before the second look starts. The
  // camera is measured in that frame, before it has had time to turn away from the clock.
  EXPECT_EQ(trokLook - clockLook, 3 * StoryWorld::fps);
  EXPECT_GT(facing("JamGede"), 0.99f) << "three seconds of turning reach the clock";
  EXPECT_FALSE(clock.playerliat);
  EXPECT_TRUE(troktrok.playerliat);
  w.frameUntil([&] { return w.scene() != "kamar"; }, 1000);
  EXPECT_EQ(w.scene(), "labirin");
  EXPECT_EQ(w.lines(engine::log::Level::Error), std::vector<std::string>{});
}

}  // namespace
