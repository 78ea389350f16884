// The game run as a player would, headless on the shipped resources: the first scene's texts in
// the language of the launch, chosen on the command line or in the settings store.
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
    std::ofstream(dir_ / "run.script") << "at 4 dump state.json\nat 4 quit\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the game headless on the repository's assets; returns the exit status.
  int run(const std::vector<std::string>& args) {
    std::string command = "cd '" + dir_.string() +
                          "' && '" LAMPLIGHT_EXE
                          "' --headless --settings settings.json --log game.log";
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
  std::vector<std::string> dialogLines() {
    const nlohmann::json manager = component("Dialog", "dmanagerkeren");  // outlives the loop
    std::vector<std::string> lines;
    for (const auto& line : manager["fields"]["localizedDialogs"])
      lines.push_back(line["localized"]);
    return lines;
  }
  std::string text(const std::string& path) {
    return component(path, "RichLabel")["properties"]["text"];
  }

  fs::path dir_;
};

const std::vector<std::string> english{"What time is it...?",
                                       "It's so dark. I need to find a flashlight.",
                                       "That lamp... why won't it stop flickering?"};
const std::vector<std::string> indonesian{"Jam berapa ini...?",
                                          "Gelap sekali. Aku harus cari senter.",
                                          "Lampu itu... kenapa berkedip terus?"};

TEST_F(TranslatedRun, EnglishByDefault) {
  ASSERT_EQ(run({"--script", "run.script"}), 0) << read(dir_ / "err.txt");
  const std::string log = read(dir_ / "game.log");
  EXPECT_NE(log.find("0\tinfo\ttranslation: "), std::string::npos) << log;
  EXPECT_EQ(log.find("\terror\t"), std::string::npos) << log;
  EXPECT_EQ(dialogLines(), english);
  EXPECT_EQ(text("Canvas/Dialog/Panel/Next"), "click to continue »");
  // The line being typed is English.
  const std::string typed = text("Canvas/Dialog/Panel/Text");
  EXPECT_FALSE(typed.empty());
  bool fromEnglish = false;
  for (const std::string& line : english) fromEnglish = fromEnglish || line.rfind(typed, 0) == 0;
  EXPECT_TRUE(fromEnglish) << typed;
}

TEST_F(TranslatedRun, IndonesianFromTheCommandLineOrTheSettingsStore) {
  ASSERT_EQ(run({"--script", "run.script", "--language", "id"}), 0) << read(dir_ / "err.txt");
  EXPECT_NE(read(dir_ / "game.log").find("(Bahasa Indonesia)"), std::string::npos);
  EXPECT_EQ(dialogLines(), indonesian);
  EXPECT_EQ(text("Canvas/Dialog/Panel/Next"), "klik untuk lanjut »");
  // The command line's choice is not stored.
  EXPECT_FALSE(fs::exists(dir_ / "settings.json") &&
               read(dir_ / "settings.json").find("bahasa") != std::string::npos);

  std::ofstream(dir_ / "settings.json") << R"({"bahasa": {"string": "id"}})";
  ASSERT_EQ(run({"--script", "run.script"}), 0) << read(dir_ / "err.txt");
  EXPECT_EQ(dialogLines(), indonesian);
  ASSERT_EQ(run({"--script", "run.script", "--language", "en"}), 0) << read(dir_ / "err.txt");
  EXPECT_EQ(dialogLines(), english);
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
