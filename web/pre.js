// Runs before the game in the page: the command line from the address, the saves in IndexedDB,
// the loading bar and what the page does when a run ends.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var params = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');
  // index.html?arg=--scene&arg=Classic_1: each arg is one word of the command line.
  var args = params.getAll('arg');
  // A replay picked in the menu plays as a fresh run of the page, then the page returns to it.
  var replay = params.get('replay');
  if (replay) args = ['--replay', replay].concat(args);
  // A script given in the address (script=JSON) is written to a file and run with --script.
  var script = params.get('script');
  if (script !== null) args = ['--script', '/tmp/ragbrawl-script.json'].concat(args);
  Module.arguments = args;
  Module.ragbrawlScript = script;

  // The game's lines, kept for tests and tools that drive the page (bounded).
  var lines = Module.ragbrawlLines = [];
  function keep(text) {
    if (lines.length >= 20000) lines.splice(0, 1000);
    lines.push(text);
  }
  Module.print = function (text) { keep(text); console.log(text); };
  try {
    var played = sessionStorage.getItem('ragbrawl-played');
    if (played !== null && !replay) {
      sessionStorage.removeItem('ragbrawl-played');
      Module.ragbrawlPlayedLog = JSON.parse(sessionStorage.getItem('ragbrawl-played-log') || '[]');
      keep('ragbrawl-played ' + played);
      console.log('ragbrawl-played ' + played);
    }
  } catch (e) { /* storage off */ }
  Module.printErr = function (text) { keep(text); console.error(text); };
  Module.ragbrawlReturnAfterRun = !!replay;

  var savesRoot = '/home/web_user/.local/share';
  var syncing = false, again = false, savesReady = false, waiters = [];
  // One sync at a time: a request made while one runs is queued, never dropped (the final save
  // of a run would be lost).
  Module.syncSaves = function (done) {
    if (done) waiters.push(done);
    if (!savesReady) return;
    if (syncing) { again = true; return; }
    syncing = true;
    var calling = waiters;
    waiters = [];
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('ragbrawl: saving to IndexedDB failed: ' + err);
      calling.forEach(function (f) { f(err); });
      if (again || waiters.length) { again = false; Module.syncSaves(); }
    });
  };

  Module.preRun = (Module.preRun || []).concat([function () {
    if (Module.ragbrawlScript !== null) FS.writeFile('/tmp/ragbrawl-script.json', Module.ragbrawlScript);
    FS.mkdirTree(savesRoot);
    FS.mount(IDBFS, {}, savesRoot);
    addRunDependency('ragbrawl-saves');
    FS.syncfs(true, function (err) {
      if (err) console.error('ragbrawl: reading the saves from IndexedDB failed: ' + err);
      savesReady = true;
      removeRunDependency('ragbrawl-saves');
    });
    setInterval(function () { Module.syncSaves(); }, 5000);
    addEventListener('pagehide', function () { Module.syncSaves(); });
  }]);

  // "Downloading data... (loaded/total)" from the preloader drives the bar.
  Module.setStatus = function (text) {
    var bar = document.getElementById('loading-bar');
    var box = document.getElementById('loading');
    if (!bar || !box) return;
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) bar.style.width = (100 * parseFloat(m[1]) / parseInt(m[2], 10)).toFixed(1) + '%';
    box.style.display = text ? 'flex' : 'none';
  };
  Module.monitorRunDependencies = function (left) {
    if (left === 0) Module.setStatus('');
  };

  Module.canvas = (function () {
    var c = document.getElementById('canvas');
    c.addEventListener('webglcontextlost', function (e) {
      console.error('ragbrawl: the WebGL context was lost; reload the page');
      e.preventDefault();
    }, false);
    return c;
  })();
  Module.onAbort = function (what) { keep('ragbrawl-abort ' + what); console.error('ragbrawl-abort ' + what); };

  // Called by the game when its run has ended and its saves are written to the file system.
  Module.ragbrawlEnded = function (code, reason, replayToPlay) {
    Module.syncSaves(function () {
      if (replayToPlay) {
        var next = new URLSearchParams();
        next.set('replay', replayToPlay);
        location.href = location.pathname + '?' + next.toString();
      } else if (Module.ragbrawlReturnAfterRun) {
        // The title page after a playback tells how it ended ("ragbrawl-played CODE REASON").
        try {
          sessionStorage.setItem('ragbrawl-played', code + ' ' + reason);
          sessionStorage.setItem('ragbrawl-played-log', JSON.stringify(lines.slice(-40)));
        } catch (e) { /* storage off: nothing to tell */ }
        location.href = location.pathname;
      } else {
        var end = document.getElementById('ended');
        if (end) end.style.display = 'flex';
      }
    });
  };
})();
