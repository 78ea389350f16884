/*
 * Keeps typed values in a map and mirrors them in a JSON file. Construction loads the file: text
 * is parsed entry by entry into a scratch map that replaces the store only when every entry is
 * good. The setters funnel into one template that raises the dirty flag on a real change, and
 * flush turns the whole map into text and swaps it in through a temporary file. The flag and the
 * last known file text together decide whether flush touches the disk, so code that alters the map
 * must also raise the flag.
 */
#include "engine/core/settings.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/text/utf8.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// These names are written by serialize and matched by readEntry. Changing one makes existing files
// hold an unknown kind, which load treats as damage to the whole file.
constexpr const char* kIntKind = "int";
constexpr const char* kFloatKind = "float";
constexpr const char* kStringKind = "string";

// Doubles from here on round to float infinity (half an ulp above the largest float).
constexpr double kFloatOverflow = 0x1.ffffffp+127;

// Callers pass errno straight in or save it first, because building strings or making another call
// may overwrite it.
std::string errnoText(int e) { return std::strerror(e); }

// Escapes and quotes through the JSON library, whose dump throws on text that is not valid UTF-8.
// Anything passed here must have been checked already.
std::string quoted(const std::string& s) { return Json(s).dump(); }

std::uint32_t floatBits(float f) { return std::bit_cast<std::uint32_t>(f); }

// The one NaN written as plain "nan"; parseSpecialFloat returns the same value for that word, so
// its bits survive the round trip.
const std::uint32_t kQuietNanBits = floatBits(std::numeric_limits<float>::quiet_NaN());

// Returns a ready JSON token, with the quotes included for values JSON has no number for. to_chars
// gives the shortest digits that read back as the same float: 100 comes out as "100" and becomes
// "100.0", while a result such as "1e+10" is left alone.
std::string formatFloat(float v) {
  if (std::isnan(v)) {
    if (floatBits(v) == kQuietNanBits) return "\"nan\"";
    char buf[24];
    std::snprintf(buf, sizeof buf, "\"nan(0x%08x)\"", static_cast<unsigned>(floatBits(v)));
    return buf;
  }
  if (std::isinf(v)) return v > 0 ? "\"inf\"" : "\"-inf\"";
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, r.ptr);
  // A fraction or exponent keeps the number a float for any JSON reader, and keeps "-0" negative.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

std::optional<float> parseSpecialFloat(const std::string& s) {
  if (s == "inf") return std::numeric_limits<float>::infinity();
  if (s == "-inf") return -std::numeric_limits<float>::infinity();
  if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
  constexpr std::string_view prefix = "nan(0x";
  // Demands at least one character between the prefix and the closing bracket: "nan(0x)" has 7
  // characters, the prefix 6, so it is turned down here.
  if (s.size() <= prefix.size() + 1 || s.compare(0, prefix.size(), prefix) != 0 ||
      s.back() != ')') {
    return std::nullopt;
  }
  const char* first = s.data() + prefix.size();
  const char* last = s.data() + s.size() - 1;
  std::uint32_t bits = 0;
  auto r = std::from_chars(first, last, bits, 16);
  // The digits must run right up to the bracket and fit 32 bits; a stray character or a ninth
  // significant digit rejects the text.
  if (r.ec != std::errc() || r.ptr != last) return std::nullopt;
  float f = std::bit_cast<float>(bits);
  // Only NaN patterns may be spelled as bits. "nan(0x3f800000)" would be 1.0 and is refused, so a
  // number cannot hide behind this form.
  if (!std::isnan(f)) return std::nullopt;
  return f;
}

