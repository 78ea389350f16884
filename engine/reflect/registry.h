// Registration of types in the member model, and how C++ types box into Values.
//
// Each class registers itself beside its definition, in its .cpp, with one chained statement:
//
//   namespace {
//   const bool registered = [] {
//     engine::reflect::Class<dmanagerkeren>("dmanagerkeren")
//         .base<engine::Behaviour>()
//         .field("typingSpeed", &dmanagerkeren::typingSpeed)
//         .method("mulaidialg", &dmanagerkeren::mulaidialg);
//     return true;
//   }();
//   }  // namespace
//
// That registration is the only place that knows member names. Libraries that hold such
// registrations must be linked whole (the build does this), or the linker drops them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/reflect/type.h"
#include "engine/reflect/value.h"

namespace engine::reflect {

// The list type of the member model: generic, with one type argument. It behaves as a vector.
template <class T>
class List : public std::vector<T> {
 public:
  using std::vector<T>::vector;
};

namespace detail {

[[noreturn]] void conversionError(const Value& from, const Type& to);

struct TypeAccess {
  static void setKind(Type& type, TypeKind kind, const std::string& name) {
    type.kind_ = kind;
    type.name_ = name;
    type.module_ = "engine";
    if (type.isArray() || type.isGeneric()) Registry::instance().composedMade(type);
  }
  static void setElement(Type& type, const Type* element, std::vector<const Type*> arguments,
                         std::unique_ptr<CollectionOps> ops) {
    type.element_ = element;
    type.arguments_ = std::move(arguments);
    type.collection_ = std::move(ops);
  }
  static void setEnumKind(Type& type) { type.kind_ = TypeKind::Enum; }
  template <class T>
  static void objectHooks(Type& type);
};

inline void setKind(Type& type, TypeKind kind, const std::string& name) {
  TypeAccess::setKind(type, kind, name);
}
inline void setElement(Type& type, const Type* element, std::vector<const Type*> arguments,
                       std::unique_ptr<CollectionOps> ops) {
  TypeAccess::setElement(type, element, std::move(arguments), std::move(ops));
}
template <class T>
void configureObjectHooks(Type& type) {
  TypeAccess::objectHooks<T>(type);
}

template <class T>
void TypeAccess::objectHooks(Type& type) {
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    type.create_ = [] { return static_cast<void*>(new T()); };
  }
  type.destroy_ = [](void* p) { delete static_cast<T*>(p); };
  if constexpr (std::is_polymorphic_v<T>) {
    type.dynamicId_ = [](const void* p) {
      return std::type_index(typeid(*static_cast<const T*>(p)));
    };
    type.mostDerived_ = [](void* p) { return dynamic_cast<void*>(static_cast<T*>(p)); };
  }
  if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>) {
    type.copy_ = [](const void* p) {
      return std::shared_ptr<void>(std::make_shared<T>(*static_cast<const T*>(p)));
    };
  }
  if constexpr (std::is_copy_assignable_v<T>) {
    type.assign_ = [](void* dst, const void* src) {
      *static_cast<T*>(dst) = *static_cast<const T*>(src);
    };
  }
}

}  // namespace detail

// Class and record types (the default): referenced when boxed, unless registered as a value type.
template <class T, class>
struct TypeTraits {
  static_assert(std::is_class_v<T>, "this type has no member-model description");
  static Type& type() {
    static Type& t = []() -> Type& {
      Type& made = Registry::instance().typeFor(typeid(T));
      detail::configureObjectHooks<T>(made);
      return made;
    }();
    return t;
  }
  static Value read(T& field) {
    const Type& t = type();
    if (t.kind() == TypeKind::ValueType) return Value::copied(t, &field);
    return Value::reference(t, &field);
  }
  static void write(T& field, const Value& v) {
    void* source = v.as(type());
    if (!source) detail::conversionError(v, type());
    if (source == &field) return;
    if (!type().assign(&field, source)) throw Error("cannot assign to " + type().name());
  }
};

template <class T>
struct PrimitiveTraits {
  static Value read(const T& field) { return Value::of(field); }
};

template <>
struct TypeTraits<bool> {
  static const Type& type();
  static Value read(const bool& f) { return Value::of(f); }
  static void write(bool& f, const Value& v) {
    auto b = v.toBool();
    if (!b) detail::conversionError(v, type());
    f = *b;
  }
};

