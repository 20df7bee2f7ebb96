// The page around the program: checks that this browser can run it, lets one tab play at a
// time, downloads the program with a progress bar, keeps it for offline play (sw.js), and
// asks for fullscreen at a phone's first touch. web/site.py puts it into the page after
// `zestoriaSite`: the build's name and its files' addresses and sizes.
var Module = (function () {
  'use strict';
  var site = zestoriaSite;
  var boot = document.getElementById('boot');
  var bar = document.getElementById('bar');
  var note = document.getElementById('note');
  var action = document.getElementById('action');
  var params = new URLSearchParams(location.search);
  var lockName = site.name + '-play';
  var channel = 'BroadcastChannel' in window ? new BroadcastChannel(site.name) : null;
  var releaseLock = null;     // set while this tab holds the right to play
  var stoodDown = false;      // another tab plays: this one shows the notice, frozen
  var failed = false;

  var Module = {
    canvas: document.getElementById('canvas'),
    // zestoria.html?scene=GS7 starts in that scene, as the desktop's --scene does.
    arguments: params.get('scene') ? ['--scene', params.get('scene')] : [],
    print: function (text) {
      console.log(text);
      if (text.indexOf('first-frame ') === 0) firstFrame();
    },
    printErr: function (text) { console.warn(text); },
    // The file names the program asks for, as they are in this build.
    locateFile: function (path) {
      for (var key in site.files) if (site.files[key].as === path) return site.files[key].url;
      return path;
    },
    onRuntimeInitialized: function () { showProgress(0.96); },
    // web/pre.js could not read the player's data: the player chooses to play without it.
    zestoriaCannotStore: function (playAnyway) {
      showMessage('This browser does not let Zestoria keep your progress (its storage is off, ' +
                  'as in some private windows).', 'Play without saving', function () {
        boot.classList.remove('message');
        action.hidden = true;
        playAnyway();
      });
    },
    onAbort: function (what) { fail('Zestoria stopped: ' + what + '. Reload the page to play again.'); },
  };

  // ------------------------------------------------------------ what the player sees

  function showProgress(fraction) {
    bar.style.width = (100 * fraction).toFixed(1) + '%';
    boot.dataset.progress = fraction.toFixed(3);
    if (!boot.classList.contains('message')) note.textContent = 'Loading… ' + Math.floor(100 * fraction) + '%';
  }
  function showMessage(text, button, onPress) {
    boot.classList.remove('gone');
    boot.classList.add('message');
    note.textContent = text;
    action.hidden = !button;
    action.textContent = button || '';
    action.onclick = onPress || null;
  }
  function fail(text) {
    if (failed || stoodDown) return;
    failed = true;
    showMessage(text, 'Reload', function () { location.reload(); });
  }
  window.addEventListener('error', function (e) {
    if (!Module.zestoriaFirstFrame) fail('Zestoria could not start in this browser (' + (e.message || 'an error') + ').');
  });

  function firstFrame() {
    if (Module.zestoriaFirstFrame) return;
    Module.zestoriaFirstFrame = performance.now();  // ms from the start of the page's load
    showProgress(1);
    if (stoodDown) {
      if (Module.pauseMainLoop) Module.pauseMainLoop();
      return;
    }
    boot.classList.add('gone');
    keepForOffline();
  }

  // ------------------------------------------------------------ one tab at a time

  // The tab that holds the lock plays; another shows a notice. Its button asks the playing
  // tab to stand down (it stores the player's data and stops), waits for the lock and loads
  // the page again, so that it reads what the other tab stored.
  function playHere() {
    showMessage('Waiting for the other tab to stop…');
    if (channel) channel.postMessage('stand-down');
    navigator.locks.request(lockName, function () {
      location.reload();
      return new Promise(function () {});  // held until this page is gone
    });
  }
  function otherTabPlays() {
    showMessage('Zestoria is open in another tab', 'Play here', playHere);
  }
  function standDown() {
    if (stoodDown || !releaseLock) return;
    stoodDown = true;
    var done = function () {
      otherTabPlays();
      releaseLock();
    };
    if (Module.zestoriaStandDown) Module.zestoriaStandDown(done);  // web/pre.js
    else done();
  }
  if (channel) channel.onmessage = function (e) { if (e.data === 'stand-down') standDown(); };

  // ------------------------------------------------------------ loading

  // The response's body, counted as it arrives (bytes as the program gets them, after the
  // transfer's compression is undone, so they add up to the sizes the build wrote down).
  var received = {};
  function counted(key, response) {
    if (!response.ok) throw new Error(response.url + ' answered ' + response.status);
    if (!response.body || !window.ReadableStream) return response;
    var reader = response.body.getReader();
    var body = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (r) {
          if (r.done) return controller.close();
          received[key] = (received[key] || 0) + r.value.byteLength;
          var got = 0, total = 0;
          for (var k in site.files) {
            got += Math.min(received[k] || 0, site.files[k].bytes);
            total += site.files[k].bytes;
          }
          showProgress(0.9 * got / total);
          controller.enqueue(r.value);
        });
      },
    });
    return new Response(body, {headers: {'Content-Type': response.headers.get('Content-Type') || ''}});
  }
  function download(key) {
    return fetch(site.files[key].url).then(function (r) { return counted(key, r); });
  }

  // The three files download side by side; the WebAssembly compiles as it arrives; the
  // program's script runs once its data is in.
  function load() {
    showProgress(0);
    var wasm = download('wasm').then(function (r) {
      if (WebAssembly.compileStreaming) {
        return WebAssembly.compileStreaming(new Response(r.body, {headers: {'Content-Type': 'application/wasm'}}));
      }
      return r.arrayBuffer().then(function (b) { return WebAssembly.compile(b); });
    });
    var data = site.files.data ? download('data').then(function (r) { return r.arrayBuffer(); }) : null;
    var script = download('js').then(function (r) { return r.text(); });
    Promise.all([script, data]).then(function (got) {
      if (stoodDown || failed) return;
      Module.getPreloadedPackage = function () { return got[1]; };
      Module.instantiateWasm = function (imports, receive) {
        wasm.then(function (module) {
          return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
        }).catch(function (e) { fail('Zestoria could not start: ' + e + '.'); });
        return {};
      };
      showProgress(0.92);
      var tag = document.createElement('script');
      tag.textContent = got[0];
      document.body.appendChild(tag);
    }).catch(function (e) {
      fail('Zestoria could not load (' + (e && e.message || e) + '). Check the connection and reload.');
    });
    wasm.catch(function (e) {
      fail('Zestoria could not load (' + (e && e.message || e) + '). Check the connection and reload.');
    });
  }

  function start() {
    if (!window.WebAssembly) {
      return fail('Zestoria cannot start in this browser: it has no WebAssembly. ' +
                  'A current Chrome, Firefox, Safari or Edge runs it.');
    }
    if (!navigator.locks) return load();  // (an old browser, or a page not served securely)
    navigator.locks.request(lockName, {ifAvailable: true}, function (lock) {
      if (!lock) return otherTabPlays();
      return new Promise(function (release) {
        releaseLock = release;
        load();
      });
    });
  }

  // ------------------------------------------------------------ offline, updates

  // After the first frame, so the worker's downloads do not compete with the page's own.
  // A new build's worker waits until then as well: this tab has everything it needs by
  // now, so the new worker may take over (and drop the old build's files) at once; the
  // next visit gets the new build.
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').then(function (reg) {
      function takeOver(worker) {
        if (!worker) return;
        if (worker.state === 'installed') worker.postMessage('take-over');
        else worker.addEventListener('statechange', function () { takeOver(worker); });
      }
      takeOver(reg.waiting || reg.installing);
      reg.addEventListener('updatefound', function () { takeOver(reg.installing); });
    }).catch(function (e) { console.log('offline copy unavailable: ' + e); });
  }

  // ------------------------------------------------------------ phones

  // A phone's first touch asks for fullscreen and a landscape lock (both only allowed after
  // a gesture, and not by every browser: the upright hint stays for those).
  if (window.matchMedia && matchMedia('(pointer: coarse)').matches) {
    document.addEventListener('touchend', function once() {
      document.removeEventListener('touchend', once, true);
      var root = document.documentElement;
      if (document.fullscreenElement || !root.requestFullscreen) return;
      root.requestFullscreen({navigationUI: 'hide'}).then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function () {});
    }, true);
  }

  start();
  return Module;
})();
