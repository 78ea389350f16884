/*
 * Keeps the run-time descriptions of C++ types and the values that travel through them. The
 * Registry owns one Type per type id and finds it by id or registered name; a Type answers for its
 * members, enum names and base chain, and a Member reads, writes or calls through the functions
 * stored in it. A Value pairs a Type with a scalar, a text, a plain pointer or a shared copy, and
 * the TypeTraits writers turn it back into a C++ field or throw an Error. The helpers at the end
 * walk collections and find required members left unfilled.
 */
#include "engine/reflect/reflect.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace engine::reflect {

MemberNotFound::MemberNotFound(const std::string& typeName, const std::string& memberName)
    : Error("member not found: " + typeName + " has no member named \"" + memberName + "\""),
      member_(memberName) {}

// ---- Member ----------------------------------------------------------------------------------

Value Member::read(const Value& object) const {
  if (!getter_)
    throw Error("member " + toString() + " of " + declaring_->name() + " cannot be read");
  return getter_(object);
}

void Member::write(const Value& object, const Value& value) const {
  if (!setter_)
    throw Error("member " + toString() + " of " + declaring_->name() + " cannot be written");
  setter_(object, value);
}

// The argument is handed to the invoker as it comes, null included; only the presence of an
// invoker is checked here.
Value Member::call(const Value& object, const Value* argument) const {
  if (!invoker_)
    throw Error("member " + toString() + " of " + declaring_->name() + " is not a method");
  return invoker_(object, argument);
}

// The text used in the errors above. A method jump with a float parameter and no value type reads
// "void jump(float)".
std::string Member::toString() const {
  const std::string typeName = valueType_ ? valueType_->name() : "void";
  switch (kind_) {
    case MemberKind::Method:
      return typeName + " " + name_ + "(" + (parameterType_ ? parameterType_->name() : "") + ")";
    case MemberKind::Event:
      return "event " + name_;
    case MemberKind::NestedType:
      return valueType_ ? valueType_->name() : name_;
    default:
      return typeName + " " + name_;
  }
}

// ---- Type ------------------------------------------------------------------------------------

bool Type::derivesFrom(const Type& other) const {
  // The walk begins at this type, so a type derives from itself. Comparing addresses is enough
  // because the registry keeps a single Type per type id.
  for (const Type* t = this; t; t = t->base_)
    if (t == &other) return true;
  return false;
}

bool Type::isReference() const {
  // Text is not in this list, so strings count as values along with numbers, bools and enums.
  switch (kind_) {
    case TypeKind::Class:
    case TypeKind::Array:
    case TypeKind::List:
    case TypeKind::Map:
      return true;
    default:
      return false;
  }
}

// Several members may share a name, so all matches are returned, in the order eachInstanceMember
// visits them; instanceMember() takes the first.
std::vector<const Member*> Type::instanceLookup(const std::string& name) const {
  std::vector<const Member*> found;
  eachInstanceMember([&](const Member& m) {
    if (m.name_ == name) found.push_back(&m);
  });
  return found;
}

// Unlike the instance look-up, this searches only the type's own members and does not go on to its
// bases.
std::vector<const Member*> Type::staticLookup(const std::string& name) const {
  std::vector<const Member*> found;
  for (auto& m : members_)
    if (m->static_ && m->name_ == name) found.push_back(m.get());
  return found;
}

std::vector<const Member*> Type::staticMembers() const {
  std::vector<const Member*> found;
  for (auto& m : members_)
    if (m->static_) found.push_back(m.get());
  return found;
}

const Member& Type::instanceMember(const std::string& name) const {
  auto found = instanceLookup(name);
  if (found.empty()) throw MemberNotFound(name_, name);
  return *found.front();
}

std::vector<const Member*> Type::instanceMembers() const {
  std::vector<const Member*> found;
  eachInstanceMember([&](const Member& m) { found.push_back(&m); });
  return found;
}

// When two names share a value, the first entry wins. The pointer leads into the type's own table,
// so it must not outlive a change to that table.
const std::string* Type::enumName(long long value) const {
  for (auto& [n, v] : enumValues_)
    if (v == value) return &n;
  return nullptr;
}

