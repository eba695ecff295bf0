// page.js - the page's side of the game, loaded before pedimora.js.
//
// Sets up the Module that Emscripten's code reads: the program's standard
// output and error kept line by line, the assets and a replay named in the
// address fetched into the program's file system before it starts, the
// "tap to start" shown while the browser holds the sound, a box naming
// what stopped a run that could not start, and the service worker that
// keeps the site for playing offline.
//
// window.pedimora is what the page's own scripts (and tests) read:
//   output, log     standard output (the trace, scene dumps) and error (the log), a line each
//   exitCode        null while the game runs; the code once a run ended
//   sceneJson()     the shown scene (scene_dump.h), parsed
//   gameTime()      seconds of game time since launch
//   visibleSize()   the game's visible size in points, {width, height}
//   audioStatus()   what Web Audio is doing (web_audio.js), or null before the game made its sound
//   soundHeld       true once the browser held the sound until a touch
//   storeSaves      how many times the store reached the browser's storage
//   offlineReady    a promise: the service worker keeps every file of the site
'use strict';
(function() {
  const start = document.getElementById('start');
  const problem = document.getElementById('problem');

  const game = {
    output: [],
    log: [],
    exitCode: null,
    soundHeld: false,
    storeSaves: 0,
    offlineReady: null,
    sceneJson: () => JSON.parse(Module.ccall('pedimora_scene_json', 'string', [], [])),
    gameTime: () => Module.ccall('pedimora_game_time', 'number', [], []),
    visibleSize: () => {
      const [width, height] = Module.ccall('pedimora_visible_size', 'string', [], []).split('x').map(Number);
      return {width, height};
    },
    audioStatus: () => (Module.pedimoraAudio ? Module.pedimoraAudio.status() : null),
  };
  window.pedimora = game;

  function showProblem(text) {
    problem.textContent = text;
    problem.hidden = false;
  }

  // A replay is a file of the site, named by a plain relative path: the
  // address must not make the page fetch from anywhere else.
  function replayPath() {
    const path = new URLSearchParams(window.location.search).get('replay');
    if (path === null) return null;
    const plain = /^[A-Za-z0-9_.-]+(\/[A-Za-z0-9_.-]+)*$/.test(path) && !path.split('/').includes('..');
    return plain ? path : undefined;
  }

  function fetchReplay(path) {
    Module.addRunDependency('replay');
    fetch(path).then((response) => {
      if (!response.ok) throw new Error(`HTTP ${response.status}`);
      return response.arrayBuffer();
    }).then((bytes) => {
      const folder = path.includes('/') ? path.slice(0, path.lastIndexOf('/')) : '';
      if (folder) Module.FS.mkdirTree(folder);
      Module.FS.writeFile(path, new Uint8Array(bytes));
    }).catch((error) => {
      // The program starts anyway and says that it cannot read the file.
      game.log.push(`page: the replay ${path} could not be fetched (${error.message})`);
    }).finally(() => Module.removeRunDependency('replay'));
  }

  // The pictures, sounds and particle files, one download with its table
  // of contents (tools/web/assemble_site.py), into /assets.
  function fetchAssets() {
    Module.addRunDependency('assets');
    const fetched = (url, read) => fetch(url).then((response) => {
      if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
      return read(response);
    });
    Promise.all([fetched('assets.json', (r) => r.json()), fetched('assets.data', (r) => r.arrayBuffer())])
      .then(([contents, data]) => {
        const bytes = new Uint8Array(data);
        Module.FS.mkdir('/assets');
        for (const file of contents.files) {
          Module.FS.writeFile(`/assets/${file.name}`, bytes.subarray(file.start, file.end));
        }
        Module.removeRunDependency('assets');
      })
      .catch((error) => showProblem(`the game's files could not be loaded: ${error.message}`));
  }

  window.Module = {
    print: (line) => game.output.push(line),
    printErr: (line) => game.log.push(line),
    preRun: [() => {
      fetchAssets();
      const path = replayPath();
      if (path) fetchReplay(path);
      else if (path === undefined) game.log.push('page: a replay must be a relative path of the site');
    }],
    onSoundHeld: () => {
      game.soundHeld = true;
      start.hidden = false;
    },
    onSoundStarted: () => { start.hidden = true; },
    onStoreSaved: () => { ++game.storeSaves; },
    onFinished: (exitCode) => {
      game.exitCode = exitCode;
      if (exitCode !== 0) showProblem(game.log.join('\n'));
    },
    onAbort: (what) => showProblem(`the game stopped: ${what}\n${game.log.join('\n')}`),
  };

  // The "tap to start" takes its tap for itself: the tap starts the sound
  // (web_audio.js listens for it on the document) and presses nothing of
  // the game below. Without preventDefault the browser would make a mouse
  // click of the touch, on the canvas that the cover no longer hides.
  const dismiss = (event) => {
    event.preventDefault();
    start.hidden = true;
  };
  start.addEventListener('touchstart', (event) => event.preventDefault(), {passive: false});
  start.addEventListener('touchend', dismiss, {passive: false});
  start.addEventListener('mousedown', dismiss);

  game.offlineReady = 'serviceWorker' in navigator
    ? new Promise((resolve, reject) => {
      window.addEventListener('load', () => {
        navigator.serviceWorker.register('service-worker.js').catch(reject);
        navigator.serviceWorker.ready.then(() => resolve(true));
      });
    })
    : Promise.resolve(false);
})();
