/*
 * Tests the Settings store mostly through its file: one store sets values and flushes, and a
 * second store opened on the same path shows what was really saved. Around that path the tests put
 * damaged content, pipes, folders, locked files and leftover temporaries, then check the bytes on
 * disk, the dirty state and the exact log lines. The fixture gives each test a folder of its own.
 * The last test forks a writer and kills it again and again to show that a reader finds a whole
 * state.
 */
#include "engine/core/settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace fs = std::filesystem;
using engine::Settings;
using engine::log::Capture;
using engine::log::Level;

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file, so tests that
// care whether it exists ask the file system as well.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Writes in place, so an existing file keeps its permission bits and a folder at the path is left
// alone. Failures are not reported.
void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Tests compare the whole returned list, which checks the number and order of messages as well as
// their text.
std::vector<std::string> linesAt(const Capture& c, Level level) {
  std::vector<std::string> out;
  for (const auto& e : c.entries()) {
    if (e.level == level) out.push_back(e.message);
  }
  return out;
}

// Comparing bits lets a NaN equal itself and keeps 0.0 apart from -0.0; the float == does neither.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Whether permission bits stop this process (they do not for root).
bool permissionsBind(const fs::path& dir) {
  // Tries it out instead of asking for the user id: a file with mode 0 that still opens means the
  // bits do not bind. The directory must be writable, or the probe is never created and the answer
  // is true.
  fs::path probe = dir / "probe";
  writeFile(probe, "x");
  ::chmod(probe.c_str(), 0);
  std::ifstream in(probe);
  bool binds = !in.is_open();
  fs::remove(probe);
  return binds;
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps parallel test runs apart and the counter keeps tests within one process
    // apart.
    std::string name = std::string("lamplight_settings_") + std::to_string(::getpid()) + "_" +
                       std::to_string(++counter) + "_" + info->name();
    // Names of parameterised tests can hold slashes, which would turn the single folder name into
    // nested ones.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = fs::temp_directory_path() / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "settings.json";
  }
  void TearDown() override {
    // Give back any permission a test took away, so that the folder can be removed.
    std::error_code ec;
    // Each entry gets its permissions before the iterator moves on, so a locked folder is open by
    // the time the walk goes into it. The error code overloads keep a failed cleanup from throwing
    // out of TearDown.
    for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
      ::chmod(it->path().c_str(), 0700);
    }
    ::chmod(dir_.c_str(), 0700);
    fs::remove_all(dir_, ec);
  }

  fs::path dir_;
  fs::path file_;
};

TEST_F(SettingsTest, EveryKindRoundTripsThroughTheFile) {
  const std::vector<std::pair<std::string, int>> ints = {{"lanjut", 1},
                                                         {"zero", 0},
                                                         {"neg", -1},
                                                         {"min", std::numeric_limits<int>::min()},
                                                         {"max", std::numeric_limits<int>::max()}};
  // The values cover both zeros, the ends of the range, a subnormal, numbers without a short
  // decimal form, and infinities and NaNs, which JSON numbers cannot express. The last two NaNs
  // carry payload bits that must survive as well.
  const std::vector<std::pair<std::string, float>> floats = {
      {"curentlicin", 100.0f},
      {"tenth", 0.1f},
      {"negzero", -0.0f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"smallest_normal", std::numeric_limits<float>::min()},
      {"largest", std::numeric_limits<float>::max()},
      {"lowest", std::numeric_limits<float>::lowest()},
      {"pow2_24", 16777216.0f},
      {"third", 1.0f / 3.0f},
      {"inf", std::numeric_limits<float>::infinity()},
      {"neginf", -std::numeric_limits<float>::infinity()},
      {"nan", std::numeric_limits<float>::quiet_NaN()},
      {"nan_payload", std::bit_cast<float>(std::uint32_t{0x7fc00123})},
      {"neg_signalling_nan", std::bit_cast<float>(std::uint32_t{0xff800001})},
  };
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"empty", ""},
      {"name", "Budi"},
      {"escapes", "quote\" backslash\\ newline\n tab\t bell\x07 slash/"},
      {"utf8", "makan malam \xe6\x99\x9a\xe9\xa5\xad \xf0\x9f\x95\xaf"},
      {"", "the empty key"},
      {"key with \"quotes\"\n", "v"},
  };
  {
    // The inner scope ends this store before the file is opened again, so the values below can
    // only have come from disk.
    Settings s(file_.string());
    for (auto& [k, v] : ints) s.setInt(k, v);
    for (auto& [k, v] : floats) s.setFloat(k, v);
    for (auto& [k, v] : strings) s.setString(k, v);
    EXPECT_TRUE(s.dirty());
    ASSERT_TRUE(s.flush());
    EXPECT_FALSE(s.dirty());
  }
  Capture log;
  Settings back(file_.string());
  EXPECT_TRUE(log.entries().empty());
  EXPECT_FALSE(back.dirty());
  // No stored number equals the fallback 7, so a lost key cannot pass for a value read back.
  for (auto& [k, v] : ints) EXPECT_EQ(back.getInt(k, 7), v) << k;
  for (auto& [k, v] : floats) {
    ASSERT_TRUE(back.hasKey(k)) << k;
    EXPECT_EQ(bits(back.getFloat(k, 7)), bits(v)) << k;
  }
  for (auto& [k, v] : strings) EXPECT_EQ(back.getString(k, "fallback"), v) << k;
}