const long long* Type::enumValue(const std::string& name) const {
  for (auto& [n, v] : enumValues_)
    if (n == name) return &v;
  return nullptr;
}

// A named value is accepted for any enum; combinations only for flags. With flags 1, 2 and 4 the
// mask is 7, so 5 passes and 8 fails, because 8 & ~7 is 8. Zero passes for flags even without a
// name, and a negative value passes only if it is named.
bool Type::enumAccepts(long long value) const {
  if (enumName(value)) return true;
  if (!flags_) return false;
  long long all = 0;
  for (auto& [n, v] : enumValues_) all |= v;
  return value >= 0 && (value & ~all) == 0;
}

// Climbs the base chain, converting the pointer at each step, because a base part may lie at
// another address than the whole object. The target test comes before the step, so asking for the
// type itself returns the pointer unchanged. A target outside the chain gives null.
void* Type::upcast(void* object, const Type& target) const {
  if (!object) return nullptr;
  const Type* t = this;
  void* p = object;
  while (t) {
    if (t == &target) return p;
    if (!t->base_) break;
    p = t->toBase_(p);
    t = t->base_;
  }
  return nullptr;
}

// Falls back to this type when there is no object, no way to ask for its real type, or when that
// type was never registered. The registered_ test is needed because find() also returns types that
// were made but not yet named.
const Type& Type::dynamicType(const void* object) const {
  if (!object || !dynamicId_) return *this;
  const Type* derived = Registry::instance().find(dynamicId_(object));
  return derived && derived->registered_ ? *derived : *this;
}

// Looks up the dynamic type itself. Value::reference() already has it and uses the two-argument
// form, which saves a second look-up.
void* Type::mostDerived(void* object) const {
  if (!object || !mostDerived_) return object;
  return mostDerived(object, dynamicType(object));
}

// The nearest type with a describe_ function wins, starting here and going up the bases; with
// none, the text is the type's name.
std::string Type::describe(const void* object) const {
  for (const Type* t = this; t; t = t->base_)
    if (t->describe_) return t->describe_(object);
  return name_;
}

std::shared_ptr<void> Type::copy(const void* object) const {
  if (!copy_) throw Error("values of " + name_ + " cannot be copied");
  return copy_(object);
}

// A type that cannot be assigned is reported by false, where copy() throws.
bool Type::assign(void* target, const void* source) const {
  if (!assign_) return false;
  assign_(target, source);
  return true;
}

// ---- Registry --------------------------------------------------------------------------------

// Room for the types a program registers (about 150 in the game) from the start, so that
// registering them at static initialisation does not grow the tables again and again.
Registry::Registry() {
  constexpr std::size_t expected = 256;
  types_.reserve(expected);
  byId_.reserve(expected);
  byNameAddress_.reserve(expected);
  byRegisteredName_.reserve(expected);
}

Registry& Registry::instance() {
  // Made on first use, so types registered during static initialisation find it ready whatever the
  // link order.
  static Registry registry;
  return registry;
}

void Registry::composedMade(Type& type) { composed_.push_back(&type); }

// Finds the Type for an id or makes one. A Type made here cannot be found by name until named()
// registers it.
Type& Registry::typeFor(std::type_index id) {
  if (auto quick = byNameAddress_.find(id.name()); quick != byNameAddress_.end())
    return *quick->second;
  // The same type may carry its name at another address, for example in a shared library; the type
  // index can still match it, so no second Type is made.
  auto it = byId_.find(id);
  if (it != byId_.end()) return *it->second;
  // Each Type is held by its own pointer, so the references and table entries given out stay valid
  // when types_ grows.
  types_.push_back(std::make_unique<Type>(id));
  byId_.emplace(id, types_.back().get());
  byNameAddress_.emplace(id.name(), types_.back().get());
  return *types_.back();
}