template <>
struct TypeTraits<int> {
  static const Type& type();
  static Value read(const int& f) { return Value::of(f); }
  static void write(int& f, const Value& v);
};

template <>
struct TypeTraits<float> {
  static const Type& type();
  static Value read(const float& f) { return Value::of(f); }
  static void write(float& f, const Value& v);
};

template <>
struct TypeTraits<double> {
  static const Type& type();
  static Value read(const double& f) { return Value::of(f); }
  static void write(double& f, const Value& v);
};

template <>
struct TypeTraits<std::string> {
  static const Type& type();
  static Value read(const std::string& f) { return Value::of(f); }
  static void write(std::string& f, const Value& v);
};

// A text that may be missing: boxes as a text or as missing; takes a text or missing.
template <>
struct TypeTraits<std::optional<std::string>> {
  static const Type& type() { return TypeTraits<std::string>::type(); }
  static Value read(const std::optional<std::string>& f) { return f ? Value::of(*f) : Value(); }
  static void write(std::optional<std::string>& f, const Value& v);
};

// The untyped object.
template <>
struct TypeTraits<Value> {
  static const Type& type();
  static Value read(const Value& f) { return f; }
  static void write(Value& f, const Value& v) { f = v; }
};

template <class E>
struct TypeTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static Type& type() {
    static Type& t = []() -> Type& {
      Type& made = Registry::instance().typeFor(typeid(E));
      detail::TypeAccess::setEnumKind(made);
      return made;
    }();
    return t;
  }
  static Value read(const E& f) { return Value::enumValue(type(), static_cast<long long>(f)); }
  static void write(E& f, const Value& v) {
    if (v.type() != &type()) {
      // Plain numbers convert, but only to a declared value.
      auto n = v.isNumber() && v.type()->kind() == TypeKind::Int ? v.toInt() : std::nullopt;
      if (!n || !type().enumAccepts(*n)) detail::conversionError(v, type());
      f = static_cast<E>(*n);
      return;
    }
    f = static_cast<E>(*v.toInt());
  }
};

namespace detail {

template <class C>
std::unique_ptr<CollectionOps> sequenceOps() {
  using E = typename C::value_type;
  auto ops = std::make_unique<CollectionOps>();
  ops->size = [](const void* c) { return static_cast<const C*>(c)->size(); };
  ops->get = [](void* c, std::size_t i) -> Value {
    auto& v = *static_cast<C*>(c);
    if (i >= v.size()) throw Error("index out of range");
    if constexpr (std::is_same_v<E, bool>) {
      return Value::of(static_cast<bool>(v[i]));
    } else {
      return TypeTraits<E>::read(v[i]);
    }
  };
  ops->set = [](void* c, std::size_t i, const Value& value) {
    auto& v = *static_cast<C*>(c);
    if (i >= v.size()) throw Error("index out of range");
    if constexpr (std::is_same_v<E, bool>) {
      bool b = false;
      TypeTraits<bool>::write(b, value);
      v[i] = b;
    } else {
      E converted = v[i];
      TypeTraits<E>::write(converted, value);
      v[i] = std::move(converted);
    }
  };
  if constexpr (std::is_default_constructible_v<E>) {
    ops->resize = [](void* c, std::size_t n) { static_cast<C*>(c)->resize(n); };
  }
  return ops;
}

}  // namespace detail

template <class E>
struct TypeTraits<std::vector<E>> {
  static Type& type() {
    static Type& t = []() -> Type& {
      Type& made = Registry::instance().typeFor(typeid(std::vector<E>));
      detail::configureObjectHooks<std::vector<E>>(made);
      const Type& element = typeOf<E>();
      detail::setKind(made, TypeKind::Array, element.name() + "[]");
      detail::setElement(made, &element, {}, detail::sequenceOps<std::vector<E>>());
      return made;
    }();
    return t;
  }
  static Value read(std::vector<E>& f) { return Value::reference(type(), &f); }
  static void write(std::vector<E>& f, const Value& v) {
    auto* source = v.as(type());
    if (!source) detail::conversionError(v, type());
    if (source != &f) f = *static_cast<std::vector<E>*>(source);
  }
};

