// Small types that stand in for the game's components in the translator's tests. They register
// themselves in the member model (fixtures.cpp), as own types of the game.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/reflect.h"
#include "translator/localized_string.h"

namespace translator_test {

// A story component: text fields, a number, collections, a read-only property and a method.
struct Story {
  std::optional<std::string> textString;
  int count = 0;
  std::vector<std::string> names;
  engine::reflect::List<std::string> lines;
  std::vector<int> numbers;
  std::map<std::string, std::string> table;
  engine::reflect::Value anything;  // the untyped object: holds whatever a test puts there

  std::string title() const { return "judul"; }
  void ring() {}
};

// The engine's two label kinds: the displayed text is a property whose code runs on each access.
class PlainLabel {
 public:
  std::optional<std::string> getText() const {
    ++reads;
    return text_;
  }
  void setText(std::optional<std::string> text) {
    ++writes;
    text_ = std::move(text);
  }
  mutable int reads = 0;
  int writes = 0;

 private:
  std::optional<std::string> text_;
};

class RichLabel {
 public:
  // Fails with a standard error (not a member-model one) while `broken`.
  std::optional<std::string> getText() const;
  void setText(std::optional<std::string> text);
  bool broken = false;

 private:
  std::optional<std::string> text_;
};

// Mirrors the dialog manager: its lines are records held inline in an array.
struct DialogFixture {
  std::vector<AdTranslator::LocalizedString> localizedDialogs;
};

// Holds its lines through an untyped object, so that the array or single lines can be missing.
struct DialogHolder {
  engine::reflect::Value dialogs;
  std::vector<AdTranslator::LocalizedString>& brokenDialogs();  // always fails
};

// Static members, some carrying the translate mark (every one of them passes the checks).
struct MarkedStatics {
  static std::optional<std::string> title;           // marked, no path: the member is the place
  static std::vector<std::string> notices;           // marked "[Iter]"
  static std::vector<AdTranslator::LocalizedString> credits;  // marked "[Iter].localized"
  static std::optional<std::string> unmarked;        // not marked
  static void reset();
};

// A record whose type the member model describes as an array without an element type.
struct BrokenArray {};
struct BrokenArrayHolder {
  BrokenArray items;
};

}  // namespace translator_test
