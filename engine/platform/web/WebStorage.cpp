#include "engine/platform/web/WebStorage.h"

extern "C" {
int corvane_storage_persistent();
int corvane_storage_busy();
void corvane_storage_flush();
int corvane_storage_completed();
}

namespace Engine {

bool WebStorage::IsPersistent() { return corvane_storage_persistent() != 0; }
bool WebStorage::IsFlushing() { return corvane_storage_busy() != 0; }
void WebStorage::FlushPending() { corvane_storage_flush(); }
int WebStorage::CompletedFlushes() { return corvane_storage_completed(); }

}  // namespace Engine
