#pragma once
// IValueCodec: reads and writes one C++ value type as JSON, behind a type-erased pointer. A
// field description holds the codec of its member's type; the developer panel uses it to pick
// an editor (Kind, the element codec of a list, the names of an enum, the description of a
// record).
#include <string>

#include "engine/assets/FieldKind.h"
#include "engine/assets/Json.h"

namespace Engine {

class ReadContext;
class WriteContext;
class TypeDescription;
class EnumDescription;

class IValueCodec {
 public:
  virtual ~IValueCodec() = default;

  virtual FieldKind Kind() const = 0;
  // "float", "uint32", "List<Vec3>", "Ref<Enemy>", "AssetRef<GameConfig>", ...
  virtual std::string TypeName() const = 0;

  // Reads `json` into the value at `value` (an object of this codec's type); throws a
  // ContentError at the context's location on a bad value.
  virtual void Read(void* value, const Json& json, ReadContext& context) const = 0;
  // As Read, but the value changes only when the whole of it reads: a bad value leaves the old.
  virtual void Assign(void* value, const Json& json, ReadContext& context) const = 0;
  virtual Json Write(const void* value, const WriteContext& context) const = 0;

  // Whether a copy of a value read from `json` is what reading `json` again gives: plain values,
  // lists and records of them, shared assets by path. Not so for references into an instance's
  // own tree, for values each read makes afresh (an inline material, a polymorphic record), and
  // for types that do not say. Templates read such values once and copy them into each instance.
  virtual bool CopyMatchesRead(const Json& json) const = 0;
  // Copies the value at `from` over the value at `to` (both of this codec's type); only for values
  // CopyMatchesRead allows.
  virtual void Copy(void* to, const void* from) const = 0;

  // Lists: the codec of the elements, and the fixed length of a std::array (-1 for a vector).
  virtual const IValueCodec* Element() const { return nullptr; }
  virtual int FixedLength() const { return -1; }
  // Records (by value or polymorphic) and asset references to records: the record type.
  virtual const TypeDescription* Record() const { return nullptr; }
  virtual const EnumDescription* Enum() const { return nullptr; }
};

}  // namespace Engine
