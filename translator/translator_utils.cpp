/*
 * Expands token paths into member containers lazily and feeds the texts they reach to the lookup.
 * A path is cut into segments, then a coroutine walks the object depth first and yields one
 * container per place. VisitTexts runs that walk for each configured pair whose component is
 * present, and Translate writes each result back through the container just yielded, before the
 * walk moves on. Marked static members with a token path take the same walk, starting from the
 * member's value.
 */
#include "translator/translator_utils.h"

#include <utility>

#include "engine/core/scene_object.h"
#include "translator/translate_attribute.h"
#include "translator/translator_manager.h"

namespace AdTranslator {
namespace {

using engine::reflect::Member;
using engine::reflect::Value;

// A GS container for element `index` of a text array or list. The count is not trusted across
// calls: the getter and setter go through the collection's bounds-checked access, so a
// collection that shrank makes them fail (and the container log it) instead of reading past it.
GSContainer elementContainer(const Value& collection, std::size_t index) {
  // Both accessors capture the index by value, because the container outlives this call.
  return GSContainer(
      collection,
      [index](const Value& source) { return source.type()->collection()->get(source.address(), index); },
      [index](const Value& source, const Value& value) {
        source.type()->collection()->set(source.address(), index, value);
      },
      collection.type()->name() + "[" + std::to_string(index) + "]");
}

// The parameters are taken by value so that they live in the coroutine frame: the body first runs
// at MoveNext, when a caller's temporaries may be gone.
Walk<GSContainer> packObjectWalk(Value obj, std::string tokenPath) {
  const std::vector<std::string> segments = TranslatorUtils::SplitPath(tokenPath);
  // SplitPath returns at least one segment, even for an empty path, so this cannot wrap below
  // zero.
  const std::size_t last = segments.size() - 1;
  // Each entry pairs a value with the index of the segment still to be applied to it. For
  // "localizedDialogs.[Iter].localized" last is 2: the object enters with 0, the array with 1 and
  // its elements with 2, where the member is yielded.
  std::vector<std::pair<Value, std::size_t>> stack;
  stack.emplace_back(std::move(obj), 0);
  while (!stack.empty()) {
    // Moved out before the pop, since the pop destroys the entry and later pushes may reallocate
    // the stack.
    const Value o = std::move(stack.back().first);
    const std::size_t t = stack.back().second;
    stack.pop_back();
    if (o.missing()) continue;
    const bool iter = segments[t] == TranslatorManager::IterToken;
    if (t == last) {
      if (iter) {
        if (o.isTextArray() || o.isTextList()) {
          // The count is read again before each element: a list that grows while it is walked
          // yields its new elements too.
          const auto& ops = *o.type()->collection();
          for (std::size_t i = 0; i < ops.size(o.address()); ++i) co_yield elementContainer(o, i);
        }
      } else {
        co_yield GSContainer(o, segments[t]);
      }
    } else if (iter) {
      engine::reflect::forEachElement(o, [&](const Value& element) { stack.emplace_back(element, t + 1); });
    } else {
      const GSContainer container(o, segments[t]);
      stack.emplace_back(container.GetValue(), t + 1);
    }
  }
}

Walk<GSContainer> packAttributeWalk() {
  for (const Member* member : TranslatorUtils::MarkedStaticMembers()) {
    // Dereferenced without a test because MarkedStaticMembers returns only members that carry the
    // mark.
    const TranslateAttribute& mark = *member->mark<TranslateAttribute>();
    GSContainer container(*member);
    if (!mark.HasToken()) {
      co_yield container;
      continue;
    }
    for (const GSContainer& place : TranslatorUtils::PackObject(container.GetValue(), *mark.TokenPath()))
      co_yield place;
  }
}

}  // namespace

std::vector<std::string> TranslatorUtils::SplitPath(std::string_view path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find('.', start);
    if (end == std::string_view::npos) {
      segments.emplace_back(path.substr(start));
      return segments;
    }
    segments.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
}

Sequence<GSContainer> TranslatorUtils::PackObject(Value obj, std::string tokenPath) {
  return Sequence<GSContainer>([obj = std::move(obj), tokenPath = std::move(tokenPath)] {
    // The walk gets its own copies of the captures, so each new walk starts again from the same
    // object and path.
    return packObjectWalk(obj, tokenPath);
  });
}

Sequence<GSContainer> TranslatorUtils::PackType(const engine::reflect::Type* type, std::string tokenPath) {
  const std::size_t dot = tokenPath.find('.');
  const std::string first = tokenPath.substr(0, dot);
  // The test is needed because npos + 1 wraps to 0, which would hand on the whole path again.
  const std::string rest = dot == std::string::npos ? std::string() : tokenPath.substr(dot + 1);
  const GSContainer container(type, first);
  return PackObject(container.GetValue(), rest);
}

Sequence<GSContainer> TranslatorUtils::PackAttribute() {
  return Sequence<GSContainer>([] { return packAttributeWalk(); });
}

void TranslatorUtils::VisitTexts(const engine::SceneObject& object,
                                 const std::function<void(const TextPlace&)>& visit) {
  for (const TranslatorConfig::Pair& pair : TranslatorManager::Config().Type2TokenPath()) {
    engine::Component* component = object.getComponent(*pair.first);
    if (!component) continue;
    for (const GSContainer& container : PackObject(Value::ref(component), pair.second.value_or(""))) {
      std::string text;
      if (container.TryGet(text)) visit(TextPlace{*component, pair, container, text});
    }
  }
}

void TranslatorUtils::Translate(const engine::Handle<engine::SceneObject>& object) {
  const engine::SceneObject* target = object.get();
  if (!target || target->destroying()) return;
  VisitTexts(*target, [](const TextPlace& place) {
    // The dereference relies on GetString returning a text for every present source.
    place.container.SetValue(Value::of(*TranslatorManager::GetString(place.text)));
  });
}

std::optional<std::string> TranslatorUtils::Translate(const std::optional<std::string>& text) {
  return TranslatorManager::GetString(text);
}

std::vector<const Member*> TranslatorUtils::MarkedStaticMembers() {
  std::vector<const Member*> marked;
  for (const engine::reflect::Type* type : engine::reflect::Registry::instance().ownTypes())
    for (const Member* member : type->staticMembers())
      if (member->mark<TranslateAttribute>()) marked.push_back(member);
  return marked;
}

}  // namespace AdTranslator
