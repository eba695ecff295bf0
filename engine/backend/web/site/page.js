// page.js - the page's side of the game, loaded after packs.js and before
// pedimora.js.
//
// Sets up the Module that Emscripten's code reads: the program's standard
// output and error kept line by line, the program's wasm from packs.js,
// a replay named in the address put in the program's file system before
// it starts and the packs as they come, the bar
// of how much has arrived until the first frame and while a screen waits
// for its files, the "tap to start" shown while the browser holds the
// sound, a box naming what stopped a run that could not start or a pack
// that will not come (both in the player's language, packs.js), the words
// under the bar while no byte comes, the box for a page whose style did not
// apply, and the service worker that keeps the site for playing offline
// once every pack is here.
//
// window.pedimora is what the page's own scripts (and tests) read:
//   output          standard output, a line each: the trace and scene dumps, kept whole,
//                   which only the address asks for (trace=1, dump-scene); empty otherwise
//   log             standard error (the log), its latest keptLogLines lines: ordinary play
//                   logs on every touch move, for as long as the page is open
//   loggedLines     how many lines the log has had in all
//   exitCode        null while the game runs; the code once a run ended
//   sceneJson()     the shown scene (scene_dump.h), parsed
//   gameTime()      seconds of game time since launch
//   visibleSize()   the game's visible size in points, {width, height}
//   audioStatus()   what Web Audio is doing (web_audio.js), or null before the game made its sound
//   soundHeld       true once the browser held the sound until a touch
//   storeSaves      how many times the store reached the browser's storage
//   packsArrived    the names of the packs in the program's file system, in order
//   waits           each wait of a scene for its files, in order: {scene, from, to}
//                   in the page's milliseconds (performance.now()), to null while it waits
//   offlineReady    a promise: the service worker keeps every file of the site
'use strict';
(function() {
  const packs = window.pedimoraPacks;
  const loading = document.getElementById('loading');
  const bar = loading.querySelector('.bar');
  const start = document.getElementById('start');
  const problem = document.getElementById('problem');
  const assetRoot = '/assets';
  // A whole game logs about 650 lines; a finger moving on the home screen
  // or a stage logs a line a frame.
  const keptLogLines = 1000;
  if (!packs) {
    // Without packs.js there is no table of words either.
    const named = document.querySelector('script[src^="packs."]').getAttribute('src');
    showProblem(`The game could not be loaded: ${named} did not arrive`);
    return;
  }
  // The page speaks the player's language (packs.js chose it), as the gate does.
  const words = packs.words;
  document.documentElement.lang = packs.language.code;
  start.querySelector('.words').textContent = words('tap-to-start');
  for (const element of [start, problem]) element.dir = packs.language.direction;

  let programStarted = false;
  const game = {
    output: [],
    log: [],
    loggedLines: 0,
    exitCode: null,
    soundHeld: false,
    storeSaves: 0,
    packsArrived: [],
    waits: [],
    offlineReady: null,
    // Until the program's script has come and started there is no game to
    // read: no scene, no time, no size.
    sceneJson: () => (programStarted ? JSON.parse(Module.ccall('pedimora_scene_json', 'string', [], [])) : null),
    gameTime: () => (programStarted ? Module.ccall('pedimora_game_time', 'number', [], []) : 0),
    visibleSize: () => {
      if (!programStarted) return {width: 0, height: 0};
      const [width, height] = Module.ccall('pedimora_visible_size', 'string', [], []).split('x').map(Number);
      return {width, height};
    },
    audioStatus: () => (Module.pedimoraAudio ? Module.pedimoraAudio.status() : null),
  };
  window.pedimora = game;

  function keepLog(line) {
    if (game.log.length === keptLogLines) game.log.shift();
    game.log.push(line);
    ++game.loggedLines;
  }

  function showProblem(text) {
    problem.textContent = text;
    problem.hidden = false;
  }

  // --- The bar: the bytes that have arrived of what the game waits for ----
  let waitingFor = [];  // the packs a waiting screen still needs; [] before the first frame
  function showProgress() {
    const {arrived, total} = packs.received(waitingFor);
    bar.style.width = `${total ? (100 * arrived) / total : 100}%`;
  }
  // Once a frame at most: pieces of a download come far more often, and on a
  // phone's processor each restyle would come out of the first frame's time.
  let progressShown = false;
  packs.onProgress = () => {
    if (loading.hidden || progressShown) return;
    progressShown = true;
    requestAnimationFrame(() => {
      progressShown = false;
      showProgress();
    });
  };
  packs.onLog = keepLog;
  packs.onTrouble = (text) => {
    if (text) showProblem(text);
    else problem.hidden = true;
  };
  packs.told.log.forEach(keepLog);
  if (packs.told.trouble) packs.onTrouble(packs.told.trouble);

  // --- The waiting screen on a slow link ------------------------------------
  // After a few seconds without a byte the player is told that the page has
  // not stopped: the link is slow, and every file is asked again until it
  // comes. Looked at only while the waiting screen shows: a timer of its
  // own would wake a phone's processor for as long as the game plays.
  const slowAfter = 4000;
  const slow = document.createElement('p');
  slow.className = 'slow';
  slow.textContent = words('slow-connection');
  slow.dir = packs.language.direction;
  slow.hidden = true;
  loading.append(slow);
  let watchingSlowness = false;
  function watchForSlowness() {
    const still = !loading.hidden && performance.now() - packs.lastByteAt > slowAfter;
    slow.hidden = !still;
    loading.classList.toggle('slow', still);
    watchingSlowness = !loading.hidden;
    if (watchingSlowness) setTimeout(watchForSlowness, 500);
  }
  watchForSlowness();

  // --- A page without its style -----------------------------------------------
  // A host that serves the style with a type the browser refuses leaves the
  // canvas with no bounds, and the program would grow it without end: it is
  // held to the window, and the box, over it, says why the page looks bare.
  if (getComputedStyle(document.getElementById('canvas')).position !== 'fixed') {
    const canvas = document.getElementById('canvas');
    Object.assign(canvas.style, {position: 'fixed', left: '0', top: '0', width: '100%', height: '100%'});
    Object.assign(problem.style, {position: 'fixed', left: '8px', right: '8px', top: '8px', margin: '0',
      padding: '8px', background: '#fff', color: '#900', whiteSpace: 'pre-wrap'});
    showProblem(words('problem-no-style', {file: document.querySelector('link[rel="stylesheet"]').getAttribute('href')}));
  }

  // --- A checked pack's pictures, decoded by the browser ---------------------
  // Off the main thread, while the program sets itself up or plays, and to
  // the pixels the files hold: neither premultiplied by their alpha nor
  // converted to the screen's colours, as libpng gives them on the desktop.
  // Chromium and Gecko give libpng's very pixels; WebKitGTK's bitmaps round
  // the colour of nearly transparent pixels (a picture's soft edges) by a
  // few levels, as though kept premultiplied.
  // Kept while the page is open, for the program to upload when it first
  // draws one (page_pictures.h), and again after a lost WebGL context.
  const pictures = new Map();  // picture file -> {bitmap} or {failure}
  const isPicture = (file) => /\.png$/i.test(file);
  // The site packs a picture as lossless WebP where that is smaller, under
  // the name the game knows it by (tools/web/assemble_site.py).
  const webpSignature = [0x52, 0x49, 0x46, 0x46];  // "RIFF"
  const pictureType = (bytes) => (webpSignature.every((byte, i) => bytes[i] === byte) ? 'image/webp' : 'image/png');
  function decodePictures({pack, bytes}) {
    return Promise.all(pack.files.filter(([file]) => isPicture(file)).map(([file, from, to]) =>
      createImageBitmap(new Blob([bytes.subarray(from, to)], {type: pictureType(bytes.subarray(from, to))}),
        {premultiplyAlpha: 'none', colorSpaceConversion: 'none'})
        .then((bitmap) => pictures.set(file, {bitmap}))
        .catch((error) => pictures.set(file, {failure: `the browser cannot decode it (${error.message})`}))));
  }
  // A pack is installed once its pictures are decoded; its other files go
  // into the program's file system.
  const decodedThenInstalled = (arrived) => {
    const decoded = decodePictures(arrived);
    return runtime.then(() => decoded).then(() => install(arrived));
  };

  // --- Packs into the program's file system ---------------------------------
  const arrivals = new Map();  // file of a pack not yet here -> {promise, resolve}
  for (const pack of [...packs.table.packs, ...(packs.language.pack ? [packs.language.pack] : [])]) {
    for (const [file] of pack.files) {
      let resolve;
      const promise = new Promise((done) => { resolve = done; });
      arrivals.set(file, {promise, resolve});
    }
  }

  // Each pack brings its own files' lines of the asset manifest (the first
  // as the manifest file itself), added to the manifest in whichever order
  // the packs come: the game reads it again for a file it does not list
  // (texture_cache.h).
  const manifestFile = 'asset_manifest.tsv';
  function addToManifest(part) {
    const path = `${assetRoot}/${manifestFile}`;
    const had = Module.FS.analyzePath(path).exists ? Module.FS.readFile(path) : new Uint8Array(0);
    const grown = new Uint8Array(had.length + part.length);
    grown.set(had);
    grown.set(part, had.length);
    Module.FS.writeFile(path, grown);
  }

  function install({pack, bytes}) {
    if (pack.manifest) addToManifest(bytes.subarray(...pack.manifest));
    for (const [file, from, to] of pack.files) {
      if (file === manifestFile) addToManifest(bytes.subarray(from, to));
      else if (!isPicture(file)) Module.FS.writeFile(`${assetRoot}/${file}`, bytes.subarray(from, to));
      arrivals.get(file).resolve();
      arrivals.delete(file);
    }
    game.packsArrived.push(pack.name);
  }

  const arrived = (pack) => game.packsArrived.includes(pack.name);

  // What the game asks of the page (page_run.cpp, web_audio.js).
  const files = {
    // A screen is ready once its pack and every one before it are here; a
    // screen with no pack of its own needs none.
    sceneReady: (scene) => {
      const needed = packs.table.packs.slice(0, packs.table.packs.findIndex((pack) => pack.screen === scene) + 1);
      const ready = needed.every(arrived);
      if (!ready && !waitingFor.length) {
        game.waits.push({scene, from: performance.now(), to: null});
        waitingFor = needed.filter((pack) => !arrived(pack));
        loading.classList.add('over-game');
        loading.hidden = false;
        showProgress();
        if (!watchingSlowness) watchForSlowness();
      } else if (ready && waitingFor.length) {
        waitingFor = [];
        game.waits.at(-1).to = performance.now();
        loading.hidden = true;
      }
      return ready;
    },
    firstFilesHere: () => arrived(packs.table.packs[0]),
    // A promise that the file is in the program's file system, or null
    // when no pack is bringing it.
    arrival: (file) => arrivals.get(file)?.promise ?? null,
    // The picture the page decoded of a file: {bitmap}, {failure} when the
    // browser could not decode it, or null when no pack brought it.
    picture: (file) => pictures.get(file) ?? null,
  };

  // The later packs may come before the program's file system is there.
  let runtimeStarted;
  const runtime = new Promise((resolve) => { runtimeStarted = resolve; });
  packs.first.then((arrived) => decodedThenInstalled(arrived));
  // The later packs' pictures wait for the first frame: on a second visit
  // every pack comes from the browser's cache at once, and decoding them
  // all would hold up the home screen's.
  let firstFrameDrawn;
  const firstFrame = new Promise((resolve) => { firstFrameDrawn = resolve; });
  const installed = packs.start((arrived) => firstFrame.then(() => decodedThenInstalled(arrived)));
  let languagePackHere = false;
  packs.languagePack.then(() => { languagePackHere = true; });

  // --- A replay named in the address ---------------------------------------
  // A replay is a file of the site, named by a plain relative path: the
  // address must not make the page fetch from anywhere else.
  function replayPath() {
    const path = packs.option('replay');
    if (path === null) return null;
    const plain = path !== undefined && /^[A-Za-z0-9_.-]+(\/[A-Za-z0-9_.-]+)*$/.test(path) && !path.split('/').includes('..');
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
      keepLog(`page: the replay ${path} could not be fetched (${error.message})`);
    }).finally(() => Module.removeRunDependency('replay'));
  }

  // --- The service worker, once every pack is here --------------------------
  // Registered only then, so that its own fetch of every file finds them in
  // the browser's cache (their names never change their content) instead of
  // sending them a second time, and never competes with the first frame.
  const loaded = new Promise((resolve) => window.addEventListener('load', resolve));
  // Each visit also asks the server for a newer worker, which means a new
  // build: it fetches its files now and takes over once no page of this
  // one is open, so that the next visit plays it. Offline there is none to
  // find, and the game plays on as it is.
  game.offlineReady = 'serviceWorker' in navigator
    ? Promise.all([installed, loaded]).then(() => navigator.serviceWorker.register('service-worker.js'))
      .then((registration) => registration.update().catch(() => {})).then(() => navigator.serviceWorker.ready)
      .then(keepLanguagePack).then(() => true)
    : Promise.resolve(false);

  // One worker for a build, whatever the language: it is told which
  // language's pack to keep once that has come, and a pack that cannot be
  // had keeps the worker waiting for nothing. Told at once when it is here
  // already, so that the site is kept whole when offlineReady says so.
  function keepLanguagePack(registration) {
    const told = packs.languagePack.then((pack) => new Promise((resolve) => {
      const answer = new MessageChannel();
      answer.port1.onmessage = resolve;
      registration.active.postMessage({keep: pack.url}, [answer.port2]);
    }));
    return languagePackHere ? told : undefined;
  }

  let firstFrameShown = false;
  let soundStarted = false;
  // The program's script reads this; packs.js runs it once it has come checked.
  window.Module = {
    print: (line) => game.output.push(line),
    printErr: keepLog,
    pedimoraFiles: files,
    instantiateWasm: (imports, receive) => {
      packs.wasm.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((error) => showProblem(words('problem-not-loaded', {error: error.message})));
      return {};
    },
    // The program starts without the first pack, and launches the game on
    // its first frame that finds it here (page_run.cpp).
    preRun: [() => {
      programStarted = true;
      Module.FS.mkdir(assetRoot);
      runtimeStarted();
      const path = replayPath();
      if (path) fetchReplay(path);
      else if (path === undefined) keepLog('page: a replay must be a relative path of the site');
    }],
    onFirstFrame: () => {
      firstFrameDrawn();
      loading.hidden = true;
      firstFrameShown = true;
      start.hidden = !game.soundHeld || soundStarted;
      performance.mark('pedimora-first-frame');
      const icon = document.createElement('link');
      icon.rel = 'icon';
      icon.href = document.querySelector('meta[name="tab-icon"]').content;
      document.head.append(icon);
    },
    // The sound is known to be held while the first pack may still be
    // coming: the cover waits for the first frame, over the game it starts.
    onSoundHeld: () => {
      game.soundHeld = true;
      start.hidden = !firstFrameShown;
    },
    onSoundStarted: () => {
      soundStarted = true;
      start.hidden = true;
    },
    onStoreSaved: () => { ++game.storeSaves; },
    onFinished: (exitCode) => {
      game.exitCode = exitCode;
      loading.hidden = true;
      if (exitCode !== 0) showProblem(`${words('problem-ended', {code: exitCode})}\n${game.log.join('\n')}`);
    },
    onAbort: (what) => showProblem(`${words('problem-stopped', {what})}\n${game.log.join('\n')}`),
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

  packs.runProgram();
})();
