/*
 * Gives the fixture types their failing accessors and resettable statics, and describes the types
 * to the member model. The description runs while the program's statics are initialized, so the
 * tests can look members up by name without calling anything first. The labels and the dialog
 * holder throw on demand or on each call, which lets a test see how a failing member is handled.
 * The static members are shared by the whole program, so a test that needs known values calls
 * reset() beforehand.
 */
#include "tests/translator/fixtures.h"

#include <memory>
#include <stdexcept>

#include "translator/translate_attribute.h"

namespace translator_test {

using AdTranslator::LocalizedString;
using AdTranslator::TranslateAttribute;
namespace reflect = engine::reflect;

std::optional<std::string> RichLabel::getText() const {
  if (broken) throw std::logic_error("markup not parsed");
  return text_;
}
void RichLabel::setText(std::optional<std::string> text) {
  // One flag gives two kinds of exception: reading throws std::logic_error, writing throws the
  // member model's own Error. The throw comes before the assignment, so the old text stays.
  if (broken) throw reflect::Error("label is locked");
  text_ = std::move(text);
}

std::vector<LocalizedString>& DialogHolder::brokenDialogs() { throw reflect::Error("dialogs not loaded"); }

std::optional<std::string> MarkedStatics::title;
std::vector<std::string> MarkedStatics::notices;
std::vector<LocalizedString> MarkedStatics::credits;
std::optional<std::string> MarkedStatics::unmarked;

// Sets all four members, so nothing written by an earlier test is left over; unmarked ends up
// without a value, not with an empty string.
void MarkedStatics::reset() {
  title = "pemberitahuan";
  notices = {"satu", "dua"};
  credits = {LocalizedString{"pembuat"}, LocalizedString{"penerbit"}};
  unmarked.reset();
}

namespace {
// The lambda is called on the spot, and the bool exists only to have an initializer that runs it.
const bool registered = [] {
  reflect::Class<Story>("Story")
      .field("textString", &Story::textString)
      .field("count", &Story::count)
      .field("names", &Story::names)
      .field("lines", &Story::lines)
      .field("numbers", &Story::numbers)
      .field("table", &Story::table)
      .field("anything", &Story::anything)
      .property("title", &Story::title)
      .method("ring", &Story::ring);
  reflect::Class<PlainLabel>("PlainLabel")
      .property("text", &PlainLabel::getText, &PlainLabel::setText);
  reflect::Class<RichLabel>("RichLabel")
      .property("text", &RichLabel::getText, &RichLabel::setText)
      .field("broken", &RichLabel::broken);
  reflect::Class<DialogFixture>("DialogFixture").field("localizedDialogs", &DialogFixture::localizedDialogs);
  reflect::Class<DialogHolder>("DialogHolder")
      .field("dialogs", &DialogHolder::dialogs)
      .property("brokenDialogs", &DialogHolder::brokenDialogs);
  // A mark belongs to the static field named just before it, so the order of the chain matters:
  // moving "unmarked" in front of a mark() call would mark it.
  reflect::Class<MarkedStatics>("MarkedStatics")
      .staticField("title", &MarkedStatics::title)
      .mark(std::make_shared<TranslateAttribute>())
      .staticField("unmarked", &MarkedStatics::unmarked)
      .staticField("notices", &MarkedStatics::notices)
      .mark(std::make_shared<TranslateAttribute>("[Iter]"))
      .staticField("credits", &MarkedStatics::credits)
      .mark(std::make_shared<TranslateAttribute>("[Iter].localized"));

  reflect::detail::setKind(reflect::TypeTraits<BrokenArray>::type(), reflect::TypeKind::Array, "broken[]");
  reflect::Class<BrokenArrayHolder>("BrokenArrayHolder").field("items", &BrokenArrayHolder::items);
  return true;
}();
}  // namespace

}  // namespace translator_test
