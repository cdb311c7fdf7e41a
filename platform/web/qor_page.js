// The page around the program: the canvas, the keyboard and the mouse, the
// speaker, the browser's storage of the records and its lock, full screen,
// and the text the program prints once it has left graphics. It loads the
// program (qor.js) once this tab holds the lock.
'use strict';
(function() {
  var W = 640, H = 350;
  var GAME_DIR = '/qor', DIST_DIR = '/dist';
  var PROGRAM_FILES = ['cards.pic', 'qortext.hlp'];
  var RECORD_FILES = ['qor.sav', 'qor.sum', 'qor.sav.new', 'qor.sum.new', 'qor.commit'];

  var params = new URLSearchParams(location.search);
  var args = ['--dir', GAME_DIR];
  if (params.get('bot')) args.push('--bot', String(parseInt(params.get('bot'), 10) || 1));
  if (params.get('seed')) args.push('--seed', String(parseInt(params.get('seed'), 10) || 0));
  if (params.get('sound') === '0') args.push('--no-sound');

  var canvas = document.getElementById('screen');
  var ctx = canvas.getContext('2d', {alpha: false});
  var textScreen = document.getElementById('text');
  var stage = document.getElementById('stage');
  var bar = document.getElementById('bar');

  // KeyboardEvent.code to the USB HID usage the key translator works in.
  var HID = {Enter: 40, Escape: 41, Backspace: 42, Tab: 43, Space: 44, Minus: 45, Equal: 46,
    BracketLeft: 47, BracketRight: 48, Backslash: 49, IntlHash: 50, Semicolon: 51, Quote: 52,
    Backquote: 53, Comma: 54, Period: 55, Slash: 56, CapsLock: 57, PrintScreen: 70,
    ScrollLock: 71, Pause: 72, Insert: 73, Home: 74, PageUp: 75, Delete: 76, End: 77,
    PageDown: 78, ArrowRight: 79, ArrowLeft: 80, ArrowDown: 81, ArrowUp: 82, NumLock: 83,
    NumpadDivide: 84, NumpadMultiply: 85, NumpadSubtract: 86, NumpadAdd: 87, NumpadEnter: 88,
    Numpad0: 98, NumpadDecimal: 99, IntlBackslash: 100, ControlLeft: 224, ShiftLeft: 225,
    AltLeft: 226, MetaLeft: 227, ControlRight: 228, ShiftRight: 229, AltRight: 230};
  var i;
  for (i = 0; i < 26; ++i) HID['Key' + String.fromCharCode(65 + i)] = 4 + i;
  for (i = 1; i <= 9; ++i) { HID['Digit' + i] = 29 + i; HID['Numpad' + i] = 88 + i; }
  HID.Digit0 = 39;
  for (i = 1; i <= 12; ++i) HID['F' + i] = 57 + i;
  // The key translator's modifier bits.
  var SHIFT = 1, CTRL = 2, LALT = 4, RALT = 8, NUM = 16;

  var page = {
    // The program has been loaded: the page's keys and clicks are its.
    started: false,
    t0: performance.now(),
    queue: [],
    waker: null,
    frames: 0,
    firstFrameMs: null,
    synced: 0,
    audio: null,
    osc: null,
    gain: null,
    tones: {anchorMs: 0, anchorT: 0, lastMs: -1e9, lastHz: 0},
    toneLog: [],
    lalt: false,
    ralt: false,
    image: null,

    open: function() {
      if (!params.get('bot') && params.get('sound') !== '0') this.openAudio();
      canvas.hidden = false;
      textScreen.hidden = true;
      return 1;
    },
    close: function() {
      canvas.hidden = true;
      textScreen.hidden = false;
    },
    present: function(heap, ptr, x, y, w, h) {
      // A view of the program's memory, made anew in case the memory grew.
      if (!this.image || this.image.data.buffer !== heap.buffer || this.imagePtr !== ptr) {
        this.image = new ImageData(new Uint8ClampedArray(heap.buffer, ptr, W * H * 4), W, H);
        this.imagePtr = ptr;
      }
      ctx.putImageData(this.image, 0, 0, x, y, w, h);
      if (this.frames++ === 0) this.firstFrameMs = performance.now();
    },
    cursor: function(shown) { canvas.style.cursor = shown ? 'default' : 'none'; },
    // Whether the program waits for the user, and when it last did anything
    // else (a delay, or an event to take): what a test waits on.
    waitingForInput: false,
    busyAt: 0,
    sleep: function(ms, forInput, wakeUp) {
      var self = this, timer = 0;
      this.waitingForInput = forInput;
      if (!forInput) this.busyAt = performance.now();
      this.waker = function() {
        clearTimeout(timer);
        self.waker = null;
        wakeUp();
      };
      timer = setTimeout(this.waker, ms);
    },
    // The program has taken every event and waits for the user, with no
    // delay for `quietMs`.
    settled: function(quietMs) {
      return this.waitingForInput && this.queue.length === 0 && performance.now() - this.busyAt >= quietMs;
    },
    // An event for the program: it is woken from its wait, after the handler.
    push: function(a, b, c, d, e) {
      this.queue.push(a, b | 0, c | 0, d | 0, e | 0);
      this.busyAt = performance.now();
      var w = this.waker;
      if (w) { this.waker = null; Promise.resolve().then(w); }
    },

    // The speaker: one square-wave oscillator switched at exact times of the
    // audio clock. The first tone after a silence is anchored a little ahead
    // of the playing position; the switchings after it keep their distances
    // in game time, so every tone lasts exactly as long as the game asked.
    // Made when the screen opens, so that its clock runs by the first tone.
    openAudio: function() {
      var AC = window.AudioContext || window.webkitAudioContext;
      if (this.audio || !AC) return;
      var a = this.audio = new AC();
      this.osc = a.createOscillator();
      this.osc.type = 'square';
      this.gain = a.createGain();
      this.gain.gain.value = 0;
      this.osc.connect(this.gain).connect(a.destination);
      this.osc.start();
    },
    tone: function(atMs, hz, enabled) {
      if (!enabled) hz = 0;
      var a = this.audio;
      if (!a) return;
      var t = this.tones, now = a.currentTime;
      var at = t.anchorT + (atMs - t.anchorMs) / 1000;
      var fresh = t.lastHz === 0 && atMs - t.lastMs >= 250;
      if (fresh || at < now + 0.01) {
        t.anchorMs = atMs;
        t.anchorT = now + 0.04;
        at = t.anchorT;
      }
      t.lastMs = atMs;
      t.lastHz = hz;
      // What was scheduled, for the tests: game time, hz, audio time.
      if (this.toneLog.length < 10000) this.toneLog.push([atMs, hz, at]);
      // Beyond what a square wave can carry at the context's rate: silence.
      if (hz > 0 && hz < a.sampleRate / 2) {
        this.osc.frequency.setValueAtTime(hz, at);
        this.gain.gain.setValueAtTime(0.126, at);
      } else {
        this.gain.gain.setValueAtTime(0, at);
      }
    },
    // Browsers start audio only after a gesture of the user.
    wakeAudio: function() {
      if (this.audio && this.audio.state === 'suspended') this.audio.resume();
    },
  };
  window.qorPage = page;

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(function() {});
  }
  document.getElementById('fullscreen').addEventListener('click', function(e) {
    toggleFullScreen();
    e.currentTarget.blur();
  });

  function mods(e) {
    var m = 0;
    if (e.shiftKey) m |= SHIFT;
    if (e.ctrlKey) m |= CTRL;
    if (page.lalt || (e.altKey && !page.ralt)) m |= LALT;
    if (page.ralt || e.getModifierState('AltGraph')) m |= RALT;
    if (e.getModifierState('NumLock')) m |= NUM;
    return m;
  }
  // Keys the browser keeps: reloading and its developer tools.
  function browserKey(e) {
    return e.code === 'F5' || e.code === 'F12' || ((e.ctrlKey || e.metaKey) && (e.code === 'KeyR' || e.shiftKey));
  }
  window.addEventListener('keydown', function(e) {
    if (!page.started) return;
    page.wakeAudio();
    if (browserKey(e)) return;
    e.preventDefault();
    var hid = HID[e.code];
    if (e.code === 'AltLeft') page.lalt = true;
    if (e.code === 'AltRight') page.ralt = true;
    if (e.code === 'F11' || (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter'))) {
      if (!e.repeat) toggleFullScreen();
      return;
    }
    if (!hid) return;
    var ch = 0;
    if (e.key && [...e.key].length === 1) ch = e.key.codePointAt(0);
    page.push(1, hid, mods(e), e.repeat ? 1 : 0, ch);
  });
  window.addEventListener('keyup', function(e) {
    if (!page.started || browserKey(e)) return;
    e.preventDefault();
    if (e.code === 'AltLeft') page.lalt = false;
    if (e.code === 'AltRight') page.ralt = false;
    var hid = HID[e.code];
    if (hid) page.push(2, hid);
  });
  window.addEventListener('blur', function() {
    if (!page.started) return;
    page.lalt = page.ralt = false;
    page.push(5);
  });

  // The screen pixel under the pointer: the canvas shows 640 x 350 pixels
  // over whatever size the page gives it.
  function at(e) {
    var r = canvas.getBoundingClientRect();
    var x = Math.floor((e.clientX - r.left) * W / r.width);
    var y = Math.floor((e.clientY - r.top) * H / r.height);
    return [Math.max(0, Math.min(W - 1, x)), Math.max(0, Math.min(H - 1, y))];
  }
  var BITS = {0: 1, 2: 2};
  canvas.addEventListener('mousemove', function(e) {
    var p = at(e);
    page.push(3, p[0], p[1]);
  });
  canvas.addEventListener('mousedown', function(e) {
    page.wakeAudio();
    e.preventDefault();
    canvas.focus();
    if (!BITS[e.button]) return;
    var p = at(e);
    page.push(4, p[0], p[1], BITS[e.button], 1);
  });
  window.addEventListener('mouseup', function(e) {
    if (!page.started || !BITS[e.button]) return;
    var p = at(e);
    page.push(4, p[0], p[1], BITS[e.button], 0);
  });
  canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });

  function exists(path) {
    try { FS.stat(path); return true; } catch (e) { return false; }
  }
  function sameFile(a, b) {
    if (!exists(b)) return false;
    var x = FS.readFile(a), y = FS.readFile(b);
    if (x.length !== y.length) return false;
    for (var k = 0; k < x.length; ++k) if (x[k] !== y[k]) return false;
    return true;
  }
  function copy(from, to) { FS.writeFile(to, FS.readFile(from)); }

  // The game directory lives in the browser's database. The program's own
  // files follow the build; the records come from the distribution only
  // while the database holds none of its own.
  function mountRecords() {
    addRunDependency('qor-records');
    FS.mkdir(GAME_DIR);
    FS.mount(IDBFS, {}, GAME_DIR);
    FS.syncfs(true, function(err) {
      if (err) console.error('qor: the browser storage could not be read', err);
      PROGRAM_FILES.forEach(function(f) {
        if (!sameFile(DIST_DIR + '/' + f, GAME_DIR + '/' + f)) copy(DIST_DIR + '/' + f, GAME_DIR + '/' + f);
      });
      var own = RECORD_FILES.some(function(f) { return exists(GAME_DIR + '/' + f); });
      if (!own) ['qor.sav', 'qor.sum'].forEach(function(f) { copy(DIST_DIR + '/' + f, GAME_DIR + '/' + f); });
      FS.syncfs(false, function(err2) {
        if (err2) console.error('qor: the browser storage could not be written', err2);
        removeRunDependency('qor-records');
      });
    });
  }

  function print(text) {
    textScreen.textContent += text + '\n';
  }

  window.Module = {
    qorPage: page,
    arguments: args,
    preRun: [mountRecords],
    print: print,
    printErr: function(text) { console.warn(text); },
    onExit: function(status) { page.exitStatus = status; },
  };

  // One tab at a time has the records: every tab of the site shares one
  // database, and two programs saving into it would lose each other's
  // matches. The tab that gets the lock loads the program and keeps the lock
  // until the program has written the storage for the last time (it says so
  // as it ends) or the tab goes; another tab shows why it does not start,
  // and offers a start once the lock is free.
  var STORAGE_LOCK = 'qor-records';
  var busy = document.getElementById('busy');
  var busyTitle = document.getElementById('busy-title');
  var busyWhy = document.getElementById('busy-why');
  var busyStart = document.getElementById('busy-start');
  page.releaseStorage = function() {};

  function loadProgram() {
    page.started = true;
    busy.hidden = true;
    bar.hidden = false;
    canvas.hidden = false;
    var s = document.createElement('script');
    s.src = 'qor.js';
    document.body.appendChild(s);
  }

  function takeStorage() {
    navigator.locks.request(STORAGE_LOCK, {ifAvailable: true}, function(lock) {
      if (!lock) {
        showBusy();
        return null;
      }
      loadProgram();
      return new Promise(function(resolve) { page.releaseStorage = resolve; });
    }).catch(function(err) {
      console.warn('qor: the storage lock failed; the game starts without it', err);
      if (!page.started) loadProgram();
    });
  }

  // The start is offered, not made: the lock may be free only because the
  // user is reloading the other tab, which must get it back, and a game
  // should not begin in a tab nobody looks at. So the wait for the lock
  // holds it only for the moment of the grant, and while the offer stands
  // the lock is looked at once a second: taken again, the offer goes.
  var offerCheck = 0;
  function showBusy() {
    clearInterval(offerCheck);
    canvas.hidden = true;
    bar.hidden = true;
    busy.hidden = false;
    busyStart.hidden = true;
    busyTitle.textContent = 'Игра уже открыта в другой вкладке';
    busyWhy.textContent = 'Таблица рекордов у всех вкладок этого сайта одна, поэтому играть можно ' +
      'только в одной из них. Играйте в той вкладке; когда вы закроете её или выйдете там из игры, ' +
      'здесь появится кнопка, чтобы начать.';
    navigator.locks.request(STORAGE_LOCK, function() {}).then(offerStart);
  }
  function lockHeld() {
    return navigator.locks.query().then(function(state) {
      return state.held.some(function(l) { return l.name === STORAGE_LOCK; });
    });
  }
  function offerStart() {
    lockHeld().then(function(held) {
      if (held) {
        showBusy();
        return;
      }
      busyTitle.textContent = 'Игра в другой вкладке закрыта';
      busyWhy.textContent = 'Теперь её можно начать здесь, с теми же рекордами.';
      busyStart.hidden = false;
      busyStart.focus();
      offerCheck = setInterval(function() {
        lockHeld().then(function(held2) { if (held2 && !busyStart.hidden) showBusy(); });
      }, 1000);
    });
  }
  busyStart.addEventListener('click', function() {
    clearInterval(offerCheck);
    busyStart.hidden = true;
    takeStorage();
  });

  if (navigator.locks) {
    takeStorage();
  } else {
    // Outside a secure context (a page served by plain HTTP from another
    // machine) the browser offers no locks.
    console.warn('qor: this browser offers no storage lock here; do not open the game in two tabs');
    loadProgram();
  }
})();
