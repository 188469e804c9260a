/*
 * Hands each frame end to the store's Save, which returns early while nothing is pending.
 */
#include "engine/platform/PrefsAutoSaver.h"

#include "engine/platform/PrefsStore.h"

namespace Engine {

void PrefsAutoSaver::OnFrameEnd() { store_.Save(); }

}  // namespace Engine
