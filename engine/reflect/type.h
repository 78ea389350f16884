// The member model: the one run-time description of the program's own types.
//
// A Type describes one C++ type: its kind, its base type, its members (fields, properties,
// methods, events, nested types; instance and static), and, for collections, how to walk them.
// Types are created on first use and filled by the chained registration that sits beside each
// class (see registry.h). Every Type lives for the whole run; pointers to them never dangle.
//
// Lookups follow these rules (callers such as the translator rely on them exactly):
//  - instanceLookup(name): the instance members with exactly that name (case-sensitive) that the
//    type declares, whatever their access, then those of each base type that are not private
//    to that base; nearest type first.
//  - staticLookup(name): the static members with that name that the type itself declares; statics
//    of base types are not included.
#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine::reflect {

class Type;
class Member;
class Value;
namespace detail {
struct TypeAccess;
}

// Raised by reads, writes, calls and conversions that cannot be done. The object and the field are
// left as they were.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A lookup by name found nothing.
class MemberNotFound : public Error {
 public:
  MemberNotFound(const std::string& typeName, const std::string& memberName);
  const std::string& memberName() const { return member_; }

 private:
  std::string member_;
};

// An operation that needs an object got a missing one.
class MissingObject : public Error {
 public:
  using Error::Error;
};

enum class TypeKind {
  Void,
  Bool,
  Int,
  Float,
  Double,
  Text,
  Enum,
  Any,        // the untyped object: a field of type Value holds anything
  ValueType,  // copied when boxed (vectors, colours, small records)
  Class,      // referenced when boxed (components, scene objects, records held in place)
  Array,      // std::vector<T>: element type
  List,       // reflect::List<T>: generic, first type argument T
  Map,        // std::map<K, V>: generic, type arguments K and V
};

enum class MemberKind { Field, Property, Method, Event, NestedType };
enum class Access { Public, Protected, Private };

// A mark attached to a member (the translator's translate mark is one). Marks are owned by the
// member they sit on and are immutable.
class Mark {
 public:
  virtual ~Mark() = default;
  virtual std::string toString() const = 0;
};

// The required mark: scene data must fill the member before the scene runs. A reference must
// name something, a text must not be empty, and an array or list must hold at least one element,
// none of them missing. The scene validator names every place that leaves a marked member
// unfilled; code that uses the member still meets a hole it may find at run time.
class Required final : public Mark {
 public:
  std::string toString() const override { return "Required"; }
};

// The resource mark: the member holds the name of a resource of the resource folder of that
// kind ("texture", "mesh", "font"), which is looked up when it is first used. The scene validator
// asks the check registered for the kind (engine/core/resource_checks.h) whether the name can be
// had, so that a missing texture is found before a run draws it.
class ResourceName final : public Mark {
 public:
  explicit ResourceName(std::string kind) : kind_(std::move(kind)) {}
  const std::string& kind() const { return kind_; }
  std::string toString() const override { return "Resource(" + kind_ + ")"; }

 private:
  std::string kind_;
};

// Whether `value`, read from a member marked Required, fills it (see Required).
bool fillsRequired(const Value& value);
// The instance members of `object`'s type marked Required that its current values leave
// unfilled, nearest type first. Members that cannot be read count as filled.
std::vector<const Member*> unfilledRequired(const Value& object);

// How a collection type is walked and changed. The object pointer is the collection itself.
struct CollectionOps {
  std::function<std::size_t(const void*)> size;
  std::function<Value(void*, std::size_t)> get;  // element i (references class elements)
  std::function<void(void*, std::size_t, const Value&)> set;  // throws Error on a wrong value
  std::function<void(void*, std::size_t)> resize;             // arrays and lists only
};

class Member {
 public:
  using Getter = std::function<Value(const Value& object)>;
  using Setter = std::function<void(const Value& object, const Value& value)>;
  using Invoker = std::function<Value(const Value& object, const Value* argument)>;

  const std::string& name() const { return name_; }
  MemberKind kind() const { return kind_; }
  Access access() const { return access_; }
  bool isStatic() const { return static_; }
  const Type& declaringType() const { return *declaring_; }

  // Fields and properties: the declared value type. Methods: the result type. Events: nullptr.
  const Type* valueType() const { return valueType_; }
  bool isField() const { return kind_ == MemberKind::Field; }
  bool isProperty() const { return kind_ == MemberKind::Property; }
  bool isMethod() const { return kind_ == MemberKind::Method; }
  bool isConstant() const { return constant_; }  // a compile-time constant field
  bool canRead() const { return static_cast<bool>(getter_); }
  bool canWrite() const { return static_cast<bool>(setter_); }

