// A native command's executor: runs the command with the value that followed its word.
//
// Execute throws std::invalid_argument when a part of the value is not what the command takes
// (AutoAdSettings then stops the message there and reports it); a value of the wrong number of
// parts is reported by the executor itself with the line "Invalid Cmd:\n{word} {value}" and
// changes nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/sales_platform.h"

namespace AdEvent {

class ICmdExecutor {
 public:
  virtual ~ICmdExecutor() = default;
  virtual void Execute(const std::string& value) = 0;

 protected:
  // The pieces of a value between single spaces: two spaces in a row make an empty part, and a
  // split always gives at least one part.
  static std::vector<std::string> Parts(std::string_view value);
  // "True" or "False" in any mix of case, blanks around it ignored.
  static bool ParseTruth(const std::string& part);
  // A member name of the sales platforms in exact case, or a whole number in decimal (kept as
  // it is, even when it names no platform).
  static engine::ads::SalesPlatform ParsePlatform(const std::string& part);
  // Logs the error "Invalid Cmd:\n{word} {value}".
  static void Invalid(const std::string& word, const std::string& value);
};

}  // namespace AdEvent