template <class E>
struct TypeTraits<List<E>> {
  static Type& type() {
    static Type& t = []() -> Type& {
      Type& made = Registry::instance().typeFor(typeid(List<E>));
      detail::configureObjectHooks<List<E>>(made);
      const Type& element = typeOf<E>();
      detail::setKind(made, TypeKind::List, "List<" + element.name() + ">");
      detail::setElement(made, nullptr, {&element}, detail::sequenceOps<List<E>>());
      return made;
    }();
    return t;
  }
  static Value read(List<E>& f) { return Value::reference(type(), &f); }
  static void write(List<E>& f, const Value& v) {
    auto* source = v.as(type());
    if (!source) detail::conversionError(v, type());
    if (source != &f) f = *static_cast<List<E>*>(source);
  }
};

// Maps walk their mapped values in key order; they have no index access.
template <class K, class V>
struct TypeTraits<std::map<K, V>> {
  using M = std::map<K, V>;
  static Type& type() {
    static Type& t = []() -> Type& {
      Type& made = Registry::instance().typeFor(typeid(M));
      detail::configureObjectHooks<M>(made);
      const Type& key = typeOf<K>();
      const Type& mapped = typeOf<V>();
      detail::setKind(made, TypeKind::Map, "Dictionary<" + key.name() + "," + mapped.name() + ">");
      auto ops = std::make_unique<CollectionOps>();
      ops->size = [](const void* c) { return static_cast<const M*>(c)->size(); };
      ops->get = [](void* c, std::size_t i) -> Value {
        auto& m = *static_cast<M*>(c);
        if (i >= m.size()) throw Error("index out of range");
        return TypeTraits<V>::read(std::next(m.begin(), static_cast<long>(i))->second);
      };
      detail::setElement(made, nullptr, {&key, &mapped}, std::move(ops));
      return made;
    }();
    return t;
  }
  static Value read(M& f) { return Value::reference(type(), &f); }
  static void write(M& f, const Value& v) {
    auto* source = v.as(type());
    if (!source) detail::conversionError(v, type());
    if (source != &f) f = *static_cast<M*>(source);
  }
};

template <class T>
const Type& typeOf() {
  return TypeTraits<std::remove_cv_t<T>>::type();
}

namespace detail {

template <class T>
struct MethodTraits;
template <class C, class R>
struct MethodTraits<R (C::*)()> {
  using Result = R;
  using Argument = void;
};
template <class C, class R>
struct MethodTraits<R (C::*)() const> {
  using Result = R;
  using Argument = void;
};
template <class C, class R, class A>
struct MethodTraits<R (C::*)(A)> {
  using Result = R;
  using Argument = std::decay_t<A>;
};
template <class C, class R, class A>
struct MethodTraits<R (C::*)(A) const> {
  using Result = R;
  using Argument = std::decay_t<A>;
};
template <class R>
struct MethodTraits<R (*)()> {
  using Result = R;
  using Argument = void;
};
template <class R, class A>
struct MethodTraits<R (*)(A)> {
  using Result = R;
  using Argument = std::decay_t<A>;
};

template <class R>
Value boxResult(R&& r) {
  using D = std::decay_t<R>;
  if constexpr (std::is_pointer_v<D>) {
    return Value::ref(r);
  } else if constexpr (std::is_lvalue_reference_v<R>) {
    return TypeTraits<D>::read(const_cast<D&>(r));
  } else {
    D local = std::forward<R>(r);
    const Type& t = typeOf<D>();
    if (t.isReference() && (t.kind() == TypeKind::Class || t.kind() == TypeKind::Array ||
                            t.kind() == TypeKind::List || t.kind() == TypeKind::Map)) {
      Value boxed = TypeTraits<D>::read(local);
      // Handles read as their target, which outlives this call; anything that boxed the
      // local's own address would dangle.
      if (boxed.address() == static_cast<void*>(&local))
        throw Error("a member returns " + t.name() + " by value, which cannot be referenced");
      return boxed;
    }
    return TypeTraits<D>::read(local);
  }
}

template <class A>
A unbox(const Value* argument) {
  if (!argument) throw Error("missing argument");
  A value{};
  TypeTraits<A>::write(value, *argument);
  return value;
}

template <class T>
T* self(const Value& object, const Type& declaring) {
  if (object.missing()) throw MissingObject("no object for a member of " + declaring.name());
  T* p = object.as<T>();
  if (!p)
    throw Error("object of type " + object.type()->name() + " has no members of " +
                declaring.name());
  return p;
}

}  // namespace detail

