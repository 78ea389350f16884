/*
 * Splits command messages into word and value, and finds the executor for a word in a table built
 * once.
 */
#include "publisher/CmdManager.h"

#include "publisher/EyePanel.h"
#include "publisher/ICmdExecutor.h"
#include "publisher/SetPlatform.h"

namespace AdEvent {

const std::vector<std::pair<std::string, std::unique_ptr<ICmdExecutor>>>& CmdManager::Executors() {
  // The table owns the executors and lives until the program ends, so the raw pointers from
  // TryGetExecutor stay valid.
  static const auto executors = [] {
    std::vector<std::pair<std::string, std::unique_ptr<ICmdExecutor>>> made;
    made.emplace_back(SetPlatform::Token.key, std::make_unique<SetPlatform>());
    made.emplace_back(EyePanel::Token.key, std::make_unique<EyePanel>());
    return made;
  }();
  return executors;
}

bool CmdManager::TryGetExecutor(std::string_view key, ICmdExecutor*& executor) {
  for (const auto& [word, made] : Executors())
    if (word == key) {
      executor = made.get();
      return true;
    }
  return false;
}

std::vector<CmdManager::Line> CmdManager::Lines(std::string_view message) {
  std::vector<Line> lines;
  std::size_t start = 0;
  // "A 1\r\nB 2" gives "A 1", an empty piece between the two breaks, and "B 2". The last piece
  // sets `start` to size + 1, which ends the loop.
  while (start <= message.size()) {
    std::size_t end = message.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = message.size();
    const std::string_view piece = message.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    const std::size_t space = piece.find(' ');
    if (space == std::string_view::npos) continue;
    lines.push_back({std::string(piece.substr(0, space)), std::string(piece.substr(space + 1))});
  }
  return lines;
}

}  // namespace AdEvent
