#pragma once
// WebStorage: the data folder of the web build, kept by the browser.
//
// The folder is emscripten's in-memory file system at DATA_FOLDER, filled before the game
// starts from what the browser keeps (web_storage.js), so the preferences store, the device id
// and the analytics queue find their files exactly as on the desktop, and a damaged file is
// handled the same way. The stores already flush every save (fsync / fdatasync, and a rename
// that puts the new file in place); on the web that flush writes the file's copy to the page's
// localStorage before it returns, so a save that returned survives the tab being closed at once.
// IndexedDB gets the lasting copy a moment later, without holding the game; once it has it, the
// localStorage copy goes. Each copy carries a sequence number and at start the newer one wins.
//
// A copy that localStorage refuses (its quota) leaves that save to IndexedDB alone, a moment
// after it returns; when IndexedDB refuses too, the save fails like one on a full disk on the
// desktop: the store logs one error, keeps its change in memory and tries again.
#include <string>

namespace Engine {

class WebStorage {
 public:
  static constexpr const char* DATA_FOLDER = "/data";

  // Whether the browser keeps anything for the page (localStorage or IndexedDB); without either
  // the folder lives in memory only (the page says so) and nothing survives a reload.
  static bool IsPersistent();
  // IndexedDB is still taking saves (their localStorage copies stand meanwhile); false while
  // its writes are failing.
  static bool IsCatchingUp();
  // How many IndexedDB writes have committed since start (the page's diagnostics).
  static int CompletedWrites();
};

}  // namespace Engine
