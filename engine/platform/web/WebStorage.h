#pragma once
// WebStorage: the data folder of the web build, kept in the browser's IndexedDB.
//
// The page mounts emscripten's IDBFS at DATA_FOLDER and reads what IndexedDB holds into it
// before the game starts (web_storage.js), so the preferences store, the device id and the
// analytics queue find their files exactly as on the desktop, and a damaged file is handled the
// same way. The stores already flush every save (fsync / fdatasync); on the web such a flush of
// a file in the data folder starts the copy of the folder to IndexedDB, in one transaction.
//
// IndexedDB only answers later, so the copy cannot finish inside the save itself (emscripten's
// way to wait there, Asyncify, cannot be combined with the wasm exceptions the game uses). The
// frame loop therefore holds the game at the end of the frame that saved until IndexedDB has
// committed: no later frame runs on an unsaved record, and a page closed while a copy is under
// way is asked to stay (the browser's "leave site?" prompt) until it has landed.
#include <string>

namespace Engine {

class WebStorage {
 public:
  static constexpr const char* DATA_FOLDER = "/data";

  // Whether IndexedDB could be opened at start; without it the folder lives in memory only
  // (the page says so) and nothing survives a reload.
  static bool IsPersistent();
  // A copy to IndexedDB is waiting or under way.
  static bool IsFlushing();
  // Starts a copy now if something changed since the last one (the frame loop's end of frame).
  static void FlushPending();
  // How many copies have landed since start (tests and the page's diagnostics).
  static int CompletedFlushes();
};

}  // namespace Engine
