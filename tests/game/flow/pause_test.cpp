// The settings and pause screen in a playable scene and in the menu: the options on a first run
// and written back, pause and resume bringing back exactly the overlay that was shown, a second
// "Pause" resuming, the settings sub-panel, the look-sensitivity slider, and the pointer.
#include "engine/anim/animator.h"
#include "engine/platform/window_pointer_lock.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/visual/camera.h"
#include "engine/visual/post_process_volume.h"
#include "flow_world.h"
#include "game/dialog/dUIManager.h"
#include "game/flow/pengaturan.h"
#include "game/player/player.h"
#include "input/Cursor.h"

namespace {

using engine::input::Key;
using flowtest::FlowWorld;
using flowtest::Folder;

// Runs the pause and settings screen inside whole scenes and checks what it changes around it: the
// overlay's state, the time scale, the pointer, the camera's effects and the stored settings.
// Pausing takes two frames to show fully: the overlay is hidden in the frame of the key, and the
// time scale drops to 0 in the next. Resuming restores both, so many tests compare the state
// before a pause with the state after it. Frames keep running while time stands still, which is
// why clicks and keys still work on the paused screen.
constexpr const char* screen = "Jeda/PauseScreen";
constexpr const char* settingsPanel = "Jeda/PauseScreen/Pengaturannn";

// A scene with its own folder, optionally started from stored settings. The folder is declared
// first so that it outlives the world using it.
struct Level {
  Folder folder;
  std::unique_ptr<FlowWorld> w;

