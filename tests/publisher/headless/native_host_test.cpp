// The publisher layer through the real executable, headless, as the native host steers it: an
// input script's messages and native texts, and host lines from standard input, a named pipe
// and a file. The log and the state dumps show what each line did.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using lamplight::testing::GameFolder;
using lamplight::testing::readFile;
using nlohmann::json;

const fs::path fixture = LAMPLIGHT_FIXTURES "/publisher";

// The log's lines after the frame number: "level<TAB>message".
std::vector<std::string> lines(const std::string& log) {
  std::vector<std::string> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) out.push_back(line.substr(line.find('\t') + 1));
  return out;
}

// The frame of the first line ending in `text`, or -1.
long frameOf(const std::string& log, const std::string& text) {
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0)
      return std::stol(line.substr(0, line.find('\t')));
  return -1;
}

const json* component(const json& dump, const std::string& path, const std::string& type) {
  for (const auto& scene : dump["scenes"])
    for (const auto& o : scene["objects"])
      if (o["path"] == path)
        for (const auto& c : o["components"])
          if (c["type"] == type) return &c;
  return nullptr;
}

std::vector<std::string> requestKinds(const json& dump) {
  std::vector<std::string> out;
  const json* view = component(dump, "AdSdk", "AdSdkStandIn");
  if (!view) return out;
  for (const auto& r : (*view)["properties"]["requests"]) {
    std::string text = r["kind"].get<std::string>();
    for (const auto& a : r["arguments"]) text += " " + a.get<std::string>();
    out.push_back(text);
  }
  return out;
}

class NativeHost : public ::testing::Test {
 protected:
  // The game's resource folder with the publisher's fixture scene added.
  void SetUp() override {
    folder_.resources({{fixture / "scenes/publisher.json", "scenes/publisher.json"}});
  }