const Type* Registry::find(std::type_index id) const {
  // By the address of the type's name first: one per type within the program, and hashed as a
  // number, where the type index hashes the whole name.
  if (auto quick = byNameAddress_.find(id.name()); quick != byNameAddress_.end())
    return quick->second;
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

const Type* Registry::findByName(const std::string& name) const {
  auto it = byRegisteredName_.find(name);
  return it == byRegisteredName_.end() ? nullptr : it->second;
}

void Registry::indexName(const std::string& name) {
  // The first registered type of that name in the order the types were made, as a walk of the
  // types would find it.
  for (auto& t : types_)
    if (t->registered_ && t->name_ == name) {
      byRegisteredName_[name] = t.get();
      return;
    }
  // No registered type has the name any more, so findByName() must stop returning the old one.
  byRegisteredName_.erase(name);
}

std::vector<const Type*> Registry::types() const {
  std::vector<const Type*> out;
  for (auto& t : types_)
    if (t->registered_) out.push_back(t.get());
  // Sorted by name, so the result does not depend on the order of registration as long as names
  // differ.
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name_ < b->name_; });
  return out;
}

std::vector<const Type*> Registry::ownTypes() const {
  std::vector<const Type*> out;
  for (auto* t : types())
    if (t->isOwn()) out.push_back(t);
  return out;
}

void Registry::named(Type& type, const std::string& name) {
  // The old name must be saved before it is overwritten, and looked up again only afterwards:
  // indexName() walks the types by their present names and would otherwise find this one under the
  // old name.
  const bool renamed = type.registered_ && type.name_ != name;
  const std::string previous = renamed ? type.name_ : std::string();
  type.name_ = name;
  type.registered_ = true;
  // A name taken by one type is the usual case; a second type of the same name, or a type that
  // changes its name, looks the names up again.
  if (renamed) indexName(previous);
  // emplace leaves an existing entry alone. If it belongs to another type, indexName() settles
  // which of the two was made first.
  if (auto [entry, added] = byRegisteredName_.emplace(name, &type);
      !added && entry->second != &type)
    indexName(name);
  // Arrays, lists and maps take their names from their element types when first used, which
  // may be before those are registered (static initialisation runs in link order). Rename those
  // made of this type now, then those made of them ("T[][]"), until nothing changes.
  auto composed = [](const Type& t) -> std::string {
    // An element type named "int" gives "int[]", "List<int>" or, with "string" as the key,
    // "Dictionary<string,int>". A type without the expected parts keeps its name.
    switch (t.kind_) {
      case TypeKind::Array:
        return t.element_ ? t.element_->name_ + "[]" : t.name_;
      case TypeKind::List:
        return t.arguments_.size() == 1 ? "List<" + t.arguments_[0]->name_ + ">" : t.name_;
      case TypeKind::Map:
        return t.arguments_.size() == 2
                   ? "Dictionary<" + t.arguments_[0]->name_ + "," + t.arguments_[1]->name_ + ">"
                   : t.name_;
      default:
        return t.name_;
    }
  };
  auto madeOf = [](const Type& t, const Type* part) {
    return t.element_ == part ||
           std::find(t.arguments_.begin(), t.arguments_.end(), part) != t.arguments_.end();
  };
  // A list of names still to be passed on. Only a type whose name really changed is added, which
  // is what brings the loop to an end. A map is renamed once for each part that changes.
  std::vector<const Type*> renamedParts{&type};
  while (!renamedParts.empty()) {
    const Type* part = renamedParts.back();
    renamedParts.pop_back();
    for (Type* t : composed_) {
      // A composed type that was registered under a name of its own keeps it, and nothing made of
      // it is renamed through it.
      if (t->registered_ || !madeOf(*t, part)) continue;
      std::string fresh = composed(*t);
      if (fresh != t->name_) {
        t->name_ = std::move(fresh);
        renamedParts.push_back(t);
      }
    }
  }
}

