// Under node the game sees the environment it was started with (VELMORA_FONT_DIR, ...),
// which Emscripten's own environment would leave out.
Module['preRun'] = (Module['preRun'] || []).concat(function () {
  for (var k in process.env) ENV[k] = process.env[k];
});
