// Runs inside the game's module before main: the saved-progress folder is
// IndexedDB-backed and read back before the game opens its store; the page's
// query becomes command-line flags (?autoplay&cohort=New%20Style).
Module.arguments = ['--device'];
new URLSearchParams(location.search).forEach(function (value, key) {
  Module.arguments.push('--' + key);
  if (value !== '') Module.arguments.push(value);
});

// The folder lives in memory (emscripten's IDBFS, whose IndexedDB layout
// earlier builds saved in). Reading uses IDBFS once at start; writing does
// not: its sync compares both sides first, several rounds of callbacks that
// waited behind slow frames for over a second, so a reload soon after a pass
// lost it. Here every commit of the store puts the folder's entries into
// IndexedDB in one transaction as soon as the game's frame returns (the
// commits of one frame go together): the write is in the browser's hands
// before the frame is shown, before any other event of the page can run.
(function () {
  var mountPoint = '/saved', storeName = 'FILE_DATA';
  var stored = {};      // paths IndexedDB holds (or may hold)
  var pending = 0;      // transactions under way
  var unsaved = false;  // a commit that no transaction has taken yet
  var queued = false;   // a write is queued behind the running frame
  var failing = false;  // the last write was refused: the player is told
  var retry = null;     // the timer that tries a refused write again
  var reopening = false;
  var retryMs = 500;

  function entries() {
    var out = {}, check = [mountPoint];
    while (check.length) {
      var dir = check.pop();
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name, stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
          out[path] = { timestamp: stat.mtime, mode: stat.mode };
          check.push(path);
        } else if (FS.isFile(stat.mode)) {
          out[path] = { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) };
        }
      });
    }
    return out;
  }

  // A small note while saving does not work, as the desktop says it on
  // stderr; it goes once a write is taken again.
  var note = null;
  function tell(nowFailing) {
    if (nowFailing === failing) return;
    failing = nowFailing;
    if (!note) {
      note = document.createElement('div');
      note.id = 'saving-note';
      note.setAttribute('role', 'status');
      note.textContent = 'Progress cannot be saved right now';
      note.style.cssText = 'position:fixed;left:50%;transform:translateX(-50%);' +
        'top:calc(env(safe-area-inset-top, 0px) + 8px);padding:4px 10px;border-radius:12px;' +
        'background:rgba(0,0,0,.6);color:#fff;font:13px sans-serif;pointer-events:none;z-index:10';
      document.body.appendChild(note);
    }
    note.hidden = !failing;
    console.warn(failing ? 'saving has stopped, the progress is kept while the page is open' : 'saving works again');
  }

  // Refused (a full quota, an aborted commit) or without a connection: tried
  // again on a timer, not only at the next commit of the game.
  function failed(what) {
    unsaved = true;
    if (!failing) console.warn('saved progress could not be written: ' + what);
    tell(true);
    if (retry === null) retry = setTimeout(function () { retry = null; if (unsaved) write(); }, retryMs);
  }

  // A connection the browser closed (site data cleared, the database
  // deleted) is opened again, and the whole folder written into it: the
  // new database may hold nothing.
  function reopen() {
    if (reopening) return;
    reopening = true;
    delete IDBFS.dbs[mountPoint];
    IDBFS.getDB(mountPoint, function (err, db) {
      reopening = false;
      // Opened while the browser still clears it: tried again on the timer.
      if (err || !db) { failed(err || 'IndexedDB could not be opened'); return; }
      watch(db);
      stored = {};
      unsaved = true;
      write();
    });
  }
  function watch(db) {
    var lost = function () { if (IDBFS.dbs[mountPoint] === db) { unsaved = true; reopen(); } };
    db.onclose = lost;
    db.onversionchange = function () { db.close(); lost(); };
  }

  function write() {
    queued = false;
    var db = IDBFS.dbs[mountPoint];
    if (!db) { unsaved = true; reopen(); return; }
    var local, tx, files;
    try {
      local = entries();
      tx = db.transaction([storeName], 'readwrite');
      files = tx.objectStore(storeName);
      Object.keys(local).sort().forEach(function (path) { files.put(local[path], path); });
      Object.keys(stored).forEach(function (path) { if (!local[path]) files.delete(path); });
    } catch (e) {
      if (tx) try { tx.abort(); } catch (ignored) {}
      failed(e);
      if (e && e.name === 'InvalidStateError') reopen();
      return;
    }
    var was = stored;
    stored = local;
    unsaved = false;
    ++pending;
    tx.oncomplete = function () {
      --pending;
      if (!unsaved && pending === 0) tell(false);
    };
    tx.onabort = function () {
      --pending;
      // Whatever either side names may still be in IndexedDB.
      Object.keys(was).forEach(function (path) { if (!stored[path]) stored[path] = was[path]; });
      failed(tx.error);
    };
    if (tx.commit) tx.commit();
  }

  // Called by the store after each commit.
  Module.persistSaved = function () {
    unsaved = true;
    if (queued) return;
    queued = true;
    queueMicrotask(function () { if (queued) write(); });
  };
  // Nothing waiting to reach IndexedDB (the test and the page ask).
  Module.savedIdle = function () { return pending === 0 && !unsaved; };
  // Hidden or leaving: anything not yet taken goes now.
  Module.flushSaved = function () { if (unsaved) write(); };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.XDG_DATA_HOME = mountPoint;
    FS.mkdir(mountPoint);
    FS.mount(IDBFS, {}, mountPoint);
    addRunDependency('saved-progress');
    var read = function () {
      FS.syncfs(true, function (err) {
        if (err) console.warn('saved progress could not be read: ' + err);
        stored = entries();
        if (IDBFS.dbs[mountPoint]) watch(IDBFS.dbs[mountPoint]);
        removeRunDependency('saved-progress');
      });
    };
    // One tab of the game plays, as one copy does on the desktop: a second
    // one waits, neither playing nor writing, until the first is closed,
    // and then reads the store as the first one left it.
    var locks = navigator.locks;
    if (!locks) { read(); return; }
    var hold = function () { read(); return new Promise(function () {}); };
    locks.request('mazegame-play', { ifAvailable: true }, function (lock) {
      if (lock) return hold();
      if (Module.onOtherTab) Module.onOtherTab(true);
      locks.request('mazegame-play', function () {
        if (Module.onOtherTab) Module.onOtherTab(false);
        return hold();
      });
    });
  });
})();