// Finds the candidate with the fewest single-letter insertions, removals and replacements,
// ignoring case; on a tie the earlier one stays. The limit is half the length of the name, but at
// least 2: "helth" is one step from "health" and is suggested, while a five-letter name three
// steps away gives an empty string.
std::string nearestName(const std::string& name, const std::vector<std::string>& candidates) {
  auto lower = [](std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string a = lower(name);
  std::string best;
  std::size_t bestDistance = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> row;
  for (auto& candidate : candidates) {
    const std::string b = lower(candidate);
    row.assign(b.size() + 1, 0);
    // Turning an empty prefix into the first j letters takes j insertions.
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
      // One row serves for the whole table. Before it is overwritten, row[j] is the value from the
      // previous row, row[j - 1] is already the new one, and diagonal keeps the previous row's
      // value at j - 1. Saving row[j] in `up` first is what keeps the diagonal right for the next
      // column.
      std::size_t diagonal = row[0];
      row[0] = i;
      for (std::size_t j = 1; j <= b.size(); ++j) {
        std::size_t up = row[j];
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
        diagonal = up;
      }
    }
    if (row[b.size()] < bestDistance) {
      bestDistance = row[b.size()];
      best = candidate;
    }
  }
  // Only suggest names that share more than they differ.
  if (best.empty() || bestDistance > std::max<std::size_t>(2, a.size() / 2)) return {};
  return best;
}

// ---- Built-in types ----------------------------------------------------------------------------

namespace {

Type& builtin(std::type_index id, TypeKind kind, const char* name) {
  Type& t = Registry::instance().typeFor(id);
  detail::TypeAccess::setKind(t, kind, name);
  Registry::instance().named(t, name);
  return t;
}

std::string formatDouble(double d) {
  // Whole numbers print without a point or exponent, so 3.0 gives "3". The bound keeps the cast
  // within long long; infinities and NaN go on to to_chars.
  if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
    return std::to_string(static_cast<long long>(d));
  }
  char buffer[32];
  // The shortest text that reads back as the same double, which fits easily in 32 characters. A
  // float was widened before it got here, so 0.1f shows as 0.10000000149011612.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
  return std::string(buffer, end);
}

}  // namespace

const Type& TypeTraits<bool>::type() {
  // The static local registers the type on the first call, and later calls return the same Type.
  static Type& t = builtin(typeid(bool), TypeKind::Bool, "bool");
  return t;
}
const Type& TypeTraits<int>::type() {
  static Type& t = builtin(typeid(int), TypeKind::Int, "int");
  return t;
}
const Type& TypeTraits<float>::type() {
  static Type& t = builtin(typeid(float), TypeKind::Float, "float");
  return t;
}
const Type& TypeTraits<double>::type() {
  static Type& t = builtin(typeid(double), TypeKind::Double, "double");
  return t;
}
const Type& TypeTraits<std::string>::type() {
  static Type& t = builtin(typeid(std::string), TypeKind::Text, "string");
  return t;
}
const Type& TypeTraits<Value>::type() {
  static Type& t = builtin(typeid(Value), TypeKind::Any, "object");
  return t;
}

