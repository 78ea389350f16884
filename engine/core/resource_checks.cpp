/*
 * Two function-local maps, each built on first use and so ready whenever registration code runs,
 * lead from a type name to a kind and from a kind to its check.
 */
#include "engine/core/resource_checks.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, ResourceCheck>& checks() {
  static std::map<std::string, ResourceCheck> all;
  return all;
}

std::map<std::string, std::string>& types() {
  static std::map<std::string, std::string> all;
  return all;
}

}  // namespace

void addResourceCheck(const std::string& kind, ResourceCheck check) {
  checks()[kind] = std::move(check);
}

const ResourceCheck* resourceCheck(const std::string& kind) {
  auto it = checks().find(kind);
  // Map entries stay in place, so the pointer outlasts later registrations; replacing this kind's
  // check changes what it points to.
  return it == checks().end() ? nullptr : &it->second;
}

void addResourceType(const std::string& typeName, const std::string& kind) {
  types()[typeName] = kind;
}

std::string resourceKindOfType(const std::string& typeName) {
  auto it = types().find(typeName);
  return it == types().end() ? std::string() : it->second;
}

}  // namespace engine
