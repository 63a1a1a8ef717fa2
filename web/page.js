// The page around the game's canvas: the download with its progress bar, the
// page's life (hidden, shown, left, on its side), a text box for a phone's
// keyboard, no page gestures while a finger drags, full screen on the first
// tap on a phone, and the service worker that keeps the game offline.
(function () {
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var textBox = document.getElementById('text');
  var build = document.querySelector('meta[name=build]');
  var wasmBytes = Number(build.dataset.wasmBytes) || 0;
  var started = performance.now();
  var ready = false;
  window.mazeBuild = build.content;

  var setProgress = function (share, text) {
    fill.style.width = Math.round(Math.min(1, share) * 100) + '%';
    if (text) status.textContent = text;
  };
  var fail = function (what) {
    status.textContent = 'The game could not start: ' + what;
    console.error('mazegame: ' + what);
  };

  // The wasm is fetched here, not by the module, to count its bytes as they
  // come (a compressed transfer's length is not the file's).
  var wasm = fetch('mazegame.wasm').then(function (response) {
    if (!response.ok) throw new Error('mazegame.wasm: ' + response.status);
    var total = wasmBytes || Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !total) return response.arrayBuffer();
    var reader = response.body.getReader(), parts = [], got = 0;
    var next = function () {
      return reader.read().then(function (r) {
        if (r.done) return new Blob(parts).arrayBuffer();
        parts.push(r.value);
        got += r.value.length;
        setProgress(got / total, 'Loading… ' + Math.round((100 * got) / total) + ' %');
        return next();
      });
    };
    return next();
  });

  window.Module = {
    // SDL sizes the canvas to its CSS size x devicePixelRatio at every
    // resize; the game draws at that size.
    canvas: canvas,
    instantiateWasm: function (imports, receive) {
      wasm.then(function (bytes) {
        setProgress(1, 'Starting…');
        return WebAssembly.instantiate(bytes, imports);
      }).then(function (r) { receive(r.instance, r.module); }, function (e) { fail(String(e)); });
      return {};
    },
    setStatus: function () {},
    onGameReady: function () {
      ready = true;
      loading.style.display = 'none';
      window.mazeReadyMs = performance.now() - started;
      followPage();
      takeUpdate();
    },
    onAbort: function (what) { fail(String(what)); },
    printErr: function (text) { console.warn(text); },
    onTextField: function (focused, text) {
      fieldFocused = focused;
      if (!focused) {
        if (document.activeElement === textBox) textBox.blur();
        return;
      }
      if (textBox.value !== text) textBox.value = text;
      if (document.activeElement !== textBox) textBox.focus({ preventScroll: true });
    },
  };

  var script = document.createElement('script');
  script.src = 'mazegame.js';
  script.onerror = function () { fail('mazegame.js did not load'); };
  document.body.appendChild(script);

  // Page life: hidden or on its side, the game stands still; hidden or
  // leaving, the saved progress goes out to IndexedDB now.
  var onSide = window.matchMedia('(orientation: landscape) and (max-height: 540px)');
  var shownToGame = true;
  var followPage = function () {
    if (!ready) return;
    var shown = document.visibilityState === 'visible' && !onSide.matches;
    if (shown !== shownToGame) {
      shownToGame = shown;
      Module.ccall('maze_page_shown', null, ['number'], [shown ? 1 : 0]);
    }
    if (document.visibilityState !== 'visible') Module.flushSaved();
  };
  document.addEventListener('visibilitychange', followPage);
  onSide.addEventListener('change', followPage);
  window.addEventListener('pagehide', function () { if (ready) Module.flushSaved(); });

  // The game's focused text field and this box stay in step: its whole
  // value goes to the field at every change; Enter or closing the keyboard
  // ends the edit. Keys typed here are the box's alone.
  var fieldFocused = false;
  var sendText = function (end) {
    if (ready && fieldFocused) Module.ccall('maze_text_input', null, ['string', 'number'], [textBox.value, end ? 1 : 0]);
  };
  textBox.addEventListener('input', function () { sendText(false); });
  textBox.addEventListener('keydown', function (e) {
    e.stopPropagation();
    if (e.key === 'Enter') { e.preventDefault(); sendText(true); textBox.blur(); }
  });
  textBox.addEventListener('keyup', function (e) { e.stopPropagation(); });
  textBox.addEventListener('keypress', function (e) { e.stopPropagation(); });
  textBox.addEventListener('blur', function () { if (fieldFocused) sendText(true); });
  // A phone opens its keyboard only for a focus inside a tap.
  canvas.addEventListener('touchend', function () {
    if (fieldFocused && document.activeElement !== textBox) textBox.focus({ preventScroll: true });
  });

  var stop = function (e) { e.preventDefault(); };
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop);
  document.addEventListener('dblclick', stop);
  canvas.addEventListener('contextmenu', stop);

  var phone = window.matchMedia('(pointer: coarse)').matches;
  var asked = false;
  canvas.addEventListener('touchend', function () {
    if (!phone || asked || !document.documentElement.requestFullscreen) return;
    asked = true;
    document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('portrait');
    }).catch(function () {});
  });

  // Offline: the service worker keeps this build's files. A newer build it
  // finds is taken once the running game has all its own files, so the
  // next start is wholly the new one and this one is never mixed with it.
  var waiting = null;
  var takeUpdate = function () {
    if (ready && waiting) { waiting.postMessage('take-over'); waiting = null; }
  };
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').then(function (reg) {
      var watch = function (worker) {
        if (!worker) return;
        var check = function () {
          if (worker.state === 'installed' && navigator.serviceWorker.controller) { waiting = worker; takeUpdate(); }
        };
        worker.addEventListener('statechange', check);
        check();
      };
      watch(reg.waiting);
      reg.addEventListener('updatefound', function () { watch(reg.installing); });
    }).catch(function (e) { console.warn('no offline copy: ' + e); });
  }
})();
