// The data folder of the web build in IndexedDB (see WebStorage.h). Linked with --js-library.
//
// Before main: the folder is mounted on IDBFS and filled from IndexedDB (a run dependency, so
// the game starts only when the player's files are there). During the run: a flush (fsync,
// fdatasync) of a file in the folder marks it changed; at the end of that frame the loop calls
// corvane_storage_flush, which copies the folder to IndexedDB in one transaction. Until that has
// committed, corvane_storage_busy answers 1 and the page asks before closing.
mergeInto(LibraryManager.library, {
  // $autoResumeAudioContext and $dynCall ride along: SDL's browser audio calls them (the first
  // is what resumes the page's audio on the first touch), and an SDL built outside emscripten's
  // own ports does not ask for them itself. This library is in every build, so they are too.
  $CorvaneStorage__deps: ['$FS', '$IDBFS', '$autoResumeAudioContext', '$dynCall'],
  $CorvaneStorage__postset: 'CorvaneStorage.install();',
  $CorvaneStorage: {
    folder: '/data',
    persistent: false,
    dirty: false,
    running: false,
    completed: 0,
    install: function() {
      Module['preRun'] = [].concat(Module['preRun'] || [], [function() {
        FS.mkdir(CorvaneStorage.folder);
        FS.mount(IDBFS, {}, CorvaneStorage.folder);
        addRunDependency('corvane-data');
        FS.syncfs(true, function(error) {
          CorvaneStorage.persistent = !error;
          if (error) {
            err('The browser keeps no storage for this page (' + error + '); progress lasts until the page is closed.');
          }
          removeRunDependency('corvane-data');
        });
      }]);
      window.addEventListener('beforeunload', function(event) {
        if (!CorvaneStorage.dirty && !CorvaneStorage.running) return;
        CorvaneStorage.flush();
        event.preventDefault();
        event.returnValue = '';
      });
      // A page being hidden may be a page about to be closed or discarded: save now.
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') CorvaneStorage.flush();
      });
    },
    inFolder: function(fd) {
      var stream = FS.getStream(fd);
      if (!stream || !stream.path) return false;
      var folder = CorvaneStorage.folder;
      return stream.path === folder || stream.path.indexOf(folder + '/') === 0;
    },
    flush: function() {
      if (!CorvaneStorage.persistent || !CorvaneStorage.dirty || CorvaneStorage.running) return;
      CorvaneStorage.dirty = false;
      CorvaneStorage.running = true;
      FS.syncfs(false, function(error) {
        CorvaneStorage.running = false;
        if (error) {
          err('Could not save to the browser\'s storage (' + error + '); trying again.');
          CorvaneStorage.dirty = true;
        } else {
          CorvaneStorage.completed++;
        }
        // A change made while this copy ran goes in the next one.
        if (CorvaneStorage.dirty) setTimeout(CorvaneStorage.flush, error ? 500 : 0);
      });
    },
  },

  // The stores' flushes: the in-memory file system is already up to date, so a flush of a file
  // in the data folder only asks for the copy to IndexedDB.
  fd_sync__deps: ['$CorvaneStorage'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    if (CorvaneStorage.inFolder(fd)) CorvaneStorage.dirty = true;
    return 0;
  },
  __syscall_fdatasync__deps: ['$CorvaneStorage'],
  __syscall_fdatasync__sig: 'ii',
  __syscall_fdatasync: function(fd) {
    if (CorvaneStorage.inFolder(fd)) CorvaneStorage.dirty = true;
    return 0;
  },

  corvane_storage_persistent__deps: ['$CorvaneStorage'],
  corvane_storage_persistent: function() { return CorvaneStorage.persistent ? 1 : 0; },
  corvane_storage_busy__deps: ['$CorvaneStorage'],
  corvane_storage_busy: function() {
    return CorvaneStorage.persistent && (CorvaneStorage.dirty || CorvaneStorage.running) ? 1 : 0;
  },
  corvane_storage_flush__deps: ['$CorvaneStorage'],
  corvane_storage_flush: function() { CorvaneStorage.flush(); },
  corvane_storage_completed__deps: ['$CorvaneStorage'],
  corvane_storage_completed: function() { return CorvaneStorage.completed; },
});
