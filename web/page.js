// The page around the game's canvas (inlined into index.html by the build):
// the download with its progress bar, compiled as it comes, the page's life
// (hidden, shown, left, on its side), the safe-area insets, a text box for a
// phone's keyboard, no page gestures while a finger drags, full screen on
// the first tap on a phone, lasting storage once play has begun, and the
// service worker that keeps the game offline.
(function () {
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var textBox = document.getElementById('text');
  var build = document.querySelector('meta[name=build]');
  var wasmBytes = Number(build.dataset.wasmBytes) || 0;
  var ready = false;
  window.mazeBuild = build.content;
  // The worker's cache for this build. On a first visit no worker serves the
  // page yet: what the page downloads goes into that cache as it comes, so
  // the worker, installed once the game runs, fetches none of it again.
  var cacheName = 'maze-' + build.content;
  var served = 'serviceWorker' in navigator && navigator.serviceWorker.controller;
  var kept = [];
  var keep = function (name, response) {
    if (served || !window.caches) return;
    // As the worker keeps files: without the transfer's headers (sw.js).
    var headers = new Headers(response.headers);
    ['Vary', 'Content-Encoding', 'Content-Length'].forEach(function (h) { headers.delete(h); });
    var copy = new Response(response.body, { status: response.status, headers: headers });
    kept.push(caches.open(cacheName).then(function (c) { return c.put(name, copy); })
      .catch(function (e) { console.warn('not kept for offline: ' + name + ': ' + e); }));
  };
  var fetched = function (name) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status);
      keep(name, response.clone());
      return response;
    });
  };

  var setProgress = function (share, text) {
    fill.style.width = Math.round(Math.min(1, share) * 100) + '%';
    if (text) status.textContent = text;
  };
  // Past the download the card says what comes next; the bar's glint (a
  // compositor animation) shows that it is still at work.
  var setStep = function (text) {
    setProgress(1, text);
    document.getElementById('bar').classList.add('busy');
  };
  var fail = function (what) {
    status.textContent = 'The game could not start: ' + what;
    console.error('mazegame: ' + what);
  };

  // The wasm is fetched here, not by the module, to count its bytes as they
  // come (a compressed transfer's length is not the file's), and compiled
  // while it downloads.
  var counted = function (response) {
    var total = wasmBytes || Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !total) return response;
    var reader = response.body.getReader(), got = 0;
    var body = new ReadableStream({
      pull: function (out) {
        return reader.read().then(function (r) {
          if (r.done) { setStep('Compiling the game…'); out.close(); return; }
          got += r.value.length;
          setProgress(got / total, 'Loading… ' + Math.round((100 * got) / total) + ' %');
          out.enqueue(r.value);
        });
      },
    });
    return new Response(body, { headers: { 'Content-Type': 'application/wasm' } });
  };
  // From the worker's cache the files come at once: taken after the card's
  // first paint, their compile does not hold that paint back. From the
  // network they are asked for at once.
  var painted = new Promise(function (done) {
    requestAnimationFrame(function () { setTimeout(done, 0); });
  });
  var whenFree = served ? painted : Promise.resolve();
  var compiled = whenFree.then(function () { return fetched('mazegame.wasm'); }).then(function (response) {
    // From the cache there is no download to count.
    if (served) setStep('Compiling the game…');
    var body = served ? response : counted(response);
    if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(body);
    return body.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
  });
  var gameScript = whenFree.then(function () { return fetched('mazegame.js'); }).then(function (response) {
    return response.text();
  });

  window.Module = {
    // SDL sizes the canvas to its CSS size x devicePixelRatio at every
    // resize; the game draws at that size.
    canvas: canvas,
    instantiateWasm: function (imports, receive) {
      compiled.then(function (module) {
        setStep('Starting the game…');
        // One paint for the new words before the start-up holds the page.
        return new Promise(function (done) {
          requestAnimationFrame(function () { setTimeout(done, 0); });
        }).then(function () {
          return WebAssembly.instantiate(module, imports);
        }).then(function (instance) { receive(instance, module); });
      }).catch(function (e) { fail(String(e)); });
      return {};
    },
    setStatus: function () {},
    onGameReady: function () {
      ready = true;
      window.mazeReadyMs = performance.now();
      followPage();
      tellSafeArea();
      lastingStorage(false);
      Promise.all(kept).then(registerWorker);
    },
    // Until the game's first picture the card stays: no empty canvas between.
    onFirstFrame: function () { loading.style.display = 'none'; },
    onPlayBegun: function () { lastingStorage(true); },
    // Another tab plays the game: this one waits on its card.
    onOtherTab: function (other) {
      fill.parentNode.style.visibility = other ? 'hidden' : '';
      status.textContent = other ? 'The game is open in another tab' : 'Starting…';
    },
    onAbort: function (what) { fail(String(what)); },
    printErr: function (text) { console.warn(text); },
    onTextField: function (focused, text, numeric) {
      fieldFocused = focused;
      // A number field opens the phone's number keys.
      textBox.inputMode = numeric ? 'numeric' : 'text';
      if (numeric) textBox.setAttribute('pattern', '[0-9]*');
      else textBox.removeAttribute('pattern');
      if (!focused) {
        if (document.activeElement === textBox) textBox.blur();
        return;
      }
      if (textBox.value !== text) textBox.value = text;
      if (document.activeElement !== textBox) textBox.focus({ preventScroll: true });
    },
  };

  // The module's script runs after the loading card has been painted: its
  // parse would otherwise hold the first paint back.
  var runGame = function (text) {
    var script = document.createElement('script');
    script.textContent = text;
    document.body.appendChild(script);
  };
  painted.then(function () { return gameScript; }).then(runGame, function (e) { fail(String(e)); });

  // Page life: hidden or on its side, the game stands still; hidden or
  // leaving, the saved progress goes out to IndexedDB now.
  var onSide = window.matchMedia('(orientation: landscape) and (max-height: 540px) and (pointer: coarse)');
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

  // The safe-area insets (a notch, a home indicator), measured on a box
  // padded with them, go to the game as the part of each that covers the
  // canvas: the game keeps its interface out of them.
  var safeBox = document.getElementById('safe');
  var tellSafeArea = function () {
    if (!ready) return;
    var css = getComputedStyle(safeBox), box = canvas.getBoundingClientRect();
    var px = function (v) { return parseFloat(v) || 0; };
    var top = Math.max(0, px(css.paddingTop) - box.top);
    var bottom = Math.max(0, px(css.paddingBottom) - (window.innerHeight - box.bottom));
    var left = Math.max(0, px(css.paddingLeft) - box.left);
    var right = Math.max(0, px(css.paddingRight) - (window.innerWidth - box.right));
    Module.ccall('maze_safe_area', null, ['number', 'number', 'number', 'number'], [top, right, bottom, left]);
  };
  window.addEventListener('resize', tellSafeArea);

  // Saved progress lives in IndexedDB, which the browser may clear when
  // space runs low unless the site's storage is made lasting. Asked once
  // play has begun (a browser may ask the player); a refusal is remembered
  // and not asked again. The developer panel says which it is from the start.
  var lastingStorage = function (ask) {
    var tell = function (state) { Module.ccall('maze_storage_durability', null, ['number'], [state]); };
    var storage = navigator.storage;
    if (!storage || !storage.persist || !storage.persisted) { tell(3); return; }
    storage.persisted().then(function (already) {
      if (already) return true;
      if (localStorage.getItem('mazeStorageRefused')) return false;
      if (!ask) return undefined;
      return storage.persist().then(function (granted) {
        if (!granted) localStorage.setItem('mazeStorageRefused', '1');
        return granted;
      });
    }).then(function (granted) { if (granted !== undefined) tell(granted ? 1 : 2); }, function () { tell(2); });
  };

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
  // Registered once the game runs: on a first visit the worker then finds
  // this build's files in its cache, and its start takes nothing from the
  // game's download.
  var registerWorker = function () {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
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
  };
})();