  // Runs the game headless on the fixture scene with `arguments`; `before` goes in front of the
  // command (a pipe).
  int run(const std::vector<std::string>& arguments, const std::string& before = "") {
    std::vector<std::string> args = {"--headless", "--resources", "resources", "--settings",
                                     "settings.json", "--log", "game.log", "--scene", "publisher"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    return folder_.run(args, "game.log", before + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy")
        .status;
  }
  std::string log() const { return readFile(dir_ / "game.log"); }
  json dump(const std::string& name) const { return json::parse(readFile(dir_ / "out" / name)); }

  GameFolder folder_{std::string("publisher-") +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  const fs::path& dir_ = folder_.dir();
};

TEST_F(NativeHost, AScriptSetsThePlatformHidesThePanelFailsOnBadLinesAndGrantsAReward) {
  ASSERT_EQ(run({"--script", (fixture / "host.script").string()}), 0) << readFile(dir_ / "err.txt");
  const std::string game = log();

  // "SetPlatform Hw true": Hw (100) with the sub-flag; the SDK takes it and initialises again.
  const json hw = dump("hw.json");
  const json& settings = (*component(hw, "AutoAdSettings", "AutoAdSettings"))["fields"];
  EXPECT_EQ(settings["platform"], "Hw");
  EXPECT_EQ(settings["isRongYao"], true);
  EXPECT_EQ(settings["模拟激励"], true);
  EXPECT_EQ(requestKinds(hw), (std::vector<std::string>{"Platform Google", "Platform Hw", "Reinitialise Hw"}));

  // "EyePanel false\r\nSetPlatform Oppo": both lines, then one refresh.
  const json oppo = dump("oppo.json");
  EXPECT_EQ((*component(oppo, "AutoAdSettings", "AutoAdSettings"))["fields"]["platform"], "Oppo");
  EXPECT_EQ((*component(oppo, "AutoAdSettings", "AutoAdSettings"))["properties"]["EyePanelActive"], false);
  EXPECT_EQ(requestKinds(oppo).size(), 5u);
  EXPECT_EQ(requestKinds(oppo).back(), "Reinitialise Oppo");

  // The malformed lines: an error each, after their refresh; nothing changed.
  const std::vector<std::string> all = lines(game);
  auto at = [&](const std::string& line) { return std::find(all.begin(), all.end(), line) - all.begin(); };
  const long invalid = at("error\tInvalid Cmd:\\nSetPlatform Hw  true");
  const long failed = at(
      "error\tCmd failed:\\nSetPlatform hw\\n\"hw\" is not a sales platform (Hw, HwOverseas, Oppo, Vivo, "
      "Google, Toutiao, Xm, Mz, HwQg, OppoQg, VivoQg, Qq, Wx, Bilibili, Zfb, BdQg, TtoQg, W4399, or a number)");
  ASSERT_LT(failed, static_cast<long>(all.size())) << game;
  ASSERT_LT(invalid, failed) << game;
  EXPECT_EQ(all[failed - 1], "info\tads: Reinitialise [\"Oppo\"]");

  // The reward button asked for a video under the reward id; the host's grant delivered the
  // reward's message ("SetPlatform Vivo" to AutoAdSettings) at once.
  const long asked = frameOf(game, "info\tads: RewardVideo [\"8750056446329\"]");
  const long granted = frameOf(game, "info\tnative message \"8750056446329\"");
  EXPECT_EQ(frameOf(game, "info\t<color=#00FFFFFF>event:8750056446329 register <color=#00FF00FF>success</color></color>"), asked);
  EXPECT_EQ(granted, 151);  // at 2.5 s of 60 frames a second
  const json reward = dump("granted.json");
  EXPECT_EQ((*component(reward, "AutoAdSettings", "AutoAdSettings"))["fields"]["platform"], "Vivo");
  EXPECT_EQ((*component(reward, "AdEventManager", "AdEventManager"))["properties"]["RegisteredIds"],
            json::array({"8750056446329"}));
  // Watched to its end five seconds after it came up, the video grants once more.
  EXPECT_EQ(frameOf(game, "info\tads: rewarded video watched to its end: the grant goes back as its id"),
            asked + 300);

  // The start button: the second kind of interstitial, then the box, in that order.
  const std::vector<std::string> end = requestKinds(dump("end.json"));
  const auto start = std::find(end.begin(), end.end(), "Interstitial2");
  ASSERT_NE(start, end.end());
  EXPECT_EQ(*(start + 1), "Box");
  EXPECT_EQ(frameOf(game, "info\tads: Interstitial2 card shown for 3 s"), asked + 300);
}

TEST_F(NativeHost, LinesFromStandardInputReachTheGameAndOthersAreSkipped) {
  std::ofstream(dir_ / "lines.txt")
      << "message AutoAdSettings Receiver SetPlatform Zfb\n"
         "\n"
         "# a comment\n"
         "key f down\n"
         "native nobody\r\n"
         "message AutoAdSettings Receiver EyePanel true";  // the last line has no line feed
  std::ofstream(dir_ / "dump.script") << "at 0.5 dump out/end.json\nat 0.6 quit\n";
  // Standard input is the file itself, so that every line is there from the first frame on: a
  // writer at the other end of a pipe might not have been scheduled before the dump's frame.
  ASSERT_EQ(run({"--native-host", "-", "--script", "dump.script"}, "< lines.txt"), 0)
      << readFile(dir_ / "err.txt");
  const std::string game = log();
  EXPECT_NE(game.find("info\tstdin:1: message \"AutoAdSettings\" Receiver \"SetPlatform Zfb\""), std::string::npos) << game;
  EXPECT_NE(game.find("warning\tstdin:4: the native host sends \"message OBJECT OPERATION TEXT\" or "
                      "\"native TEXT\", not \"key\"; the line is skipped"),
            std::string::npos)
      << game;
  EXPECT_NE(game.find("warning\tnative message \"nobody\" has no handler"), std::string::npos) << game;
  const json end = dump("end.json");
  EXPECT_EQ((*component(end, "AutoAdSettings", "AutoAdSettings"))["fields"]["platform"], "Zfb");
  EXPECT_EQ((*component(end, "AutoAdSettings", "AutoAdSettings"))["properties"]["EyePanelActive"], true);
}

TEST_F(NativeHost, LinesComeThroughANamedPipeAndAnOverlongOneIsSkipped) {
  const fs::path pipe = dir_ / "host.pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Held open for writing here, so what is written waits in the pipe for the game.
  const int writer = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  const std::string text = "native " + std::string(5000, 'x') + "\n" +
                           "message AutoAdSettings Receiver SetPlatform 7\n" +
                           "message AutoAdSettings Receiver SetPlatform Bilibili true\n";
  ASSERT_EQ(::write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  std::ofstream(dir_ / "dump.script") << "at 0.5 dump out/end.json\nat 0.6 quit\n";
  const int status = run({"--native-host", "host.pipe", "--script", "dump.script"});
  ::close(writer);
  ASSERT_EQ(status, 0) << readFile(dir_ / "err.txt");
  const std::string game = log();
  EXPECT_NE(game.find("warning\thost.pipe:1: a line of 5007 bytes is longer than 4096; it is skipped"),
            std::string::npos)
      << game;
  EXPECT_NE(game.find("info\thost.pipe:3: message"), std::string::npos) << game;
  const json end = dump("end.json");
  EXPECT_EQ((*component(end, "AutoAdSettings", "AutoAdSettings"))["fields"]["platform"], "Bilibili");
  EXPECT_EQ((*component(end, "AutoAdSettings", "AutoAdSettings"))["fields"]["isRongYao"], true);
  EXPECT_EQ(requestKinds(end)[1], "Platform 7");
}

TEST_F(NativeHost, AHostThatCannotBeOpenedIsABadCommandLine) {
  fs::create_directories(dir_ / "folder");
  EXPECT_EQ(run({"--native-host", "missing.pipe", "--frames", "2"}), 2);
  EXPECT_NE(log().find("error\t--native-host: cannot open \"missing.pipe\": No such file or directory"),
            std::string::npos)
      << log();
  EXPECT_EQ(run({"--native-host", "folder", "--frames", "2"}), 2);
  EXPECT_NE(log().find("error\t--native-host: \"folder\" is a folder, not a pipe or a file"), std::string::npos)
      << log();
}

}  // namespace

namespace {

// A source that never pauses and never ends a line (a device) takes a bounded share of each
// frame: the game goes on at its pace and ends when its limit says.
TEST_F(NativeHost, ASourceThatNeverEndsALineDoesNotHoldTheGameUp) {
  EXPECT_EQ(run({"--native-host", "/dev/zero", "--frames", "30"}), 0) << readFile(dir_ / "err.txt");
  EXPECT_NE(log().find("headless run ended after 30 frames"), std::string::npos) << log();
}

}  // namespace
