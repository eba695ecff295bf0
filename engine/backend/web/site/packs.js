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
// allows and none slows the first.
//
// Nothing the page fetches is used unchecked, and nothing is waited for
// for ever. Every pack, the wasm and the program's script are checked
// against the table (their length and SHA-256, with a SHA-256 of the
// page's own where the browser has none); a request that fails, is
// refused, arrives short or damaged, or makes no progress within its
// deadline is given up and asked again, sooner at first and then every few
// seconds, for as long as the page is open. A file that failed three times
// in a row is named in the problem box until it comes; a pack given up
// does not hold back the ones after it, which go on while it waits to be
// asked again. The page's own two scripts carry their SHA-256 (integrity),
// and one that does not arrive is named in the box.
//
// Beside them comes the pack of the gate's words in the player's language,
// and no other language's: the one the address names (?lang=CODE), else the
// first of the browser's languages that the table serves, found as the game
// finds it (engine/languages.h), else English, which needs no pack of its
// own; the game shows the one chosen here (page_languages.h). No screen
// waits for it: until it has come (or when it cannot be had) the gate asks
// in English (bridge/gate_overlay.h), so it never shows in the box.
//
// window.pedimoraPacks, for page.js:
//   table                  the site's table
//   language               the player's language: {code, serves, direction, words, pack}
//   words(key, fields)     the player's language's words of that key of the
//                          words table, its {NAME} fields filled in
//   option(name)           the address's option of that name, read as the
//                          program reads it: null when absent, undefined when refused
//   wasm                   a promise of the program's wasm, compiled and checked
//                          (a WebAssembly.Module)
//   runProgram()           runs the program's script once it has come checked
//   first                  a promise of the first pack, {pack, bytes}
//   start(onPack)          onPack({pack, bytes}) for each of the rest as it
//                          arrives, and for the language's pack; a promise of
//                          the table's packs (not the language's)
//   languagePack           a promise of the language's pack, once it has come
//                          (never, for English or a pack that cannot be had)
//   received(packs)        bytes arrived so far of these packs ([] means the
//                          wasm and the first pack), and the bytes they hold
//   lastByteAt             performance.now() of the latest byte that came
//   onProgress, onLog      set by page.js
//   onTrouble(text)        set by page.js: what the problem box says of the
//                          files that keep failing, null once none does
//   told                   {log, trouble}: the lines logged and the trouble
//                          told before page.js set its own, for it to tell
'use strict';
(function() {
  const table = JSON.parse(document.getElementById('site-table').textContent);

  // The address's options, read by the one rule the program reads them by
  // (engine/backend/web/query_arguments.h): of a name given more than once
  // the last counts, and a value holding a control character is refused.
  function option(name) {
    const values = new URLSearchParams(window.location.search).getAll(name);
    if (!values.length) return null;
    const value = values.at(-1);
    return /[\u0000-\u001f\u007f]/.test(value) ? undefined : value;
  }

  // "pt_BR" and "PT-br" alike, as the game reads a tag.
  const normalTag = (tag) => tag.split(/[.@]/)[0].toLowerCase().replaceAll('_', '-');
  function chooseLanguage() {
    const named = option('lang');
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

  // A request's deadlines. Its answer may take a while on a poor mobile
  // link: the radio waking, a DNS look-up and the connection's round trips
  // of a second or more each, then the server. Once bytes flow, a link that
  // sends nothing for ten seconds has dropped (TCP itself retransmits a
  // lost segment within a few), as a dead mobile link leaves a connection
  // open and silent for minutes.
  const answerDeadline = 20000;
  const progressDeadline = 10000;
  // Waits between tries of a file that failed: the next waits longer, up to
  // the last. A file that failed this many times in a row is the player's
  // to know.
  const retryDelays = [500, 1000, 2000, 4000, 8000];
  const troubleAfter = 3;

  // A script of the page that does not arrive (or arrives damaged, which its
  // integrity refuses) would leave a black page: this one runs first, so it
  // watches for the others (page.js tells of a packs.js that did not come)
  // and says so in the page's problem box. The program's script is fetched
  // again instead (runProgram).
  window.addEventListener('error', (event) => {
    if (!(event.target instanceof HTMLScriptElement) || event.target.dataset.program) return;
    const problem = document.getElementById('problem');
    problem.textContent = words('problem-not-arrived', {file: event.target.getAttribute('src')});
    problem.dir = language.direction;
    problem.hidden = false;
  }, true);

  const loader = {
    table,
    language,
    words,
    option,
    onProgress: () => {},
    // Until page.js listens (a preloaded file may fail before it runs), what
    // there was to tell is kept for it.
    told: {log: [], trouble: null},
    onLog: (line) => loader.told.log.push(line),
    onTrouble: (text) => { loader.told.trouble = text; },
    arrivedBytes: new Map(),  // pack name, 'wasm' or 'script' -> bytes arrived of its latest try
    lastByteAt: performance.now(),
  };

  const counted = (key, bytes) => {
    loader.arrivedBytes.set(key, (loader.arrivedBytes.get(key) ?? 0) + bytes);
    loader.lastByteAt = performance.now();
    loader.onProgress();
  };

  loader.received = (packs) => {
    const keys = packs.length ? packs.map((pack) => pack.name) : ['wasm', table.packs[0].name];
    const total = packs.length ? packs.reduce((sum, pack) => sum + pack.bytes, 0)
      : table.program.wasmBytes + table.packs[0].bytes;
    const arrived = keys.reduce((sum, key) => sum + (loader.arrivedBytes.get(key) ?? 0), 0);
    return {arrived: Math.min(arrived, total), total};
  };

  // --- Checking --------------------------------------------------------------
  const base64 = (digest) => btoa(String.fromCharCode(...digest));
  async function sha256(bytes) {
    if (window.crypto?.subtle) return base64(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)));
    return base64(ownSha256(bytes));
  }

  // SHA-256 as FIPS 180-4 gives it, for a page without crypto.subtle: only
  // a secure context has it, and a page served over plain HTTP by any host
  // but localhost is none. A megabyte takes a few milliseconds.
  const primes = [];
  for (let n = 2; primes.length < 64; ++n) if (primes.every((p) => n % p)) primes.push(n);
  const fraction32 = (x) => ((x - Math.floor(x)) * 0x100000000) >>> 0;
  const roundConstants = Uint32Array.from(primes, (p) => fraction32(Math.cbrt(p)));
  const initialHash = Uint32Array.from(primes.slice(0, 8), (p) => fraction32(Math.sqrt(p)));
  function ownSha256(bytes) {
    const padded = new Uint8Array((bytes.length + 72) & ~63);
    padded.set(bytes);
    padded[bytes.length] = 0x80;
    const view = new DataView(padded.buffer);
    view.setUint32(padded.length - 8, Math.floor(bytes.length / 0x20000000));
    view.setUint32(padded.length - 4, (bytes.length * 8) >>> 0);
    const hash = Uint32Array.from(initialHash);
    const w = new Uint32Array(64);
    const rotate = (x, n) => (x >>> n) | (x << (32 - n));
    for (let block = 0; block < padded.length; block += 64) {
      for (let i = 0; i < 16; ++i) w[i] = view.getUint32(block + 4 * i);
      for (let i = 16; i < 64; ++i) {
        const s0 = rotate(w[i - 15], 7) ^ rotate(w[i - 15], 18) ^ (w[i - 15] >>> 3);
        const s1 = rotate(w[i - 2], 17) ^ rotate(w[i - 2], 19) ^ (w[i - 2] >>> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
      }
      let [a, b, c, d, e, f, g, h] = hash;
      for (let i = 0; i < 64; ++i) {
        const t1 = h + (rotate(e, 6) ^ rotate(e, 11) ^ rotate(e, 25)) + ((e & f) ^ (~e & g)) + roundConstants[i] + w[i];
        const t2 = (rotate(a, 2) ^ rotate(a, 13) ^ rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        [h, g, f, e, d, c, b, a] = [g, f, e, (d + t1) | 0, c, b, a, (t1 + t2) | 0];
      }
      [a, b, c, d, e, f, g, h].forEach((value, i) => { hash[i] += value; });
    }
    const digest = new Uint8Array(32);
    hash.forEach((value, i) => new DataView(digest.buffer).setUint32(4 * i, value));
    return digest;
  }

  // --- Fetching ----------------------------------------------------------------
  // A file of the table to fetch: {key, what, url, bytes, sha256, optional}.
  // `what` names it in the log and the box; an optional one is never in
  // the box, as nothing needs it.
  const packFile = (pack, optional = false) => ({key: pack.name, what: `the pack ${pack.name}`, url: pack.url,
    bytes: pack.bytes, sha256: pack.sha256, optional});
  const programFile = (key, url, bytes, sha) => ({key, what: `the program's ${url}`, url, bytes, sha256: sha});

  // One try: the file's bytes, whole and checked, or an error saying why
  // not. Each piece is also handed to `sink` ({piece, end, fail}) as it comes.
  // A try after the first asks at an address of its own (`?try=N`, which a
  // static host ignores): a browser hands a fetch the page's preload of the
  // same address while it is pending, so a preload that never answers would
  // answer every try after it with nothing.
  async function fetchOnce(file, sink, tried) {
    loader.arrivedBytes.set(file.key, 0);
    const controller = new AbortController();
    let givenUp = null;
    let timer;
    const deadline = (milliseconds, why) => {
      clearTimeout(timer);
      timer = setTimeout(() => {
        givenUp = why;
        controller.abort();
      }, milliseconds);
    };
    try {
      deadline(answerDeadline, `no answer within ${answerDeadline / 1000} s`);
      const url = tried === 0 ? file.url : `${file.url}?try=${tried}`;
      const response = await fetch(url, {credentials: 'same-origin', signal: controller.signal});
      if (!response.ok) throw new Error(`HTTP ${response.status}`);
      const bytes = new Uint8Array(file.bytes);
      let length = 0;
      const reader = response.body.getReader();
      for (;;) {
        deadline(progressDeadline, `no byte for ${progressDeadline / 1000} s at ${length} of ${file.bytes} bytes`);
        const {done, value} = await reader.read();
        if (done) break;
        if (length + value.byteLength > file.bytes) throw new Error('longer than it should be');
        bytes.set(value, length);
        length += value.byteLength;
        counted(file.key, value.byteLength);
        sink?.piece(value);
      }
      clearTimeout(timer);
      sink?.end();
      if (length !== file.bytes) throw new Error(`cut short at ${length} of ${file.bytes} bytes`);
      if (await sha256(bytes) !== file.sha256) throw new Error('damaged (its SHA-256 differs)');
      return bytes;
    } catch (error) {
      controller.abort();
      sink?.fail();
      throw givenUp ? new Error(givenUp) : error;
    } finally {
      clearTimeout(timer);
    }
  }

  // The files failing three times in a row, and what the box says of each.
  const troubled = new Map();
  function trouble(file, failing) {
    if (file.optional) {
      if (failing) loader.onLog(`page: ${file.what} has not come; the gate asks in English until it does`);
      return;
    }
    if (failing) {
      troubled.set(file, file.key === 'wasm' || file.key === 'script'
        ? words('problem-not-arrived', {file: file.url}) : words('problem-files'));
    } else {
      troubled.delete(file);
    }
    loader.onTrouble(troubled.size ? [...troubled.values()].at(-1) : null);
  }

  // Tries until the file comes, whole and checked: {arrived, firstTry}, a
  // promise of its bytes and one that settles when the first try has
  // ended, either way. `sink()` gives each try its sink.
  function fetchChecked(file, sink = () => undefined) {
    let firstTryEnded;
    const firstTry = new Promise((resolve) => { firstTryEnded = resolve; });
    const arrived = (async () => {
      for (let failures = 0; ; ++failures) {
        try {
          const bytes = await fetchOnce(file, sink(), failures);
          firstTryEnded();
          if (failures >= troubleAfter) trouble(file, false);
          return bytes;
        } catch (error) {
          firstTryEnded();
          const wait = retryDelays[Math.min(failures, retryDelays.length - 1)];
          loader.onLog(`page: ${file.what} could not be loaded (${error.message}); trying again in ${wait / 1000} s`);
          if (failures + 1 === troubleAfter) trouble(file, true);
          await new Promise((resolve) => setTimeout(resolve, wait));
        }
      }
    })();
    return {arrived, firstTry};
  }

  function fetchPack(pack) {
    const fetching = fetchChecked(packFile(pack));
    return {arrived: fetching.arrived.then((bytes) => ({pack, bytes})), firstTry: fetching.firstTry};
  }

  // --- The program -------------------------------------------------------------
  // The wasm is compiled as it streams in, each try by a compiler of its
  // own, and handed over only once its bytes are checked.
  let wasmMostlyIn;
  const wasmMostBytes = new Promise((resolve) => { wasmMostlyIn = resolve; });
  let compiled;
  function wasmCompiler() {
    let stream;
    let length = 0;
    const body = new ReadableStream({start: (controller) => { stream = controller; }});
    compiled = WebAssembly.compileStreaming(new Response(body, {headers: {'Content-Type': 'application/wasm'}}));
    compiled.catch(() => {});  // a try given up; the checked one's failure is page.js's to tell
    return {
      piece: (value) => {
        stream.enqueue(value);
        length += value.byteLength;
        if (length >= 0.75 * table.program.wasmBytes) wasmMostlyIn();
      },
      end: () => stream.close(),
      fail: () => stream.error(new Error('given up')),
    };
  }
  const wasmFetch = fetchChecked(programFile('wasm', table.program.wasm, table.program.wasmBytes,
    table.program.wasmSha256), wasmCompiler);
  // A wasm that failed holds back no pack.
  wasmFetch.firstTry.then(wasmMostlyIn);
  loader.wasm = wasmFetch.arrived.then(() => compiled);

  // The program's script, fetched checked (the page's head preloads it) and
  // then run from the browser's cache, its integrity checked again; one
  // that still does not run is fetched again. Run only when page.js has set
  // up what it reads.
  const scriptFile = programFile('script', table.program.script, table.program.scriptBytes,
    table.program.scriptSha256);
  const scriptFetch = fetchChecked(scriptFile);
  const scriptRuns = () => new Promise((resolve) => {
    const script = document.createElement('script');
    script.src = table.program.script;
    script.integrity = `sha256-${table.program.scriptSha256}`;
    script.crossOrigin = 'anonymous';  // asked as the fetch asked, so that the cache answers it
    script.dataset.program = 'yes';
    script.onload = () => resolve(true);
    script.onerror = () => {
      script.remove();
      resolve(false);
    };
    document.head.append(script);
  });
  loader.runProgram = async () => {
    for (let fetching = scriptFetch; ; fetching = fetchChecked(scriptFile)) {
      await fetching.arrived;
      if (await scriptRuns()) return;
      loader.onLog(`page: the program's ${table.program.script} came but did not run; fetching it again`);
    }
  };

  // --- The packs -----------------------------------------------------------------
  const firstFetch = wasmMostBytes.then(() => fetchPack(table.packs[0]));
  loader.first = firstFetch.then((fetching) => fetching.arrived);

  let languagePackCame;
  loader.languagePack = new Promise((resolve) => { languagePackCame = resolve; });

  // The language's pack beside the others, as no screen waits for it and it
  // is small: one that does not come holds up no other, and is no failure
  // of the page's.
  function fetchLanguagePack(onPack) {
    fetchChecked(packFile(language.pack, true)).arrived.then((bytes) => {
      onPack({pack: language.pack, bytes});
      languagePackCame(language.pack);
    });
  }

  loader.start = async (onPack) => {
    await Promise.all([wasmFetch.firstTry, firstFetch.then((fetching) => fetching.firstTry)]);
    if (language.pack) fetchLanguagePack(onPack);
    // One after the other, but one whose try failed waits for its next
    // beside the rest.
    const rest = [];
    for (const pack of table.packs.slice(1)) {
      const fetching = fetchPack(pack);
      rest.push(fetching.arrived.then(onPack));
      await fetching.firstTry;
    }
    await Promise.all(rest);
  };

  window.pedimoraPacks = loader;
})();
