// The page around the program: the canvas, the keyboard, the mouse, touch
// and the on-page keys, the speaker, the browser's storage of the records and
// its lock, full screen, the page's own settings, and the text the program
// prints once it has left graphics. It loads the program (qor.js) once this
// tab holds the lock, and runs it again for another game.
'use strict';
(function() {
  var W = 640, H = 350;
  var GAME_DIR = '/qor', DIST_DIR = '/dist';
  var PROGRAM_FILES = ['cards.pic', 'qortext.hlp'];
  // The two tables of ten (the classic computer's, the expert's), each with
  // its sum file and what its journaled save leaves beside it.
  var RECORD_PAIRS = [
    ['qor.sav', 'qor.sum', 'qor.sav.new', 'qor.sum.new', 'qor.commit'],
    ['qorx.sav', 'qorx.sum', 'qorx.sav.new', 'qorx.sum.new', 'qorx.commit']
  ];

  var params = new URLSearchParams(location.search);
  var args = ['--dir', GAME_DIR];
  if (params.get('bot')) args.push('--bot', String(parseInt(params.get('bot'), 10) || 1));
  if (params.get('seed')) args.push('--seed', String(parseInt(params.get('seed'), 10) || 0));
  if (params.get('sound') === '0') args.push('--no-sound');

  // The page's settings, kept in the browser: the volume, 0..100, and the
  // sound switch (F3) as the player left it.
  var SETTINGS_KEY = 'qor.settings';
  var settings = {};
  try {
    var stored = JSON.parse(localStorage.getItem(SETTINGS_KEY) || '{}');
    if (stored && typeof stored === 'object') settings = stored;
  } catch (e) {
    console.warn('qor: the stored settings are damaged and were left aside', e);
  }
  function saveSettings() {
    try { localStorage.setItem(SETTINGS_KEY, JSON.stringify(settings)); } catch (e) { /* storage refused */ }
  }
  // The language: ?lang=ru or ?lang=en (the player's choice, kept), else
  // as kept, else Russian, the game as it was made. The program takes it at
  // its start; the page's own texts follow at once, and the switch starts
  // the program anew where no match is under way.
  var LANGS = ['ru', 'en'];
  var askedLang = params.get('lang');
  if (LANGS.indexOf(askedLang) >= 0 && settings.lang !== askedLang) {
    settings.lang = askedLang;
    saveSettings();
  }
  function lang() { return LANGS.indexOf(settings.lang) >= 0 ? settings.lang : 'ru'; }
  args.push('--lang', lang());
  // The opponent's level, kept like the language: the program takes it at
  // its start.
  var LEVELS = ['classic', 'expert'];
  function level() { return LEVELS.indexOf(settings.opponent) >= 0 ? settings.opponent : 'classic'; }
  args.push('--opponent', level());
  var TEXTS = {
    ru: {title: 'Qor — карточная игра', menu: 'Меню', help: 'Помощь', player: 'Игрок', sound: 'Звук',
      topTen: 'Десятка', hint: 'Подсказка', leave: 'Выход', yes: 'Да', no: 'Нет', keyboard: 'Текст', again: 'Играть снова',
      startHere: 'Начать игру здесь', fullScreen: 'Во весь экран', volume: 'Громкость',
      typeLabel: 'Текст для игры', other: 'English', otherLang: 'en',
      otherTitle: 'The language of the page and of the game: the game takes it at once, or at its next start ' +
        'during a match',
      classic: 'Противник: обычный', expert: 'Противник: эксперт',
      arenaRunning: 'Арена играет партии; страница занята, пока они не сыграны…',
      arenaFailed: 'Арена не сыграна:',
      levelTitle: 'Противник: на заставке и при входе сразу, во время партии со следующего запуска',
      busyTitle: 'Игра уже открыта в другой вкладке',
      busyWhy: 'Таблица рекордов у всех вкладок этого сайта одна, поэтому играть можно ' +
        'только в одной из них. Играйте в той вкладке; когда вы закроете её или выйдете там из игры, ' +
        'здесь появится кнопка, чтобы начать.',
      freeTitle: 'Игра в другой вкладке закрыта',
      freeWhy: 'Теперь её можно начать здесь, с теми же рекордами.',
      storageRefused: 'Браузер отказался сохранить рекорды: его хранилище переполнено или запрещено ' +
        '(так бывает в приватном окне). Освободите место или разрешите этому сайту хранить данные; ' +
        'следующая партия попробует сохранить их снова.'},
    en: {title: 'Qor — a card game', menu: 'Menu', help: 'Help', player: 'Player', sound: 'Sound',
      topTen: 'Top ten', hint: 'Hint', leave: 'Leave', yes: 'Yes', no: 'No', keyboard: 'Text', again: 'Play again',
      startHere: 'Start the game here', fullScreen: 'Full screen', volume: 'Volume',
      typeLabel: 'Text for the game', other: 'Русский', otherLang: 'ru',
      otherTitle: 'Язык страницы и игры: игра переходит на него сразу, а во время партии со следующего запуска',
      classic: 'Opponent: classic', expert: 'Opponent: expert',
      arenaRunning: 'The arena is playing its matches; the page is busy until they are played…',
      arenaFailed: 'The arena did not play:',
      levelTitle: 'The opponent: at once at the title and the sign-in, during a match from the next start',
      busyTitle: 'The game is already open in another tab',
      busyWhy: 'All tabs of this site share one table of records, so the game can be played in ' +
        'only one of them. Play in that tab; once you close it or leave the game there, a button ' +
        'to start will appear here.',
      freeTitle: 'The game in the other tab has closed',
      freeWhy: 'You can start it here now, with the same records.',
      storageRefused: 'The browser refused to keep the records: its storage is full or blocked ' +
        '(as in a private window). Free some space or allow this site to store data; ' +
        'the next match will try to save them again.'},
  };
  function text(name) { return TEXTS[lang()][name]; }
  // Shows a text in an element, which keeps its name for a change of language.
  function say(el, name) {
    el.dataset.text = name;
    el.textContent = text(name);
  }
  // The page's own words in the language chosen.
  function showTexts() {
    document.documentElement.lang = lang();
    document.title = text('title');
    document.querySelectorAll('[data-text]').forEach(function(el) { el.textContent = text(el.dataset.text); });
    document.getElementById('type').setAttribute('aria-label', text('typeLabel'));
    var other = document.getElementById('lang');
    other.textContent = text('other');
    other.lang = text('otherLang');
    other.title = text('otherTitle');
    var opponent = document.getElementById('opponent');
    opponent.textContent = text(level());
    opponent.title = text('levelTitle');
  }

  function volume() {
    var v = Number(settings.volume);
    return isFinite(v) && v >= 0 && v <= 100 ? v : 100;
  }

  // The canvas the user sees; the program draws its 640 x 350 pixels into a
  // canvas of that size (source), which is shown from there.
  var canvas = document.getElementById('screen');
  var view = canvas.getContext('2d', {alpha: false});
  var source = document.createElement('canvas');
  source.width = W;
  source.height = H;
  var ctx = source.getContext('2d', {alpha: false});
  var mid = document.createElement('canvas');
  var midCtx = mid.getContext('2d', {alpha: false});
  var fit = document.getElementById('fit');
  var textScreen = document.getElementById('text');
  var stage = document.getElementById('stage');
  var bar = document.getElementById('bar');
  var keysRow = document.getElementById('keys');
  var again = document.getElementById('again');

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
    // How many times the program has been started in this page.
    runs: 0,
    // The sound switch: 1 on, 0 off, -1 never switched (the game's own start).
    keptSound: function() {
      return settings.sound === true ? 1 : settings.sound === false ? 0 : -1;
    },
    keepSound: function(on) {
      settings.sound = on;
      saveSettings();
    },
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

    source: source,
    open: function() {
      if (!params.get('bot') && params.get('sound') !== '0') this.openAudio();
      showScreen(true);
      // The text printed before the screen opened (the mouse driver's
      // greeting) is gone, as a change of video mode clears the text screen:
      // what shows once the program leaves is what it printed after.
      textScreen.textContent = '';
      textScreen.hidden = true;
      return 1;
    },
    close: function() {
      showScreen(false);
      // Leaving for a new start: its closing line is not shown.
      textScreen.hidden = this.restarting;
    },
    // Whether a match is under way, as the program tells it; and whether the
    // page has asked the program to leave so that it starts anew.
    matchUnderWay: false,
    restarting: false,
    match: function(on) {
      this.matchUnderWay = on;
      // The program goes on with the match it began: the page's ask is void.
      if (on) this.restarting = false;
    },
    // Starts the program anew (in the language just chosen) if no match is
    // under way; otherwise the language waits for the next start.
    restart: function() {
      if (!this.started || this.stopped || this.matchUnderWay || this.restarting) return false;
      this.restarting = true;
      this.push(7);
      return true;
    },
    present: function(heap, ptr, x, y, w, h) {
      // A view of the program's memory, made anew in case the memory grew.
      if (!this.image || this.image.data.buffer !== heap.buffer || this.imagePtr !== ptr) {
        this.image = new ImageData(new Uint8ClampedArray(heap.buffer, ptr, W * H * 4), W, H);
        this.imagePtr = ptr;
      }
      ctx.putImageData(this.image, 0, 0, x, y, w, h);
      scheduleDraw();
      if (this.frames++ === 0) {
        this.firstFrameMs = performance.now();
        keepForOffline();
      }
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
      if (forInput) this.pace();
    },
    // The program has taken every event and waits for the user, with no
    // delay for `quietMs`.
    settled: function(quietMs) {
      return this.waitingForInput && this.queue.length === 0 && this.paced.length === 0 &&
        performance.now() - this.busyAt >= quietMs;
    },
    // Events held back to be given one per wait for input: typed text, and
    // the keys behind it. A field of the program takes one key per wait, and
    // an input method gives a whole word at once.
    paced: [],
    pace: function() {
      if (this.paced.length && this.waker && this.waitingForInput) this.push.apply(this, this.paced.shift());
    },
    // A key event: behind the text still to be given, if any.
    send: function(a, b, c, d, e) {
      if (this.paced.length) this.paced.push([a, b, c, d, e]);
      else this.push(a, b, c, d, e);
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
    // The screen's opening allows it; the audio context is made at the first
    // tone or key (a key lets the browser play it), and suspended once the
    // speaker has been silent for a second, as the native window closes its
    // audio device: a page that waits for input runs no audio.
    soundAllowed: false,
    openAudio: function() { this.soundAllowed = true; },
    makeAudio: function() {
      var AC = window.AudioContext || window.webkitAudioContext;
      if (this.audio || !AC || !this.soundAllowed) return this.audio;
      var a = this.audio = new AC();
      this.osc = a.createOscillator();
      this.osc.type = 'square';
      this.gain = a.createGain();
      this.gain.gain.value = 0;
      this.osc.connect(this.gain).connect(a.destination);
      this.osc.start();
      return a;
    },
    quietTimer: 0,
    // Suspends the audio `ms` from now unless a tone comes first.
    quietAfter: function(ms) {
      var self = this;
      clearTimeout(this.quietTimer);
      this.quietTimer = setTimeout(function() {
        if (self.tones.lastHz !== 0 || self.audio.state !== 'running') return;
        self.pausing = self.audio.suspend().then(function() { self.pausing = null; });
      }, ms);
    },
    // Tones that came while the audio clock stood still (a context just
    // made, waking from a suspension or going into one): they go out once it
    // runs, their distances kept, so none is cut or stretched by the wait.
    // Tones held longer than a quarter of a second are stale and dropped.
    pausing: null,
    waking: false,
    held: [],
    // late: the program was given its time too late for this switching,
    // so its game time is later than the game asked.
    tone: function(atMs, hz, enabled, late) {
      if (!enabled) hz = 0;
      var a = hz > 0 ? this.makeAudio() : this.audio;
      if (!a) return;
      if (a.state === 'running' && !this.pausing && !this.held.length) {
        this.schedule(a, atMs, hz, late);
        return;
      }
      if (hz === 0 && !this.held.length) {
        // Silence while the speaker rests: nothing to sound.
        this.tones.lastMs = atMs;
        this.tones.lastHz = 0;
        return;
      }
      if (this.held.length < 10000) this.held.push([atMs, hz, late]);
      if (this.waking) return;
      this.waking = true;
      var self = this, since = performance.now();
      Promise.resolve(this.pausing).then(function() { return a.resume(); }).then(function() {
        self.waking = false;
        var held = self.held;
        self.held = [];
        if (performance.now() - since > 250) {
          var last = held[held.length - 1];
          self.tones.lastMs = last[0];
          self.tones.lastHz = 0;
          if (last[1] > 0) self.schedule(a, last[0], last[1], last[2]);
          return;
        }
        held.forEach(function(h) { self.schedule(a, h[0], h[1], h[2]); });
      }, function() {
        // A context that cannot run (closed): the held tones go unheard.
        self.waking = false;
        self.held = [];
      });
    },
    schedule: function(a, atMs, hz, late) {
      var t = this.tones, now = a.currentTime;
      var at = t.anchorT + (atMs - t.anchorMs) / 1000;
      var fresh = t.lastHz === 0 && atMs - t.lastMs >= 250;
      // Passed: the page gave the program its time too late for the tone's
      // place on the audio clock (a busy browser); it starts now instead,
      // and the tone before it sounds that much longer.
      var passed = !fresh && at < now + 0.01;
      if (fresh || passed) {
        t.anchorMs = atMs;
        t.anchorT = now + 0.04;
        at = t.anchorT;
      }
      t.lastMs = atMs;
      t.lastHz = hz;
      var level = 0.126 * volume() / 100;
      // What was scheduled, for the tests: game time, hz, audio time, level, late.
      if (this.toneLog.length < 10000) this.toneLog.push([atMs, hz, at, level, late || passed ? 1 : 0]);
      // Beyond what a square wave can carry at the context's rate: silence.
      if (hz > 0 && hz < a.sampleRate / 2) {
        this.osc.frequency.setValueAtTime(hz, at);
        this.gain.gain.setValueAtTime(level, at);
        clearTimeout(this.quietTimer);
      } else {
        this.gain.gain.setValueAtTime(0, at);
        this.quietAfter(Math.max(0, at - now) * 1000 + 1000);
      }
    },
    // Browsers start audio only after a gesture of the user: the first one
    // starts it, and a second of silence suspends it again.
    wakeAudio: function() {
      var a = this.makeAudio();
      if (!a || this.audioStarted) return;
      this.audioStarted = true;
      if (a.state === 'suspended') a.resume();
      if (this.tones.lastHz === 0) this.quietAfter(1000);
    },
  };
  window.qorPage = page;

  function showScreen(shown) {
    canvas.hidden = !shown;
    fit.hidden = !shown;
    keysRow.hidden = !shown;
  }

  // Sharp at any size, the way the native window scales: each axis is first
  // enlarged by the smallest whole number that reaches the canvas's size in
  // device pixels (every source pixel a block of one size), then shrunk
  // smoothly to that size, which blends at most one pixel at each seam. A
  // size that is a whole multiple takes the first step alone. The canvas
  // has as many pixels as it covers, so the browser scales nothing.
  var drawPending = false;
  // Nothing is drawn before the program's first picture: the canvas shows
  // the page's black meanwhile, and the page's start is not kept waiting.
  function scheduleDraw() {
    if (drawPending || !page.image) return;
    drawPending = true;
    requestAnimationFrame(draw);
  }
  function draw() {
    drawPending = false;
    var w = canvas.width, h = canvas.height;
    var mw = W * Math.ceil(w / W), mh = H * Math.ceil(h / H);
    if (mid.width !== mw || mid.height !== mh) {
      mid.width = mw;
      mid.height = mh;
    }
    midCtx.imageSmoothingEnabled = false;
    midCtx.drawImage(source, 0, 0, mw, mh);
    view.imageSmoothingEnabled = true;
    view.imageSmoothingQuality = 'low';
    view.drawImage(mid, 0, 0, w, h);
  }
  // The largest 4:3 box in the room left for the screen, in device pixels,
  // rounded as the native window's.
  function fitScreen() {
    var dpr = window.devicePixelRatio || 1;
    var aw = Math.floor(fit.clientWidth * dpr), ah = Math.floor(fit.clientHeight * dpr);
    if (aw <= 0 || ah <= 0) return;
    var w, h;
    if (aw * 3 <= ah * 4) {
      w = aw;
      h = Math.floor((aw * 6 + 4) / 8);
    } else {
      h = ah;
      w = Math.floor((ah * 8 + 3) / 6);
    }
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    canvas.style.width = w / dpr + 'px';
    canvas.style.height = h / dpr + 'px';
    scheduleDraw();
  }
  if (window.ResizeObserver) new ResizeObserver(fitScreen).observe(fit);
  window.addEventListener('resize', fitScreen);
  fitScreen();

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(function() {});
  }
  document.getElementById('fullscreen').addEventListener('click', function(e) {
    toggleFullScreen();
    e.currentTarget.blur();
  });
  // The other language, kept. At the title or the sign-in the game starts
  // anew in it at once; a match under way is never cut short by it: the
  // next start, a reload or "Play again", speaks the new one.
  document.getElementById('lang').addEventListener('click', function(e) {
    settings.lang = text('otherLang');
    saveSettings();
    args[args.indexOf('--lang') + 1] = lang();
    showTexts();
    page.restart();
    e.currentTarget.blur();
  });
  // The other computer, kept, taken as the language is: at once at the
  // title or the sign-in, else at the next start (the menu's last line
  // switches it within a game).
  document.getElementById('opponent').addEventListener('click', function(e) {
    settings.opponent = level() === 'expert' ? 'classic' : 'expert';
    saveSettings();
    args[args.indexOf('--opponent') + 1] = level();
    showTexts();
    page.restart();
    e.currentTarget.blur();
  });
  showTexts();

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
  // An on-screen keyboard names some keys but gives no physical key.
  var BY_KEY = {Enter: 'Enter', Backspace: 'Backspace', Escape: 'Escape', Tab: 'Tab'};
  window.addEventListener('keydown', function(e) {
    if (!page.started) return;
    page.wakeAudio();
    if (browserKey(e)) return;
    var hid = HID[e.code] || HID[BY_KEY[e.key]];
    // Typing with no key of its own comes as text (below).
    if (!hid && e.target === typer) return;
    e.preventDefault();
    if (e.code === 'AltLeft') page.lalt = true;
    if (e.code === 'AltRight') page.ralt = true;
    if (e.code === 'F11' || (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter'))) {
      if (!e.repeat) toggleFullScreen();
      return;
    }
    if (!hid) return;
    var ch = 0;
    if (e.key && [...e.key].length === 1) ch = e.key.codePointAt(0);
    page.send(1, hid, mods(e), e.repeat ? 1 : 0, ch);
  });
  window.addEventListener('keyup', function(e) {
    if (!page.started || browserKey(e)) return;
    e.preventDefault();
    if (e.code === 'AltLeft') page.lalt = false;
    if (e.code === 'AltRight') page.ralt = false;
    var hid = HID[e.code] || HID[BY_KEY[e.key]];
    if (hid) page.send(2, hid);
  });

  // The on-page keys: a press and a release of the key, as the keyboard sends them.
  function pressKey(code, ch) {
    var hid = HID[code];
    page.wakeAudio();
    page.send(1, hid, 0, 0, ch ? ch.codePointAt(0) : 0);
    page.send(2, hid);
  }
  Array.prototype.forEach.call(document.querySelectorAll('#keys button[data-key]'), function(b) {
    // The keyboard's focus stays where it was (on the hidden field while typing).
    b.addEventListener('mousedown', function(e) { e.preventDefault(); });
    b.addEventListener('click', function() {
      if (page.started && !page.stopped) pressKey(b.dataset.key, b.dataset.char);
    });
  });

  // Text from an on-screen keyboard or an input method arrives on a field
  // of its own, not seen, as input events: each character goes to the
  // program as text, which gets the key that carries it. The field keeps
  // one space, so that a Backspace has something to delete.
  var typer = document.getElementById('type');
  function resetTyper() {
    typer.value = ' ';
    typer.setSelectionRange(1, 1);
  }
  function typeText(text) {
    if (!page.started || page.stopped) return;
    page.wakeAudio();
    for (var c of text) {
      if (c === '\n') {
        page.paced.push([1, HID.Enter, 0, 0, 0], [2, HID.Enter]);
      } else {
        page.paced.push([6, c.codePointAt(0)]);
      }
    }
    page.pace();
  }
  document.getElementById('keyboard').addEventListener('click', function() {
    resetTyper();
    typer.focus();
  });
  typer.addEventListener('input', function(e) {
    // An input method's text counts once it is composed.
    if (e.isComposing || e.inputType === 'insertCompositionText') return;
    if (e.inputType === 'deleteContentBackward') pressKey('Backspace');
    else if (e.inputType === 'insertLineBreak') pressKey('Enter');
    else if (e.data) typeText(e.data);
    resetTyper();
  });
  typer.addEventListener('compositionend', function(e) {
    if (e.data) typeText(e.data);
    resetTyper();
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

  // Touch: a tap is a click of the left button where the finger was; a
  // finger held still for LONG_PRESS_MS is the right button, held until it
  // lifts. The tap's press waits for the lift, so a long press gives no left
  // click first.
  var LONG_PRESS_MS = 500;
  var touch = null;
  canvas.addEventListener('touchstart', function(e) {
    e.preventDefault();
    page.wakeAudio();
    if (touch || e.changedTouches.length === 0) return;
    var t = e.changedTouches[0];
    touch = {id: t.identifier, p: at(t), right: false, timer: 0};
    page.push(3, touch.p[0], touch.p[1]);
    touch.timer = setTimeout(function() {
      touch.timer = 0;
      touch.right = true;
      page.push(4, touch.p[0], touch.p[1], 2, 1);
    }, LONG_PRESS_MS);
  }, {passive: false});
  function touchOf(e) {
    if (!touch) return null;
    for (var k = 0; k < e.changedTouches.length; ++k) {
      if (e.changedTouches[k].identifier === touch.id) return e.changedTouches[k];
    }
    return null;
  }
  canvas.addEventListener('touchmove', function(e) {
    e.preventDefault();
    var t = touchOf(e);
    if (!t) return;
    touch.p = at(t);
    page.push(3, touch.p[0], touch.p[1]);
  }, {passive: false});
  function touchEnd(e) {
    e.preventDefault();
    var t = touchOf(e);
    if (!t) return;
    var p = touch.p;
    if (touch.timer) {
      clearTimeout(touch.timer);
      if (e.type === 'touchend') {
        page.push(4, p[0], p[1], 1, 1);
        page.push(4, p[0], p[1], 1, 0);
      }
    } else if (touch.right) {
      page.push(4, p[0], p[1], 2, 0);
    }
    touch = null;
  }
  canvas.addEventListener('touchend', touchEnd, {passive: false});
  canvas.addEventListener('touchcancel', touchEnd, {passive: false});

  var volumeSlider = document.getElementById('volume');
  volumeSlider.value = String(volume());
  volumeSlider.addEventListener('input', function() {
    settings.volume = Number(volumeSlider.value);
    saveSettings();
  });

  var FS = null;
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
  // while the database holds none of its own. The files are placed once the
  // distributed ones are there, and written back only if any changed.
  //
  // The database is Emscripten's IDBFS: one per directory, named by it, its
  // files in one store keyed by path. It is read as soon as this tab has
  // the records, while the program loads (IDBFS itself could start only
  // once the program's script runs), and its files are put in the directory
  // as IDBFS puts them, each with its mode and time, so that IDBFS writes
  // back only what changes. Should IDBFS keep them otherwise, it reads them.
  var STORED_VERSION = 21, STORED_FILES = 'FILE_DATA';
  function readStored() {
    return new Promise(function(resolve, reject) {
      // A database not made yet is made empty; IDBFS makes its store.
      var req = indexedDB.open(GAME_DIR);
      req.onerror = function() { reject(req.error); };
      req.onsuccess = function() {
        var db = req.result;
        if (!db.objectStoreNames.contains(STORED_FILES)) {
          db.close();
          resolve([]);
          return;
        }
        var t = db.transaction([STORED_FILES], 'readonly'), store = t.objectStore(STORED_FILES);
        var keys = store.getAllKeys(), values = store.getAll();
        t.oncomplete = function() {
          db.close();
          resolve(keys.result.map(function(k, n) { return [k, values.result[n]]; }));
        };
        t.onerror = function() {
          db.close();
          reject(t.error);
        };
      };
    });
  }
  function placeStored(entries) {
    entries.forEach(function(e) {
      var path = e[0], entry = e[1];
      if (FS.isDir(entry.mode)) FS.mkdirTree(path, entry.mode);
      else if (FS.isFile(entry.mode)) FS.writeFile(path, entry.contents, {canOwn: true});
      else return;
      FS.chmod(path, entry.mode);
      FS.utime(path, entry.timestamp, entry.timestamp);
    });
  }
  // A write the browser aborts (a full quota) may never be answered: IDBFS
  // waits for the completion of a transaction that has ended otherwise, and
  // the program with it, for ever. Every sync of the database (the records'
  // saves, and the fsync of each file) answers within a few seconds, where
  // a few KB take milliseconds; one that has not answered by then has failed.
  // A write that failed, either way, is told on the page.
  var SYNC_ANSWER_MS = 5000;
  function answerInTime(idbfs) {
    var sync = idbfs.syncfs;
    idbfs.syncfs = function(mount, populate, callback) {
      var answered = false;
      var timer = setTimeout(function() { answer(new Error('the browser storage did not answer')); }, SYNC_ANSWER_MS);
      function answer(err) {
        if (answered) return;
        answered = true;
        clearTimeout(timer);
        if (err && !populate) page.storageRefused();
        callback(err);
      }
      return sync.call(this, mount, populate, answer);
    };
  }
  // The files go in once the program's memory is there (MEMFS writes check
  // it), with the distributed ones (placeFiles).
  var storedEntries = null;
  function readRecords(mod, stored) {
    FS = window.FS = mod.FS;
    var idbfs = FS.filesystems.IDBFS;
    FS.mkdir(GAME_DIR);
    answerInTime(idbfs);
    FS.mount(idbfs, {}, GAME_DIR);
    storedEntries = null;
    if (idbfs.DB_VERSION !== STORED_VERSION || idbfs.DB_STORE_NAME !== STORED_FILES) return;
    mod.addRunDependency('qor-records');
    stored.then(function(entries) { storedEntries = entries; }, function() { /* IDBFS reads it */ })
      .then(function() { mod.removeRunDependency('qor-records'); });
  }
  function placeFiles(mod) {
    if (!storedEntries) {
      // IDBFS reads the database itself, then the files are placed.
      mod.addRunDependency('qor-records');
      FS.syncfs(true, function(err) {
        if (err) console.error('qor: the browser storage could not be read', err);
        storedEntries = [];
        placeFiles(mod);
        mod.removeRunDependency('qor-records');
      });
      return;
    }
    try {
      placeStored(storedEntries);
    } catch (err) {
      console.error('qor: the browser storage could not be read', err);
    }
    storedEntries = [];
    var changed = false;
    PROGRAM_FILES.forEach(function(f) {
      if (!sameFile(DIST_DIR + '/' + f, GAME_DIR + '/' + f)) {
        copy(DIST_DIR + '/' + f, GAME_DIR + '/' + f);
        changed = true;
      }
    });
    // A pair of which the player has no file at all starts as distributed;
    // any file of his own, whole or not, is left to the game's checks.
    RECORD_PAIRS.forEach(function(pair) {
      var own = pair.some(function(f) { return exists(GAME_DIR + '/' + f); });
      if (!own) {
        pair.slice(0, 2).forEach(function(f) { copy(DIST_DIR + '/' + f, GAME_DIR + '/' + f); });
        changed = true;
      }
    });
    if (!changed) return;
    mod.addRunDependency('qor-records');
    FS.syncfs(false, function(err) {
      if (err) console.error('qor: the browser storage could not be written', err);
      mod.removeRunDependency('qor-records');
    });
  }

  function print(text) {
    textScreen.textContent += text + '\n';
  }

  // One run of the program, a new instance of the module each time (qor.js
  // makes them: createQor), from the files loaded once (below).
  function runProgram(files, stored) {
    page.runs += 1;
    page.stopped = false;
    page.frames = 0;
    page.firstFrameMs = null;
    page.queue.length = 0;
    page.paced.length = 0;
    page.waker = null;
    page.image = null;
    page.t0 = performance.now();
    page.matchUnderWay = false;
    page.tones.lastMs = -1e9;
    page.tones.lastHz = 0;
    var mod = {
      qorPage: page,
      arguments: args.slice(),
      // Run after the distributed files' own step, which the factory queues
      // after it (the queue runs last first).
      preRun: [function() { placeFiles(mod); }],
      print: print,
      printErr: function(text) { console.warn(text); },
      onExit: function(status) { page.exitStatus = status; },
      // The compiled program and the distributed files, loaded already.
      instantiateWasm: function(imports, receive) {
        files.wasm.then(function(compiled) { return WebAssembly.instantiate(compiled, imports); })
          .then(function(instance) { receive(instance); })
          .catch(function(err) { console.error('qor: the program could not be started', err); });
        return {};
      },
      getPreloadedPackage: function() { return files.data; },
    };
    window.createQor(mod);
    readRecords(mod, stored);
  }

  // The program's files, fetched together once this tab has the records:
  // the script, the program (compiled as it arrives) and the distributed
  // files (which the script takes as they are, so it needs them first).
  var programFiles = null;
  function fetchProgram() {
    var url = 'qor.wasm';
    var wasm = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetch(url)).catch(function() {
      // A server that gives the program another type: compiled whole.
      return fetch(url).then(function(r) { return r.arrayBuffer(); }).then(WebAssembly.compile);
    }) : fetch(url).then(function(r) { return r.arrayBuffer(); }).then(WebAssembly.compile);
    var data = fetch('qor.data').then(function(r) {
      if (!r.ok) throw new Error('qor.data: ' + r.status);
      return r.arrayBuffer();
    });
    var script = window.createQor ? Promise.resolve() : new Promise(function(resolve, reject) {
      var s = document.createElement('script');
      s.src = 'qor.js';
      s.onload = resolve;
      s.onerror = reject;
      document.body.appendChild(s);
    });
    return Promise.all([script, data]).then(function(got) { return {wasm: wasm, data: got[1]}; });
  }

  // One tab at a time has the records: every tab of the site shares one
  // database, and two programs saving into it would lose each other's
  // matches. The tab that gets the lock loads the program and keeps the lock
  // until the program has written the storage for the last time (it says so
  // as it ends) or the tab goes; another tab shows why it does not start,
  // and offers a start once the lock is free.
  var STORAGE_LOCK = window.QOR_STORAGE_LOCK;
  var lease = navigator.locks ? null : makeLease();

  // Where the browser has no Web Locks: the lease of the tab that has the
  // records, its id in localStorage (which every tab of the site shares),
  // and a BroadcastChannel on which that tab answers while it lives, so a
  // tab that closed without a word (a crash) holds nothing. Two tabs that
  // take it at once both write their id and read it back a moment later:
  // the last one written has it, the other waits.
  function makeLease() {
    var KEY = STORAGE_LOCK + '-holder';
    var me = Math.random().toString(36).slice(2) + '-' + Date.now().toString(36);
    var channel = window.BroadcastChannel ? new BroadcastChannel(STORAGE_LOCK) : null;
    var holding = false;
    function holder() {
      try { return localStorage.getItem(KEY); } catch (e) { return null; }
    }
    function later(ms) { return new Promise(function(resolve) { setTimeout(resolve, ms); }); }
    if (channel) {
      channel.addEventListener('message', function(e) {
        if (holding && e.data && e.data.ask === me) channel.postMessage({alive: me});
      });
    }
    // Whether the tab of this id is there to answer. A browser without the
    // channel cannot tell a crashed tab from a live one; it must not keep
    // the player out of the game for good, so it counts none as there.
    function alive(id) {
      if (!channel) return Promise.resolve(false);
      return new Promise(function(resolve) {
        function heard(e) {
          if (!e.data || e.data.alive !== id) return;
          channel.removeEventListener('message', heard);
          clearTimeout(timer);
          resolve(true);
        }
        var timer = setTimeout(function() {
          channel.removeEventListener('message', heard);
          resolve(false);
        }, 1000);
        channel.addEventListener('message', heard);
        channel.postMessage({ask: id});
      });
    }
    function release() {
      holding = false;
      try { if (holder() === me) localStorage.removeItem(KEY); } catch (e) { /* storage refused */ }
    }
    window.addEventListener('pagehide', function() { if (holding) release(); });
    function held() {
      var h = holder();
      return h && h !== me ? alive(h) : Promise.resolve(false);
    }
    function whenFree() {
      return held().then(function(taken) { return taken ? later(500).then(whenFree) : null; });
    }
    return {
      held: held,
      whenFree: whenFree,
      // Still this tab's: a tab that did not answer in time may have lost it.
      mine: function() { return holding && holder() === me; },
      request: function() {
        return held().then(function(taken) {
          if (taken) return {lock: null};
          try { localStorage.setItem(KEY, me); } catch (e) { return {error: e}; }
          return later(200).then(function() {
            if (holder() !== me) return {lock: null};
            holding = true;
            return {lock: true, release: release};
          });
        });
      },
    };
  }
  var busy = document.getElementById('busy');
  var busyTitle = document.getElementById('busy-title');
  var busyWhy = document.getElementById('busy-why');
  var busyStart = document.getElementById('busy-start');
  page.releaseStorage = function() {};
  // The program may write the browser's storage: the tab still has the
  // records (a lease can be lost to a tab that took it meanwhile).
  page.mayWrite = function() { return !lease || lease.mine(); };
  // A write of the records the browser refused: the game shows its own
  // save-failure window; the page says why and what to do.
  var storageNote = document.getElementById('storage-note');
  page.storageRefused = function() {
    say(storageNote, 'storageRefused');
    storageNote.hidden = false;
  };
  // The program has left and will not write the storage again: another tab
  // may have it, and this one offers another game.
  page.ended = function() {
    page.stopped = true;
    if (page.restarting) {
      // Left to start anew: this tab keeps the records' lock, and the next
      // run begins once the program has returned to the browser.
      page.restarting = false;
      textScreen.textContent = '';
      setTimeout(loadProgram, 0);
      return;
    }
    var release = page.releaseStorage;
    page.releaseStorage = function() {};
    release();
    again.hidden = false;
  };

  function loadProgram() {
    page.started = true;
    storageNote.hidden = true;
    busy.hidden = true;
    bar.hidden = false;
    showScreen(true);
    var stored = readStored();
    stored.catch(function() { /* IDBFS reads the database itself */ });
    programFiles = programFiles || fetchProgram();
    programFiles.then(function(files) { runProgram(files, stored); }, function(err) {
      programFiles = null;
      console.error('qor: the program could not be loaded', err);
    });
  }
  function start() {
    if (!navigator.locks) {
      // Outside a secure context (a page served by plain HTTP from another
      // machine) the browser offers no locks: the lease stands in for them.
      console.warn('qor: this browser offers no storage lock here; the tabs take turns by a lease');
    }
    takeStorage();
  }
  again.addEventListener('click', function() {
    again.hidden = true;
    textScreen.hidden = true;
    textScreen.textContent = '';
    start();
  });

  // The first answer comes from the request the page made at its head
  // (index.html), as the browser takes a while to give it.
  function askStorage() {
    if (lease) return lease.request();
    var answer = window.qorStorageLock || window.qorAskStorage();
    window.qorStorageLock = null;
    return answer;
  }
  function takeStorage() {
    askStorage().then(function(a) {
      if (a.error) {
        console.warn('qor: the storage lock failed; the game starts without it', a.error);
        if (!page.started) loadProgram();
      } else if (!a.lock) {
        showBusy();
      } else {
        page.releaseStorage = a.release;
        loadProgram();
      }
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
    showScreen(false);
    bar.hidden = true;
    busy.hidden = false;
    busyStart.hidden = true;
    say(busyTitle, 'busyTitle');
    say(busyWhy, 'busyWhy');
    if (lease) lease.whenFree().then(offerStart);
    else navigator.locks.request(STORAGE_LOCK, function() {}).then(offerStart);
  }
  function lockHeld() {
    if (lease) return lease.held();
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
      say(busyTitle, 'freeTitle');
      say(busyWhy, 'freeWhy');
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

  // ?arena=N: the program's arena instead of the game (--arena N --jobs 1,
  // with ?player=, ?opponent=, ?seed= and ?expert-model= as the command
  // line's --player, --opponent, --seed and --expert-model), the same
  // program the game runs, on the page's one thread: the figures of the
  // policies as the browser runs them. It touches neither the records nor
  // the settings, so it leaves the records' lock to the other tabs. Its JSON line (or what went wrong) is shown, and
  // kept in qorPage.arena for the tests.
  function runArena() {
    if (window.qorStorageLock) {
      window.qorStorageLock.then(function(a) { if (a.lock && a.release) a.release(); });
      window.qorStorageLock = null;
    }
    var arenaArgs = ['--arena', params.get('arena'), '--jobs', '1', '--lang', lang()];
    ['player', 'opponent', 'seed', 'expert-model'].forEach(function(name) {
      if (params.has(name)) arenaArgs.push('--' + name, params.get(name));
    });
    var result = page.arena = {args: arenaArgs, lines: [], errors: [], done: false};
    showScreen(false);
    bar.hidden = true;
    say(textScreen, 'arenaRunning');
    textScreen.hidden = false;
    // The matches are played in one go: the page is loaded and shows its
    // text first.
    function soon() { requestAnimationFrame(function() { setTimeout(play, 0); }); }
    if (document.readyState === 'complete') soon();
    else window.addEventListener('load', soon);
    function play() {
      fetchProgram().then(function(files) {
        var mod = {
          qorPage: page,
          arguments: arenaArgs,
          print: function(line) { result.lines.push(line); },
          printErr: function(line) { result.errors.push(line); },
          instantiateWasm: function(imports, receive) {
            files.wasm.then(function(compiled) { return WebAssembly.instantiate(compiled, imports); })
              .then(function(instance) { receive(instance); }, fail);
            return {};
          },
          getPreloadedPackage: function() { return files.data; },
        };
        // Ready comes just before the program's main, which runs to its end
        // without a wait: what follows ready runs once the arena has ended.
        window.createQor(mod).then(function() { setTimeout(ended, 0); }, fail);
      }, fail);
    }
    function fail(err) {
      result.errors.push(String(err && err.message || err));
      ended();
    }
    function ended() {
      if (result.done) return;
      result.done = true;
      result.json = null;
      result.lines.forEach(function(line) {
        try { result.json = JSON.parse(line); } catch (e) { /* not the result */ }
      });
      delete textScreen.dataset.text;
      textScreen.textContent = result.json ? result.lines.join('\n') + '\n' :
        text('arenaFailed') + '\n' + result.errors.concat(result.lines).join('\n') + '\n';
    }
  }

  if (params.has('arena')) runArena();
  else start();

  // The page's files are kept by a service worker, so that the page starts
  // with no network once it has been loaded. It is registered once the
  // program shows its first frame: by then the browser has every file, and
  // the worker's copies come from its cache instead of a second download.
  var keptForOffline = false;
  function keepForOffline() {
    if (keptForOffline || !('serviceWorker' in navigator) || !window.isSecureContext) return;
    keptForOffline = true;
    navigator.serviceWorker.register('sw.js').catch(function(err) {
      console.warn('qor: the page cannot be kept for offline use', err);
    });
  }
})();
