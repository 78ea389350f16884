// The game run as a player would, headless on the shipped resources: the notice screen's title,
// text and prompt in the language of the launch, chosen on the command line or in the settings
// store.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class TranslatedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("lamplight-translation-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The notice's prompt shows after 5 seconds.
    std::ofstream(dir_ / "run.script") << "at 6 dump state.json\nat 6 quit\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the game headless on the repository's assets; returns the exit status.
  int run(const std::vector<std::string>& args) {
    std::string command = "cd '" + dir_.string() +
                          "' && '" LAMPLIGHT_EXE
                          "' --headless --settings settings.json --log game.log --scene peringatan";
    for (const std::string& a : args) command += " " + a;
    command += " >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  // The dumped state's first component of `type` on the object at `path`.
  nlohmann::json component(const std::string& path, const std::string& type) {
    const nlohmann::json state = nlohmann::json::parse(read(dir_ / "state.json"));
    for (const auto& object : state["scenes"][0]["objects"])
      if (object["path"] == path)
        for (const auto& c : object["components"])
          if (c["type"] == type) return c;
    ADD_FAILURE() << "no " << type << " on " << path;
    return {};
  }
  // The notice's title, its text's start, its prompt and the notice component's own text.
  std::vector<std::string> notice() {
    const std::string text = component("Layar/Isi", "RichLabel")["properties"]["text"];
    return {component("Layar/Judul", "RichLabel")["properties"]["text"],
            text.substr(0, text.find(':')),
            component("PromptLabel/Teks", "RichLabel")["properties"]["text"],
            component("Peringatan", "pringatan")["fields"]["textString"]};
  }

  fs::path dir_;
};

const std::vector<std::string> english{
    "WARNING",
    "This is a horror game, full of darkness, loud noises and frightening surprises.<br><br>Play "
    "with headphones for the best experience.",
    "Press any key to continue", "Press any key to continue"};
const std::vector<std::string> indonesian{"PERINGATAN", "Game ini adalah game horor",
                                          "Tekan tombol apa saja untuk melanjutkan",
                                          "Tekan tombol apa saja untuk melanjutkan"};

TEST_F(TranslatedRun, EnglishByDefault) {
  ASSERT_EQ(run({"--script", "run.script"}), 0) << read(dir_ / "err.txt");
  const std::string log = read(dir_ / "game.log");
  EXPECT_NE(log.find("0\tinfo\ttranslation: "), std::string::npos) << log;
  EXPECT_NE(log.find("texts from \"translation\" (English)\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("\terror\t"), std::string::npos) << log;
  EXPECT_EQ(notice(), english);
}

TEST_F(TranslatedRun, IndonesianFromTheCommandLineOrTheSettingsStore) {
  ASSERT_EQ(run({"--script", "run.script", "--language", "id"}), 0) << read(dir_ / "err.txt");
  EXPECT_NE(read(dir_ / "game.log").find("texts from \"translation_id\" (Bahasa Indonesia)\n"),
            std::string::npos);
  EXPECT_EQ(notice(), indonesian);
  // The command line's choice is not stored.
  EXPECT_EQ(read(dir_ / "settings.json").find("bahasa"), std::string::npos);

  std::ofstream(dir_ / "settings.json") << R"({"bahasa": {"string": "id"}})";
  ASSERT_EQ(run({"--script", "run.script"}), 0) << read(dir_ / "err.txt");
  EXPECT_EQ(notice(), indonesian);
  ASSERT_EQ(run({"--script", "run.script", "--language", "en"}), 0) << read(dir_ / "err.txt");
  EXPECT_EQ(notice(), english);
}

TEST_F(TranslatedRun, AnUnknownLanguageIsABadOption) {
  EXPECT_EQ(run({"--language", "fr"}), 2);
  EXPECT_NE(read(dir_ / "err.txt").find("--language"), std::string::npos) << read(dir_ / "err.txt");
}

TEST_F(TranslatedRun, TheReportOfTheShippedResourcesPasses) {
  EXPECT_EQ(run({"--translation-report"}), 0) << read(dir_ / "out.txt") << read(dir_ / "err.txt");
  EXPECT_NE(read(dir_ / "out.txt").find("; passed\n"), std::string::npos) << read(dir_ / "out.txt");
}

}  // namespace
