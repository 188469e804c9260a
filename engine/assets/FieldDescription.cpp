/*
 * Builds a field around a codec it either borrows or shares ownership of; reads and writes go
 * through codec_ in both cases.
 */
#include "engine/assets/FieldDescription.h"

namespace Engine {

// Only the codec's address is kept, so it must outlive the field.
FieldDescription::FieldDescription(std::string name, const IValueCodec& codec, std::unique_ptr<IFieldAccessor> accessor,
                                   std::vector<std::shared_ptr<const PropertyAttribute>> attributes)
    : name_(std::move(name)), codec_(&codec), accessor_(std::move(accessor)), attributes_(std::move(attributes)) {}

// codec_ is declared before ownCodec_, so get() runs before the move empties the parameter;
// reordering those members would leave codec_ null.
FieldDescription::FieldDescription(std::string name, std::shared_ptr<const IValueCodec> ownCodec,
                                   std::unique_ptr<IFieldAccessor> accessor,
                                   std::vector<std::shared_ptr<const PropertyAttribute>> attributes)
    : name_(std::move(name)),
      codec_(ownCodec.get()),
      ownCodec_(std::move(ownCodec)),
      accessor_(std::move(accessor)),
      attributes_(std::move(attributes)) {}

}  // namespace Engine
