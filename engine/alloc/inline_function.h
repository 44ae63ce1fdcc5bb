#pragma once
// A callable kept in place: used like std::function, but a callable of up to Capacity
// bytes (with all it captures) that can be moved without throwing is stored inside the
// object, so making, moving and calling one allocates nothing. A larger callable goes
// to the heap, as std::function's would. Empty until given a callable; calling an
// empty one is a programming error (it aborts, as std::function throws).
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

namespace inline_function_detail {
template <class D>
inline constexpr bool kIsStdFunction = false;
template <class S>
inline constexpr bool kIsStdFunction<std::function<S>> = true;
}  // namespace inline_function_detail

template <class Signature, std::size_t Capacity>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
 public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
  InlineFunction(F&& f) {
    static_assert(std::is_copy_constructible_v<D>, "an InlineFunction copies like std::function");
    if constexpr (std::is_same_v<D, std::nullptr_t>) {
      return;
    } else if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
      if (!f) return;
    } else if constexpr (inline_function_detail::kIsStdFunction<D>) {
      // An empty std::function given in makes an empty one here.
      if (!f) return;
    }
    if constexpr (kInPlace<D>) {
      ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
      ops_ = &kInPlaceOps<D>;
    } else {
      ::new (static_cast<void*>(storage_)) D*(new D(std::forward<F>(f)));
      ops_ = &kHeapOps<D>;
    }
  }

  InlineFunction(const InlineFunction& o) {
    if (o.ops_) o.ops_->copy(storage_, o.storage_);
    ops_ = o.ops_;
  }
  InlineFunction(InlineFunction&& o) noexcept {
    if (o.ops_) o.ops_->move(storage_, o.storage_);
    ops_ = o.ops_;
    o.ops_ = nullptr;
  }
  InlineFunction& operator=(const InlineFunction& o) {
    if (this != &o) *this = InlineFunction(o);
    return *this;
  }
  InlineFunction& operator=(InlineFunction&& o) noexcept {
    if (this == &o) return *this;
    reset();
    if (o.ops_) o.ops_->move(storage_, o.storage_);
    ops_ = o.ops_;
    o.ops_ = nullptr;
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  ~InlineFunction() { reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  R operator()(Args... args) const {
    if (!ops_) std::abort();
    return ops_->call(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
  }

 private:
  struct Ops {
    R (*call)(void* self, Args&&... args);
    void (*copy)(void* to, const void* from);
    void (*move)(void* to, void* from);  // leaves `from` destroyed
    void (*destroy)(void* self);
  };
  template <class D>
  static constexpr bool kInPlace = sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t) &&
                                   std::is_nothrow_move_constructible_v<D>;
  template <class D>
  static constexpr Ops kInPlaceOps = {
      [](void* self, Args&&... args) -> R { return (*static_cast<D*>(self))(std::forward<Args>(args)...); },
      [](void* to, const void* from) { ::new (to) D(*static_cast<const D*>(from)); },
      [](void* to, void* from) {
        ::new (to) D(std::move(*static_cast<D*>(from)));
        static_cast<D*>(from)->~D();
      },
      [](void* self) { static_cast<D*>(self)->~D(); },
  };
  template <class D>
  static constexpr Ops kHeapOps = {
      [](void* self, Args&&... args) -> R { return (**static_cast<D**>(self))(std::forward<Args>(args)...); },
      [](void* to, const void* from) { ::new (to) D*(new D(**static_cast<D* const*>(from))); },
      [](void* to, void* from) { ::new (to) D*(*static_cast<D**>(from)); },
      [](void* self) { delete *static_cast<D**>(self); },
  };

  void reset() {
    if (ops_) ops_->destroy(storage_);
    ops_ = nullptr;
  }

  static_assert(Capacity >= sizeof(void*), "room for at least the pointer of a callable on the heap");
  alignas(std::max_align_t) unsigned char storage_[Capacity];
  const Ops* ops_ = nullptr;
};

}  // namespace engine