// Reads one entry's value; on failure returns the reason.
template <class Value>
std::optional<std::string> readEntry(const std::string& key, const Json& entry, Value& out) {
  // The value type is a template parameter because Settings::Value is private and cannot be named
  // from this free function.
  if (!entry.is_object() || entry.size() != 1) {
    return "key " + quoted(key) + " does not hold an object with one kind";
  }
  const std::string& kind = entry.begin().key();
  const Json& v = entry.begin().value();
  if (kind == kIntKind) {
    // The library also reports unsigned numbers as integers, so the two cases are split before
    // reading. Otherwise 18446744073709551615 fetched as a signed 64-bit value would turn into -1
    // and pass. 3000000000 fails the second test, and 1.0 fails both because it is stored as a
    // floating-point number.
    bool fits =
        (v.is_number_integer() && !v.is_number_unsigned() &&
         v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
         v.get<std::int64_t>() <= std::numeric_limits<int>::max()) ||
        (v.is_number_unsigned() &&
         v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()));
    if (!fits) return "key " + quoted(key) + " does not hold a whole number in the range of an int";
    out = static_cast<int>(v.get<std::int64_t>());
    return std::nullopt;
  }
  if (kind == kFloatKind) {
    // Whole numbers are accepted too, so a hand-written {"float": 100} loads as 100.0.
    if (v.is_number()) {
      double d = v.get<double>();
      // Checked before the cast, which would otherwise give infinity: 1e39 is a fine double but is
      // refused here. Infinity has to be spelled as a string.
      if (std::fabs(d) >= kFloatOverflow) {
        return "key " + quoted(key) + " holds a number beyond the range of a float";
      }
      out = static_cast<float>(d);
      return std::nullopt;
    }
    if (v.is_string()) {
      if (auto f = parseSpecialFloat(v.get_ref<const std::string&>())) {
        out = *f;
        return std::nullopt;
      }
    }
    return "key " + quoted(key) + " does not hold a float";
  }
  if (kind == kStringKind) {
    if (!v.is_string()) return "key " + quoted(key) + " does not hold a string";
    out = v.get<std::string>();
    return std::nullopt;
  }
  return "key " + quoted(key) + " has the unknown kind " + quoted(kind);
}

// write may take only part of the buffer, so the loop advances by what was accepted. An
// interrupted call is repeated; on any other error errno is left for the caller to report.
bool writeAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Makes a finished rename durable. Some file systems cannot sync a folder; the file itself is
// already whole by then, so a failure here is not a failed write.
void syncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

Settings::Settings(std::string path) : path_(std::move(path)) { load(); }

void Settings::load() {
  const std::string where = "settings file \"" + path_ + "\"";
  // Non-blocking so that a pipe at the path cannot stall start-up.
  int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    if (e == ENOENT) {
      // Records the text of an empty store as the file's content. If a key is set and deleted
      // again before a flush, the texts match and no file is created.
      written_ = serialize();
      return;
    }
    log::warning(where + " cannot be read (" + errnoText(e) + "); the defaults are used");
    return;
  }
  std::string text;
  struct stat st {};
  std::string readError;
  // Examines the opened descriptor, not the path, so the check applies to the very object that is
  // read. A folder or a pipe can open successfully and is turned away here.
  if (::fstat(fd, &st) != 0) {
    readError = errnoText(errno);
  } else if (!S_ISREG(st.st_mode)) {
    readError = "not a regular file";
  } else {
    char buf[8192];
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        readError = errnoText(errno);
        break;
      }
      if (n == 0) break;
      text.append(buf, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  if (!readError.empty()) {
    log::warning(where + " cannot be read (" + readError + "); the defaults are used");
    return;
  }

  std::optional<std::string> reason;
  // Entries collect here so that a bad one late in the file cannot leave the store half filled;
  // the first failure stops the loop and rejects the whole file.
  std::map<std::string, Value> loaded;
  try {
    // An empty file is not valid JSON either: it throws here and is handled as damaged.
    Json doc = Json::parse(text);
    if (!doc.is_object()) {
      reason = "the top level is not an object";
    } else {
      for (auto it = doc.begin(); it != doc.end() && !reason; ++it) {
        Value v;
        reason = readEntry(it.key(), it.value(), v);
        if (!reason) loaded.emplace(it.key(), std::move(v));
      }
    }
  } catch (const Json::parse_error& e) {
    reason = "not JSON: syntax error at byte " + std::to_string(e.byte);
  } catch (const Json::exception& e) {
    // Reached by library errors other than syntax, such as a number too large even for a double.
    reason = std::string("not JSON: ") + e.what();
  }

  if (!reason) {
    values_ = std::move(loaded);
    // Stores the text this store would write, not the bytes just read. A hand-formatted file is
    // therefore not rewritten when a value is changed and changed back before the next flush.
    written_ = serialize();
    return;
  }

  const std::string aside = path_ + ".damaged";
  if (std::rename(path_.c_str(), aside.c_str()) == 0) {
    written_ = serialize();
    log::warning(where + " is damaged (" + *reason + "); it was set aside as \"" + aside +
                 "\" and the defaults are used");
  } else {
    std::string cause = errnoText(errno);
    // written_ stays empty on this path, and the flag makes flush move the damaged file away
    // before it writes.
    setAsidePending_ = true;
    log::warning(where + " is damaged (" + *reason + ") and could not be set aside as \"" + aside +
                 "\" (" + cause + "); the defaults are used and the file is kept");
  }
}

