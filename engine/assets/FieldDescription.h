#pragma once
// FieldDescription: one described member of a component or record — its content name, its
// value codec (which gives its kind) and its attributes. Reads and writes go through a pointer
// to an object of the owning class (see TypeDescription::Upcast for fields of a base).
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/IValueCodec.h"
#include "engine/assets/Json.h"
#include "engine/assets/PropertyAttribute.h"

namespace Engine {

class ReadContext;
class WriteContext;
class TypeDescription;

// Finds a member inside an object of the owning class.
class IFieldAccessor {
 public:
  virtual ~IFieldAccessor() = default;
  virtual void* Address(void* self) const = 0;
};

template <class C, class M>
class MemberAccessor final : public IFieldAccessor {
 public:
  explicit MemberAccessor(M C::*member) : member_(member) {}
  void* Address(void* self) const override { return &(static_cast<C*>(self)->*member_); }

 private:
  M C::*member_;
};

class FieldDescription {
 public:
  FieldDescription(std::string name, const IValueCodec& codec, std::unique_ptr<IFieldAccessor> accessor,
                   std::vector<std::shared_ptr<const PropertyAttribute>> attributes);
  // A field whose attributes check what it reads (a NumberRange, an AssetPathAttribute) has a
  // codec of its own, wrapping its member type's.
  FieldDescription(std::string name, std::shared_ptr<const IValueCodec> ownCodec, std::unique_ptr<IFieldAccessor> accessor,
                   std::vector<std::shared_ptr<const PropertyAttribute>> attributes);

  const std::string& Name() const { return name_; }
  FieldKind Kind() const { return codec_->Kind(); }
  const IValueCodec& Codec() const { return *codec_; }
  // The class whose description declared the field.
  const TypeDescription& Owner() const { return *owner_; }

  const std::vector<std::shared_ptr<const PropertyAttribute>>& Attributes() const { return attributes_; }
  // The first attribute that is an A (or derives from it), or nullptr.
  template <class A>
  const A* GetAttribute() const {
    for (const auto& a : attributes_)
      if (auto* found = dynamic_cast<const A*>(a.get())) return found;
    return nullptr;
  }

  // `self` points to an object of the owner class.
  void* Address(void* self) const { return accessor_->Address(self); }
  const void* Address(const void* self) const { return accessor_->Address(const_cast<void*>(self)); }
  void Read(void* self, const Json& value, ReadContext& context) const { codec_->Read(Address(self), value, context); }
  void Assign(void* self, const Json& value, ReadContext& context) const { codec_->Assign(Address(self), value, context); }
  Json Write(const void* self, const WriteContext& context) const { return codec_->Write(Address(self), context); }

 private:
  friend class TypeDescription;
  std::string name_;
  const IValueCodec* codec_;
  std::shared_ptr<const IValueCodec> ownCodec_;
  std::unique_ptr<IFieldAccessor> accessor_;
  std::vector<std::shared_ptr<const PropertyAttribute>> attributes_;
  const TypeDescription* owner_ = nullptr;
};

}  // namespace Engine
