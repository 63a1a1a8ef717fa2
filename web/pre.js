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
  var stored = {};      // paths IndexedDB holds
  var pending = 0;      // transactions under way
  var unsaved = false;  // a commit that no transaction has taken yet
  var queued = false;   // a write is queued behind the running frame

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

  function write() {
    queued = false;
    var db = IDBFS.dbs[mountPoint];
    if (!db) { unsaved = true; return; }
    var local, tx;
    try {
      local = entries();
      tx = db.transaction([storeName], 'readwrite');
    } catch (e) {
      unsaved = true;
      console.warn('saved progress could not be written: ' + e);
      return;
    }
    var files = tx.objectStore(storeName);
    Object.keys(local).sort().forEach(function (path) { files.put(local[path], path); });
    Object.keys(stored).forEach(function (path) { if (!local[path]) files.delete(path); });
    stored = local;
    unsaved = false;
    ++pending;
    tx.oncomplete = function () { --pending; };
    tx.onabort = function () {
      --pending;
      unsaved = true;
      console.warn('saved progress could not be written: ' + tx.error);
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
    FS.syncfs(true, function (err) {
      if (err) console.warn('saved progress could not be read: ' + err);
      stored = entries();
      removeRunDependency('saved-progress');
    });
  });
})();