int Settings::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // The pointer form of get_if yields null for another kind, where std::get would throw.
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

float Settings::getFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

template <class T>
void Settings::assign(const std::string& key, const T& v) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    // Called every frame with unchanged values (the look sensitivity): no allocation on this path.
    if (const T* old = std::get_if<T>(&it->second)) {
      bool same;
      if constexpr (std::is_same_v<T, float>) {
        // Compares bits because == misleads twice: a NaN never equals itself and would mark the
        // store dirty on every call, while 0.0 equals -0.0 and a change of sign would be lost.
        same = floatBits(*old) == floatBits(v);
      } else {
        same = *old == v;
      }
      if (same) return;
    }
    if constexpr (std::is_same_v<T, std::string>) {
      // The key is already in the map and so passed its own check, which is why the message can
      // quote it.
      if (!text::isValid(v)) {
        log::error("settings: the string for key " + quoted(key) +
                   " is not valid UTF-8 and was not stored");
        return;
      }
    }
    // Replaces the value whatever kind it had; a change of kind skips the comparison above and
    // always counts as a change.
    it->second = v;
    dirty_ = true;
    return;
  }
  // Must come before anything quotes the key, since quoting invalid UTF-8 throws. The message
  // leaves the key out for the same reason.
  if (!text::isValid(key)) {
    log::error("settings: a key that is not valid UTF-8 was not stored");
    return;
  }
  if constexpr (std::is_same_v<T, std::string>) {
    if (!text::isValid(v)) {
      log::error("settings: the string for key " + quoted(key) +
                 " is not valid UTF-8 and was not stored");
      return;
    }
  }
  values_.emplace(key, v);
  dirty_ = true;
}

void Settings::setInt(const std::string& key, int v) { assign(key, v); }
void Settings::setFloat(const std::string& key, float v) { assign(key, v); }
void Settings::setString(const std::string& key, const std::string& v) { assign(key, v); }

bool Settings::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void Settings::deleteKey(const std::string& key) {
  if (values_.erase(key) != 0) dirty_ = true;
}

void Settings::deleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

std::string Settings::serialize() const {
  if (values_.empty()) return "{}\n";
  std::string out = "{\n";
  std::size_t left = values_.size();
  for (const auto& [key, value] : values_) {
    out += "  ";
    out += quoted(key);
    out += ": {\"";
    if (const int* i = std::get_if<int>(&value)) {
      out += kIntKind;
      out += "\": ";
      out += std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
      out += kFloatKind;
      out += "\": ";
      out += formatFloat(*f);
    } else {
      out += kStringKind;
      out += "\": ";
      out += quoted(std::get<std::string>(value));
    }
    // The countdown leaves out the comma after the last entry: with two keys, left drops to 1 and
    // a comma follows, then to 0 and none does.
    out += --left ? "},\n" : "}\n";
  }
  out += "}\n";
  return out;
}