TEST_F(SettingsTest, ArbitraryFloatBitPatternsReadBackIdentical) {
  // The fixed seed gives the same patterns on every run. Each 32-bit draw becomes a float as it
  // is; about one in 256 has all exponent bits set, so some 20 of the 5000 are NaNs or infinities.
  std::mt19937 rng(20261223);
  std::vector<float> values;
  while (values.size() < 5000) {
    float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    values.push_back(f);
  }
  {
    Settings s(file_.string());
    for (std::size_t i = 0; i < values.size(); ++i) s.setFloat("f" + std::to_string(i), values[i]);
    ASSERT_TRUE(s.flush());
  }
  Settings back(file_.string());
  // Counting the mismatches gives one failure line where a check per value could give thousands.
  int wrong = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (bits(back.getFloat("f" + std::to_string(i), 0)) != bits(values[i])) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(SettingsTest, AbsentKeysGiveTheFallbackAndWriteNothing) {
  Settings s(file_.string());
  EXPECT_EQ(s.path(), file_.string());
  EXPECT_FALSE(s.hasKey("lanjut"));
  EXPECT_EQ(s.getInt("lanjut"), 0);
  EXPECT_EQ(s.getInt("pp", 1), 1);
  EXPECT_EQ(s.getFloat("curentlicin", 100), 100.0f);
  EXPECT_EQ(s.getFloat("curentlicin"), 0.0f);
  EXPECT_EQ(s.getString("nama", "tamu"), "tamu");
  EXPECT_FALSE(s.dirty());
  EXPECT_TRUE(s.flush());
  // Neither asking with a fallback nor flushing an unchanged store may create the file.
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(SettingsTest, AGetterOfAnotherKindGivesItsFallback) {
  struct Case {
    const char* what;
    std::function<void(Settings&)> set;
    bool isInt, isFloat, isString;
  };
  // The values are picked to invite conversion: 100.0f could pass for an int and \"5\" for a
  // number. The last two cases change the kind of an existing key, where the later set has to win.
  const std::vector<Case> cases = {
      {"int", [](Settings& s) { s.setInt("k", 5); }, true, false, false},
      {"whole float", [](Settings& s) { s.setFloat("k", 100.0f); }, false, true, false},
      {"numeric string", [](Settings& s) { s.setString("k", "5"); }, false, false, true},
      {"float over int",
       [](Settings& s) {
         s.setInt("k", 5);
         s.setFloat("k", 2.5f);
       },
       false, true, false},
      {"int over string",
       [](Settings& s) {
         s.setString("k", "x");
         s.setInt("k", 3);
       },
       true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the store would start with the key the case before it saved.
    fs::remove(file_);
    Settings s(file_.string());
    c.set(s);
    ASSERT_TRUE(s.flush());
    Settings back(file_.string());
    // Checks the store that was set and the one that was loaded, since the kind must also survive
    // the file.
    for (Settings* store : {&s, &back}) {
      EXPECT_TRUE(store->hasKey("k"));
      // No case stores -9 or \"none\", so a result other than the fallback means that the getter
      // accepted the kind.
      EXPECT_EQ(store->getInt("k", -9) != -9, c.isInt);
      EXPECT_EQ(store->getFloat("k", -9.0f) != -9.0f, c.isFloat);
      EXPECT_EQ(store->getString("k", "none") != "none", c.isString);
    }
  }
}

TEST_F(SettingsTest, FlushWritesOnlyWhenSomethingChanged) {
  Settings s(file_.string());
  s.setInt("lanjut", 1);
  s.setFloat("curentlicin", 100.0f);
  s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
  s.setString("nama", "Budi");
  ASSERT_TRUE(s.flush());

  // A marker in place of the file shows whether a later flush wrote it.
  writeFile(file_, "marker");
  s.setInt("lanjut", 1);
  s.setFloat("curentlicin", 100.0f);
  // A NaN is unequal to itself, so a change test using the float == would see a change here and
  // write the file again.
  s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
  s.setString("nama", "Budi");
  s.deleteKey("absent");
  EXPECT_FALSE(s.dirty());
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(readFile(file_), "marker");

  // Changed and changed back: the content is what was written, so there is nothing to write.
  s.setInt("lanjut", 0);
  // Compared with the last written content nothing differs, although two sets took place. The
  // flush must succeed and leave the marker.
  s.setInt("lanjut", 1);
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(readFile(file_), "marker");
  EXPECT_FALSE(s.dirty());

  s.setFloat("curentlicin", 100.5f);
  EXPECT_TRUE(s.dirty());
  EXPECT_TRUE(s.flush());
  EXPECT_NE(readFile(file_), "marker");
  EXPECT_EQ(Settings(file_.string()).getFloat("curentlicin"), 100.5f);

  // A loaded store has nothing to write either.
  Settings loaded(file_.string());
  // The marker goes in after the store has loaded; written earlier it would be read as a damaged
  // file.
  writeFile(file_, "marker");
  loaded.setFloat("curentlicin", 100.5f);
  EXPECT_TRUE(loaded.flush());
  EXPECT_EQ(readFile(file_), "marker");

  // Zero and negative zero differ in their bits: that is a change.
  loaded.setFloat("z", 0.0f);
  ASSERT_TRUE(loaded.flush());
  writeFile(file_, "marker");
  loaded.setFloat("z", -0.0f);
  EXPECT_TRUE(loaded.dirty());
  EXPECT_TRUE(loaded.flush());
  // The fallback 1 differs from both zeros, so a missing key would fail here as well.
  EXPECT_EQ(bits(Settings(file_.string()).getFloat("z", 1)), bits(-0.0f));
}

TEST_F(SettingsTest, DeletingKeysReachesTheFile) {
  Settings s(file_.string());
  s.setInt("a", 1);
  s.setInt("b", 2);
  ASSERT_TRUE(s.flush());
  s.deleteKey("a");
  EXPECT_FALSE(s.hasKey("a"));
  EXPECT_TRUE(s.dirty());
  ASSERT_TRUE(s.flush());
  {
    Settings back(file_.string());
    EXPECT_FALSE(back.hasKey("a"));
    EXPECT_EQ(back.getInt("b"), 2);
  }
  s.deleteAll();
  EXPECT_FALSE(s.hasKey("b"));
  ASSERT_TRUE(s.flush());
  // An emptied store still writes a file, an empty object, so the old keys cannot come back at the
  // next load.
  EXPECT_EQ(readFile(file_), "{}\n");
  // Clearing a store that is already empty is no change and must not make it dirty.
  s.deleteAll();
  EXPECT_FALSE(s.dirty());
}

TEST_F(SettingsTest, TheFileIsReadableAndTheSameContentGivesTheSameBytes) {
  Settings s(file_.string());
  s.setString("nama", "Budi \"B\"");
  s.setInt("lanjut", 1);
  s.setFloat("curentlicin", 100.0f);
  s.setFloat("tenth", 0.1f);
  s.setFloat("off", -std::numeric_limits<float>::infinity());
  ASSERT_TRUE(s.flush());
  // Keys come out sorted, not in the order they were set. A whole float keeps its \".0\", 0.1f
  // appears in short form, and the infinity is a string because JSON has no number for it.
  EXPECT_EQ(readFile(file_),
            "{\n"
            "  \"curentlicin\": {\"float\": 100.0},\n"
            "  \"lanjut\": {\"int\": 1},\n"
            "  \"nama\": {\"string\": \"Budi \\\"B\\\"\"},\n"
            "  \"off\": {\"float\": \"-inf\"},\n"
            "  \"tenth\": {\"float\": 0.1}\n"
            "}\n");

  fs::path other = dir_ / "other.json";
  Settings t(other.string());
  // Sets the same content in another order; equal bytes show that the order of the calls leaves no
  // trace in the file.
  t.setFloat("tenth", 0.1f);
  t.setFloat("off", -std::numeric_limits<float>::infinity());
  t.setFloat("curentlicin", 100.0f);
  t.setInt("lanjut", 1);
  t.setString("nama", "Budi \"B\"");
  ASSERT_TRUE(t.flush());
  EXPECT_EQ(readFile(other), readFile(file_));
}

TEST_F(SettingsTest, ADamagedFileIsSetAsideWithAWarningAndTheDefaultsAreUsed) {
  struct Case {
    std::string content;
    std::string reason;
  };
  // Byte positions count from 1: the object without its closing brace is 21 bytes long, so its
  // error lies at byte 22, one past the end. The two large ints lie one beyond each end of a
  // 32-bit int, and 1e39 is above the largest float, about 3.4e38. The bits in \"nan(0x3f800000)\"
  // are those of 1.0, so they are refused as a NaN.
  const std::vector<Case> cases = {
      {"not json", "not JSON: syntax error at byte 2"},
      {"", "not JSON: syntax error at byte 1"},
      {"{\"lanjut\": {\"int\": 1}", "not JSON: syntax error at byte 22"},
      {"{\"lanjut\": {\"int\": 1}} trailing", "not JSON: syntax error at byte 26"},
      {"{\"bad\": \"\xff\"}", "not JSON: syntax error at byte 10"},
      {"[1, 2]", "the top level is not an object"},
      {"{\"lanjut\": 1}", "key \"lanjut\" does not hold an object with one kind"},
      {"{\"lanjut\": {}}", "key \"lanjut\" does not hold an object with one kind"},
      {"{\"lanjut\": {\"int\": 1, \"float\": 1.0}}",
       "key \"lanjut\" does not hold an object with one kind"},
      {"{\"lanjut\": {\"int\": 1}, \"pp\": {\"bool\": true}}",
       "key \"pp\" has the unknown kind \"bool\""},
      {"{\"lanjut\": {\"int\": 1.5}}",
       "key \"lanjut\" does not hold a whole number in the range of an int"},
      {"{\"lanjut\": {\"int\": 2147483648}}",
       "key \"lanjut\" does not hold a whole number in the range of an int"},
      {"{\"lanjut\": {\"int\": -2147483649}}",
       "key \"lanjut\" does not hold a whole number in the range of an int"},
      {"{\"lanjut\": {\"int\": \"1\"}}",
       "key \"lanjut\" does not hold a whole number in the range of an int"},
      {"{\"c\": {\"float\": 1e39}}", "key \"c\" holds a number beyond the range of a float"},
      {"{\"c\": {\"float\": \"fast\"}}", "key \"c\" does not hold a float"},
      {"{\"c\": {\"float\": \"nan(0x3f800000)\"}}", "key \"c\" does not hold a float"},
      {"{\"c\": {\"float\": null}}", "key \"c\" does not hold a float"},
      {"{\"s\": {\"string\": 3}}", "key \"s\" does not hold a string"},
  };
  const std::string aside = file_.string() + ".damaged";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    writeFile(file_, c.content);
    // An earlier damaged file already holds the name, so each case also checks that the newer one
    // replaces it.
    writeFile(aside, "an older damaged file");
    Capture log;
    Settings s(file_.string());
    EXPECT_EQ(linesAt(log, Level::Warning),
              std::vector<std::string>{"settings file \"" + file_.string() + "\" is damaged (" +
                                       c.reason + "); it was set aside as \"" + aside +
                                       "\" and the defaults are used"});
    // The damaged content moves over byte for byte, and the original path is left free for the
    // next save.
    EXPECT_EQ(readFile(aside), c.content);
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_FALSE(s.hasKey("lanjut"));
    EXPECT_EQ(s.getInt("lanjut", 0), 0);
    // Falling back to defaults does not count as a change, so this flush succeeds without creating
    // a file.
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(fs::exists(file_));

    s.setInt("lanjut", 1);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(Settings(file_.string()).getInt("lanjut"), 1);
    // Neither the new save nor the load after it may touch the copy that was set aside.
    EXPECT_EQ(readFile(aside), c.content);
  }
}

TEST_F(SettingsTest, ADamagedFileThatCannotBeSetAsideIsNeverOverwritten) {
  const std::string aside = file_.string() + ".damaged";
  writeFile(file_, "{broken");
  // A folder with something in it cannot be replaced by renaming a file onto it, which makes
  // setting aside fail.
  fs::create_directories(fs::path(aside) / "occupied");
  Capture log;
  Settings s(file_.string());
  EXPECT_EQ(linesAt(log, Level::Warning),
            std::vector<std::string>{"settings file \"" + file_.string() +
                                     "\" is damaged (not JSON: syntax error at byte 2) and could "
                                     "not be set aside as \"" +
                                     aside +
                                     "\" (Is a directory); the defaults are used and the file is "
                                     "kept"});
  s.setInt("lanjut", 1);
  // The flush tries again to move the damaged file and gives up when that fails, since writing
  // would destroy the only copy. The change stays pending, so the store remains dirty.
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(linesAt(log, Level::Error),
            std::vector<std::string>{"settings file \"" + file_.string() +
                                     "\" could not be written (cannot set the damaged file aside "
                                     "as \"" +
                                     aside + "\": Is a directory)"});
  EXPECT_EQ(readFile(file_), "{broken");
  EXPECT_TRUE(s.dirty());

  fs::remove_all(aside);
  // No new set is needed: the pending change is enough for this flush to move the damaged file
  // aside and then write.
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(readFile(aside), "{broken");
  EXPECT_EQ(Settings(file_.string()).getInt("lanjut"), 1);
}

TEST_F(SettingsTest, AnUnreadableFileIsNeverOverwrittenAndTheStoreRunsInMemory) {
  writeFile(file_, "{\"lanjut\": {\"int\": 1}, \"pp\": {\"int\": 0}}");
  ::chmod(file_.c_str(), 0);
  // For root the file would open normally and none of the expectations below would hold. TearDown
  // gives the permissions back on this path too.
  if (!permissionsBind(dir_)) GTEST_SKIP() << "permission bits do not stop this user (root)";
  Capture log;
  Settings s(file_.string());
  EXPECT_EQ(linesAt(log, Level::Warning),
            std::vector<std::string>{
                "settings file \"" + file_.string() +
                "\": it cannot be opened (Permission denied); the defaults are used, changes are "
                "kept in memory for this run only, and the file is left as it is"});
  EXPECT_TRUE(s.inMemory());
  EXPECT_FALSE(s.hasKey("lanjut"));
  s.setInt("headbob", 0);
  EXPECT_EQ(s.getInt("headbob", 1), 0) << "the change holds for the run";
  // In memory mode a flush reports success although nothing reaches the disk. That differs from a
  // damaged file that cannot be moved, where flush returns false.
  EXPECT_TRUE(s.flush());
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(linesAt(log, Level::Warning).size(), 1u) << "said once";
  EXPECT_TRUE(linesAt(log, Level::Error).empty());
  ::chmod(file_.c_str(), 0600);
  EXPECT_EQ(readFile(file_), "{\"lanjut\": {\"int\": 1}, \"pp\": {\"int\": 0}}")
      << "every key the file held is still there";
}

TEST_F(SettingsTest, APipeAtThePathIsNotReadNorReplaced) {
  // Opening a pipe for reading normally blocks until a writer comes, and no writer ever does here,
  // so a store that simply opened the path would hang the test.
  ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
  Capture log;
  Settings s(file_.string());  // returns at once: nothing waits for a writer
  ASSERT_EQ(linesAt(log, Level::Warning).size(), 1u);
  EXPECT_NE(linesAt(log, Level::Warning)[0].find("it is not a regular file; the defaults are used"),
            std::string::npos)
      << linesAt(log, Level::Warning)[0];
  s.setInt("lanjut", 1);
  EXPECT_TRUE(s.flush());
  struct stat st {};
  // lstat looks at the entry itself without following a link, so it proves that the pipe was not
  // swapped for something else.
  ASSERT_EQ(::lstat(file_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is still there";
  EXPECT_FALSE(fs::exists(dir_ / "settings.json.tmp"));
}

TEST_F(SettingsTest, AFileFarTooBigIsSetAsideWholeAndNotReadIntoMemory) {
  // Ten bytes over the limit, all of them spaces. The warning must give the size as the reason,
  // not a syntax error.
  const std::string big(Settings::maxFileBytes + 10, ' ');
  writeFile(file_, big);
  Capture log;
  Settings s(file_.string());
  ASSERT_EQ(linesAt(log, Level::Warning).size(), 1u);
  EXPECT_NE(linesAt(log, Level::Warning)[0].find("is damaged (it holds more than 1 MiB"),
            std::string::npos)
      << linesAt(log, Level::Warning)[0];
  // The full size under the new name shows that the file was not cut at the limit on its way
  // there.
  EXPECT_EQ(fs::file_size(dir_ / "settings.json.damaged"), big.size()) << "set aside whole";
  s.setInt("lanjut", 1);
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(Settings(file_.string()).getInt("lanjut"), 1);
}

TEST_F(SettingsTest, AFolderAtThePathIsReportedOnceAndLeftAlone) {
  // The inner folder makes the path a folder that is not empty, and finding it again at the end
  // shows that nothing was removed.
  fs::create_directories(file_ / "inside");
  Capture log;
  Settings s(file_.string());
  EXPECT_EQ(linesAt(log, Level::Warning),
            std::vector<std::string>{"settings file \"" + file_.string() +
                                     "\": it is a folder, not a file; the defaults are used, "
                                     "changes are kept in memory for this run only, and the file "
                                     "is left as it is"});
  EXPECT_TRUE(s.flush());
  s.setInt("lanjut", 1);
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(s.getInt("lanjut"), 1);
  EXPECT_TRUE(linesAt(log, Level::Error).empty());
  EXPECT_TRUE(fs::is_directory(file_ / "inside"));
  // With the path taken by a folder, the store must not even begin a write, so no temporary may
  // appear.
  EXPECT_FALSE(fs::exists(file_.string() + ".tmp"));
}

TEST_F(SettingsTest, ALeftoverTemporaryFileIsIgnoredAndReplaced) {
  const std::string tmp = file_.string() + ".tmp";
  {
    Settings s(file_.string());
    s.setInt("lanjut", 1);
    ASSERT_TRUE(s.flush());
  }
  // What an interrupted write leaves: the old file whole, a truncated temporary beside it.
  writeFile(tmp, "{\"lanjut\": {\"int\": 0}, \"pp\"");
  ::chmod(tmp.c_str(), 0444);
  Capture log;
  Settings s(file_.string());
  // An empty log shows that the leftover is not mistaken for a damaged settings file. It holds
  // lanjut 0 and the real file 1, so the next check tells which was read.
  EXPECT_TRUE(log.entries().empty());
  EXPECT_EQ(s.getInt("lanjut"), 1);
  EXPECT_FALSE(s.hasKey("pp"));
  s.setInt("pp", 0);
  // The leftover is read-only, so opening it for writing would fail for an ordinary user; the
  // flush has to get it out of the way first.
  ASSERT_TRUE(s.flush());
  EXPECT_FALSE(fs::exists(tmp));
  Settings back(file_.string());
  EXPECT_EQ(back.getInt("lanjut"), 1);
  EXPECT_EQ(back.getInt("pp", 1), 0);
}

TEST_F(SettingsTest, AFailedWriteKeepsTheOldFileAndIsReported) {
  struct Case {
    const char* what;
    fs::path file;
    // A false result skips the case, so block must have undone its own changes before returning
    // it.
    std::function<bool(const fs::path&)> block;  // false: cannot be set up for this user
    std::function<void(const fs::path&)> unblock;
    std::string cause;
  };
  const std::vector<Case> cases = {
      {"a folder holds the temporary file's name", dir_ / "a" / "settings.json",
       [](const fs::path& f) {
         fs::create_directories(f.string() + ".tmp/occupied");
         return true;
       },
       [](const fs::path& f) { fs::remove_all(f.string() + ".tmp"); },
       "cannot remove the leftover \"" + (dir_ / "a" / "settings.json").string() +
           ".tmp\": Is a directory"},
      {"the folder is a plain file", dir_ / "plain" / "settings.json",
       [](const fs::path& f) {
         writeFile(f.parent_path(), "not a folder");
         return true;
       },
       [](const fs::path& f) { fs::remove(f.parent_path()); },
       "cannot create the folder \"" + (dir_ / "plain").string() + "\": Not a directory"},
      {"the folder cannot be written", dir_ / "locked" / "settings.json",
       [this](const fs::path& f) {
         ::chmod(f.parent_path().c_str(), 0555);
         // If the bits do not bind, the comma expression first restores the folder's mode and then
         // yields false, so a skipped case leaves nothing locked.
         return permissionsBind(dir_) || (::chmod(f.parent_path().c_str(), 0755), false);
       },
       [](const fs::path& f) { ::chmod(f.parent_path().c_str(), 0755); },
       "cannot create \"" + (dir_ / "locked" / "settings.json").string() +
           ".tmp\": Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(c.file.parent_path());
    // The store is opened while the path is still in order, so that the obstacle meets the flush
    // and not the loading.
    Settings s(c.file.string());
    s.setInt("lanjut", 1);
    // In the plain case the parent folder itself becomes a file, so there can be no old settings
    // file. The empty folder is removed below to free its name.
    bool hasOld = c.file.parent_path().filename() != "plain";
    if (hasOld) {
      ASSERT_TRUE(s.flush());
    } else {
      fs::remove_all(c.file.parent_path());
    }
    const std::string old = hasOld ? readFile(c.file) : "";
    if (!c.block(c.file)) {
      std::cout << "[ SKIPPED  ] " << c.what << ": permission bits do not stop this user\n";
      continue;
    }

    Capture log;
    s.setInt("lanjut", 2);
    EXPECT_FALSE(s.flush());
    EXPECT_FALSE(s.flush());  // the same failure again is not logged again
    EXPECT_EQ(linesAt(log, Level::Error),
              std::vector<std::string>{"settings file \"" + c.file.string() +
                                       "\" could not be written (" + c.cause + ")"});
    // A failed flush keeps the change pending, which is why the flush after unblock can save 2
    // without another set.
    EXPECT_TRUE(s.dirty());
    if (hasOld) {
      EXPECT_EQ(readFile(c.file), old);
    }

    c.unblock(c.file);
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(s.dirty());
    EXPECT_FALSE(fs::exists(c.file.string() + ".tmp"));
    EXPECT_EQ(Settings(c.file.string()).getInt("lanjut"), 2);
    // Still the one line from before: neither the repeated failure nor the later success added an
    // error.
    EXPECT_EQ(linesAt(log, Level::Error).size(), 1u);
  }
}

TEST_F(SettingsTest, TheFolderIsCreatedAndTheFilePermissionsKept) {
  fs::path nested = dir_ / "x" / "y" / "settings.json";
  Settings s(nested.string());
  s.setString("nama", "Budi");
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(Settings(nested.string()).getString("nama"), "Budi");

  ::chmod(nested.c_str(), 0600);
  // A different value is needed, since an unchanged store would skip the write and the mode would
  // prove nothing.
  s.setString("nama", "Sari");
  ASSERT_TRUE(s.flush());
  struct stat st {};
  ASSERT_EQ(::stat(nested.c_str(), &st), 0);
  // The mask drops the file type bits. Replacing a file creates a new one with default
  // permissions, so 0600 stays only if the store carries the mode over.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SettingsTest, TextThatIsNotUtf8IsRefusedAndTheStoreKept) {
  Settings s(file_.string());
  s.setString("nama", "Budi");
  ASSERT_TRUE(s.flush());
  Capture log;
  // The byte 0xff never occurs in UTF-8. The refused set must leave the earlier value in place,
  // not an empty or shortened one.
  s.setString("nama", "Bud\xff");
  s.setString("other", "\xed\xa0\x80");  // an encoded surrogate
  s.setInt("\xc0\xaf", 1);               // an overlong encoding
  EXPECT_EQ(linesAt(log, Level::Error),
            (std::vector<std::string>{
                "settings: the string for key \"nama\" is not valid UTF-8 and was not stored",
                "settings: the string for key \"other\" is not valid UTF-8 and was not stored",
                "settings: a key that is not valid UTF-8 was not stored"}));
  EXPECT_EQ(s.getString("nama"), "Budi");
  EXPECT_FALSE(s.hasKey("other"));
  // Three refused sets change nothing, so there is nothing to write and the file keeps its last
  // good state.
  EXPECT_FALSE(s.dirty());
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(Settings(file_.string()).getString("nama"), "Budi");
}

// Saves the two environment variables these tests overwrite and puts them back afterwards, since
// the environment is shared by the whole process.
class SettingsDefaultPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      // The value is copied because a later setenv may invalidate the pointer from getenv. An
      // empty optional stands for a variable that was not set, which differs from one set to an
      // empty string.
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  void TearDown() override {
    for (auto& [name, v] : saved_) {
      if (v) {
        ::setenv(name.c_str(), v->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SettingsDefaultPathTest, LiesInTheUsersDataFolder) {
  struct Case {
    std::optional<std::string> xdg;
    std::string expected;
  };
  ::setenv("HOME", "/home/pemain", 1);
  // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all fall back to
  // .local/share under HOME.
  const std::vector<Case> cases = {
      {"/data/xdg", "/data/xdg/lamplight/settings.json"},
      {std::nullopt, "/home/pemain/.local/share/lamplight/settings.json"},
      {"", "/home/pemain/.local/share/lamplight/settings.json"},
      {"relative/data", "/home/pemain/.local/share/lamplight/settings.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)"));
    if (c.xdg) {
      ::setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(Settings::defaultPath(), c.expected);
  }
}

}  // namespace

namespace {

// The text stored with step `n`: its length and letters follow from n, so a file that holds a
// step with another step's text (a write torn between two states) is caught.
std::string textOfStep(int n) { return std::string(1000 + (n % 7) * 3000, static_cast<char>('a' + n % 26)); }

}  // namespace

// Each round forks a child that saves without pause, kills it after a short random time and then
// loads what is on disk. A kill can land at any point of a write, yet the file must load without a
// log line and hold the number, text and float of one single step.
TEST_F(SettingsTest, KilledAtRandomMomentsWhileWritingTheFileIsAlwaysWhole) {
  std::mt19937 random(20240611);
  const int kills = 200;
  // Starts below the first step, 0, so the first state found passes the order check.
  int lastSeen = -1;
  for (int round = 0; round < kills; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::log::setConsole(false);
      Settings s(file_.string());
      // Carries on from what the file holds, writing a new state as fast as it can.
      for (int n = s.getInt("step", -1) + 1;; ++n) {
        s.setInt("step", n);
        s.setString("text", textOfStep(n));
        s.setFloat("curentlicin", static_cast<float>(n) * 0.5f);
        s.flush();
      }
    }
    // Waits between 200 and 4199 microseconds, so kills fall before, during and between writes.
    std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 4000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Waiting for the child first ensures that it no longer writes while the file is read. The
    // check fails if it exited instead of being ended by a signal.
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

    if (!fs::exists(file_)) continue;  // killed before its first write
    Capture log;
    Settings read(file_.string());
    // A torn file would be reported as damaged while loading, so even one log entry fails the
    // round.
    ASSERT_TRUE(log.entries().empty())
        << "round " << round << ": " << ::testing::PrintToString(log.messages());
    const int step = read.getInt("step", -1);
    ASSERT_GE(step, lastSeen) << "round " << round << ": a state older than one already seen";
    // Step 8 must come with 4000 letters 'i' and step 9 with 7000 letters 'j', so text and number
    // from different steps do not match.
    ASSERT_EQ(read.getString("text"), textOfStep(step)) << "round " << round;
    ASSERT_EQ(read.getFloat("curentlicin"), static_cast<float>(step) * 0.5f) << "round " << round;
    lastSeen = step;
  }
  // Rounds killed before the first write are skipped, so without this check the test could pass
  // having looked at nothing.
  EXPECT_GT(lastSeen, 0) << "the writer never got a state to the file";
}