  // The world is held by pointer because the settings file has to exist before the engine is
  // constructed. FlowWorld's constructor already runs one frame, so two have run when a test
  // begins.
  explicit Level(const std::string& scene = "kamar", const std::string& stored = "") {
    if (!stored.empty()) folder.writeSettings(stored);
    w = std::make_unique<FlowWorld>(folder, scene);
    w->frame();
  }
  // This and the backdrop use the path of the playable scenes. The menu keeps its screen under
  // "Pengaturan/PauseScreen", so the menu's test looks it up itself.
  pengaturan& pause() { return w->component<pengaturan>(screen); }
  engine::ui::Image& backdrop() { return w->component<engine::ui::Image>(screen); }
  // Reads the lock held for this engine's window, which is separate from Cursor::lockState, the
  // mode the game asks for; some tests check both.
  bool locked() { return engine::platform::PointerLock::of(w->engine).locked; }
  std::string label(const char* row) {
    return w
        ->component<engine::ui::RichLabel>(std::string(settingsPanel) + "/" + row + "/Tombol/Label")
        .text();
  }
};

TEST(Pause, AFirstRunHasEveryOptionOnAndShowsIt) {
  Level l;
  FlowWorld& w = *l.w;
  pengaturan& p = l.pause();
  EXPECT_TRUE(p.postp);
  EXPECT_TRUE(p.headbobb);
  EXPECT_TRUE(p.burik);
  for (const char* row : {"PP", "Headbob", "Burik"}) EXPECT_EQ(l.label(row), "ON") << row;
  EXPECT_TRUE(w.component<engine::PostProcessVolume>("Malam").enabled());
  EXPECT_TRUE(w.component<engine::anim::Animator>("Player/Main Camera").enabled());
  // With "burik" on, the main camera draws into a render target of that name and the overlay image
  // is shown. Switched off, the camera has no target and the image is hidden, so the two have to
  // change together.
  EXPECT_EQ(engine::Camera::main(w.engine)->renderTarget, std::optional<std::string>("burik"));
  EXPECT_TRUE(w.object("Jeda/Burik/Gambar").activeSelf());

  // Each flip shows in the same frame, and is stored.
  p.setburik();
  p.setingpp();
  p.settheadbobb();
  w.frame();
  EXPECT_FALSE(w.object("Jeda/Burik/Gambar").activeSelf());
  EXPECT_EQ(engine::Camera::main(w.engine)->renderTarget, std::nullopt);
  EXPECT_FALSE(w.component<engine::PostProcessVolume>("Malam").enabled());
  EXPECT_FALSE(w.component<engine::anim::Animator>("Player/Main Camera").enabled());
  for (const char* row : {"PP", "Headbob", "Burik"}) EXPECT_EQ(l.label(row), "OFF") << row;
  // The fallback 7 is neither of the stored values, so a key that was never written fails the
  // check instead of passing as 0.
  for (const char* key : {"pp", "headbob", "burik"})
    EXPECT_EQ(w.engine.settings().getInt(key, 7), 0) << key;
}

TEST(Pause, OptionsAreWrittenEveryFrameAndReadOnTheNextRun) {
  Folder folder;
  {
    // The inner scope ends the first run: its engine shuts down before the second world opens the
    // same settings file.
    FlowWorld w(folder, "kamar");
    w.frame();
    auto& p = w.component<pengaturan>(screen);
    p.setburik();
    // The slider answers once its panel has been shown: pause, open the settings, drag.
    w.tap(Key::Escape);
    w.clickOn(std::string(screen) + "/Tombol/Pengaturan");
    // The slider holds a tenth of the sensitivity, so 2.5 here becomes 25 on the player. The next
    // run must turn the stored 25 back into 2.5.
    w.component<engine::ui::Slider>(std::string(settingsPanel) + "/Kepekaan/Slider").value(2.5f);
    w.frame();
    EXPECT_EQ(w.component<player>("Player/Main Camera").senifitas, 25.0f)
        << "the slider sets a tenth";
  }
  FlowWorld next(folder, "kamar");
  next.frame();
  auto& p = next.component<pengaturan>(screen);
  // Only "burik" was flipped in the first run, so the other two options must come back on.
  EXPECT_TRUE(p.postp);
  EXPECT_TRUE(p.headbobb);
  EXPECT_FALSE(p.burik);
  EXPECT_EQ(next.component<player>("Player/Main Camera").senifitas, 25.0f);
  EXPECT_EQ(
      next.component<engine::ui::Slider>(std::string(settingsPanel) + "/Kepekaan/Slider").value(),
      2.5f);
  EXPECT_FALSE(next.object("Jeda/Burik/Gambar").activeSelf());
}

TEST(Pause, PauseAndResumeBringBackExactlyTheGroupsThatWereShown) {
  for (const char* scene : {"bangun", "kamar", "labirin"}) {
    SCOPED_TRACE(scene);
    Level l(scene);
    FlowWorld& w = *l.w;
    // The expected overlay comes from the scene's name, as each scene shows its own groups of
    // controls. Restoring one fixed state would pass in one scene and fail in another.
    const Op shown = InputInject::StateFor(scene);
    ASSERT_EQ(w.overlay().CurState(), shown);
    w.devices.keyDown(Key::Escape);
    // One frame instead of tap(), whose second frame would already set the time scale to 0 and
    // hide the step between.
    w.frame();
    w.devices.keyUp(Key::Escape);
    EXPECT_TRUE(l.pause().paused());
    EXPECT_EQ(w.overlay().CurState(), Op::None) << "every control hidden";
    EXPECT_TRUE(w.object(std::string(screen) + "/Tombol").activeSelf());
    EXPECT_EQ(w.engine.timeScale(), 1.0) << "the paused effects follow from the next frame";
    w.frame();
    EXPECT_EQ(w.engine.timeScale(), 0.0);
    EXPECT_TRUE(l.backdrop().enabled());
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
    EXPECT_FALSE(l.locked());
    // A second's worth of frames at time scale 0: the buttons must still answer a click after
    // that.
    w.seconds(1);

    w.clickOn(std::string(screen) + "/Tombol/Lanjut");
    EXPECT_FALSE(l.pause().paused());
    EXPECT_EQ(w.overlay().CurState(), shown);
    EXPECT_EQ(w.engine.timeScale(), 1.0);
    EXPECT_FALSE(l.backdrop().enabled());
    EXPECT_FALSE(w.object(std::string(screen) + "/Tombol").activeSelf());
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
  }
}

TEST(Pause, ASecondPauseResumesWithTheOverlayOfTheFirst) {
  Level l("bangun");
  FlowWorld& w = *l.w;
  // The overlay is None while paused. If the second press saved the current state again, None
  // would replace 59 and the controls would stay hidden after resuming.
  ASSERT_EQ(w.overlay().CurState(), static_cast<Op>(59));
  w.tap(Key::Escape);
  w.frame(3);
  ASSERT_EQ(w.engine.timeScale(), 0.0);
  w.tap(Key::Escape);
  EXPECT_FALSE(l.pause().paused());
  EXPECT_EQ(w.overlay().CurState(), static_cast<Op>(59));
  EXPECT_EQ(w.engine.timeScale(), 1.0);
  EXPECT_FALSE(w.object(std::string(screen) + "/Tombol").activeSelf());
}

TEST(Pause, WhileTheSettingsPanelIsOpenPauseDoesNothing) {
  Level l;
  FlowWorld& w = *l.w;
  w.tap(Key::Escape);
  w.clickOn(std::string(screen) + "/Tombol/Pengaturan");
  EXPECT_TRUE(w.object(settingsPanel).activeSelf());
  EXPECT_FALSE(w.object(std::string(screen) + "/Tombol").activeSelf());
  w.tap(Key::Escape);
  w.tap(Key::Escape);
  EXPECT_TRUE(l.pause().paused());
  EXPECT_TRUE(w.object(settingsPanel).activeSelf());
  EXPECT_EQ(w.engine.timeScale(), 0.0);

  // The slider with the keys: it drives the look's sensitivity (a tenth on the slider).
  auto& slider = w.component<engine::ui::Slider>(std::string(settingsPanel) + "/Kepekaan/Slider");
  ASSERT_EQ(slider.value(), 10.0f);
  // Three presses bring the selection to the slider's row, where each Right adds 1. The slider
  // goes from 10 to 12, which is a sensitivity of 120.
  w.tap(Key::Down);
  w.tap(Key::Down);
  w.tap(Key::Down);
  w.tap(Key::Right);
  w.tap(Key::Right);
  EXPECT_EQ(slider.value(), 12.0f);
  EXPECT_EQ(w.component<player>("Player/Main Camera").senifitas, 120.0f);

  // Back stays paused, and "Pause" works again: it resumes.
  w.clickOn(std::string(settingsPanel) + "/Kembali");
  EXPECT_FALSE(w.object(settingsPanel).activeSelf());
  EXPECT_TRUE(w.object(std::string(screen) + "/Tombol").activeSelf());
  EXPECT_TRUE(l.pause().paused());
  w.tap(Key::Escape);
  EXPECT_FALSE(l.pause().paused());
  EXPECT_EQ(w.engine.timeScale(), 1.0);
}

TEST(Pause, KluarsetingFalseOnlyStopsApplyingThePause) {
  Level l;
  FlowWorld& w = *l.w;
  w.tap(Key::Escape);
  l.pause().seting();
  // Clears paused() and nothing else checked here: two frames later time still stands and the
  // overlay is still None. A caller that wants play to go on cannot rely on this call alone.
  l.pause().kluarseting(false);
  w.frame(2);
  EXPECT_FALSE(l.pause().paused());
  EXPECT_EQ(w.engine.timeScale(), 0.0) << "the time scale is lnjutt's to restore";
  EXPECT_EQ(w.overlay().CurState(), Op::None);
}

TEST(Pause, BackToTheMenuRunsTimeAgainAndDarkensAtOnce) {
  Level l("labirin");
  FlowWorld& w = *l.w;
  w.tap(Key::Escape);
  w.clickOn(std::string(screen) + "/Tombol/Menu");
  // The time scale has to be back at 1 when the scene is left, or the pause would carry over into
  // the menu.
  EXPECT_EQ(w.engine.timeScale(), 1.0);
  w.frame();
  EXPECT_EQ(w.sceneName(), "menu");
  EXPECT_EQ(w.overlay().CurState(), Op::None);
  EXPECT_EQ(w.problems(), std::vector<std::string>{});
}

TEST(Pause, TheMenusSettingsNeverPauseButStillApplyAndStore) {
  // The two stored values take different paths: "pp" is 1 in the file but the menu overwrites it
  // with 0, while "burik" keeps its 0 and is read as off.
  Level l("menu", R"({"burik": {"int": 0}, "pp": {"int": 1}})");
  FlowWorld& w = *l.w;
  pengaturan& p = w.component<pengaturan>("Pengaturan/PauseScreen");
  EXPECT_TRUE(p.inidimenu);
  EXPECT_FALSE(p.postp) << "the menu stored 0 under \"pp\" before the option was read";
  EXPECT_EQ(
      l.w->component<engine::ui::RichLabel>("Pengaturan/PauseScreen/Pengaturannn/PP/Tombol/Label")
          .text(),
      "OFF");
  EXPECT_FALSE(p.burik);
  w.tap(Key::Escape);
  EXPECT_FALSE(p.paused());
  EXPECT_EQ(w.engine.timeScale(), 1.0);
  w.clickOn("Menu/Kolom/Pengaturan");
  w.clickOn("Pengaturan/PauseScreen/Pengaturannn/Burik/Tombol");
  EXPECT_TRUE(p.burik);
  EXPECT_EQ(w.engine.settings().getInt("burik", 7), 1);
  EXPECT_TRUE(w.object("Pengaturan/Burik/Gambar").activeSelf());
}

TEST(Pointer, LockedForLookingFreeInMenusDialogsAndThePause) {
  {
    // The level lives in an inner scope so that its engine is gone before the menu's starts.
    // Cursor::lockState is shared by both worlds, so the menu's checks also show that nothing of
    // the level's mode is left.
    Level l("kamar");
    l.w->frame();
    EXPECT_TRUE(l.locked()) << "the look component asks for it";
    l.w->tap(Key::Escape);
    l.w->frame();
    EXPECT_FALSE(l.locked());
    l.w->tap(Key::Escape);
    EXPECT_TRUE(l.locked());
    // Setting the flag directly stands for an open dialog, without having to play up to one.
    l.w->component<dUIManager>("DialogPanel").UIaktif = true;
    l.w->frame();
    EXPECT_FALSE(l.locked()) << "a dialog waits for a click";
    l.w->component<dUIManager>("DialogPanel").UIaktif = false;
    l.w->frame();
    EXPECT_TRUE(l.locked());

    // The eye-rest reminder comes up in the middle of play: its close button must be reachable
    // with the mouse, and once it is closed the look has the pointer again.
    ASSERT_NE(l.w->engine.instantiate("AutoAdSettings"), nullptr);
    l.w->frame();
    EXPECT_TRUE(l.locked()) << "the reminder's panel starts hidden";
    // Searches the kept scene before the active one, since FlowWorld::object() looks only in the
    // active scene and would miss an object that outlives scene loads.
    auto kept = [&](const char* path) -> engine::SceneObject& {
      engine::SceneObject* o = l.w->engine.keptScene().find(path);
      if (!o) o = l.w->engine.activeScene()->find(path);
      if (!o) throw std::runtime_error(std::string("no object ") + path);
      return *o;
    };
    kept("AutoAdSettings/EyeRest/Panel").setActive(true);
    l.w->frame();
    EXPECT_FALSE(l.locked()) << "a button on screen waits for the pointer";
    // The click is spelled out because clickOn() finds its target through the active scene only.
    // The position is read while the panel is shown.
    const glm::vec2 close = kept("AutoAdSettings/EyeRest/Panel/Tutup")
                                .getComponent<engine::ui::Rectangle>()
                                ->screenRect()
                                .center();
    l.w->devices.mouseAt(close);
    l.w->devices.mouseDown(engine::input::MouseButton::Left);
    l.w->frame();
    l.w->devices.mouseUp(engine::input::MouseButton::Left);
    l.w->frame();
    EXPECT_FALSE(kept("AutoAdSettings/EyeRest/Panel").activeSelf());
    EXPECT_TRUE(l.locked());
  }
  Level menu("menu");
  menu.w->frame();
  EXPECT_FALSE(menu.locked());
  EXPECT_EQ(Cursor::lockState, CursorLockMode::None) << "a scene load frees it";
}

}  // namespace
