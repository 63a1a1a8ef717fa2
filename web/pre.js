// Runs inside the game's module before main: the saved-progress folder is
// IndexedDB-backed and read back before the game opens its store; the page's
// query becomes command-line flags (?autoplay&cohort=New%20Style).
Module.arguments = ['--device'];
new URLSearchParams(location.search).forEach(function (value, key) {
  Module.arguments.push('--' + key);
  if (value !== '') Module.arguments.push(value);
});

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.XDG_DATA_HOME = '/saved';
  FS.mkdir('/saved');
  FS.mount(IDBFS, {}, '/saved');
  addRunDependency('saved-progress');
  FS.syncfs(true, function (err) {
    if (err) console.warn('saved progress could not be read: ' + err);
    removeRunDependency('saved-progress');
  });
});

// Called after every commit of the store. One copy to IndexedDB at a time;
// commits made meanwhile are taken by one more copy when it ends.
(function () {
  var copying = false, again = false;
  Module.persistSaved = function () {
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.warn('saved progress could not be written: ' + err);
      if (again) { again = false; Module.persistSaved(); }
    });
  };
  Module.savedIdle = function () { return !copying && !again; };
})();