// The chained registration of one class or record type.
template <class T>
class Class {
 public:
  explicit Class(const std::string& name) : type_(TypeTraits<T>::type()) {
    Registry::instance().named(type_, name);
  }

  // The base type; must itself be registered (before or after, in any unit).
  template <class B>
  Class& base() {
    static_assert(std::is_base_of_v<B, T>, "not a base type");
    type_.base_ = &TypeTraits<B>::type();
    type_.toBase_ = [](void* p) { return static_cast<void*>(static_cast<B*>(static_cast<T*>(p))); };
    return *this;
  }
  Class& module(const std::string& name) {
    type_.module_ = name;
    return *this;
  }
  // Boxed by copy (vectors, colours and other small values).
  Class& valueType() {
    type_.kind_ = TypeKind::ValueType;
    return *this;
  }
  Class& executionOrder(int order) {
    type_.executionOrder_ = order;
    return *this;
  }
  // A scene object takes at most one component of this type (derived types included).
  Class& onePerObject() {
    type_.onePerObject_ = true;
    return *this;
  }
  Class& describe(std::function<std::string(const T&)> fn) {
    type_.describe_ = [fn = std::move(fn)](const void* p) { return fn(*static_cast<const T*>(p)); };
    return *this;
  }
  Class& extension(std::any data) {
    type_.extension_ = std::move(data);
    return *this;
  }

  template <class F>
  Class& field(const std::string& name, F T::*ptr, Access access = Access::Public) {
    Member& m = add(name, MemberKind::Field, access, false);
    m.valueType_ = &typeOf<F>();
    const Type* declaring = &type_;
    m.getter_ = [ptr, declaring](const Value& obj) {
      return TypeTraits<F>::read(detail::self<T>(obj, *declaring)->*ptr);
    };
    m.setter_ = [ptr, declaring](const Value& obj, const Value& v) {
      TypeTraits<F>::write(detail::self<T>(obj, *declaring)->*ptr, v);
    };
    return *this;
  }

  // A public field that scene data must fill: marked Required, which the scene validator checks.
  template <class F>
  Class& requiredField(const std::string& name, F T::*ptr) {
    return field(name, ptr).mark(std::make_shared<Required>());
  }

  // A public field that holds the name of a resource of `kind`: marked ResourceName, which the
  // scene validator checks.
  template <class F>
  Class& resourceField(const std::string& name, F T::*ptr, const std::string& kind) {
    return field(name, ptr).mark(std::make_shared<ResourceName>(kind));
  }

  template <class F>
  Class& staticField(const std::string& name, F* ptr, Access access = Access::Public) {
    Member& m = add(name, MemberKind::Field, access, true);
    m.valueType_ = &typeOf<F>();
    m.getter_ = [ptr](const Value&) { return TypeTraits<F>::read(*ptr); };
    m.setter_ = [ptr](const Value&, const Value& v) { TypeTraits<F>::write(*ptr, v); };
    return *this;
  }

  // A compile-time constant: static, readable, never writable.
  template <class F>
  Class& constant(const std::string& name, F value, Access access = Access::Public) {
    Member& m = add(name, MemberKind::Field, access, true);
    m.valueType_ = &typeOf<F>();
    m.constant_ = true;
    m.getter_ = [value](const Value&) {
      F copy = value;
      return TypeTraits<F>::read(copy);
    };
    return *this;
  }

