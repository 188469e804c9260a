/*
 * Turns a failed range or path test into a ContentError at the context's current JSON path.
 */
#include "engine/assets/FieldChecks.h"

#include "engine/assets/AssetPath.h"
#include "engine/core/Format.h"

namespace Engine::FieldChecks {

void CheckNumber(double value, const NumberRange& range, const ReadContext& context) {
  if (!range.Contains(value))
    context.Fail("expected a number " + range.Describe() + ", found " + FormatNumber(value, 0, 6));
}

void CheckAssetPath(const std::string& path, const ReadContext& context) {
  std::string normalized, error;
  // The normalized spelling is dropped, so the field keeps the path as content wrote it.
  if (!AssetPath::Normalize(path, normalized, error, true)) context.Fail(error);
}

}  // namespace Engine::FieldChecks
