// The page around the game's canvas: loading indicator, no page gestures
// while a finger drags, and full screen in portrait on the first tap on a phone.
(function () {
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var status = document.getElementById('status');
  var started = performance.now();

  window.Module = {
    canvas: canvas,
    setStatus: function (text) { if (text) status.textContent = text; },
    onGameReady: function () {
      loading.style.display = 'none';
      window.mazeReadyMs = performance.now() - started;
    },
    onAbort: function (what) { status.textContent = 'The game stopped: ' + what; },
    printErr: function (text) { console.warn(text); },
  };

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
})();
