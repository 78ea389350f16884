// Whole files read into memory: every byte up to the limit, one more refused, whatever the kind
// of file and however the reads come in pieces.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/resources.h"

namespace {

namespace fs = std::filesystem;

std::string bytes(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i * 7 % 26);
  return s;
}

class ReadWholeFile : public testing::Test {
 protected:
  void SetUp() override {
    dir =
        fs::temp_directory_path() / ("lamplight-read-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(ReadWholeFile, RegularFilesOfEverySizeUpToTheLimitAndOneByteMoreRefused) {
  const std::size_t limit = 200000;  // more than one piece of a pipe's reading
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{65537},
                           limit - 1, limit, limit + 1, 3 * limit}) {
    SCOPED_TRACE(size);
    const fs::path file = dir / "f";
    const std::string content = bytes(size);
    std::ofstream(file, std::ios::binary) << content;
    std::string error;
    engine::ReadFailure failure = engine::ReadFailure::None;
    const auto read = engine::readWholeFile(file.string(), error, {.limit = limit}, &failure);
    if (size <= limit) {
      ASSERT_TRUE(read) << error;
      EXPECT_EQ(*read, content);
      EXPECT_EQ(failure, engine::ReadFailure::None);
    } else {
      EXPECT_FALSE(read);
      EXPECT_EQ(failure, engine::ReadFailure::TooBig);
      EXPECT_NE(error.find("it holds more than"), std::string::npos) << error;
    }
  }
}

TEST_F(ReadWholeFile, APipeIsReadInPiecesToItsEndOrRefusedPastTheLimit) {
  // A writer whose reader has gone gets an error, not the signal that would end the tests.
  struct IgnorePipe {
    void (*before)(int) = std::signal(SIGPIPE, SIG_IGN);
    ~IgnorePipe() { std::signal(SIGPIPE, before); }
  } ignorePipe;
  const std::size_t limit = 300000;
  for (std::size_t size :
       {std::size_t{0}, std::size_t{100}, std::size_t{140000}, limit, limit + 1, 2 * limit}) {
    SCOPED_TRACE(size);
    const fs::path fifo = dir / "p";
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string content = bytes(size);
    // The writer stops early when the reader has refused the file and closed its end.
    std::thread writer([&] {
      std::ofstream out(fifo, std::ios::binary);
      for (std::size_t at = 0; at < content.size() && out; at += 4096)
        out.write(content.data() + at,
                  static_cast<std::streamsize>(std::min<std::size_t>(4096, content.size() - at)));
    });
    std::string error;
    engine::ReadFailure failure = engine::ReadFailure::None;
    const auto read = engine::readWholeFile(fifo.string(), error, {.limit = limit}, &failure);
    writer.join();
    if (size <= limit) {
      ASSERT_TRUE(read) << error;
      EXPECT_EQ(*read, content);
    } else {
      EXPECT_FALSE(read);
      EXPECT_EQ(failure, engine::ReadFailure::TooBig);
    }
  }
}

}  // namespace
