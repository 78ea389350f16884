/*
 * Proves token paths by walking declared types. The constructor copies the pairs, then checks them
 * and after them the marked static members; both routes end in CheckToken, which follows a path
 * one segment at a time. A failure leaves by exception, so a constructed configuration has passed
 * its checks.
 */
#include "translator/translator_config.h"

#include <stdexcept>

#include "translator/translate_attribute.h"
#include "translator/translator_manager.h"
#include "translator/translator_utils.h"
#include "translator/white_space.h"

namespace AdTranslator {
namespace {

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

}  // namespace

TranslatorConfig::TranslatorConfig(const std::vector<Pair>& pairs) : type2TokenPath_(pairs) { Check(); }

void TranslatorConfig::Check() const {
  CheckMember(type2TokenPath_);
  CheckAttribute();
}

void TranslatorConfig::CheckMember(const std::vector<Pair>& pairs) {
  for (const auto& [type, tokenPath] : pairs) CheckToken(type, tokenPath);
}

void TranslatorConfig::CheckAttribute() {
  for (const engine::reflect::Member* member : TranslatorUtils::MarkedStaticMembers()) {
    // The dereference relies on MarkedStaticMembers returning only members that carry this mark.
    const TranslateAttribute& mark = *member->mark<TranslateAttribute>();
    if (member->isField()) {
      if (member->isConstant()) fail("不可读写的field :" + member->toString());
    } else if (member->isProperty()) {
      if (!member->canRead() || !member->canWrite()) fail("不可读写的property :" + member->toString());
    } else {
      fail("不合规范的使用 :" + member->toString());
    }
    // CheckToken looks only at what lies below the given type, so the marked member's own access
    // had to be checked above.
    CheckToken(member->valueType(), mark.TokenPath());
  }
}

void TranslatorConfig::CheckToken(const engine::reflect::Type* type, const std::optional<std::string>& tokenPath) {
  if (!type) fail("非法参数");
  if (!tokenPath || isBlank(*tokenPath)) {
    if (type->isText()) return;
    fail("非法类型");
  }
  const std::vector<std::string> segments = TranslatorUtils::SplitPath(*tokenPath);
  // Blank segments are looked for before the walk starts, so "a..b" is reported as a bad path even
  // when "a" names no member.
  for (const std::string& segment : segments)
    if (isBlank(segment)) fail("非法路径:" + *tokenPath);

  const engine::reflect::Type* current = type;
  for (const std::string& segment : segments) {
    // "[Iter]" steps from a container type to its element type without a member lookup. For
    // "localizedDialogs.[Iter].localized" the walk goes from the member's type to its element
    // type, then to the type of "localized", which must be text.
    if (segment == TranslatorManager::IterToken) {
      if (current->isArray()) {
        current = current->elementType();
        if (!current) fail("错误的数组类型");
      } else if (current->isGeneric() && current->firstTypeArgument()) {
        current = current->firstTypeArgument();
      } else {
        fail("不支持多个类型");
      }
      continue;
    }
    const auto found = current->instanceLookup(segment);
    if (found.empty()) throw engine::reflect::MemberNotFound(current->name(), segment);
    const engine::reflect::Member& member = *found.front();
    if (member.isProperty()) {
      if (!member.canRead() || !member.canWrite()) fail("不可读写的property");
    } else if (member.isField()) {
      if (member.isConstant()) fail("不可读写的field");
    } else {
      fail("不合规范的使用 :" + member.toString());
    }
    current = member.valueType();
    // Fields and properties always declare a value type; a member model entry without one
    // cannot lead anywhere.
    if (!current) fail("不合规范的 " + *tokenPath);
  }
  if (!current->isText()) fail("不合规范的 " + *tokenPath);
}

}  // namespace AdTranslator