  // Methods: how many arguments (0 or 1) and the argument's type.
  int parameterCount() const { return parameterType_ ? 1 : 0; }
  const Type* parameterType() const { return parameterType_; }

  // Read and write the member on `object` (ignored for statics). Throw Error when the object is
  // missing or of the wrong type, the member cannot be read or written, the value does not
  // convert, or the member's own code throws Error. Nothing is changed by a failed write.
  Value read(const Value& object) const;
  void write(const Value& object, const Value& value) const;
  // Call a method; `argument` is required when it takes one and ignored otherwise.
  Value call(const Value& object, const Value* argument = nullptr) const;

  const std::vector<std::shared_ptr<const Mark>>& marks() const { return marks_; }
  template <class M>
  const M* mark() const {
    for (auto& m : marks_)
      if (auto* found = dynamic_cast<const M*>(m.get())) return found;
    return nullptr;
  }

  // A short textual form for messages: "string text", "float typingSpeed", "void mulaidialg()".
  std::string toString() const;

 private:
  template <class T>
  friend class Class;
  friend class Type;

  std::string name_;
  MemberKind kind_ = MemberKind::Field;
  Access access_ = Access::Public;
  bool static_ = false;
  bool constant_ = false;
  const Type* declaring_ = nullptr;
  const Type* valueType_ = nullptr;
  const Type* parameterType_ = nullptr;
  Getter getter_;
  Setter setter_;
  Invoker invoker_;
  std::vector<std::shared_ptr<const Mark>> marks_;
};

class Type {
 public:
  explicit Type(std::type_index id) : id_(id) {}
  Type(const Type&) = delete;
  Type& operator=(const Type&) = delete;

  const std::string& name() const { return name_; }
  std::string toString() const { return name_; }
  TypeKind kind() const { return kind_; }
  std::type_index id() const { return id_; }
  bool registered() const { return registered_; }

  // The unit that declared the type: "engine" for the runtime's own types, "game" otherwise.
  const std::string& module() const { return module_; }
  bool isOwn() const { return module_ != "engine"; }

  const Type* base() const { return base_; }
  bool derivesFrom(const Type& other) const;  // true for the type itself too

  bool isText() const { return kind_ == TypeKind::Text; }
  bool isArray() const { return kind_ == TypeKind::Array; }
  bool isGeneric() const { return kind_ == TypeKind::List || kind_ == TypeKind::Map; }
  bool isCollection() const { return collection_ != nullptr; }
  bool isReference() const;  // boxed by reference: Class, Array, List, Map
  const Type* elementType() const { return element_; }  // arrays; nullptr otherwise
  const std::vector<const Type*>& typeArguments() const { return arguments_; }
  const Type* firstTypeArgument() const { return arguments_.empty() ? nullptr : arguments_[0]; }
  const CollectionOps* collection() const { return collection_.get(); }

  // Members the type itself declares, in registration order.
  const std::vector<std::unique_ptr<Member>>& declaredMembers() const { return members_; }
  std::vector<const Member*> instanceLookup(const std::string& name) const;
  // The first member of instanceLookup(name) that `accept` takes, or nullptr (no list is made).
  template <class Accept>
  const Member* firstInstance(const std::string& name, Accept&& accept) const {
    const Member* found = nullptr;
    eachInstanceMember([&](const Member& m) {
      if (!found && m.name_ == name && accept(m)) found = &m;
    });
    return found;
  }
  std::vector<const Member*> staticLookup(const std::string& name) const;
  std::vector<const Member*> staticMembers() const;
  // The first member of instanceLookup; throws MemberNotFound when there is none.
  const Member& instanceMember(const std::string& name) const;
  // Every instance member reachable by instanceLookup, nearest type first (for dumps and hints).
  std::vector<const Member*> instanceMembers() const;
  // Calls fn(member) for each member of instanceMembers(), in its order, without making the list.
  template <class Fn>
  void eachInstanceMember(Fn&& fn) const {
    for (const Type* t = this; t; t = t->base_)
      for (auto& m : t->members_)
        if (!m->static_ && (t == this || m->access_ != Access::Private)) fn(*m);
  }

  // Enums: the named values in declaration order.
  const std::vector<std::pair<std::string, long long>>& enumValues() const { return enumValues_; }
  const std::string* enumName(long long value) const;
  const long long* enumValue(const std::string& name) const;
  // A flag set: any combination of the named values' bits is a value of the type.
  bool isFlags() const { return flags_; }
  // Whether `value` is a value of this enum (a named one, or a combination for flag sets).
  bool enumAccepts(long long value) const;

