/*
 * Turns a replay's run settings and expected log lines into line-based text and reads such text
 * back. The reader cuts each line into its first word and the rest, lets the word choose the
 * field, and stops at the first line it cannot accept. A repeated `resources` or `log` adds to its
 * list in file order, while any other repeated entry replaces the earlier value. Log texts go
 * through the quoting pair, which keeps a text with line breaks on one line.
 */
#include "tools/route/expectations.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace lamplight::route {

namespace fs = std::filesystem;

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\')
      out += std::string("\\") + c;
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out + "\"";
}

std::optional<std::string> unquote(std::string_view line, std::size_t& pos, std::string& error) {
  std::string text;
  // The opening quote is skipped unchecked, so the caller has to make sure that `pos` is on one.
  for (++pos; pos < line.size(); ++pos) {
    const char c = line[pos];
    if (c == '"') {
      ++pos;
      return text;
    }
    if (c != '\\') {
      text += c;
      continue;
    }
    // A backslash that ends the line gives '\0' here and so falls through to the unknown escape,
    // with `pos` still on the backslash.
    const char e = pos + 1 < line.size() ? line[pos + 1] : '\0';
    if (e == 'n')
      text += '\n';
    else if (e == 't')
      text += '\t';
    else if (e == '"' || e == '\\')
      text += e;
    else {
      error = std::string("unknown escape \\") + (e ? std::string(1, e) : std::string()) +
              " (write \\\", \\\\, \\n or \\t)";
      return std::nullopt;
    }
    // Passes the backslash; the loop's own step then passes the escape letter.
    ++pos;
  }
  error = "the text in double quotes has no closing \"";
  return std::nullopt;
}

std::string expectationsText(const Expectations& e, const std::vector<std::string>& comment) {
  std::ostringstream out;
  for (const std::string& c : comment) out << "# " << c << "\n";
  out << "scene " << e.scene << "\n";
  out << "fps " << e.fps << "\n";
  out << "seed " << e.seed << "\n";
  out << "size " << e.width << "x" << e.height << "\n";
  for (const fs::path& r : e.resources) out << "resources " << r.generic_string() << "\n";
  out << "settings " << (e.settings.empty() ? std::string("new") : e.settings.generic_string())
      << "\n";
  if (!e.language.empty()) out << "language " << e.language << "\n";
  for (const std::string& line : e.log) out << "log " << route::quoted(line) << "\n";
  out << "end " << e.end << "\n";
  return out.str();
}

std::optional<Expectations> readExpectations(const fs::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot read the expectations";
    return std::nullopt;
  }
  // Made absolute so that the paths built from it hold whatever the working directory is later.
  // With the file in /a/run, `resources ../res` becomes /a/res.
  const fs::path folder = fs::absolute(file).parent_path();
  Expectations e;
  bool ended = false;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // The binary stream can leave the carriage return of a CRLF line end in place.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto bad = [&](const std::string& problem) {
      error = file.string() + ":" + std::to_string(number) + ": " + problem;
      return std::nullopt;
    };
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    const std::size_t space = line.find(' ', start);
    const std::string word =
        line.substr(start, space == std::string::npos ? std::string::npos : space - start);
    // Taken as it stands after one space: further or trailing spaces belong to the value, and so
    // does a later '#'.
    std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    // The end check refuses trailing text: for "60fps" parsing stops at the 'f'. The wide type
    // lets the range test come before the caller narrows the value.
    auto whole = [&](long long low, long long high, long long& v) {
      auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
      return !rest.empty() && ec == std::errc() && p == rest.data() + rest.size() && v >= low &&
             v <= high;
    };
    long long v = 0;
    if (word == "scene") {
      e.scene = rest;
    } else if (word == "fps") {
      if (!whole(1, 1000, v))
        return bad("fps must be a whole number from 1 to 1000, not \"" + rest + "\"");
      e.fps = static_cast<int>(v);
    } else if (word == "seed") {
      if (!whole(0, 4294967295LL, v))
        return bad("the seed must be a whole number, not \"" + rest + "\"");
      e.seed = static_cast<std::uint32_t>(v);
    } else if (word == "size") {
      const std::size_t x = rest.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos ||
          std::from_chars(rest.data(), rest.data() + x, w).ec != std::errc() ||
          std::from_chars(rest.data() + x + 1, rest.data() + rest.size(), h).ec != std::errc() ||
          w <= 0 || h <= 0)
        return bad("expected the size as WxH, not \"" + rest + "\"");
      e.width = w;
      e.height = h;
    } else if (word == "resources") {
      e.resources.push_back((folder / rest).lexically_normal());
    } else if (word == "settings") {
      e.settings = rest == "new" ? fs::path() : (folder / rest).lexically_normal();
    } else if (word == "language") {
      e.language = rest;
    } else if (word == "log") {
      std::size_t pos = 0;
      std::string problem;
      if (rest.empty() || rest[0] != '"') return bad("a log line is written in double quotes");
      auto text = unquote(rest, pos, problem);
      if (!text) return bad(problem);
      // For `"a" b` unquote leaves `pos` at 3 of 5, so the line is refused; a trailing space is
      // refused too.
      if (pos != rest.size()) return bad("nothing may follow the log line's closing quote");
      e.log.push_back(*text);
    } else if (word == "end") {
      e.end = rest;
      ended = true;
    } else {
      return bad("unknown entry \"" + word +
                 "\" (scene, fps, seed, size, resources, settings, language, log, end)");
    }
  }
  // The other entries may be left out and then keep the struct's defaults.
  if (!ended) {
    error = file.string() + ": no \"end\" line names the scene the run ends in";
    return std::nullopt;
  }
  return e;
}

}  // namespace lamplight::route
