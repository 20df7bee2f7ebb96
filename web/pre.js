// Runs before the game's main: the browser's side of the player's data and of the sound.
//
// The data directory (SDL's pref path lives under /libsdl in the browser) is kept in
// IndexedDB. main waits until what was stored before has been read back, so the first
// screen already shows the player's progress. Only the tab that plays writes there
// (web/page.js lets one tab play at a time).
(function () {
  var busy = false, again = false;
  var stopped = false;   // nothing is copied: another tab plays, or there is no storage
  var frozen = false;    // standing down: no frames, no sound
  var whenDone = [];     // called once the copies running or asked for have ended

  Module['preRun'] = Module['preRun'] || [];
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
    if (document.visibilityState === 'hidden') Module['zestoriaPersist']();
  });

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
