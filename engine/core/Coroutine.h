#pragma once
// The C++20 coroutine names the engine uses (std::coroutine_handle, std::suspend_always, ...).
// The standard library of the web toolchain (emscripten 3.1.6's libc++) still ships them only
// as <experimental/coroutine>, in std::experimental; there they are brought into std, so the
// routines read the same on every build. Include this instead of <coroutine>. (The web build's
// clang then warns that the experimental traits are going away; cmake/Web.cmake silences that one
// warning, as there is no other coroutine support in that toolchain.)
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
