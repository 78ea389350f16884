// The (component type, token path) pairs that scene translation applies, proven sound when the
// configuration is built: every pair, and every static member carrying the translate mark, must
// lead through readable and writable members to a text. The checks look at declared types only;
// no object is needed.
//
// A failing check throws std::runtime_error with one of these messages, and the configuration is
// not built:
//   "非法参数"                  the pair's type is missing
//   "非法类型"                  the path is missing or blank and the type is not text
//   "非法路径:" + path          a segment of the path is empty or blank
//   "错误的数组类型"            "[Iter]" on an array type without an element type
//   "不支持多个类型"            "[Iter]" on a type that is neither an array nor generic
//   "不可读写的property"        a property on the path cannot be both read and written
//   "不可读写的field"           a field on the path is a compile-time constant
//   "不合规范的使用 :" + member  a member on the path, or a marked member, is neither a field
//                               nor a property
//   "不合规范的 " + path        the path does not end at a text
//   "不可读写的field :" + field        a marked static field is a compile-time constant
//   "不可读写的property :" + property  a marked static property cannot be both read and written
// A path segment that names no member throws engine::reflect::MemberNotFound.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/type.h"

namespace AdTranslator {

class TranslatorConfig {
 public:
  using Pair = std::pair<const engine::reflect::Type*, std::optional<std::string>>;

  // Copies the pairs, then checks them and every marked static member; throws on the first
  // failure.
  explicit TranslatorConfig(const std::vector<Pair>& pairs);

  // The configuration's own copy of the pairs, in the order given.
  const std::vector<Pair>& Type2TokenPath() const { return type2TokenPath_; }

 private:
  void Check() const;
  static void CheckMember(const std::vector<Pair>& pairs);
  static void CheckAttribute();
  static void CheckToken(const engine::reflect::Type* type, const std::optional<std::string>& tokenPath);

  std::vector<Pair> type2TokenPath_;
};

}  // namespace AdTranslator
