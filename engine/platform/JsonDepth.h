#pragma once
// How deep a stored JSON text nests. The data folder's files come from earlier runs, other
// builds or a damaged disk; a record nested thousands deep would overflow the stack of anything
// that walks it recursively (writing it back out does), so the readers of stored JSON measure
// the nesting first and treat a text past the limit as damage.
#include <string_view>

namespace Engine {

// The deepest nesting of arrays and objects a stored file or record may have. The game's own
// records nest two or three deep.
inline constexpr int MAX_STORED_JSON_DEPTH = 64;

// Whether the arrays and objects of `text` nest deeper than `limit` (brackets inside strings do
// not count). Looks at the text only, not whether it is valid JSON, and stops at the first
// bracket past the limit.
bool JsonNestsDeeperThan(std::string_view text, int limit = MAX_STORED_JSON_DEPTH);

}  // namespace Engine
