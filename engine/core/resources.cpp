/*
 * Reads and writes whole files through POSIX descriptors, and looks up, lists and reads files
 * below a root folder. Reading and writing report failure through the return value and a worded
 * reason, and clear `error` on entry, so a text found there belongs to the latest call. Resources
 * keeps only its root: it joins that to a relative name and leaves the reading to readWholeFile,
 * which decides limits and wording in one place.
 */
#include "engine/core/resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

std::string byteSize(std::uintmax_t bytes) {
  // The larger unit is tried first: 1048576 gives "1 MiB", while 1536 is below one MiB, goes on to
  // KiB, is no whole multiple of 1024 and gives "1.5 KiB".
  for (auto [shift, unit] : {std::pair{20, " MiB"}, std::pair{10, " KiB"}}) {
    const std::uintmax_t one = std::uintmax_t{1} << shift;
    if (bytes < one) continue;
    if (bytes % one == 0) return std::to_string(bytes >> shift) + unit;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%s",
                  static_cast<double>(bytes) / static_cast<double>(one), unit);
    return text;
  }
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::optional<std::string> readWholeFile(const std::string& path, std::string& error,
                                         ReadOptions options, ReadFailure* failure) {
  error.clear();
  auto fail = [&](ReadFailure kind, std::string why) -> std::optional<std::string> {
    if (failure) *failure = kind;
    error = std::move(why);
    return std::nullopt;
  };
  if (failure) *failure = ReadFailure::None;
  // Opening a pipe for reading normally waits for a writer. O_NONBLOCK makes it return at once, so
  // that the regular-file check below can refuse it.
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (options.regularOnly ? O_NONBLOCK : 0));
  if (fd < 0) {
    // Saved at once, because the lstat below may overwrite errno.
    const int e = errno;
    struct stat link {};
    // open follows links, so a link that leads nowhere gives the same ENOENT as a missing name;
    // lstat looks at the link itself and tells them apart.
    if (e == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
      return fail(ReadFailure::Missing, "it is a symbolic link to something that does not exist");
    if (e == ENOENT) return fail(ReadFailure::Missing, "there is no such file");
    if (e == ELOOP) return fail(ReadFailure::Unreadable, "it is a loop of symbolic links");
    if (e == EISDIR) return fail(ReadFailure::Unreadable, "it is a folder, not a file");
    return fail(ReadFailure::Unreadable,
                std::string("it cannot be opened (") + std::strerror(e) + ")");
  }
  // Closes the descriptor on every way out from here, a failed allocation included.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  const std::size_t limit = options.limit;
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    return fail(ReadFailure::Unreadable,
                std::string("it cannot be read (") + std::strerror(errno) + ")");
  // Opening a folder read-only succeeds, so it is caught here and not by the EISDIR case above.
  if (S_ISDIR(st.st_mode)) return fail(ReadFailure::Unreadable, "it is a folder, not a file");
  if (options.regularOnly && !S_ISREG(st.st_mode))
    return fail(ReadFailure::Unreadable, "it is not a regular file");
  const std::string tooBig =
      "it holds more than " + byteSize(limit) + ", the most such a file may hold";
  // Refuses before any memory is taken for the content. Only a regular file's st_size counts here;
  // other kinds are measured by the loop.
  if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > limit)
    return fail(ReadFailure::TooBig, tooBig);
  // Read up to one byte past the limit, straight into the text: a regular file in one piece of
  // the size it tells and one byte more (to notice a file that grew), a pipe or a device in
  // pieces, since it tells its size only by running out (or never).
  std::string content;
  std::size_t used = 0;
  // At the top of each pass `used` bytes are filled, content.size() is the room, and `used` is at
  // most the limit.
  for (;;) {
    if (used == content.size()) {
      const std::size_t piece = used == 0 && S_ISREG(st.st_mode)
                                    ? static_cast<std::size_t>(st.st_size) + 1
                                    : std::size_t{65536};
      // With a limit of 100000 a pipe gets room for 65536 bytes, then for min(65536, 34465) more,
      // 100001 in all; filling the last byte proves the file too big. A regular file of 10 bytes
      // gets 11, so the read that finds the end needs no further growth.
      content.resize(used + std::min(piece, limit + 1 - used));
    }
    const ssize_t n = ::read(fd, content.data() + used, content.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      return fail(ReadFailure::Unreadable,
                  e == EISDIR ? std::string("it is a folder, not a file")
                              : std::string("it cannot be read (") + std::strerror(e) + ")");
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
    if (used > limit) return fail(ReadFailure::TooBig, tooBig);
  }
  // The room is usually larger than what was read; the unused tail must not reach the caller.
  content.resize(used);
  return content;
}

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
  error.clear();
  const fs::path target(path);
  // A bare name such as "a.png" has no folder part, so there is nothing to make.
  if (target.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
      error = "cannot make the folder \"" + target.parent_path().string() + "\": " + ec.message();
      return false;
    }
  }
  // O_TRUNC empties an existing file here, before the first byte is written. The process's umask
  // narrows the 0666.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = "cannot write \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  int failed = 0;
  // write may take fewer bytes than asked, so the rest is offered again. Empty `bytes` skip the
  // loop and leave an empty file.
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed = errno;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // close stands first in the condition so that it runs even after a failed write. It can report a
  // write error that surfaced late, but the first failure keeps its place in the message.
  if (::close(fd) != 0 && !failed) failed = errno;
  if (failed) {
    error = "cannot write \"" + path + "\": " + std::strerror(failed);
    return false;
  }
  return true;
}

std::string Resources::path(const std::string& relative) const {
  // With an empty root the result is `relative` itself, which the system resolves against the
  // working directory.
  return (fs::path(root_) / relative).string();
}

bool Resources::exists(const std::string& relative) const {
  std::error_code ec;
  return fs::is_regular_file(path(relative), ec);
}

bool Resources::present(const std::string& relative) const {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path(relative), ec));
}

std::optional<std::string> Resources::readFile(const std::string& relative, std::string* error,
                                               std::size_t limit) const {
  std::string why;
  // `error` may be null but readWholeFile needs a string to write to, hence the local one. On
  // success the caller's text becomes empty.
  std::optional<std::string> content = readWholeFile(path(relative), why, {.limit = limit});
  if (error) *error = why;
  return content;
}

std::optional<std::string> Resources::readText(const std::string& name, std::string* error) const {
  // The first regular file found decides: if it cannot be read, the later extensions are not
  // tried. A folder called NAME is passed over.
  for (const char* extension : {"", ".txt", ".csv", ".json"}) {
    const std::string candidate = name + extension;
    if (exists(candidate)) return readFile(candidate, error);
  }
  if (error) *error = "there is no such file";
  return std::nullopt;
}

std::vector<std::string> Resources::list(const std::string& folder,
                                         const std::string& extension) const {
  std::vector<std::string> names;
  std::error_code ec;
  // Only the entries' names are looked at: asking what an entry is can fail (a loop of symbolic
  // links), and whoever reads the entry reports that in words of its own.
  for (auto it = fs::directory_iterator(path(folder), ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    // extension() includes the dot, and stem() drops only the last extension: "a.b.json" is listed
    // as "a.b".
    if (it->path().extension() == extension) names.push_back(it->path().stem().string());
  }
  // A directory iterator promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