void TypeTraits<int>::write(int& f, const Value& v) {
  // The kind is tested as well because toInt() also accepts enums, and an enum value must not slip
  // into an int field.
  auto n = v.type() && v.type()->kind() == TypeKind::Int ? v.toInt() : std::nullopt;
  if (!n) {
    // A whole number written as a float (scene data, JSON) converts when it is exact.
    auto d =
        v.type() && (v.type()->kind() == TypeKind::Float || v.type()->kind() == TypeKind::Double)
            ? v.toDouble()
            : std::nullopt;
    // 2.5 fails this test, and so does NaN, which is unequal to itself. An infinity passes it and
    // is stopped by the range test below.
    if (!d || *d != std::floor(*d)) detail::conversionError(v, type());
    // Compared as a double first: a cast of a double out of the range of the integer is undefined.
    if (!(*d >= std::numeric_limits<int>::min() && *d <= std::numeric_limits<int>::max()))
      throw Error("the number " + formatDouble(*d) + " is out of range for int (" +
                  std::to_string(std::numeric_limits<int>::min()) + " to " +
                  std::to_string(std::numeric_limits<int>::max()) + ")");
    n = static_cast<long long>(*d);
  }
  // An Int value holds a long long, so 3000000000 can arrive here and must be refused before the
  // cast.
  if (*n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
    throw Error("the number " + std::to_string(*n) + " is out of range for int (" +
                std::to_string(std::numeric_limits<int>::min()) + " to " +
                std::to_string(std::numeric_limits<int>::max()) + ")");
  f = static_cast<int>(*n);
}

// Takes ints, floats and doubles. Infinities and NaN pass through as they are; 1e39 is refused
// because it is finite but too large.
void TypeTraits<float>::write(float& f, const Value& v) {
  auto d = v.isNumber() ? v.toDouble() : std::nullopt;
  if (!d) detail::conversionError(v, type());
  // A finite number beyond the largest float would turn into an infinity without a word.
  if (std::isfinite(*d) && std::fabs(*d) > std::numeric_limits<float>::max())
    throw Error("the number " + formatDouble(*d) + " is out of range for float (at most " +
                formatDouble(std::numeric_limits<float>::max()) + " either way)");
  f = static_cast<float>(*d);
}

void TypeTraits<double>::write(double& f, const Value& v) {
  auto d = v.isNumber() ? v.toDouble() : std::nullopt;
  if (!d) detail::conversionError(v, type());
  f = *d;
}

void TypeTraits<std::string>::write(std::string& f, const Value& v) {
  const std::string* s = v.text();
  if (!s) detail::conversionError(v, type());
  f = *s;
}

void TypeTraits<std::optional<std::string>>::write(std::optional<std::string>& f, const Value& v) {
  // A missing value empties the field, while an empty text is kept as a text that is present.
  if (v.missing()) {
    f.reset();
    return;
  }
  const std::string* s = v.text();
  if (!s) detail::conversionError(v, type());
  f = *s;
}

// Always throws, which is why the writers can use their optional or pointer straight after calling
// it. A missing value has no type to ask for a name, so it is worded separately.
void detail::conversionError(const Value& from, const Type& to) {
  throw Error("cannot convert " +
              (from.missing() ? std::string("a missing value") : from.type()->name()) + " to " +
              to.name());
}

// ---- Value -----------------------------------------------------------------------------------

Value Value::of(bool v) { return Value(&typeOf<bool>(), v); }
Value Value::of(int v) { return Value(&typeOf<int>(), static_cast<long long>(v)); }
// Ints of both widths are stored as long long under the same type. The range of int is checked
// only when the value is written to a field.
Value Value::of(long long v) { return Value(&typeOf<int>(), v); }
Value Value::of(float v) { return Value(&typeOf<float>(), static_cast<double>(v)); }
Value Value::of(double v) { return Value(&typeOf<double>(), v); }
Value Value::of(std::string v) { return Value(&typeOf<std::string>(), std::move(v)); }
Value Value::enumValue(const Type& type, long long v) { return Value(&type, v); }

// Refers to an object without owning it, so the object must outlive the value. The type and the
// pointer are both moved to the most derived object, because as() climbs from that type and needs
// the address that belongs to it. Null becomes a missing value.
Value Value::reference(const Type& type, void* object) {
  if (!object) return {};
  const Type& derived = type.dynamicType(object);
  return Value(&derived, type.mostDerived(object, derived));
}

// Owns its copy through a shared pointer, so copies of this Value share one object. The type is
// kept as given, with no search for a more derived one, and a type that cannot be copied makes
// this throw.
Value Value::copied(const Type& type, const void* object) {
  if (!object) return {};
  return Value(&type, type.copy(object));
}

bool Value::isText() const { return type_ && type_->kind() == TypeKind::Text; }

// Points into this Value, so it must not be used after the Value is changed or gone.
const std::string* Value::text() const {
  return isText() ? &std::get<std::string>(data_) : nullptr;
}

bool Value::isTextArray() const {
  return type_ && type_->isArray() && type_->elementType() && type_->elementType()->isText();
}

bool Value::isTextList() const {
  return type_ && type_->kind() == TypeKind::List && type_->firstTypeArgument() &&
         type_->firstTypeArgument()->isText();
}

// A collection type with a null address does not count, so callers may use the address without
// testing it.
bool Value::isCollection() const { return type_ && type_->isCollection() && address(); }

// Enums are left out, although toInt() reads them; the float and double writers therefore refuse
// them.
bool Value::isNumber() const {
  if (!type_) return false;
  switch (type_->kind()) {
    case TypeKind::Int:
    case TypeKind::Float:
    case TypeKind::Double:
      return true;
    default:
      return false;
  }
}

std::optional<bool> Value::toBool() const {
  if (type_ && type_->kind() == TypeKind::Bool) return std::get<bool>(data_);
  return std::nullopt;
}

std::optional<long long> Value::toInt() const {
  if (!type_) return std::nullopt;
  if (type_->kind() == TypeKind::Int || type_->kind() == TypeKind::Enum)
    return std::get<long long>(data_);
  return std::nullopt;
}

std::optional<double> Value::toDouble() const {
  if (!type_) return std::nullopt;
  switch (type_->kind()) {
    case TypeKind::Int:
      return static_cast<double>(std::get<long long>(data_));
    case TypeKind::Float:
    case TypeKind::Double:
      return std::get<double>(data_);
    default:
      return std::nullopt;
  }
}

// Only references and owned copies have an address; bools, numbers, enums and texts give null, and
// so as() gives null for them too.
void* Value::address() const {
  if (auto* p = std::get_if<void*>(&data_)) return *p;
  if (auto* p = std::get_if<std::shared_ptr<void>>(&data_)) return p->get();
  return nullptr;
}

void* Value::as(const Type& target) const {
  if (!type_) return nullptr;
  void* p = address();
  if (!p) return nullptr;
  return type_->upcast(p, target);
}

// A missing value gives an empty text. An enum value without a name of its own, such as a
// combination of flags, prints as its number.
std::string Value::toString() const {
  if (!type_) return "";
  switch (type_->kind()) {
    case TypeKind::Bool:
      return std::get<bool>(data_) ? "true" : "false";
    case TypeKind::Int:
      return std::to_string(std::get<long long>(data_));
    case TypeKind::Float:
    case TypeKind::Double:
      return formatDouble(std::get<double>(data_));
    case TypeKind::Text:
      return std::get<std::string>(data_);
    case TypeKind::Enum: {
      const std::string* n = type_->enumName(std::get<long long>(data_));
      return n ? *n : std::to_string(std::get<long long>(data_));
    }
    default:
      return type_->describe(address());
  }
}

// The types must be the same, so int 1 and float 1 differ, while two missing values are equal.
// Owned copies are compared by address: two separate copies of one object are unequal even when
// their contents match.
bool Value::operator==(const Value& other) const {
  if (type_ != other.type_) return false;
  if (!type_) return true;
  if (auto* a = std::get_if<std::shared_ptr<void>>(&data_)) {
    (void)a;
    return address() == other.address();
  }
  return data_ == other.data_;
}

// False means the value is not a collection; an empty collection returns true without a visit.
bool forEachElement(const Value& collection, const std::function<void(const Value&)>& visit) {
  if (!collection.isCollection()) return false;
  const CollectionOps& ops = *collection.type()->collection();
  void* c = collection.address();
  // Counts are read before each element, so a collection that grows during the walk is walked
  // to its new end.
  for (std::size_t i = 0; i < ops.size(c); ++i) visit(ops.get(c, i));
  return true;
}

// Zero and false count as filled, an empty text does not. A collection needs at least one element
// and every element filled, nested ones included: a list of "a" and "" fails.
bool fillsRequired(const Value& value) {
  if (value.missing()) return false;
  if (const std::string* text = value.text()) return !text->empty();
  if (!value.isCollection()) return true;
  bool any = false;
  bool allSet = true;
  // The walk cannot be stopped early, so the result is gathered in two flags; `any` is what tells
  // an empty collection from a filled one.
  forEachElement(value, [&](const Value& element) {
    any = true;
    if (!fillsRequired(element)) allSet = false;
  });
  return any && allSet;
}

std::vector<const Member*> unfilledRequired(const Value& object) {
  std::vector<const Member*> unfilled;
  // Must come before the loop, since a missing value has no type to ask for members.
  if (object.missing()) return unfilled;
  for (const Member* m : object.type()->instanceMembers()) {
    // Members that are not marked or cannot be read are passed over, so they are never reported as
    // unfilled.
    if (!m->mark<Required>() || !m->canRead()) continue;
    try {
      if (!fillsRequired(m->read(object))) unfilled.push_back(m);
    } catch (const Error&) {
      // A member that cannot be read is not this check's to judge.
    }
  }
  return unfilled;
}

}  // namespace engine::reflect
