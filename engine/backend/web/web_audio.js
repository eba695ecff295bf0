// web_audio.js - the Web Audio side of web_audio_driver.h, as an Emscripten
// JavaScript library: the page's one AudioContext, the decoded sounds, the
// music and the effects that play.
//
// The graph: each sound -> its own gain (and, for an effect, a stereo
// panner) -> the output gain -> an analyser (whose peak the page's tests
// read) -> the speakers.
//
// Module.pedimoraAudio.status() tells the page's script what Web Audio
// itself is doing: the context's state, the music's source and place, the
// effects that sound, the latest started and dropped, and the output's
// peak level.

mergeInto(LibraryManager.library, {
  $webAudio__deps: ['$FS'],
  $webAudio: {
    context: null,
    root: '',
    output: null,
    analyser: null,
    sounds: null,   // file -> {buffer, ready}: ready resolves to the buffer, or null
    music: null,    // {file, loop, sound, gain, source, startedAt, offset, paused, ended}
    effects: null,  // id -> {file, loop, pitch, pan, gain, askedAt, source, node}
    // The latest effects that started and that were dropped as late or
    // held, [{id, file}] each: a sound of a few hundredths of a second has
    // ended before a busy page is next looked at.
    started: null,
    dropped: null,
    mostRemembered: 64,
    effectsVolume: 1,
    held: false,    // the page is hidden
    startedOnce: false,

    // A one-shot effect that cannot start within this many milliseconds of
    // being asked (its sound still decoding, the sound held) is dropped.
    staleMilliseconds: 250,
    // A context that the browser lets run does so at once or nearly; one
    // still waiting after this long waits for a touch.
    holdCheckMilliseconds: 300,

    log: function(text) {
      ccall('pedimora_web_log', null, ['string'], [text]);
    },

    open: function(root) {
      var Context = window['AudioContext'] || window['webkitAudioContext'];
      if (!Context) return false;
      var self = this;
      this.context = new Context();
      this.root = root;
      this.sounds = new Map();
      this.effects = new Map();
      this.started = [];
      this.dropped = [];
      this.output = this.context.createGain();
      this.analyser = this.context.createAnalyser();
      this.analyser.fftSize = 2048;
      this.output.connect(this.analyser);
      this.analyser.connect(this.context.destination);

      // Browsers let a held context run from within a touch, a click or a
      // key; every one of them asks, since the first may come before the
      // page has noticed the hold.
      var unlock = function() {
        if (!self.held && self.context && self.context.state !== 'running') self.context.resume();
      };
      this.unlock = unlock;
      ['touchend', 'mousedown', 'pointerup', 'keydown', 'click'].forEach(function(type) {
        document.addEventListener(type, unlock, {capture: true, passive: true});
      });
      this.context.onstatechange = function() { self.reportState(); };
      this.context.resume();
      setTimeout(function() { self.reportState(); }, this.holdCheckMilliseconds);
      Module['pedimoraAudio'] = {status: function() { return self.status(); }};
      return true;
    },

    close: function() {
      var unlock = this.unlock;
      ['touchend', 'mousedown', 'pointerup', 'keydown', 'click'].forEach(function(type) {
        document.removeEventListener(type, unlock, {capture: true});
      });
      if (this.context) this.context.close();
      this.context = null;
      this.music = null;
    },

    reportState: function() {
      if (!this.context) return;
      if (this.context.state === 'running') {
        if (!this.startedOnce && Module['onSoundStarted']) Module['onSoundStarted']();
        this.startedOnce = true;
      } else if (this.context.state === 'suspended' && !this.held && !this.startedOnce) {
        if (Module['onSoundHeld']) Module['onSoundHeld']();
      }
    },

    // The decoded sound, loaded on first use; one whose pack is still on its
    // way is loaded when it comes (the page's Module.pedimoraFiles), and a
    // file missing or not decoded is logged once, by name, and plays as
    // silence.
    sound: function(file) {
      var found = this.sounds.get(file);
      if (found) return found;
      var self = this;
      var sound = {buffer: null, ready: null};
      this.sounds.set(file, sound);
      var files = Module['pedimoraFiles'];
      var arrival = files ? files['arrival'](file) : null;
      sound.ready = (arrival || Promise.resolve()).then(function() { return self.decode(file, sound); });
      return sound;
    },

    decode: function(file, sound) {
      var self = this;
      var bytes = null;
      try {
        bytes = FS.readFile(this.root + '/' + file);
      } catch (error) {
        this.log('missing sound ' + file + ' (no such file)');
        return null;
      }
      return this.context.decodeAudioData(bytes.buffer).then(function(buffer) {
        sound.buffer = buffer;
        return buffer;
      }, function(error) {
        self.log('missing sound ' + file + ' (' + ((error && error.message) || error) + ')');
        return null;
      });
    },

    whenReady: function(sound, start) {
      if (sound.buffer) start(sound.buffer);
      else sound.ready.then(function(buffer) { if (buffer) start(buffer); });
    },

    playMusic: function(file, loop, volume) {
      this.stopMusicSource();
      var music = {
        file: file, loop: loop, sound: this.sound(file), gain: this.context.createGain(),
        source: null, startedAt: 0, offset: 0, paused: false, ended: false,
      };
      music.gain.gain.value = volume;
      music.gain.connect(this.output);
      if (this.music) this.music.gain.disconnect();
      this.music = music;
      var self = this;
      this.whenReady(music.sound, function() { self.startMusic(music); });
    },

    // Plays the music from its offset, unless it was replaced, is paused or
    // has played to its end.
    startMusic: function(music) {
      if (this.music !== music || music.paused || music.ended || music.source || !music.sound.buffer) return;
      var source = this.context.createBufferSource();
      source.buffer = music.sound.buffer;
      source.loop = music.loop;
      source.connect(music.gain);
      source.onended = function() {
        if (music.source !== source) return;  // stopped by a pause
        music.source = null;
        music.ended = true;
      };
      source.start(0, music.offset);
      music.startedAt = this.context.currentTime - music.offset;
      music.source = source;
    },

    musicPosition: function(music) {
      if (!music.source) return music.offset;
      var duration = music.sound.buffer.duration;
      var elapsed = this.context.currentTime - music.startedAt;
      return music.loop ? elapsed % duration : Math.min(elapsed, duration);
    },

    stopMusicSource: function() {
      var music = this.music;
      if (!music || !music.source) return;
      music.offset = this.musicPosition(music);
      var source = music.source;
      music.source = null;
      source.stop();
    },

    pauseMusic: function() {
      if (!this.music || this.music.paused) return;
      this.stopMusicSource();
      this.music.paused = true;
    },

    resumeMusic: function() {
      if (!this.music || !this.music.paused) return;
      this.music.paused = false;
      this.startMusic(this.music);
    },

    setMusicVolume: function(volume) {
      if (this.music) this.music.gain.gain.value = volume;
    },

    playEffect: function(id, file, loop, pitch, pan, gain) {
      var effect = {file: file, loop: loop, pitch: pitch, pan: pan, gain: gain, askedAt: performance.now(), source: null, node: null};
      this.effects.set(id, effect);
      var self = this;
      var sound = this.sound(file);
      sound.ready.then(function(buffer) { if (!buffer) self.effects.delete(id); });
      this.whenReady(sound, function(buffer) { self.startEffect(id, effect, buffer); });
    },

    startEffect: function(id, effect, buffer) {
      if (this.effects.get(id) !== effect) return;  // stopped before its sound was ready
      var late = performance.now() - effect.askedAt > this.staleMilliseconds;
      if (!effect.loop && (late || this.context.state !== 'running')) {
        this.effects.delete(id);
        this.remember(this.dropped, id, effect);
        return;
      }
      this.remember(this.started, id, effect);
      var self = this;
      var source = this.context.createBufferSource();
      source.buffer = buffer;
      source.loop = effect.loop;
      source.playbackRate.value = effect.pitch > 0 ? effect.pitch : 1;
      effect.node = this.context.createGain();
      effect.node.gain.value = this.effectGain(effect);
      var last = source;
      if (effect.pan !== 0 && this.context.createStereoPanner) {
        var panner = this.context.createStereoPanner();
        panner.pan.value = Math.max(-1, Math.min(1, effect.pan));
        source.connect(panner);
        last = panner;
      }
      last.connect(effect.node);
      effect.node.connect(this.output);
      source.onended = function() {
        effect.node.disconnect();
        if (self.effects.get(id) === effect) self.effects.delete(id);
      };
      source.start();
      effect.source = source;
    },

    remember: function(list, id, effect) {
      list.push({id: id, file: effect.file});
      if (list.length > this.mostRemembered) list.shift();
    },

    effectGain: function(effect) {
      return Math.max(0, Math.min(1, effect.gain * this.effectsVolume));
    },

    stopEffect: function(id) {
      var effect = this.effects.get(id);
      if (!effect) return;
      this.effects.delete(id);
      if (effect.source) effect.source.stop();
    },

    setEffectsVolume: function(volume) {
      this.effectsVolume = volume;
      var self = this;
      this.effects.forEach(function(effect) {
        if (effect.node) effect.node.gain.value = self.effectGain(effect);
      });
    },

    hold: function(held) {
      this.held = held;
      if (held) this.context.suspend();
      else this.context.resume();
    },

    status: function() {
      var samples = new Float32Array(this.analyser.fftSize);
      this.analyser.getFloatTimeDomainData(samples);
      var peak = 0;
      for (var i = 0; i < samples.length; ++i) peak = Math.max(peak, Math.abs(samples[i]));
      var music = this.music;
      var effects = [];
      this.effects.forEach(function(effect, id) {
        effects.push({id: id, loop: effect.loop, sounding: effect.source !== null, gain: effect.node ? effect.node.gain.value : 0});
      });
      return {
        state: this.context.state,
        time: this.context.currentTime,
        music: music ? {
          file: music.file, loop: music.loop, playing: music.source !== null, paused: music.paused,
          ended: music.ended, volume: music.gain.gain.value, position: this.musicPosition(music),
          // Where the music last started or was paused: what a resume goes on from.
          from: music.offset,
        } : null,
        effects: effects,
        started: this.started.slice(),
        dropped: this.dropped.slice(),
        peak: peak,
      };
    },
  },

  pedimora_audio_open__deps: ['$webAudio'],
  pedimora_audio_open: function(root) { return webAudio.open(UTF8ToString(root)) ? 1 : 0; },
  pedimora_audio_close__deps: ['$webAudio'],
  pedimora_audio_close: function() { webAudio.close(); },
  pedimora_audio_play_music__deps: ['$webAudio'],
  pedimora_audio_play_music: function(file, loop, volume) { webAudio.playMusic(UTF8ToString(file), !!loop, volume); },
  pedimora_audio_set_music_volume__deps: ['$webAudio'],
  pedimora_audio_set_music_volume: function(volume) { webAudio.setMusicVolume(volume); },
  pedimora_audio_pause_music__deps: ['$webAudio'],
  pedimora_audio_pause_music: function() { webAudio.pauseMusic(); },
  pedimora_audio_resume_music__deps: ['$webAudio'],
  pedimora_audio_resume_music: function() { webAudio.resumeMusic(); },
  pedimora_audio_play_effect__deps: ['$webAudio'],
  pedimora_audio_play_effect: function(id, file, loop, pitch, pan, gain) {
    webAudio.playEffect(id, UTF8ToString(file), !!loop, pitch, pan, gain);
  },
  pedimora_audio_stop_effect__deps: ['$webAudio'],
  pedimora_audio_stop_effect: function(id) { webAudio.stopEffect(id); },
  pedimora_audio_set_effects_volume__deps: ['$webAudio'],
  pedimora_audio_set_effects_volume: function(volume) { webAudio.setEffectsVolume(volume); },
  pedimora_audio_hold__deps: ['$webAudio'],
  pedimora_audio_hold: function(held) { webAudio.hold(!!held); },
});
