// Screenshots taken by the game executable itself (`screenshot FILE` of an input script): the
// showcase room under the name of a playable scene gets the game's control overlay on top.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * w + x) * 3]; }
};

class GameScreenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lamplight-render-game-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    const fs::path res = dir_ / "resources";
    fs::create_directories(res / "scenes");
    fs::create_directories(res / "textures");
    // The game's resource folder, with the showcase room (its stand-in overlay removed) under
    // two names, and the textures of both.
    const fs::path assets = LAMPLIGHT_SOURCE_DIR "/assets";
    for (const auto& e : fs::directory_iterator(assets))
      // Not the navigation caches: a mesh built here must not be written into the assets.
      if (e.path().filename() != "scenes" && e.path().filename() != "textures" &&
          e.path().filename() != "navmesh")
        fs::create_symlink(e.path(), res / e.path().filename());
    for (const fs::path& folder : {assets / "textures", fs::path(LAMPLIGHT_FIXTURES "/render/textures")})
      if (fs::is_directory(folder))
        for (const auto& e : fs::directory_iterator(folder))
          if (!fs::exists(res / "textures" / e.path().filename()))
            fs::create_symlink(e.path(), res / "textures" / e.path().filename());
    std::ifstream in(LAMPLIGHT_FIXTURES "/render/scenes/showcase.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (auto& object : scene["objects"])
      if (object["name"] == "Canvas") {
        auto& children = object["children"];
        for (auto it = children.begin(); it != children.end(); ++it)
          if ((*it)["name"] == "Overlay") {
            children.erase(it);
            break;
          }
      }
    for (const char* name : {"kamar", "showcase"}) std::ofstream(res / "scenes" / (std::string(name) + ".json")) << scene.dump(1);
    std::ofstream(dir_ / "shot.script") << "at 0.1 screenshot shot.png\nat 0.2 quit\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the game headless on `scene` and reads its screenshot.
  Shot run(const std::string& scene) {
    fs::remove(dir_ / "shot.png");
    const std::string command = "cd '" + dir_.string() + "' && '" LAMPLIGHT_EXE "' --headless --resources resources --scene " +
                                scene + " --script shot.script --settings settings.json --size 1280x720 --log " + scene +
                                ".log >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Shot s;
    std::ifstream log(dir_ / (scene + ".log"));
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    if (text.find("screenshot: no drawing:") != std::string::npos) {
      skipped_ = text;
      return s;
    }
    int n = 0;
    unsigned char* p = stbi_load((dir_ / "shot.png").c_str(), &s.w, &s.h, &n, 3);
    if (!p) {
      ADD_FAILURE() << "no screenshot from the " << scene << " run";
      return s;
    }
    s.rgb.assign(p, p + static_cast<std::size_t>(s.w) * s.h * 3);
    stbi_image_free(p);
    if (const char* keep = std::getenv("LAMPLIGHT_SCREENSHOTS"); keep && *keep)
      fs::copy_file(dir_ / "shot.png", fs::path(keep) / ("game_" + scene + ".png"), fs::copy_options::overwrite_existing);
    return s;
  }

  fs::path dir_;
  std::string skipped_;  // the log of a run that could not draw
};

TEST_F(GameScreenshots, APlayableSceneShowsTheControlOverlayOverTheRoom) {
  const Shot hidden = run("showcase");  // no controls outside the playable scenes
  const Shot shown = run("kamar");
  if (!skipped_.empty()) GTEST_SKIP() << "the game cannot draw here: " << skipped_;
  ASSERT_EQ(shown.w, 1280);
  ASSERT_EQ(shown.h, 720);
  ASSERT_EQ(hidden.rgb.size(), shown.rgb.size());
  // The same frame of the same room: only the overlay differs, and the joystick sits in the
  // bottom-left corner.
  int differing = 0, bottomLeft = 0;
  for (int y = 0; y < shown.h; ++y)
    for (int x = 0; x < shown.w; ++x)
      if (std::memcmp(shown.at(x, y), hidden.at(x, y), 3) != 0) {
        ++differing;
        if (x < shown.w / 3 && y > shown.h / 2) ++bottomLeft;
      }
  EXPECT_GT(differing, 10000);
  EXPECT_GT(bottomLeft, 3000);
  EXPECT_LT(differing, shown.w * shown.h / 2) << "the room itself must not change";
}

}  // namespace
