/*
 * Turns an object, a type or a pair of functions into one readable and writable place. The
 * constructors resolve the member or keep the functions, and a failed lookup throws to the caller.
 * GetValue and SetValue then switch on type_: the GS branch calls the stored functions with
 * source_, the Reflect branch goes through info_. Whatever a getter, setter or member throws there
 * is caught and turned into a log line by the helpers at the top.
 */
#include "translator/gs_container.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"

namespace AdTranslator {
namespace {

using engine::reflect::Member;
using engine::reflect::MemberNotFound;
using engine::reflect::MissingObject;
using engine::reflect::Value;

// An exception_ptr gives no access to the object it holds, so the exception is thrown again here
// and caught by type to reach its message.
std::string describeError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

std::string memberText(const Member* member) { return member ? member->toString() : std::string(); }

// "{source} 调用 getter : {function} 时发生以下错误:\n{error}"
void logFunctionError(const Value& source, const char* which, const std::string& function,
                      std::exception_ptr error) {
  engine::log::info(source.toString() + " 调用 " + which + " : " + function + " 时发生以下错误:\n" +
                    describeError(error));
}

// "{source} 调用 {member} 的 GetValue 时发生以下错误:\n{error}"
void logMemberError(const Value& source, const Member* member, const char* operation,
                    std::exception_ptr error) {
  engine::log::info(source.toString() + " 调用 " + memberText(member) + " 的 " + operation +
                    " 时发生以下错误:\n" + describeError(error));
}

// When a lookup yields several members, the first one wins.
const Member* firstOf(const std::vector<const Member*>& found, const std::string& typeName,
                      const std::string& token) {
  if (found.empty()) throw MemberNotFound(typeName, token);
  return found.front();
}

}  // namespace

GSContainer::GSContainer(Value source, std::string token)
    : source_(std::move(source)), token_(std::move(token)) {
  // Has to come before the next line, which dereferences the source's type. The message reads
  // token_ because the parameter has already been moved from.
  if (source_.missing()) throw MissingObject("no object to find member \"" + *token_ + "\" on");
  const engine::reflect::Type& type = *source_.type();
  info_ = firstOf(type.instanceLookup(*token_), type.name(), *token_);
}

GSContainer::GSContainer(const engine::reflect::Type* type, std::string token) : token_(std::move(token)) {
  if (!type) throw MissingObject("no type to find static member \"" + *token_ + "\" on");
  info_ = firstOf(type->staticLookup(*token_), type->name(), *token_);
}

// source_ stays missing, and info_ keeps the address of the caller's member, which must outlive
// this container.
GSContainer::GSContainer(const Member& member) : token_(member.name()), info_(&member) {}

GSContainer::GSContainer(Value source, Getter getter, Setter setter, std::string text)
    : source_(std::move(source)),
      type_(GSType::GS),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      text_(std::move(text)) {}

Value GSContainer::GetValue() const {
  switch (type_) {
    case GSType::GS:
      try {
        // An empty getter takes the same catch as one that throws, so both end in a log line and a
        // missing value.
        if (!getter_) throw std::bad_function_call();
        return getter_(source_);
      } catch (...) {
        logFunctionError(source_, "getter", text_, std::current_exception());
        return {};
      }
    case GSType::Reflect:
      // Returns without a log line: having nothing readable here is not treated as an error.
      if (!info_ || !(info_->isField() || info_->isProperty())) return {};
      try {
        return info_->read(source_);
      } catch (...) {
        logMemberError(source_, info_, "GetValue", std::current_exception());
        return {};
      }
  }
  throw std::out_of_range("GSContainer has an unknown GSType");
}

void GSContainer::SetValue(const Value& value) const {
  switch (type_) {
    case GSType::GS:
      try {
        if (!setter_) throw std::bad_function_call();
        setter_(source_, value);
      } catch (...) {
        logFunctionError(source_, "setter", text_, std::current_exception());
      }
      return;
    case GSType::Reflect:
      if (!info_ || !(info_->isField() || info_->isProperty())) return;
      try {
        info_->write(source_, value);
      } catch (...) {
        logMemberError(source_, info_, "SetValue", std::current_exception());
      }
      return;
  }
  throw std::out_of_range("GSContainer has an unknown GSType");
}

std::string GSContainer::ToString() const {
  return "Source: " + source_.toString() + ", Token: " + token_.value_or("") + ", Info: " + memberText(info_);
}

}  // namespace AdTranslator