// Always returns false so that flush can return its result directly. It leaves dirty_ set, which
// is what brings about the retry.
bool Settings::fail(const std::string& message) {
  // The frame loop flushes every frame: a lasting failure is logged once, not sixty times a second.
  if (message != lastError_) {
    log::error(message);
    lastError_ = message;
  }
  return false;
}

bool Settings::flush() {
  if (!dirty_) return true;
  std::string bytes = serialize();
  // Catches changes that cancelled out, such as a value set to 2 and back to 1 between flushes.
  if (written_ && *written_ == bytes) {
    dirty_ = false;
    return true;
  }

  const std::string where = "settings file \"" + path_ + "\" could not be written (";
  const std::filesystem::path folder = std::filesystem::path(path_).parent_path();

  if (setAsidePending_) {
    const std::string aside = path_ + ".damaged";
    // Has to happen before the final rename, which would replace the damaged file. If that file is
    // already gone there is nothing left to preserve, so ENOENT counts as done.
    if (std::rename(path_.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
      std::string cause = errnoText(errno);
      return fail(where + "cannot set the damaged file aside as \"" + aside + "\": " + cause + ")");
    }
    setAsidePending_ = false;
  }

  // A bare file name has no parent part and is written to the current folder.
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      return fail(where + "cannot create the folder \"" + folder.string() + "\": " + ec.message() +
                  ")");
    }
  }

  struct stat target {};
  bool targetExists = ::stat(path_.c_str(), &target) == 0;
  if (targetExists && S_ISDIR(target.st_mode)) return fail(where + "it is a folder)");

  // A leftover from an interrupted write is never read; it is simply replaced.
  const std::string tmp = path_ + ".tmp";
  if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
    std::string cause = errnoText(errno);
    return fail(where + "cannot remove the leftover \"" + tmp + "\": " + cause + ")");
  }
  // O_EXCL insists on creating a new file, so the write fails if something took the name after the
  // unlink. The process umask narrows the 0666.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    std::string cause = errnoText(errno);
    return fail(where + "cannot create \"" + tmp + "\": " + cause + ")");
  }
  // Keep the permissions the user gave the file.
  if (targetExists && S_ISREG(target.st_mode)) ::fchmod(fd, target.st_mode & 07777);

  // Each step names what failed; the cause is read from errno before anything can change it.
  std::string step;
  auto failed = [&](const char* what, const char* after = "") {
    std::string cause = errnoText(errno);
    step = std::string(what) + " \"" + tmp + "\"" + after + ": " + cause;
  };
  // The order matters: the data is synced before the rename, so that after a crash the real name
  // does not point at content that never reached the disk.
  if (!writeAll(fd, bytes)) {
    failed("cannot write");
  } else if (::fsync(fd) != 0) {
    failed("cannot sync");
  }
  // Runs after a failed write or sync as well, so the descriptor is released. The empty check
  // keeps the first failure as the one reported.
  if (::close(fd) != 0 && step.empty()) failed("cannot close");
  if (step.empty() && std::rename(tmp.c_str(), path_.c_str()) != 0)
    failed("cannot rename", " over it");

  if (!step.empty()) {
    ::unlink(tmp.c_str());
    return fail(where + step + ")");
  }
  syncFolder(folder);

  written_ = std::move(bytes);
  dirty_ = false;
  // Forgets the old failure, so the same problem is logged again if it returns after a good write.
  lastError_.clear();
  return true;
}

std::string Settings::defaultPath() {
  const std::string tail = "lamplight/settings.json";
  // Relative values are invalid by the XDG base directory rules and are ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return (std::filesystem::path(xdg) / tail).string();
  std::string home;
  // An empty HOME counts as unset. If the account lookup gives nothing either, home stays empty
  // and the result is a path relative to the current folder.
  if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  return (std::filesystem::path(home) / ".local/share" / tail).string();
}

}  // namespace engine
