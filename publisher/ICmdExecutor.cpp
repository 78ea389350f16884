/*
 * Helpers shared by the command executors: Parts splits a value, the Parse functions turn one part
 * into a typed value or throw, and Invalid logs a value with the wrong number of parts. The
 * messages thrown quote the offending part, shortened by shown.
 */
#include "publisher/ICmdExecutor.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/text/utf8.h"

namespace AdEvent {
namespace {

bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\0';
}

// Folds only A to Z, so the result does not depend on the locale; bytes outside ASCII must match
// exactly.
bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A part as error messages show it: at most 60 bytes, cut at a character boundary.
std::string shown(const std::string& part) {
  if (part.size() <= 60) return "\"" + part + "\"";
  return "\"" + std::string(engine::text::prefix(part, 60)) + "\"...";
}

}  // namespace

// Each space ends a part, and what follows the last space is a part even when empty: "a  b" gives
// "a", "", "b"; "a " gives "a", ""; and "" gives "".
std::vector<std::string> ICmdExecutor::Parts(std::string_view value) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t space = value.find(' ', start);
    if (space == std::string_view::npos) {
      parts.emplace_back(value.substr(start));
      return parts;
    }
    parts.emplace_back(value.substr(start, space - start));
    start = space + 1;
  }
}

bool ICmdExecutor::ParseTruth(const std::string& part) {
  // Trimming moves the ends of a view and copies nothing; part itself stays whole for the error
  // message. " TRUE\n" reads as true, while a part of blanks ends up empty and throws.
  std::string_view t(part);
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && blank(t.back())) t.remove_suffix(1);
  if (sameLetters(t, "true")) return true;
  if (sameLetters(t, "false")) return false;
  throw std::invalid_argument(shown(part) + " is not a truth value (True or False)");
}

engine::ads::SalesPlatform ICmdExecutor::ParsePlatform(const std::string& part) {
  // Unlike ParseTruth, this passes the part on untrimmed.
  if (auto platform = engine::ads::parseSalesPlatform(part)) return *platform;
  throw std::invalid_argument(shown(part) + " is not a sales platform (" +
                              engine::ads::salesPlatformNames() + ", or a number)");
}

void ICmdExecutor::Invalid(const std::string& word, const std::string& value) {
  engine::log::error(fmt::format("Invalid Cmd:\n{0} {1}", word, value));
}

}  // namespace AdEvent
