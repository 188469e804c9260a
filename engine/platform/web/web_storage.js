// The data folder of the web build (see WebStorage.h). Linked with --js-library.
//
// Two copies of every file of the folder, each tagged with a sequence number (the write's
// moment in milliseconds, and always above every number already stored):
//   - the quick copy in localStorage ("corvane-data:<path>"), written synchronously inside the
//     save itself: when the store's fsync / fdatasync returns (or the rename that puts a file
//     in place), the bytes are in the browser's storage and a closed tab keeps them;
//   - the lasting copy in IndexedDB ("corvane-data", store "files", keyed by path), written a
//     moment later in one transaction for everything saved meanwhile. Once it has committed, the
//     quick copy of each file it holds is removed, so localStorage only carries what IndexedDB
//     may still be missing.
// Before main the folder (in memory) is filled from both: per file the copy with the higher
// number wins, so a stale copy never overwrites a newer one. A quick copy that cannot be read is
// dropped with a warning (the IndexedDB copy stands); a file whose bytes are damaged reaches the
// game's stores as it is, and they deal with it as on the desktop (moved aside, fresh start).
//
// A quick copy that localStorage refuses (its quota: a very long analytics queue) leaves the
// save to IndexedDB alone, a moment after it returns, with one warning. When IndexedDB is not
// working either, the browser's storage is full and the save fails as on a full disk on the
// desktop: the store keeps its change in memory, logs one error and tries again later. Where a
// page may not use one of the two stores the other carries on alone; with neither, the folder
// lasts as long as the page (the page says so).
mergeInto(LibraryManager.library, {
  // $autoResumeAudioContext and $dynCall ride along: SDL's browser audio calls them (the first
  // is what resumes the page's audio on the first touch), and an SDL built outside emscripten's
  // own ports does not ask for them itself. This library is in every build, so they are too.
  $CorvaneStorage__deps: ['$FS', '$MEMFS', '$SYSCALLS', '$autoResumeAudioContext', '$dynCall'],
  $CorvaneStorage__postset: 'CorvaneStorage.install();',
  $CorvaneStorage: {
    folder: '/data',
    quickPrefix: 'corvane-data:',
    databaseName: 'corvane-data',
    storeName: 'files',
    openTimeoutMs: 5000,
    ready: false,      // the folder is filled: from now on its changes are copied
    quick: null,       // localStorage, or null where the page may not use it
    database: null,    // the open IndexedDB database, or null
    lastSeq: 0,
    quickSeqs: {},     // path -> the number of its quick copy
    pending: {},       // path -> {seq, data (null: the file is gone)}, for IndexedDB
    writing: false,
    timer: null,
    retryMs: 0,
    failing: false,    // the last IndexedDB write failed
    quickFull: false,  // localStorage refused the last copy
    completed: 0,      // IndexedDB transactions committed since start

    install: function() {
      Module['preRun'] = [].concat(Module['preRun'] || [], [function() {
        FS.mkdir(CorvaneStorage.folder);
        addRunDependency('corvane-data');
        CorvaneStorage.quick = CorvaneStorage.openQuick();
        CorvaneStorage.openDatabase(true, function(records) {
          try {
            CorvaneStorage.fill(records);
          } catch (e) {
            CorvaneStorage.warn('The saved files could not be read back (' + e + '); the game starts afresh.');
          }
          CorvaneStorage.ready = true;
          if (!CorvaneStorage.quick && !CorvaneStorage.database) {
            err('[warning] The browser keeps no storage for this page; progress lasts until the page is closed.');
          }
          CorvaneStorage.schedule();
          removeRunDependency('corvane-data');
        });
      }]);
      // A page going away gets its last lasting copy started at once (its quick copies are in
      // place already).
      window.addEventListener('pagehide', function() { CorvaneStorage.writeNow(); });
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') CorvaneStorage.writeNow();
      });
    },

    warn: function(text) { err('[warning] ' + text); },

    inFolder: function(path) {
      var folder = CorvaneStorage.folder;
      return typeof path === 'string' && path.indexOf(folder + '/') === 0;
    },

    nextSeq: function() {
      CorvaneStorage.lastSeq = Math.max(CorvaneStorage.lastSeq + 1, Date.now());
      return CorvaneStorage.lastSeq;
    },

    // Bytes as a string of one character per byte (what localStorage holds), and back.
    encode: function(bytes) {
      var parts = [];
      for (var i = 0; i < bytes.length; i += 8192) {
        parts.push(String.fromCharCode.apply(null, bytes.subarray(i, Math.min(bytes.length, i + 8192))));
      }
      return parts.join('');
    },
    decode: function(text) {
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; i++) {
        var c = text.charCodeAt(i);
        if (c > 255) return null;
        bytes[i] = c;
      }
      return bytes;
    },

    // "v1 <seq> file\n<bytes>" or "v1 <seq> gone\n"; null for anything else.
    parseQuick: function(value) {
      if (typeof value !== 'string') return null;
      var end = value.indexOf('\n');
      if (end < 0) return null;
      var head = value.slice(0, end).split(' ');
      if (head.length !== 3 || head[0] !== 'v1' || !/^[0-9]{1,16}$/.test(head[1])) return null;
      var seq = Number(head[1]);
      if (!Number.isSafeInteger(seq)) return null;
      if (head[2] === 'gone') return end === value.length - 1 ? { seq: seq, data: null } : null;
      if (head[2] !== 'file') return null;
      var data = CorvaneStorage.decode(value.slice(end + 1));
      return data ? { seq: seq, data: data } : null;
    },

    openQuick: function() {
      try {
        var storage = window.localStorage;
        if (!storage) return null;
        storage.getItem(CorvaneStorage.quickPrefix);  // throws where the page may not use it
        return storage;
      } catch (e) {
        CorvaneStorage.warn('The browser\'s localStorage is not open to this page (' + e + '); saves reach IndexedDB a moment later.');
        return null;
      }
    },

    // Opens the IndexedDB database; with `read`, answers all its records ([{path, value}]), else
    // nothing. `done` gets null when the database cannot be had (refused, damaged, or no answer
    // in time).
    openDatabase: function(read, done) {
      var finished = false;
      function finish(records) {
        if (finished) return;
        finished = true;
        clearTimeout(timer);
        done(records);
      }
      var timer = setTimeout(function() {
        CorvaneStorage.warn('IndexedDB did not answer in time; the game goes on without it.');
        finish(null);
      }, CorvaneStorage.openTimeoutMs);
      var request;
      try {
        if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB in this browser');
        request = indexedDB.open(CorvaneStorage.databaseName, 1);
      } catch (e) {
        CorvaneStorage.warn('IndexedDB cannot be opened (' + e + ').');
        finish(null);
        return;
      }
      request.onupgradeneeded = function() { request.result.createObjectStore(CorvaneStorage.storeName); };
      request.onblocked = function() { CorvaneStorage.warn('IndexedDB is held by another tab of the game; waiting for it.'); };
      request.onerror = function(event) {
        event.preventDefault();
        CorvaneStorage.warn('IndexedDB cannot be opened (' + request.error + ').');
        finish(null);
      };
      request.onsuccess = function() {
        var db = request.result;
        if (finished) { db.close(); return; }
        db.onversionchange = function() { db.close(); if (CorvaneStorage.database === db) CorvaneStorage.database = null; };
        db.onclose = function() { if (CorvaneStorage.database === db) CorvaneStorage.database = null; };
        if (!read) {
          CorvaneStorage.database = db;
          finish([]);
          return;
        }
        var records = [];
        try {
          var tx = db.transaction(CorvaneStorage.storeName, 'readonly');
          var cursor = tx.objectStore(CorvaneStorage.storeName).openCursor();
          cursor.onsuccess = function() {
            var at = cursor.result;
            if (!at) return;
            records.push({ path: at.key, value: at.value });
            at.continue();
          };
          tx.oncomplete = function() { CorvaneStorage.database = db; finish(records); };
          tx.onabort = function() {
            CorvaneStorage.warn('The files in IndexedDB cannot be read (' + tx.error + '); the game goes on without them.');
            db.close();
            finish(null);
          };
        } catch (e) {
          CorvaneStorage.warn('The files in IndexedDB cannot be read (' + e + '); the game goes on without them.');
          db.close();
          finish(null);
        }
      };
    },

    // Before main: the folder from both copies, the higher number winning per file.
    fill: function(records) {
      var files = {};
      var highest = 0;
      (records || []).forEach(function(record) {
        if (!CorvaneStorage.inFolder(record.path)) return;
        var value = record.value;
        var data = value && value.data;
        if (data instanceof ArrayBuffer) data = new Uint8Array(data);
        if (!(data instanceof Uint8Array)) {
          CorvaneStorage.warn('The IndexedDB copy of ' + record.path + ' is not a file\'s bytes; it is left out.');
          return;
        }
        var seq = value && Number.isSafeInteger(value.seq) && value.seq >= 0 ? value.seq : 0;
        files[record.path] = { seq: seq, data: data, stored: true };
        highest = Math.max(highest, seq);
      });
      var quick = CorvaneStorage.quick;
      if (quick) {
        var keys = [];
        for (var i = 0; i < quick.length; i++) {
          var key = quick.key(i);
          if (key && key.indexOf(CorvaneStorage.quickPrefix) === 0) keys.push(key);
        }
        keys.forEach(function(key) {
          var path = key.slice(CorvaneStorage.quickPrefix.length);
          var copy = CorvaneStorage.inFolder(path) ? CorvaneStorage.parseQuick(quick.getItem(key)) : null;
          if (!copy) {
            CorvaneStorage.warn('The quick copy of ' + path + ' in localStorage is damaged; it is dropped and the IndexedDB copy counts.');
            quick.removeItem(key);
            return;
          }
          highest = Math.max(highest, copy.seq);
          var stored = files[path];
          if (stored && stored.seq >= copy.seq) {
            quick.removeItem(key);  // IndexedDB has this write or a later one
            return;
          }
          files[path] = { seq: copy.seq, data: copy.data, stored: false };
          CorvaneStorage.quickSeqs[path] = copy.seq;
        });
      }
      CorvaneStorage.lastSeq = highest;
      var now = Date.now();
      Object.keys(files).forEach(function(path) {
        var file = files[path];
        // IndexedDB catches up with what only the quick copy had.
        if (!file.stored) CorvaneStorage.pending[path] = { seq: file.seq, data: file.data };
        if (!file.data) return;
        var folder = path.slice(0, path.lastIndexOf('/'));
        if (folder !== CorvaneStorage.folder) FS.mkdirTree(folder);
        FS.writeFile(path, file.data);
        // The file keeps the moment it was written (the stores look at the age of leftovers).
        var when = file.seq > 0 && file.seq <= now ? file.seq : now;
        FS.utime(path, when, when);
      });
    },

    // A file of the folder reached this state (`data` null: it is gone). Writes the quick copy
    // and queues the lasting one. Answers whether the save may count as done: its quick copy is
    // in place, or (localStorage refusing it, or none) IndexedDB is working and takes it a moment
    // later, or the page has no storage at all (said at start). False when both stores refuse:
    // the browser's storage is full, and the save fails as on a full disk.
    copy: function(path, data) {
      var self = CorvaneStorage;
      var seq = self.nextSeq();
      var quick = self.quick;
      var key = self.quickPrefix + path;
      var quickKept = false;
      if (quick) {
        try {
          quick.setItem(key, 'v1 ' + seq + (data ? ' file\n' + self.encode(data) : ' gone\n'));
          self.quickSeqs[path] = seq;
          quickKept = true;
        } catch (e) {
          if (!data) {
            // A file's going is not worth a failed save: its older quick copy must not bring it back.
            try { quick.removeItem(key); } catch (ignored) {}
            delete self.quickSeqs[path];
            quickKept = true;
          } else if (!self.quickFull) {
            self.quickFull = true;
            self.warn('localStorage has no room for the copy of ' + path + ' (' + e + '); until it has, saves reach ' +
                      'only IndexedDB, a moment after they return.');
          }
        }
      }
      if (quickKept && self.quickFull && data) {
        self.quickFull = false;
        err('[info] localStorage takes the saves again.');
      }
      self.pending[path] = { seq: seq, data: data };
      self.schedule();
      var kept = quickKept || (self.database !== null && !self.failing) || (!quick && !self.database);
      if (quickKept && data) window.dispatchEvent(new CustomEvent('corvane-saved', { detail: { path: path, seq: seq } }));
      return kept;
    },

    fileBytes: function(node) {
      return new Uint8Array(MEMFS.getFileDataAsTypedArray(node));
    },

    // The lasting copies: everything pending, in one transaction, shortly after the saves.
    schedule: function() {
      var self = CorvaneStorage;
      if (!self.ready || !self.database || self.writing || self.timer !== null) return;
      if (Object.keys(self.pending).length === 0) return;
      self.timer = setTimeout(self.writeNow, self.retryMs);
    },
    writeNow: function() {
      var self = CorvaneStorage;
      if (self.timer !== null) { clearTimeout(self.timer); self.timer = null; }
      if (!self.ready || !self.database || self.writing) return;
      var batch = self.pending;
      var paths = Object.keys(batch);
      if (paths.length === 0) return;
      self.pending = {};
      self.writing = true;
      var tx;
      try {
        tx = self.database.transaction(self.storeName, 'readwrite');
        var store = tx.objectStore(self.storeName);
        paths.forEach(function(path) {
          var item = batch[path];
          if (item.data) store.put({ seq: item.seq, data: item.data }, path);
          else store.delete(path);
        });
      } catch (e) {
        if (tx) try { tx.abort(); } catch (ignored) {}
        self.failed(batch, e);
        return;
      }
      tx.oncomplete = function() {
        self.writing = false;
        self.completed++;
        self.retryMs = 0;
        if (self.failing) {
          self.failing = false;
          err('[info] The saved files are in IndexedDB again.');
        }
        paths.forEach(function(path) {
          // A later save keeps its own quick copy (a quick copy that failed left an older one).
          if (!(path in self.quickSeqs) || self.quickSeqs[path] > batch[path].seq) return;
          delete self.quickSeqs[path];
          try { self.quick.removeItem(self.quickPrefix + path); } catch (ignored) {}
        });
        self.schedule();
      };
      tx.onabort = function() { self.failed(batch, tx.error); };
    },
    failed: function(batch, error) {
      var self = CorvaneStorage;
      self.writing = false;
      Object.keys(batch).forEach(function(path) {
        if (!(path in self.pending)) self.pending[path] = batch[path];
      });
      if (!self.failing) {
        self.failing = true;
        self.warn('Could not write the saved files to IndexedDB (' + error + '); their quick copies stand, trying again.');
      }
      self.retryMs = Math.min(30000, Math.max(500, self.retryMs * 2));
      if (error && error.name === 'InvalidStateError') {
        // The connection was closed under us (the browser, another tab): open it again.
        self.database = null;
        self.openDatabase(false, function() { self.schedule(); });
        return;
      }
      self.schedule();
    },

    // A system call's body: 0, or the negative errno of the file system's refusal.
    syscall: function(body) {
      try {
        body();
        return 0;
      } catch (e) {
        if (typeof FS === 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
        return -e.errno;
      }
    },
    rename: function(oldpath, newpath) {
      var self = CorvaneStorage;
      var from = self.ready && self.inFolder(oldpath);
      var to = self.ready && self.inFolder(newpath);
      if (!from && !to) {
        FS.rename(oldpath, newpath);
        return;
      }
      var node = FS.lookupPath(oldpath).node;
      var file = FS.isFile(node.mode);
      if (to && file && !self.copy(newpath, self.fileBytes(node))) throw new FS.ErrnoError({{{ cDefine('ENOSPC') }}});
      try {
        FS.rename(oldpath, newpath);
      } catch (e) {
        // Not renamed after all: the new name's copy goes back to what is really there.
        if (to && file) {
          var there = FS.analyzePath(newpath);
          self.copy(newpath, there.exists && FS.isFile(there.object.mode) ? self.fileBytes(there.object) : null);
        }
        throw e;
      }
      if (from && file) self.copy(oldpath, null);
    },
    unlink: function(path) {
      FS.unlink(path);
      if (CorvaneStorage.ready && CorvaneStorage.inFolder(path)) CorvaneStorage.copy(path, null);
    },

    // The stores' flushes of a file in the folder: the quick copy before they return. Answers 0
    // or the errno (positive).
    flushFd: function(fd) {
      var stream = FS.getStream(fd);
      if (!stream) return {{{ cDefine('EBADF') }}};
      if (!CorvaneStorage.ready || !CorvaneStorage.inFolder(stream.path) || !FS.isFile(stream.node.mode)) return 0;
      return CorvaneStorage.copy(stream.path, CorvaneStorage.fileBytes(stream.node)) ? 0 : {{{ cDefine('ENOSPC') }}};
    },
  },

  // fsync is a WASI call, which answers an errno as it is; fdatasync a system call, which
  // answers it negated.
  fd_sync__deps: ['$CorvaneStorage'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) { return CorvaneStorage.flushFd(fd); },
  __syscall_fdatasync__deps: ['$CorvaneStorage'],
  __syscall_fdatasync__sig: 'ii',
  __syscall_fdatasync: function(fd) { return -CorvaneStorage.flushFd(fd); },

  // A rename into the folder is how the stores put a new file in place (libc's rename and
  // renameat come here): the file's quick copy under its new name comes first, and a refusal
  // leaves the old file where it was. The name it leaves is gone.
  __syscall_rename__deps: ['$CorvaneStorage'],
  __syscall_rename__sig: 'iii',
  __syscall_rename: function(oldpath, newpath) {
    return CorvaneStorage.syscall(function() {
      CorvaneStorage.rename(SYSCALLS.getStr(oldpath), SYSCALLS.getStr(newpath));
    });
  },
  __syscall_renameat__deps: ['$CorvaneStorage'],
  __syscall_renameat__sig: 'iiiii',
  __syscall_renameat: function(olddirfd, oldpath, newdirfd, newpath) {
    return CorvaneStorage.syscall(function() {
      CorvaneStorage.rename(SYSCALLS.calculateAt(olddirfd, SYSCALLS.getStr(oldpath)),
                            SYSCALLS.calculateAt(newdirfd, SYSCALLS.getStr(newpath)));
    });
  },
  __syscall_unlink__deps: ['$CorvaneStorage'],
  __syscall_unlink__sig: 'ii',
  __syscall_unlink: function(path) {
    return CorvaneStorage.syscall(function() { CorvaneStorage.unlink(SYSCALLS.getStr(path)); });
  },
  __syscall_unlinkat__deps: ['$CorvaneStorage'],
  __syscall_unlinkat__sig: 'iiii',
  __syscall_unlinkat: function(dirfd, path, flags) {
    return CorvaneStorage.syscall(function() {
      path = SYSCALLS.calculateAt(dirfd, SYSCALLS.getStr(path));
      if (flags === {{{ cDefine('AT_REMOVEDIR') }}}) FS.rmdir(path);
      else if (flags === 0) CorvaneStorage.unlink(path);
      else throw new FS.ErrnoError({{{ cDefine('EINVAL') }}});
    });
  },

  corvane_storage_persistent__deps: ['$CorvaneStorage'],
  corvane_storage_persistent: function() {
    return CorvaneStorage.quick || CorvaneStorage.database ? 1 : 0;
  },
  corvane_storage_catching_up__deps: ['$CorvaneStorage'],
  corvane_storage_catching_up: function() {
    var self = CorvaneStorage;
    // A failing IndexedDB is not waited for: the quick copies stand meanwhile.
    return self.database && !self.failing && (self.writing || Object.keys(self.pending).length > 0) ? 1 : 0;
  },
  corvane_storage_completed__deps: ['$CorvaneStorage'],
  corvane_storage_completed: function() { return CorvaneStorage.completed; },
});
