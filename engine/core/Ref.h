#pragma once
// Ref<T>: a weak handle to a scene object or component, in the spirit of Box2D's ids.
// Each live target owns a slot in the handle table; destroying it bumps the slot's
// generation, so every Ref to it tests false from then on and never dangles.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace slant {

// Thrown when a component uses an empty or dead Ref. `what()` names the field.
class MissingReference : public std::runtime_error {
 public:
  MissingReference(const char* field, const char* kind)
      : std::runtime_error(std::string("missing reference ") + (field && *field ? field : "(unnamed)") + " (" + kind +
                           ")") {}
};

struct Handle {
  std::uint32_t index = 0;       // slot in the table; 0 is never used
  std::uint32_t generation = 0;  // must match the slot's generation
  constexpr bool operator==(const Handle&) const = default;
};

// Base of everything a Ref can point at.
class Handled {
 public:
  Handled();
  virtual ~Handled();
  Handled(const Handled&) = delete;
  Handled& operator=(const Handled&) = delete;
  Handle handle() const { return handle_; }

 private:
  Handle handle_;
};

class HandleTable {
 public:
  static Handle Acquire(Handled* target);
  static void Release(Handle h);
  static Handled* Resolve(Handle h) {
    auto& t = Slots();
    if (h.index == 0 || h.index >= t.size() || t[h.index].generation != h.generation) return nullptr;
    return t[h.index].target;
  }

 private:
  struct Slot {
    Handled* target = nullptr;
    std::uint32_t generation = 1;
  };
  static std::vector<Slot>& Slots();
  static std::vector<std::uint32_t>& FreeList();
};

template <typename T>
class Ref {
 public:
  // A named, empty Ref: the name is the field it lives in, shown when it is missing.
  constexpr explicit Ref(const char* fieldName = "") : name_(fieldName) {}
  Ref(T* target) : handle_(target ? target->handle() : Handle{}) {}  // NOLINT: implicit by design
  Ref(T& target) : handle_(target.handle()) {}                       // NOLINT
  template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : handle_(other.handle()) {}  // NOLINT

  Ref(const Ref& other) = default;
  // Assignment takes the target and keeps this field's own name.
  Ref& operator=(const Ref& other) {
    handle_ = other.handle_;
    if (!*name_) name_ = other.name_;
    return *this;
  }

  // The target, or nullptr when the Ref is empty or its target was destroyed.
  T* get() const { return static_cast<T*>(HandleTable::Resolve(handle_)); }
  explicit operator bool() const { return get() != nullptr; }

  // The target; throws MissingReference naming the field when there is none.
  T& operator*() const { return Require(); }
  T* operator->() const { return &Require(); }
  T& Require() const {
    if (T* t = get()) return *t;
    throw MissingReference(name_, T::kKindName);
  }

  Handle handle() const { return handle_; }
  const char* name() const { return name_; }
  bool operator==(const Ref& o) const { return handle_ == o.handle_; }

 private:
  Handle handle_{};
  const char* name_ = "";
};

}  // namespace slant
