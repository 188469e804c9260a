#pragma once
// Ref<T>: the weak handle every component keeps to another node or component. It is small,
// passed by value, and tests as missing once its target is destroyed.
#include <cstddef>
#include <type_traits>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"

namespace Engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit on purpose, like a pointer
    if (target != nullptr) {
      const Object* object = AsObject(target);
      if (object != nullptr) {
        id_ = object->Id();
        ptr_ = target;
      }
    }
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  // The target, or nullptr once it is gone.
  T* Get() const { return ptr_ != nullptr && Object::IsAlive(id_) ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* p = Get();
    if (p == nullptr) throw NullReferenceError();
    return p;
  }
  T& operator*() const { return *operator->(); }

  ObjectId Id() const { return id_; }
  void Reset() {
    id_ = {};
    ptr_ = nullptr;
  }

  // Two refs are equal when they name the same object (even if it is gone).
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return id_ == o.Id();
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p) const { return Get() == p; }

  // A ref to the same target viewed as U, or an empty ref when it is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

 private:
  static const Object* AsObject(const T* p) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<const Object*>(p);
    } else {
      return dynamic_cast<const Object*>(p);
    }
  }

  ObjectId id_;
  T* ptr_ = nullptr;
};

}  // namespace Engine
