// Device pixels a CSS pixel for SDL's canvas sizing: the ratio the game
// asks for (at most the screen's own), the screen's until it has asked.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    return Module['canvasPixelRatio'] || (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
  },
});
