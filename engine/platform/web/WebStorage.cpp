/*
 * Forwards each question to the page's storage functions and turns their integer flags into bools,
 * keeping no state of its own.
 */
#include "engine/platform/web/WebStorage.h"

extern "C" {
int corvane_storage_persistent();
int corvane_storage_catching_up();
int corvane_storage_completed();
}

namespace Engine {

bool WebStorage::IsPersistent() { return corvane_storage_persistent() != 0; }
bool WebStorage::IsCatchingUp() { return corvane_storage_catching_up() != 0; }
int WebStorage::CompletedWrites() { return corvane_storage_completed(); }

}  // namespace Engine
