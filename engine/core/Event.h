#pragma once
// Event<Args...>: a list of callbacks raised in subscription order. A callback is identified by
// the token Subscribe returns, or by (object, member function) when subscribed that way. A
// handler may subscribe or unsubscribe others (or itself) while the event is being raised:
// callbacks added during a raise are called from the next raise on, and a callback removed
// during a raise is not called after its removal.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

using EventToken = uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  EventToken Subscribe(Handler handler) { return Add(std::move(handler), nullptr, {}); }

  // Subscribes obj->method; unsubscribe with the same pair.
  template <class T, class Method>
  EventToken Subscribe(T* obj, Method method) {
    return Add([obj, method](Args... args) { std::invoke(method, obj, args...); }, obj, MethodKey(method));
  }

  bool Unsubscribe(EventToken token) {
    for (auto& e : entries_) {
      if (e->alive && e->token == token) {
        Remove(*e);
        return true;
      }
    }
    return false;
  }

  // Removes the latest subscription of obj->method; false when there is none.
  template <class T, class Method>
  bool Unsubscribe(T* obj, Method method) {
    auto key = MethodKey(method);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      auto& e = **it;
      if (e.alive && e.object == static_cast<const void*>(obj) && e.method == key) {
        Remove(e);
        return true;
      }
    }
    return false;
  }

  void Raise(Args... args) {
    ++raising_;
    struct Guard {
      Event* self;
      ~Guard() {
        if (--self->raising_ == 0 && self->dead_ > 0) self->Compact();
      }
    } guard{this};
    size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
      Entry* e = entries_[i].get();
      if (e->alive) e->handler(args...);
    }
  }
  void operator()(Args... args) { Raise(args...); }

  void Clear() {
    for (auto& e : entries_) {
      if (e->alive) {
        e->alive = false;
        ++dead_;
      }
    }
    if (raising_ == 0) Compact();
  }
  int Count() const { return static_cast<int>(entries_.size()) - dead_; }
  bool Empty() const { return Count() == 0; }

 private:
  using Key = std::array<unsigned char, 16>;
  struct Entry {
    EventToken token;
    const void* object;
    Key method;
    Handler handler;
    bool alive = true;
  };

  template <class Method>
  static Key MethodKey(Method method) {
    Key key{};
    static_assert(sizeof(Method) <= sizeof(Key), "member pointer too large for an event key");
    std::memcpy(key.data(), &method, sizeof(Method));
    return key;
  }

  EventToken Add(Handler handler, const void* object, Key key) {
    EventToken token = ++lastToken_;
    entries_.push_back(std::make_unique<Entry>(Entry{token, object, key, std::move(handler)}));
    return token;
  }

  void Remove(Entry& e) {
    e.alive = false;
    ++dead_;
    if (raising_ == 0) Compact();
  }

  void Compact() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
    dead_ = 0;
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  EventToken lastToken_ = 0;
  int raising_ = 0;
  int dead_ = 0;
};

}  // namespace Engine