  // A property with a getter and (optionally) a setter: member functions of T (or of a base), or
  // callables taking T& first (for a registration that adds work of its own). The value type is
  // the getter's result type. A getter `R name() const` and a setter `void name(A)` that
  // overload one name are each picked out by their shape, so a pair needs no cast:
  //   .property("value", &Slider::value, &Slider::value)
  template <class G, class S>
  Class& property(const std::string& name, G getter, S setter, Access access = Access::Public) {
    return addProperty(name, getter, setter, access);
  }
  template <class G>
  Class& property(const std::string& name, G getter) {
    return addProperty(name, getter, nullptr, Access::Public);
  }
  template <class C, class R, class A>
  Class& property(const std::string& name, R (C::*getter)() const, void (C::*setter)(A),
                  Access access = Access::Public) {
    static_assert(std::is_base_of_v<C, T>,
                  "the getter and setter must be members of the class or a base");
    return addProperty(name, getter, setter, access);
  }
  // An overloaded getter with a setter that is a callable (or nullptr), or alone.
  template <class C, class R, class S>
  Class& property(const std::string& name, R (C::*getter)() const, S setter,
                  Access access = Access::Public) {
    static_assert(std::is_base_of_v<C, T>, "the getter must be a member of the class or a base");
    return addProperty(name, getter, setter, access);
  }
  template <class C, class R>
  Class& property(const std::string& name, R (C::*getter)() const) {
    static_assert(std::is_base_of_v<C, T>, "the getter must be a member of the class or a base");
    return addProperty(name, getter, nullptr, Access::Public);
  }
  // A property that can only be written; R is its value type.
  template <class R, class S>
  Class& writeOnlyProperty(const std::string& name, S setter, Access access = Access::Public) {
    Member& m = add(name, MemberKind::Property, access, false);
    m.valueType_ = &typeOf<R>();
    const Type* declaring = &type_;
    m.setter_ = [setter, declaring](const Value& obj, const Value& v) {
      std::invoke(setter, *detail::self<T>(obj, *declaring), detail::unbox<R>(&v));
    };
    return *this;
  }
  // A static property: getter R() and optionally setter void(R); nullptr for none.
  template <class R, class G, class S>
  Class& staticProperty(const std::string& name, G getter, S setter,
                        Access access = Access::Public) {
    Member& m = add(name, MemberKind::Property, access, true);
    m.valueType_ = &typeOf<R>();
    if constexpr (!std::is_same_v<G, std::nullptr_t>) {
      m.getter_ = [getter](const Value&) -> Value {
        return detail::boxResult<decltype(getter())>(getter());
      };
    }
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      m.setter_ = [setter](const Value&, const Value& v) { setter(detail::unbox<R>(&v)); };
    }
    return *this;
  }

  // A method with no argument or one: R (T::*)() or R (T::*)(A), const or not, of T or a base.
  // One of several overloads is picked by its parameter type, without a cast:
  //   .method<const std::string&>("SetTrigger", &Animator::SetTrigger)
  template <class M>
  Class& method(const std::string& name, M fn, Access access = Access::Public) {
    return addMethod(name, fn, access);
  }
  template <class A, class C, class R>
  Class& method(const std::string& name, R (C::*fn)(std::type_identity_t<A>),
                Access access = Access::Public) {
    static_assert(std::is_base_of_v<C, T>, "the method must be a member of the class or a base");
    return addMethod(name, fn, access);
  }
  template <class A, class C, class R>
  Class& method(const std::string& name, R (C::*fn)(std::type_identity_t<A>) const,
                Access access = Access::Public) {
    static_assert(std::is_base_of_v<C, T>, "the method must be a member of the class or a base");
    return addMethod(name, fn, access);
  }
  // A static method: R() or R(A). Of overloads, the one without an argument is picked by its
  // shape.
  template <class M>
  Class& staticMethod(const std::string& name, M fn, Access access = Access::Public) {
    return addStaticMethod(name, fn, access);
  }
  template <class R>
  Class& staticMethod(const std::string& name, R (*fn)(), Access access = Access::Public) {
    return addStaticMethod(name, fn, access);
  }

  // An event: listed for lookups; subscription goes through the class's own functions.
  Class& event(const std::string& name, Access access = Access::Private, bool isStatic = false) {
    add(name, MemberKind::Event, access, isStatic);
    return *this;
  }
  // A nested type (always static).
  Class& nestedType(const std::string& name, const Type& nested, Access access = Access::Public) {
    Member& m = add(name, MemberKind::NestedType, access, true);
    m.valueType_ = &nested;
    return *this;
  }

  // Attaches a mark to the member registered last.
  Class& mark(std::shared_ptr<const Mark> mark) {
    if (type_.members_.empty()) throw Error("mark() before any member of " + type_.name());
    type_.members_.back()->marks_.push_back(std::move(mark));
    return *this;
  }

 private:
  template <class G, class S>
  Class& addProperty(const std::string& name, G getter, S setter, Access access) {
    using R = std::decay_t<std::invoke_result_t<G, T&>>;
    Member& m = add(name, MemberKind::Property, access, false);
    m.valueType_ = &typeOf<R>();
    const Type* declaring = &type_;
    m.getter_ = [getter, declaring](const Value& obj) -> Value {
      return detail::boxResult<decltype(std::invoke(getter, *detail::self<T>(obj, *declaring)))>(
          std::invoke(getter, *detail::self<T>(obj, *declaring)));
    };
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      m.setter_ = [setter, declaring](const Value& obj, const Value& v) {
        T* self = detail::self<T>(obj, *declaring);
        R converted = detail::unbox<R>(&v);
        std::invoke(setter, *self, std::move(converted));
      };
    }
    return *this;
  }
  template <class M>
  Class& addMethod(const std::string& name, M fn, Access access) {
    using Tr = detail::MethodTraits<M>;
    Member& m = add(name, MemberKind::Method, access, false);
    const Type* declaring = &type_;
    if constexpr (!std::is_void_v<typename Tr::Result>)
      m.valueType_ = &typeOf<std::decay_t<typename Tr::Result>>();
    if constexpr (std::is_void_v<typename Tr::Argument>) {
      m.invoker_ = [fn, declaring](const Value& obj, const Value*) -> Value {
        T* self = detail::self<T>(obj, *declaring);
        if constexpr (std::is_void_v<typename Tr::Result>) {
          (self->*fn)();
          return {};
        } else {
          return detail::boxResult<typename Tr::Result>((self->*fn)());
        }
      };
    } else {
      using A = typename Tr::Argument;
      m.parameterType_ = &typeOf<A>();
      m.invoker_ = [fn, declaring](const Value& obj, const Value* arg) -> Value {
        T* self = detail::self<T>(obj, *declaring);
        A a = detail::unbox<A>(arg);
        if constexpr (std::is_void_v<typename Tr::Result>) {
          (self->*fn)(std::move(a));
          return {};
        } else {
          return detail::boxResult<typename Tr::Result>((self->*fn)(std::move(a)));
        }
      };
    }
    return *this;
  }
  template <class M>
  Class& addStaticMethod(const std::string& name, M fn, Access access) {
    using Tr = detail::MethodTraits<M>;
    Member& m = add(name, MemberKind::Method, access, true);
    if constexpr (!std::is_void_v<typename Tr::Result>)
      m.valueType_ = &typeOf<std::decay_t<typename Tr::Result>>();
    if constexpr (std::is_void_v<typename Tr::Argument>) {
      m.invoker_ = [fn](const Value&, const Value*) -> Value {
        if constexpr (std::is_void_v<typename Tr::Result>) {
          fn();
          return {};
        } else {
          return detail::boxResult<typename Tr::Result>(fn());
        }
      };
    } else {
      using A = typename Tr::Argument;
      m.parameterType_ = &typeOf<A>();
      m.invoker_ = [fn](const Value&, const Value* arg) -> Value {
        A a = detail::unbox<A>(arg);
        if constexpr (std::is_void_v<typename Tr::Result>) {
          fn(std::move(a));
          return {};
        } else {
          return detail::boxResult<typename Tr::Result>(fn(std::move(a)));
        }
      };
    }
    return *this;
  }

  Member& add(const std::string& name, MemberKind kind, Access access, bool isStatic) {
    auto m = std::make_unique<Member>();
    m->name_ = name;
    m->kind_ = kind;
    m->access_ = access;
    m->static_ = isStatic;
    m->declaring_ = &type_;
    type_.members_.push_back(std::move(m));
    return *type_.members_.back();
  }

  Type& type_;
};

// The registration of an enum type and its named values.
template <class E>
class Enum {
 public:
  explicit Enum(const std::string& name) : type_(TypeTraits<E>::type()) {
    Registry::instance().named(type_, name);
    type_.kind_ = TypeKind::Enum;
  }
  Enum& module(const std::string& name) {
    type_.module_ = name;
    return *this;
  }
  // The enum is a flag set: combinations of its values' bits are values too.
  Enum& flags() {
    type_.flags_ = true;
    return *this;
  }
  Enum& value(const std::string& name, E v) {
    type_.enumValues_.emplace_back(name, static_cast<long long>(v));
    return *this;
  }

 private:
  Type& type_;
};

}  // namespace engine::reflect
