#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

namespace Engine {

namespace {
using Slot = ObjectTableView::Slot;
struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stands for "none"
  std::vector<uint32_t> freeList;
  int live = 0;
};
// Never destroyed: objects may outlive the other statics (a template's field models live as long
// as the loaded assets do, up to the program's exit).
ObjectTable& Table() {
  static ObjectTable* table = new ObjectTable;
  return *table;
}
}  // namespace

Object::Object() {
  ObjectTable& t = Table();
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
    ObjectTableView::slots = t.slots.data();
    ObjectTableView::count = static_cast<uint32_t>(t.slots.size());
  }
  t.slots[index].object = this;
  id_ = {index, t.slots[index].generation};
  ++t.live;
}

Object::~Object() {
  ObjectTable& t = Table();
  Slot& slot = t.slots[id_.index];
  slot.object = nullptr;
  // An object {5, 1} leaves slot 5 at generation 2, so Find({5, 1}) fails. Wrapping skips 0, the
  // generation of a default id.
  if (++slot.generation == 0) slot.generation = 1;
  t.freeList.push_back(id_.index);
  --t.live;
}

int Object::LiveCount() { return Table().live; }

std::string Object::TypeName() const { return DemangleTypeName(typeid(*this).name()); }

std::string DemangleTypeName(const char* mangled) {
  int status = 0;
  // The demangler allocates its result with malloc, hence free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace Engine
