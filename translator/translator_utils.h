// Packing: turning an object and a token path into the member access containers of the text
// places that the path names.
//
// A token path is member names and the token "[Iter]" (TranslatorManager::IterToken) separated by
// full stops:
//  - a member name that is not last steps to the value of that member (looked up on the most
//    derived type of the object reached);
//  - "[Iter]" that is not last steps to each element of a collection;
//  - a last member name is itself the place;
//  - a last "[Iter]" makes each element of an array or list of texts a place.
// "text" is the member text of the object; "localizedDialogs.[Iter].localized" is the member
// localized of each element of the array localizedDialogs.
//
// The sequences are computed while they are walked, so a caller may read and write through each
// container before the next one is made. Order: elements reached by a middle "[Iter]" come out
// last element first (they are pushed on a stack in order); elements of a text array or list at
// the end come out in ascending index order. Missing values on the way yield nothing; values of
// the wrong kind where "[Iter]" stands yield nothing, silently; a member name that the object's
// type lacks ends the walk with MemberNotFound.
//
// Translation of scene objects: Translate(object) replaces, in place, every configured text of
// the components of that one scene object (TranslatorManager::Config, in list order) by its
// translation. For each (type, token path) pair it takes the first component of that type or a
// derived one on the object itself, enabled or not (children are never looked at), and walks
// PackObject on it with the path; each place whose value is a present text is written back
// translated. Dialog lines therefore come out last line first.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/reflect.h"
#include "translator/gs_container.h"
#include "translator/sequence.h"
#include "translator/translator_config.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace AdTranslator {

// One configured text place of a scene object, as Translate visits it.
struct TextPlace {
  const engine::Component& component;      // the component that holds it
  const TranslatorConfig::Pair& pair;      // the configuration row that reached it
  const GSContainer& container;            // reads and writes the place
  const std::string& text;                 // its present text
};

class TranslatorUtils {
 public:
  TranslatorUtils() = delete;

  // Translates the configured texts of `object`'s own components. A missing object, or one
  // being destroyed, is left alone. Throws TranslatorUnavailable when the registry could not be
  // set up, and MemberNotFound when a path names a member that a component lacks (the pairs
  // after it are then not applied).
  static void Translate(const engine::Handle<engine::SceneObject>& object);
  // The registry's translation of one text (TranslatorManager's lookup).
  static std::optional<std::string> Translate(const std::optional<std::string>& text);

  // Visits, in the order Translate works, every configured place of `object` that holds a
  // present text. `visit` may write through the place's container before the next place is
  // made. Throws as Translate does.
  static void VisitTexts(const engine::SceneObject& object, const std::function<void(const TextPlace&)>& visit);

  // The places that `tokenPath` names on `obj`.
  static Sequence<GSContainer> PackObject(engine::reflect::Value obj, std::string tokenPath);
  // The places that `tokenPath` names starting at a static member of `type`: the member named by
  // the first segment is read at once, during this call; the rest of the path is walked lazily
  // from its value. Throws MissingObject / MemberNotFound at once for a bad type or first segment.
  static Sequence<GSContainer> PackType(const engine::reflect::Type* type, std::string tokenPath);
  // The text places of every static member of the game's own types that carries the translate
  // mark, in the member model's order (types by name, members as registered).
  static Sequence<GSContainer> PackAttribute();

  // The static members of the game's own types that carry the translate mark, in that order.
  static std::vector<const engine::reflect::Member*> MarkedStaticMembers();

  // `path` cut at every full stop; empty segments are kept.
  static std::vector<std::string> SplitPath(std::string_view path);
};

}  // namespace AdTranslator
