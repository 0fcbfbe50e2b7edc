// Runs inside the game's module, before the game starts: the save folder's copy in IndexedDB, and the
// trace the game writes each frame. The page around it (web/shell.html) owns the rest.
(function () {
  // Where the game keeps its save: $HOME/.local/share/korvane-drive, with the browser build's HOME.
  var SAVE_ROOT = '/home/web_user/.local/share/korvane-drive';
  var TRACE_LIMIT = 20000;

  var page = (typeof window !== 'undefined' && window.korvane) || {};
  page.saveRoot = SAVE_ROOT;
  page.trace = [];         // the game's per-frame lines, parsed, oldest first (at most TRACE_LIMIT)
  page.traceTimes = [];    // performance.now() of each line
  page.storage = { loaded: false, filesAtStart: {}, syncs: 0, errors: 0, lastError: '' };
  if (typeof window !== 'undefined') window.korvane = page;

  function listFiles(folder, out) {
    var names = FS.readdir(folder);
    for (var i = 0; i < names.length; ++i) {
      if (names[i] === '.' || names[i] === '..') continue;
      var path = folder + '/' + names[i];
      var st = FS.stat(path);
      if (FS.isDir(st.mode)) listFiles(path, out);
      else out[path] = st.size;
    }
    return out;
  }
  page.listSaveFiles = function () { return listFiles(SAVE_ROOT, {}); };
  page.readSaveFile = function (relative) {
    try { return Array.from(FS.readFile(SAVE_ROOT + '/' + relative)); } catch (e) { return null; }
  };

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdirTree(SAVE_ROOT);
    FS.mount(IDBFS, {}, SAVE_ROOT);
    addRunDependency('korvane-storage');
    // Storage first, so the game finds last session's save when it starts.
    FS.syncfs(true, function (err) {
      if (err) {
        page.storage.errors++;
        page.storage.lastError = String(err);
        console.warn('The saved game could not be read from the browser\'s storage: ' + err);
      }
      try { page.storage.filesAtStart = listFiles(SAVE_ROOT, {}); } catch (e) {}
      page.storage.loaded = !err;
      removeRunDependency('korvane-storage');
    });
  });

  // Called by the game after each durable write (a save, a file kept aside). One copy runs at a time;
  // a request during one runs right after it, so the newest files always reach storage.
  var syncing = false, again = false;
  function persist() {
    if (syncing) { again = true; return; }
    syncing = true;
    again = false;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        page.storage.errors++;
        page.storage.lastError = String(err);
        console.warn('The saved game could not be copied to the browser\'s storage: ' + err);
      } else {
        page.storage.syncs++;
      }
      if (again) persist();
    });
  }
  Module['korvanePersist'] = persist;
  page.persisting = function () { return syncing || again; };

  Module['korvaneTrace'] = function (line) {
    var t = performance.now();
    if (page.trace.length >= TRACE_LIMIT) {
      page.trace.splice(0, TRACE_LIMIT / 4);
      page.traceTimes.splice(0, TRACE_LIMIT / 4);
    }
    page.trace.push(JSON.parse(line));
    page.traceTimes.push(t);
    if (page.onFrame) page.onFrame(page.trace[page.trace.length - 1], t);
  };
})();
