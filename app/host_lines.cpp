#include "app/host_lines.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/ads/native_receiver.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/input_script.h"

namespace lamplight {
namespace {

constexpr std::size_t readChunk = 64 * 1024;
// Complete lines waiting beyond this stop the reading until they are handled: a host that sends
// faster than the game takes them is slowed down by its pipe, and memory stays bounded.
constexpr std::size_t maxQueuedLines = 4 * HostLines::maxLinesPerFrame;
// At most this much is read in one frame, lines or no lines: a source that never pauses and never
// ends a line (a device such as /dev/zero, a host gone wild) cannot hold the frame up for good.
constexpr std::size_t maxBytesPerFrame = 4 * readChunk;

}  // namespace

std::unique_ptr<HostLines> HostLines::open(const std::string& path, std::string& error) {
  if (path == "-") return std::unique_ptr<HostLines>(new HostLines(STDIN_FILENO, false, false, "stdin"));
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    error = "cannot open \"" + path + "\": " + std::strerror(errno) +
            " (make the pipe first, with mkfifo)";
    return nullptr;
  }
  if (S_ISDIR(info.st_mode)) {
    error = "\"" + path + "\" is a folder, not a pipe or a file";
    return nullptr;
  }
  // Without waiting for a writer: the game starts at once and takes lines whenever they come.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open \"" + path + "\": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<HostLines>(new HostLines(fd, true, S_ISFIFO(info.st_mode), path));
}

HostLines::HostLines(int fd, bool owned, bool pipe, std::string name)
    : fd_(fd), owned_(owned), pipe_(pipe), name_(std::move(name)) {}

HostLines::~HostLines() {
  if (owned_) ::close(fd_);
}

void HostLines::attach(engine::Engine& engine) {
  engine_ = &engine;
  std::vector<std::string> errors;
  // An empty script of the source's name: its runner delivers the lines as the script's own
  // commands are delivered, and names them "SOURCE:LINE" in its messages.
  runner_ = std::make_unique<engine::platform::ScriptRunner>(
      engine::platform::InputScript::parse("", name_, errors), engine,
      *engine.service<engine::input::Devices>());
  engine.addSystem(engine::Stage::Input, [this](engine::Engine&) { poll(); }, &lifetime_);
}

std::size_t HostLines::readSome() {
  if (ended_) return 0;
  if (!owned_) {
    // Standard input was not opened here, so it is not made non-blocking: ask first.
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) return 0;
  }
  char buffer[readChunk];
  const ssize_t got = ::read(fd_, buffer, sizeof buffer);
  if (got < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    engine::log::warning("native host " + name_ + ": cannot read (" + std::strerror(errno) +
                         "); no more lines are taken");
    ended_ = true;
    return 0;
  }
  if (got == 0) {
    // A pipe without a writer is waiting for the next one; anything else has ended.
    if (!pipe_) ended_ = true;
    return 0;
  }
  for (ssize_t i = 0; i < got; ++i) {
    const char ch = buffer[i];
    if (ch == '\n') {
      queued_.push_back(overlong_ ? Line{"", overlongBytes_} : Line{std::move(pending_), 0});
      pending_.clear();
      overlong_ = false;
      overlongBytes_ = 0;
    } else if (overlong_) {
      ++overlongBytes_;
    } else if (pending_.size() >= engine::platform::maxHostLine + 1) {
      // One byte of slack for a carriage return before the line feed.
      overlong_ = true;
      overlongBytes_ = pending_.size() + 1;
      pending_.clear();
    } else {
      pending_ += ch;
    }
  }
  return static_cast<std::size_t>(got);
}

void HostLines::poll() {
  // Until the first scene has loaded there is nothing to address: lines wait in their pipe.
  if (!engine_ || !engine_->activeScene()) return;
  for (std::size_t read = 0; queued_.size() < maxQueuedLines && read < maxBytesPerFrame;) {
    const std::size_t got = readSome();
    if (got == 0) break;
    read += got;
  }
  for (int handled = 0; handled < maxLinesPerFrame && !queued_.empty(); ++handled) {
    const Line line = std::move(queued_.front());
    queued_.pop_front();
    handle(line);
  }
  if (ended_ && queued_.empty() && (!pending_.empty() || overlong_)) {
    // The last line of a file or of standard input may lack its line feed.
    const Line last = overlong_ ? Line{"", overlongBytes_} : Line{std::move(pending_), 0};
    pending_.clear();
    overlong_ = false;
    handle(last);
  }
}

void HostLines::handle(const Line& line) {
  ++lineNumber_;
  const std::string where = name_ + ":" + std::to_string(lineNumber_);
  if (line.overlongBytes > 0) {
    engine::log::warning(where + ": a line of " + std::to_string(line.overlongBytes) +
                         " bytes is longer than " + std::to_string(engine::platform::maxHostLine) +
                         "; it is skipped");
    return;
  }
  std::string error;
  std::optional<engine::platform::ScriptCommand> command =
      engine::platform::parseHostLine(line.text, error);
  if (!command) {
    if (!error.empty())
      engine::log::warning(where + ": " + error + "; the line is skipped");
    return;
  }
  command->line = lineNumber_;
  if (command->kind == engine::platform::ScriptCommand::Kind::Message)
    engine::log::info(where + ": message \"" + command->object +
                      "\" " + command->operation + " " +
                      engine::ads::NativeReceiver::quoted(command->text));
  runner_->runCommand(*command);
}

}  // namespace lamplight
