// Launch to the end of the first frame, timed from outside the game: runs a command line of the
// game many times, each with `--log` on a named pipe, and takes the time from just before the
// process is made to the moment the line "headless run ended" comes through the pipe (the log
// flushes each line as it is written), and to the process's exit. Prints the medians.
//
//   first_frame RUNS path/to/lamplight --headless --frames 1 --scene NAME ...
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Timing {
  double toFrameEnd = 0;  // ms
  double toExit = 0;      // ms
};

// One run; false (and a message) when it fails or never ends its first frame.
bool timeRun(std::vector<char*>& args, const std::filesystem::path& pipePath,
             posix_spawn_file_actions_t& actions, Timing& out) {
  // Opened before the game starts, with a writer of its own so that reads wait for the game's
  // lines (rather than finding no writer) and the game's open for writing does not wait.
  const int pipe = open(pipePath.c_str(), O_RDONLY | O_NONBLOCK);
  const int keep = pipe < 0 ? -1 : open(pipePath.c_str(), O_WRONLY);
  if (pipe < 0 || keep < 0) {
    std::perror("first_frame: open");
    if (pipe >= 0) close(pipe);
    return false;
  }
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
    std::perror("first_frame: posix_spawn");
    close(pipe);
    close(keep);
    return false;
  }
  std::string text;
  Clock::time_point ended{};
  int status = 0;
  bool gone = false;
  char buffer[4096];
  while (!gone) {
    pollfd ready{pipe, POLLIN, 0};
    if (poll(&ready, 1, 200) > 0) {
      const ssize_t n = read(pipe, buffer, sizeof buffer);
      if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
      if (text.find("headless run ended") != std::string::npos) {
        ended = Clock::now();
        break;
      }
    }
    gone = waitpid(pid, &status, WNOHANG) == pid;  // a game that stopped early ends the wait
  }
  close(keep);
  if (!gone) waitpid(pid, &status, 0);
  const Clock::time_point exited = Clock::now();
  close(pipe);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code != 0 || ended == Clock::time_point{}) {
    std::fprintf(stderr, "first_frame: the run failed (exit status %d)%s\n", code,
                 ended == Clock::time_point{} ? ", no \"headless run ended\" line" : "");
    return false;
  }
  out.toFrameEnd = millis(ended - start);
  out.toExit = millis(exited - start);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: first_frame RUNS COMMAND [ARGUMENTS...]\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  if (runs < 1) {
    std::fprintf(stderr, "first_frame: RUNS must be a whole number above 0\n");
    return 2;
  }
  const std::filesystem::path pipePath =
      std::filesystem::temp_directory_path() / ("first-frame-" + std::to_string(getpid()));
  if (mkfifo(pipePath.c_str(), 0600) != 0) {
    std::perror("first_frame: mkfifo");
    return 1;
  }
  std::vector<std::string> words(argv + 2, argv + argc);
  words.push_back("--log");
  words.push_back(pipePath.string());
  std::vector<char*> args;
  for (std::string& w : words) args.push_back(w.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<double> toFrameEnd, toExit;
  bool ok = true;
  for (int i = 0; i < runs && ok; ++i) {
    Timing t;
    ok = timeRun(args, pipePath, actions, t);
    toFrameEnd.push_back(t.toFrameEnd);
    toExit.push_back(t.toExit);
  }
  posix_spawn_file_actions_destroy(&actions);
  std::filesystem::remove(pipePath);
  if (!ok) return 1;
  std::printf(
      "launch to the end of the first frame: median %.2f ms; launch to exit: median %.2f ms (%d "
      "runs)\n",
      median(toFrameEnd), median(toExit), runs);
  return 0;
}
