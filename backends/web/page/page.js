// The page around the game: the canvas's size and rule, and the browser's facilities that the
// game asks for (backends/web/page_browser.cpp calls velmoraPage). Messages and questions are
// the game's own, drawn in the canvas.
'use strict';

var velmoraPage = (function () {
  var canvas = document.getElementById('canvas');

  function touchScreen() {
    return navigator.maxTouchPoints > 0 || 'ontouchstart' in window;
  }

  // The part of the page that a phone's notch, rounded corners and home bar leave free
  // (viewport-fit=cover gives the canvas the whole screen, these insets take it back); the
  // margins show the page's background, the scheme's colour.
  var safeProbe = document.createElement('div');
  safeProbe.id = 'safe-area';
  document.body.appendChild(safeProbe);
  function safeArea() {
    var cs = getComputedStyle(safeProbe);
    return { top: parseFloat(cs.paddingTop) || 0, right: parseFloat(cs.paddingRight) || 0,
             bottom: parseFloat(cs.paddingBottom) || 0, left: parseFloat(cs.paddingLeft) || 0 };
  }

  // Taller than wide on a touch screen: the phone's rule, the canvas fills the safe area. Any
  // other page: the desktop rule, the canvas is the tallest portrait column (9:16) that
  // fits, centred, as the desktop window opens, and like that window at least 540 wide (the
  // title's top row; a canvas unit across is a pixel); a page narrower than that is filled.
  var MIN_DESKTOP_WIDTH = 540;
  function layout() {
    var inset = safeArea();
    var w = Math.max(1, window.innerWidth - inset.left - inset.right);
    var h = Math.max(1, window.innerHeight - inset.top - inset.bottom);
    var phone = h > w && touchScreen();
    var cw = phone ? w : Math.min(w, Math.max(Math.round(h * 9 / 16), MIN_DESKTOP_WIDTH));
    var apple = /iPhone|iPad|iPod/.test(navigator.userAgent) ||
                (/Macintosh/.test(navigator.userAgent) && navigator.maxTouchPoints > 1);
    return { width: cw, height: h, phone: phone, apple: apple,
             left: inset.left + Math.floor((w - cw) / 2), top: inset.top };
  }

  function place() {
    var l = layout();
    canvas.style.width = l.width + 'px';
    canvas.style.height = l.height + 'px';
    canvas.style.left = l.left + 'px';
    canvas.style.top = l.top + 'px';
  }
  // Before the game's own handler, which sizes the drawing surface from this CSS size.
  window.addEventListener('resize', place);
  place();

  function blobOf(bytes) { return new Blob([bytes], { type: 'image/png' }); }

  return {
    layout: layout,
    storage: null,

    openTab: function (url) { window.open(url, '_blank', 'noopener'); },
    openMail: function (url) {
      var a = document.createElement('a');
      a.href = url;
      a.click();
    },
    canShare: function (withPicture) {
      if (!navigator.share) return false;
      if (!withPicture) return true;
      try {
        var probe = new File([new Uint8Array(1)], 'results_snapshot.png', { type: 'image/png' });
        return !!(navigator.canShare && navigator.canShare({ files: [probe] }));
      } catch (e) {
        return false;
      }
    },
    share: function (text, png, name) {
      var data = { text: text };
      if (png.length) data.files = [new File([png], name, { type: 'image/png' })];
      navigator.share(data).then(
        function () { Module._velmora_share_finished(1); },
        function () { Module._velmora_share_finished(0); });
    },
    download: function (png, name) {
      var url = URL.createObjectURL(blobOf(png));
      var a = document.createElement('a');
      a.href = url;
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
    },
    copyText: function (text) {
      velmoraPage.copied = text;
      if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(text).catch(function () {});
    },
    copied: null,

    // A browser shows a gamepad to the page at its first press (gamepadconnected); the game
    // starts its gamepad support once there is one.
    sawGamepad: false,
    // The browser has answered the page's question for its audio devices (below).
    audioReady: false,

    isStarted: false,
    started: function () {
      velmoraPage.isStarted = true;
      document.getElementById('loading').hidden = true;
      canvas.focus();
    },
    // The game has quit and draws no more: the page says so where the loading text stood.
    ended: function () {
      document.getElementById('ended').hidden = false;
    },
    background: function (r, g, b) {
      var colour = 'rgb(' + r + ',' + g + ',' + b + ')';
      document.body.style.backgroundColor = colour;
      document.documentElement.style.setProperty('--scheme', colour);
    },

    // The game's state as scripted play's dump gives it, and the game's frame rate over
    // `frames` frames, measured by the browser's clock.
    dump: function () { return JSON.parse(Module.UTF8ToString(Module._velmora_dump())); },
    frames: function () { return Module._velmora_frames(); },
    measureFps: function (frames) {
      // The game's steps a second, and the browser frames a second that showed a new one.
      return new Promise(function (resolve) {
        var f0 = Module._velmora_frames(), s0 = Module._velmora_shown(), t0 = performance.now();
        (function wait() {
          var f = Module._velmora_frames();
          if (f - f0 < frames) { requestAnimationFrame(wait); return; }
          var seconds = (performance.now() - t0) / 1000;
          resolve({ steps: (f - f0) / seconds, shown: (Module._velmora_shown() - s0) / seconds });
        })();
      });
    },
  };
})();

var Module = {
  canvas: document.getElementById('canvas'),
  print: function (t) { console.log(t); },
  printErr: function (t) { console.warn(t); },
};

// Sound starts with the first tap. A browser lets a page start its sound only from a touch's
// end, a click or a key, never from a touch's start, so the game's own listener does not
// reach it on touch screens.
['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
  window.addEventListener(type, function () {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }, true);
});

window.addEventListener('gamepadconnected', function () { velmoraPage.sawGamepad = true; });

// Asked for its audio devices, a browser readies its sound in the background (Chromium starts its
// audio service; the list is not used, and no permission is asked for); an audio context made
// before that waits for it, holding the page for tens of milliseconds. The game makes its own
// once the answer is there.
(function () {
  function ready() { velmoraPage.audioReady = true; }
  try {
    navigator.mediaDevices.enumerateDevices().then(ready, ready);
  } catch (e) {
    ready();
  }
})();

document.addEventListener('visibilitychange', function () {
  if (velmoraPage.isStarted) Module._velmora_visibility(document.hidden ? 1 : 0);
});

document.getElementById('play-again').addEventListener('click', function () { location.reload(); });

// The game's code is asked for once the page's label is on the screen (its first paint, or half a
// second at the most, as in a hidden tab, which paints nothing), so that nothing of the game's
// downloads, seconds long on a phone's link, comes before the label or is counted for it.
(function () {
  var asked = false;
  function load() {
    if (asked) return;
    asked = true;
    var game = document.createElement('script');
    game.src = 'velmora.js';
    document.body.appendChild(game);
  }
  try {
    new PerformanceObserver(function (list) {
      if (list.getEntriesByName('first-contentful-paint').length) load();
    }).observe({ type: 'paint', buffered: true });
  } catch (e) {
    load();
  }
  setTimeout(load, 500);
})();

// No right-click or long-press menu anywhere on the page (the margins too); no scrolling or
// zooming under the finger (page.css).
document.addEventListener('contextmenu', function (e) { e.preventDefault(); });
