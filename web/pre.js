// Runs before the game's main: the player's data directory (SDL's pref path lives under
// /libsdl in the browser) is kept in IndexedDB. main waits until what was stored before
// has been read back, so the first screen already shows the player's progress.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('zestoria-storage');
  FS.syncfs(true, function (err) {
    if (err) console.log('zestoria: stored progress could not be read: ' + err);
    removeRunDependency('zestoria-storage');
  });
});

// Called by the game after every save: copies the data directory to IndexedDB. One copy
// at a time; a save made while one runs is copied when it ends.
Module['zestoriaPersist'] = (function () {
  var busy = false, again = false;
  function run() {
    busy = true;
    again = false;
    FS.syncfs(false, function (err) {
      if (err) console.log('zestoria: progress could not be stored: ' + err);
      busy = false;
      if (again) run();
      else if (Module['onPersisted']) Module['onPersisted']();
    });
  }
  return function () {
    if (busy) again = true;
    else run();
  };
})();

// A page being left (another tab or app, or closed) copies once more: a change made while
// a copy ran is then in IndexedDB before the page can be frozen or closed.
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden' && Module['calledRun']) Module['zestoriaPersist']();
});
