// Runs before the game's main: the browser's side of the player's data, of the sprites'
// rasters and of the sound.
//
// The data directory (SDL's pref path lives under /libsdl in the browser) is kept in
// IndexedDB. main waits until what was stored before has been read back, so the first
// screen already shows the player's progress. Only the tab that plays writes there
// (web/page.js lets one tab play at a time).
//
// The sprites' rasters: the program keeps them in /sprites, its cache directory in the
// browser (in memory), in the files the desktop keeps on disk, and checks every byte of one
// as it reads it. The rasters of the first screen (what the page drew before the player's
// first touch, click or key, at the pixel ratio it draws at then) are kept between visits
// in IndexedDB, in a database of their own: read as soon as this script runs, while the
// WebAssembly compiles, and put in /sprites before main, so a repeat visit reads its first
// screen instead of rasterising it. Every other raster leaves /sprites soon after it is
// made (the textures hold it), so the folder does not grow with the levels played.
(function () {
  var busy = false, again = false;
  var stopped = false;   // nothing is copied: another tab plays, or there is no storage
  var frozen = false;    // standing down: no frames, no sound
  var whenDone = [];     // called once the copies running or asked for have ended

  var SPRITES = '/sprites';        // engine/backend/sdl2/platform_sdl.cpp names it too
  var RASTER_BUDGET = 24 << 20;    // bytes kept at the most (the menu at 3x: about 13 MB)
  var RASTER_CALM_MS = 500;        // kept once no raster was made for this long
  var rasterDb = null;             // the rasters' database, once open
  var storedRasters = {};          // name: true, for what the database holds
  var firstScreen = new Map();     // name: the pixel ratio it was drawn at, before the first input
  var onFirstScreen = true;        // until the player's first touch, click or key
  var madeRasters = new Set();     // names made (or made again) since they were last kept
  var rasterTimer = 0;
  var keptRasters = readRasters(); // [[name, ArrayBuffer]], what the last visit kept

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(SPRITES);
    addRunDependency('zestoria-rasters');
    keptRasters.then(function (files) {
      files.forEach(function (f) {
        if (typeof f[0] !== 'string' || !/^[\w.-]+$/.test(f[0]) || !(f[1] instanceof ArrayBuffer)) return;
        FS.writeFile(SPRITES + '/' + f[0], new Uint8Array(f[1]), {canOwn: true});
        storedRasters[f[0]] = true;
      });
      watchRasters();
      removeRunDependency('zestoria-rasters');
    });
  });

  Module['preRun'].push(function () {
    FS.mkdir('/libsdl');
    FS.mount(IDBFS, {}, '/libsdl');
    addRunDependency('zestoria-storage');
    var go = function () { removeRunDependency('zestoria-storage'); };
    var without = function () {  // web/page.js says so; the player may play on, unsaved
      stopped = true;
      Module['zestoriaCannotStore'](go);
    };
    // No IndexedDB at all (storage turned off) is known at once; one that refuses, below.
    if (typeof indexedDB === 'undefined' || !indexedDB) return without();
    FS.syncfs(true, function (err) {
      if (!err) return go();
      console.log('zestoria: stored progress could not be read: ' + err);
      without();
    });
  });

  function copy() {
    busy = true;
    again = false;
    FS.syncfs(false, function (err) {
      if (err) console.log('zestoria: progress could not be stored: ' + err);
      busy = false;
      if (again) return copy();
      whenDone.splice(0).forEach(function (f) { f(); });
      if (Module['onPersisted']) Module['onPersisted']();
    });
  }

  // Called by the game after every save: copies the data directory to IndexedDB. One copy
  // at a time; a save made while one runs is copied when it ends.
  Module['zestoriaPersist'] = function () {
    if (stopped || !Module['calledRun']) return;
    if (busy) again = true;
    else copy();
  };

  // Another tab takes over (web/page.js): the frames stop, the sound too, what this tab
  // saved is copied one last time, and done() runs once it is in IndexedDB. Nothing is
  // copied from this tab after that.
  Module['zestoriaStandDown'] = function (done) {
    frozen = true;
    if (Module['pauseMainLoop']) Module['pauseMainLoop']();
    var audio = Module['SDL2'] && Module['SDL2'].audioContext;
    if (audio) audio.suspend().catch(function () {});
    if (stopped || !Module['calledRun']) {
      stopped = true;
      return done();
    }
    whenDone.push(function () {
      stopped = true;
      done();
    });
    if (busy) again = true;
    else copy();
  };

  // A page being left (another tab or app, or closed) copies once more: a change made while
  // a copy ran is then in IndexedDB before the page can be frozen or closed.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') {
      Module['zestoriaPersist']();
      storeRasters();
    }
  });

  // ------------------------------------------------------------ the sprites' rasters

  function readRasters() {
    return new Promise(function (done) {
      var none = function () { done([]); };
      var open;
      try {
        open = indexedDB.open('zestoria-rasters', 1);
      } catch (e) {
        return none();  // no IndexedDB (storage turned off): rasters are made each visit
      }
      open.onupgradeneeded = function () { open.result.createObjectStore('files'); };
      open.onerror = none;
      open.onblocked = none;
      open.onsuccess = function () {
        rasterDb = open.result;
        try {
          var tx = rasterDb.transaction('files', 'readonly'), files = tx.objectStore('files');
          var names = files.getAllKeys(), bytes = files.getAll();  // both in the keys' order
          tx.oncomplete = function () {
            done(names.result.map(function (name, i) { return [name, bytes.result[i]]; }));
          };
          tx.onabort = none;
        } catch (e) {
          none();
        }
      };
    });
  }

  // Notes the rasters the program reads and writes (a raster is written to a temporary
  // file and renamed into place).
  function watchRasters() {
    var open = FS.open, rename = FS.rename;
    FS.open = function (path) {
      if (typeof path === 'string') noteRaster(path, false);
      return open.apply(this, arguments);
    };
    FS.rename = function (from, to) {
      var done = rename.apply(this, arguments);
      noteRaster(to, true);
      return done;
    };
    ['pointerdown', 'touchstart', 'keydown'].forEach(function (type) {
      document.addEventListener(type, function () { onFirstScreen = false; }, true);
    });
  }
  function noteRaster(path, made) {
    if (path.indexOf(SPRITES + '/') !== 0) return;
    var name = path.slice(SPRITES.length + 1);
    if (onFirstScreen) firstScreen.set(name, Module['zestoriaDrawingRatio'] || 1);
    if (!made) return;
    madeRasters.add(name);
    clearTimeout(rasterTimer);
    rasterTimer = setTimeout(storeRasters, RASTER_CALM_MS);
  }

  // /sprites and the database brought to the first screen's rasters at the ratio drawn at
  // now, within the budget.
  function storeRasters() {
    clearTimeout(rasterTimer);
    if (!Module['calledRun']) return;
    var ratio = Module['zestoriaDrawingRatio'] || 1, keep = new Set(), total = 0;
    firstScreen.forEach(function (at, name) {
      var size;
      try {
        size = FS.stat(SPRITES + '/' + name).size;
      } catch (e) {
        return;  // looked for, not there
      }
      if (at !== ratio || total + size > RASTER_BUDGET) return;
      total += size;
      keep.add(name);
    });
    FS.readdir(SPRITES).forEach(function (name) {
      if (name === '.' || name === '..' || keep.has(name)) return;
      try {
        FS.unlink(SPRITES + '/' + name);
      } catch (e) {}
    });
    if (!rasterDb || stopped) return;
    var tx;
    try {
      tx = rasterDb.transaction('files', 'readwrite');
    } catch (e) {
      return;
    }
    var files = tx.objectStore('files');
    Object.keys(storedRasters).forEach(function (name) {
      if (keep.has(name)) return;
      files.delete(name);
      delete storedRasters[name];
    });
    keep.forEach(function (name) {
      if (storedRasters[name] && !madeRasters.has(name)) return;
      files.put(FS.readFile(SPRITES + '/' + name).buffer, name);
      storedRasters[name] = true;
    });
    madeRasters.clear();
    tx.onerror = function () { console.log('zestoria: the rasters could not be kept: ' + tx.error); };
  }

  // The sound. The browser lets a page's audio start only in answer to a gesture it counts
  // as one: a touch's end, a pointer's release, a click or a key (not a touch's start,
  // which is all SDL's own one-time listeners hear of a touch). Every such gesture tries
  // again until the sound runs, and a page shown again resumes it, since a browser may
  // suspend it while the page is hidden.
  function resume() {
    var audio = Module['SDL2'] && Module['SDL2'].audioContext;
    if (audio && audio.state !== 'running' && !frozen && document.visibilityState !== 'hidden') {
      audio.resume().catch(function () {});
    }
  }
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resume, true);
  });
  document.addEventListener('visibilitychange', resume);
})();
