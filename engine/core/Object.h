#pragma once
// Every scene node and component is an Object with an id in one process-wide table. An id is an
// index and a generation; zero means none. When an object is freed its slot's generation moves
// on, so a stale id fails a cheap check instead of reaching freed memory.
#include <cstdint>
#include <string>

namespace Engine {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool IsNone() const { return index == 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

class Object;

// The table's storage, read inline by Object::Find (Ref::Get runs it for every handle followed).
namespace ObjectTableView {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
inline const Slot* slots = nullptr;
inline uint32_t count = 0;
}  // namespace ObjectTableView

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }
  // The demangled C++ class name, for log lines.
  std::string TypeName() const;

  // The live object behind an id, or nullptr.
  static Object* Find(ObjectId id) {
    // Slot 0 is "none": its generation is never 0, so ObjectId{} finds nothing.
    if (id.index >= ObjectTableView::count) return nullptr;
    const ObjectTableView::Slot& slot = ObjectTableView::slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  static bool IsAlive(ObjectId id) { return Find(id) != nullptr; }
  // Objects currently alive (for leak checks in tests).
  static int LiveCount();

 private:
  ObjectId id_;
};

std::string DemangleTypeName(const char* mangled);

}  // namespace Engine