  // Component types: the per-type execution order (lower runs first; default 0).
  int executionOrder() const { return executionOrder_; }
  // Component types: a scene object takes at most one component of this type (or of a type
  // derived from it); adding a second one is refused.
  bool onePerObject() const { return onePerObject_; }

  // Creates a default-constructed instance, or returns nullptr when the type has no default
  // constructor registered. The result points at the object as this type; the caller owns it
  // and frees it with destroy().
  void* create() const { return create_ ? create_() : nullptr; }
  void destroy(void* object) const { destroy_(object); }

  // Converts a pointer to an object of this type into a pointer to `target`, walking the base
  // chain. Returns nullptr when `target` is not this type or one of its bases.
  void* upcast(void* object, const Type& target) const;

  // The most derived registered type of a polymorphic object given as this type, and its
  // address as that type. For non-polymorphic types: this type and the same address.
  const Type& dynamicType(const void* object) const;
  void* mostDerived(void* object) const;
  // The same, for an object whose dynamicType() the caller has already: `dynamic`.
  void* mostDerived(void* object, const Type& dynamic) const {
    return &dynamic == this || !mostDerived_ ? object : mostDerived_(object);
  }

  // The textual form of an object of this type: its own hook, else the nearest base's, else the
  // type's name.
  std::string describe(const void* object) const;

  // Value types: copy into a fresh owned block, and assign one object to another.
  std::shared_ptr<void> copy(const void* object) const;
  bool assign(void* target, const void* source) const;  // false when the type is not copyable

  // Free-form data that other parts of the engine attach to a type (the component factory).
  std::any& extension() { return extension_; }
  const std::any& extension() const { return extension_; }

 private:
  template <class T>
  friend class Class;
  template <class T>
  friend class Enum;
  friend class Registry;
  friend struct detail::TypeAccess;

  std::type_index id_;
  std::string name_ = "?";
  std::string module_ = "game";
  TypeKind kind_ = TypeKind::Class;
  bool registered_ = false;
  const Type* base_ = nullptr;
  void* (*toBase_)(void*) = nullptr;
  const Type* element_ = nullptr;
  std::vector<const Type*> arguments_;
  std::unique_ptr<CollectionOps> collection_;
  std::vector<std::unique_ptr<Member>> members_;
  std::vector<std::pair<std::string, long long>> enumValues_;
  bool flags_ = false;
  int executionOrder_ = 0;
  bool onePerObject_ = false;
  void* (*create_)() = nullptr;
  void (*destroy_)(void*) = nullptr;
  std::type_index (*dynamicId_)(const void*) = nullptr;
  void* (*mostDerived_)(void*) = nullptr;
  std::function<std::string(const void*)> describe_;
  std::shared_ptr<void> (*copy_)(const void*) = nullptr;
  void (*assign_)(void*, const void*) = nullptr;
  std::any extension_;
};

// The registry of every Type made so far. Types are created on first use of typeOf<T>() and
// filled by registration; lookups by name see registered types only.
class Registry {
 public:
  static Registry& instance();

  Type& typeFor(std::type_index id);  // creates an empty entry on first use
  const Type* find(std::type_index id) const;
  const Type* findByName(const std::string& name) const;
  // Registered types, ordered by name (a stable order whatever the link order).
  std::vector<const Type*> types() const;
  // The game's own registered types (module other than "engine"), ordered by name.
  std::vector<const Type*> ownTypes() const;

  void named(Type& type, const std::string& name);  // records a registered name
  void composedMade(Type& type);                    // an array, list or map type was given its kind

 private:
  Registry();
  std::vector<std::unique_ptr<Type>> types_;
  std::unordered_map<std::type_index, Type*> byId_;
  // The same types by the address of their std::type_info name (a copy of a type's type_info in
  // a shared library has its own address, and is found by byId_).
  std::unordered_map<const char*, Type*> byNameAddress_;
  // The arrays, lists and maps, which take their names from others (only they are renamed).
  std::vector<Type*> composed_;
  // Registered types by their registered name.
  std::unordered_map<std::string, Type*> byRegisteredName_;

  void indexName(const std::string& name);  // finds the type that answers to `name` again
};

// The candidate closest to `name` by edit distance (ignoring case), for "did you mean" hints;
// empty when nothing is reasonably close.
std::string nearestName(const std::string& name, const std::vector<std::string>& candidates);

}  // namespace engine::reflect
