// packs.js - the game's files as a phone fetches them, loaded first.
//
// The site's table (inline in index.html, made by tools/web/assemble_site.py)
// lists the program and the packs of assets/packs.txt in the order a player
// needs them. The program's wasm comes first and the first pack right behind
// it (asked for when three quarters of the wasm are in, about a round trip
// before the line is free): together they are all that the home screen's
// first frame needs, and the program sets itself up while the pack comes.
// The other packs follow one after the other once those have come, while
// the first frame is being made, so that each comes as soon as the line
// allows and none slows the first. Every pack is checked against the table
// (its length and SHA-256); one that fails, is refused or arrives damaged is
// fetched again, sooner at first and then every few seconds, for as long as
// the page is open. A script of the page that does not arrive is named in
// the problem box.
//
// Beside them comes the pack of the gate's words in the player's language,
// and no other language's: the one the address names (?lang=CODE), else the
// first of the browser's languages that the table serves, found as the game
// finds it (engine/languages.h), else English, which needs no pack of its
// own; the game shows the one chosen here (page_languages.h). No screen
// waits for it: until it has come the gate asks in English
// (bridge/gate_overlay.h).
//
// window.pedimoraPacks, for page.js:
//   table                  the site's table
//   language               the player's language: {code, serves, direction, words, pack}
//   words(key, fields)     the player's language's words of that key of the
//                          words table, its {NAME} fields filled in
//   wasm                   a promise of the program's wasm as a Response, for
//                          WebAssembly.instantiateStreaming, its bytes counted
//   first                  a promise of the first pack, {pack, bytes}
//   start(onPack)          onPack({pack, bytes}) for each of the rest, in order,
//                          as it arrives, and for the language's pack; a promise of them all
//   received(packs)        bytes arrived so far of these packs ([] means the
//                          wasm and the first pack), and the bytes they hold
//   onProgress, onLog, onTrouble(persisting)   set by page.js
'use strict';
(function() {
  const table = JSON.parse(document.getElementById('site-table').textContent);

  // "pt_BR" and "PT-br" alike, as the game reads a tag.
  const normalTag = (tag) => tag.split(/[.@]/)[0].toLowerCase().replaceAll('_', '-');
  function chooseLanguage() {
    const named = new URLSearchParams(window.location.search).get('lang');
    const forced = named && table.languages.find((language) => language.code.toLowerCase() === named.toLowerCase());
    if (forced) return forced;
    for (const wanted of navigator.languages ?? [navigator.language ?? '']) {
      for (let tag = normalTag(wanted); tag; tag = tag.includes('-') ? tag.slice(0, tag.lastIndexOf('-')) : '') {
        const found = table.languages.find((language) =>
          [language.code, ...language.serves].some((served) => normalTag(served) === tag));
        if (found) return found;
      }
    }
    return table.languages.find((language) => language.code === 'en');
  }
  const language = chooseLanguage();
  const words = (key, fields = {}) => language.words[key].replace(/\{(\w+)\}/g, (_, name) => fields[name]);
  // Waits between tries of a pack that failed: the next waits longer, up to
  // the last. A pack that failed this many times is the player's to know.
  const retryDelays = [500, 1000, 2000, 4000, 8000];
  const troubleAfter = 3;

  // A script of the page that does not arrive would leave a black page:
  // this one runs first, so it watches for the others (page.js tells of a
  // packs.js that did not come) and says so in the page's problem box.
  window.addEventListener('error', (event) => {
    if (!(event.target instanceof HTMLScriptElement)) return;
    const problem = document.getElementById('problem');
    problem.textContent = words('problem-not-arrived', {file: event.target.getAttribute('src')});
    problem.dir = language.direction;
    problem.hidden = false;
  }, true);

  const loader = {
    table,
    language,
    words,
    onProgress: () => {},
    onLog: () => {},
    onTrouble: () => {},
    arrivedBytes: new Map(),  // pack name or 'wasm' -> bytes arrived
  };

  const counted = (key, bytes) => {
    loader.arrivedBytes.set(key, (loader.arrivedBytes.get(key) ?? 0) + bytes);
    loader.onProgress();
  };

  loader.received = (packs) => {
    const keys = packs.length ? packs.map((pack) => pack.name) : ['wasm', table.packs[0].name];
    const total = packs.length ? packs.reduce((sum, pack) => sum + pack.bytes, 0)
      : table.program.wasmBytes + table.packs[0].bytes;
    const arrived = keys.reduce((sum, key) => sum + (loader.arrivedBytes.get(key) ?? 0), 0);
    return {arrived: Math.min(arrived, total), total};
  };

  // The response's body passed on as it comes, each piece counted.
  // The wasm's body passed on as it comes, each piece counted; told when
  // three quarters are in, and when all are.
  function countedWasm(response, onMostIn, onEnd) {
    const reader = response.body.getReader();
    let length = 0;
    return new ReadableStream({
      async pull(controller) {
        const {done, value} = await reader.read();
        if (done) {
          controller.close();
          onEnd();
          return;
        }
        counted('wasm', value.byteLength);
        length += value.byteLength;
        if (length >= 0.75 * table.program.wasmBytes) onMostIn();
        controller.enqueue(value);
      },
      cancel: (reason) => reader.cancel(reason),
    });
  }

  let wasmMostlyIn;
  let wasmArrived;
  const wasmMostBytes = new Promise((resolve) => { wasmMostlyIn = resolve; });
  const wasmBytes = new Promise((resolve) => { wasmArrived = resolve; });
  loader.wasm = fetch(table.program.wasm, {credentials: 'same-origin'}).catch((error) => {
    throw new Error(`${table.program.wasm}: ${error.message}`);
  }).then((response) => {
    if (!response.ok) throw new Error(`${table.program.wasm}: HTTP ${response.status}`);
    const body = countedWasm(response, wasmMostlyIn, wasmArrived);
    return new Response(body, {headers: {'Content-Type': 'application/wasm'}});
  });
  // A failure is page.js's to tell, once the program asks for the wasm (it
  // may well have come before); it holds back no pack.
  loader.wasm.catch(() => wasmMostlyIn());

  async function sha256(bytes) {
    // Only a secure context has crypto.subtle; elsewhere the length is
    // all there is to check.
    if (!window.crypto?.subtle) return null;
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    return btoa(String.fromCharCode(...digest));
  }

  async function fetchOnce(pack) {
    loader.arrivedBytes.set(pack.name, 0);
    const response = await fetch(pack.url, {credentials: 'same-origin'});
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    const bytes = new Uint8Array(pack.bytes);
    let length = 0;
    const reader = response.body.getReader();
    for (let piece = await reader.read(); !piece.done; piece = await reader.read()) {
      if (length + piece.value.byteLength > pack.bytes) throw new Error('longer than it should be');
      bytes.set(piece.value, length);
      length += piece.value.byteLength;
      counted(pack.name, piece.value.byteLength);
    }
    if (length !== pack.bytes) throw new Error(`cut short at ${length} of ${pack.bytes} bytes`);
    const digest = await sha256(bytes);
    if (digest !== null && digest !== pack.sha256) throw new Error('damaged (its SHA-256 differs)');
    return {pack, bytes};
  }

  async function fetchPack(pack) {
    for (let failures = 0; ; ++failures) {
      try {
        const arrived = await fetchOnce(pack);
        if (failures >= troubleAfter) loader.onTrouble(false);
        return arrived;
      } catch (error) {
        const wait = retryDelays[Math.min(failures, retryDelays.length - 1)];
        loader.onLog(`page: the pack ${pack.name} could not be loaded (${error.message}); trying again in ${wait / 1000} s`);
        if (failures + 1 === troubleAfter) loader.onTrouble(true);
        await new Promise((resolve) => setTimeout(resolve, wait));
      }
    }
  }

  loader.first = wasmMostBytes.then(() => fetchPack(table.packs[0]));

  loader.start = async (onPack) => {
    await Promise.all([wasmBytes, loader.first]);
    // Beside the others, as no screen waits for it and it is small: a pack
    // of words that does not come holds up no other.
    const words = language.pack ? fetchPack(language.pack).then(onPack) : null;
    for (const pack of table.packs.slice(1)) onPack(await fetchPack(pack));
    await words;
  };

  window.pedimoraPacks = loader;
})();
