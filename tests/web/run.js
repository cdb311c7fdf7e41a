// The browser build in Chromium: it plays exactly like the native program,
// keeps its records in the browser's storage across visits, plays in one tab
// of the site at a time, and stays idle while it waits. Environment:
// QOR_SITE (the built page folder), QOR_GAME (a native game folder: the qor
// program), QOR_DIST (the native build's distributed files, which the page
// ships too; never the game folder's records, which may have been played).
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const {serveForTests} = require('./serve');
const b = require('./browser');

const SITE = path.resolve(process.env.QOR_SITE || path.join(__dirname, '../../build-web/site'));
const GAME = path.resolve(process.env.QOR_GAME || path.join(__dirname, '../../build/game'));
const DIST = path.resolve(process.env.QOR_DIST || path.join(GAME, '../distributed'));

const site = serveForTests(SITE);

// The native program's screens for an input script, in a fresh game folder.
function nativeShots(script) {
  // The tone log too: "start_ms hz length_ms" lines.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qor-web-native-'));
  for (const f of ['cards.pic', 'qortext.hlp', 'qor.sav', 'qor.sum']) fs.copyFileSync(path.join(DIST, f), path.join(dir, f));
  fs.writeFileSync(path.join(dir, 's.txt'), script);
  execFileSync(path.join(GAME, 'qor'), ['--headless', '--script', 's.txt', '--dir', dir, '--tones', 'tones.txt'],
    {stdio: 'pipe'});
  return dir;
}

// Sessions by keys and clicks, each ending with the exit. Each screen is one
// the native program shows, pixel for pixel, at that wait: what blinks is
// caught by the native program at every 100 ms of a whole second and more.
// Taps that play on, whatever the cards: in each round, picks of one, two,
// three and four cards from the left, each confirmed by a tap above the
// hand. The first is a lawful lead, one of them a lawful answer (as many
// cards as were led); a pick against the rules is refused and another one
// follows, and the pauses after a trick take a tap as a key.
function playingTaps(rounds) {
  const taps = [];
  for (let r = 0; r < rounds; ++r) {
    for (let n = 1; n <= 4; ++n) {
      for (let k = 0; k < n; ++k) taps.push({tap: [290 + 61 * k, 280]});
      taps.push({tap: [320, 100]});
    }
  }
  return taps;
}

const SESSIONS = [
  {
    // Keys (Latin, Cyrillic and an Alt number) and clicks: the title, the
    // sign-in of a new player, a card picked by keys and laid by a click,
    // the menu opened and closed.
    name: 'a session by keys and clicks shows the native screens and ends on the closing line',
    steps: [
      {shot: 'title'},
      {key: 'Enter', shot: 'signin'},
      {key: 'Enter'}, {russian: 'Вас'}, {alt: 239, shot: 'name'}, {key: 'Enter'}, {type: 'secret'}, {key: 'Enter'},
      {key: 'Enter', shot: 'table'},
      {click: [320, 175]}, {key: 'ArrowRight'}, {key: 'Space', shot: 'picked'},
      {click: [320, 100], shot: 'played'},
      {key: 'Escape', shot: 'menu'},
      {key: 'Escape', shot: 'closed'},
      {key: 'F10'}, {key: 'y'},
    ],
  },
  {
    // Everything up to the deal by keys: the page's first pointer event is
    // a click on a card away from the marker, which takes that card.
    name: 'after a sign-in and a deal started by keys, the first click on a card takes it',
    steps: [
      {key: 'Enter'}, {key: 'Enter'}, {type: 'vas'}, {key: 'Enter'}, {type: 'secret'}, {key: 'Enter'},
      {key: 'Enter'}, {key: 'Enter', shot: 'dealt'},
      {click: [412, 280], shot: 'taken'},
      {click: [320, 100], shot: 'played'},
      {key: 'F10'}, {key: 'y'},
    ],
  },
  {
    // The windows the waits open by their keys, and the two ways out of a
    // wait: the top ten (F4), the sound switch (F3), the change of player
    // (F2, Y), which leaves every wait for the sign-in, where a new
    // player's field is opened and left by Esc, then the exit (its query
    // stops the sign-in's blinking prompt at whatever phase it is in, so it
    // has no screen of its own here).
    name: 'the top ten, the sound switch and a change of player show the native screens',
    steps: [
      {key: 'Enter'}, {key: 'Enter'}, {type: 'vas'}, {key: 'Enter'}, {type: 'secret'}, {key: 'Enter'},
      {key: 'Enter'},
      {key: 'F4', shot: 'top-ten'}, {key: 'Escape'},
      {key: 'F3', shot: 'sound'}, {key: 'Enter', shot: 'back'},
      {key: 'F2', shot: 'player'}, {key: 'y', shot: 'signin'},
      {key: 'Enter', shot: 'name'}, {key: 'Escape', shot: 'left'},
      {key: 'F10'}, {key: 'y'},
    ],
  },
  {
    // A phone held sideways, by touch alone: taps on the title, the sign-in
    // and the cards through a whole deal, a name and a password from an on-screen keyboard
    // (Cyrillic, as an input method gives it), a long press for the menu,
    // the page's buttons for Esc, F1, F10 and Yes.
    name: 'a session by touch alone on a phone shows the native screens',
    phone: true,
    steps: [
      {tap: [320, 175], shot: 'signin'},
      {tap: [320, 258], shot: 'new'},
      {ime: 'Анна\n', shot: 'name'}, {ime: 'тайна\n'},
      {tap: [320, 175]}, {tap: [320, 175], shot: 'dealt'},
      {tap: [412, 280], shot: 'taken'},
      {tap: [320, 100], shot: 'played'},
      {tap: [320, 175], shot: 'next'},
      // The rest of the deal and the start of the next one.
      ...playingTaps(6), {tap: [320, 175], shot: 'next-deal'},
      {hold: [320, 175], shot: 'menu'},
      {button: 'Escape', shot: 'closed'},
      {button: 'F1', shot: 'help'},
      {button: 'Escape'},
      {button: 'F10', shot: 'query'}, {button: 'KeyY'},
    ],
  },
];
const BLINK_SHOTS = 13;
const SCRIPT_KEYS = {Enter: 'Enter', ArrowRight: 'Right', Space: 'Space', Escape: 'Esc', F2: 'F2', F3: 'F3', F4: 'F4',
  F10: 'F10', y: 'y'};
const BUTTON_KEYS = {Escape: 'Esc', F1: 'F1', F10: 'F10', KeyY: 'y'};

function scriptOf(steps) {
  const lines = ['seed 11'];
  for (const s of steps) {
    if (s.key) lines.push('key ' + SCRIPT_KEYS[s.key]);
    if (s.russian) lines.push('text ' + s.russian);
    if (s.type) lines.push('text ' + s.type);
    if (s.alt) lines.push('alt ' + s.alt);
    if (s.click) lines.push(`click ${s.click[0]} ${s.click[1]}`);
    if (s.tap) lines.push(`click ${s.tap[0]} ${s.tap[1]}`);
    if (s.hold) lines.push(`click ${s.hold[0]} ${s.hold[1]} right`);
    if (s.button) lines.push('key ' + BUTTON_KEYS[s.button]);
    for (const part of (s.ime || '').split(/(\n)/)) {
      if (part === '\n') lines.push('key Enter');
      else if (part) lines.push('text ' + part);
    }
    if (s.shot) {
      for (let k = 0; k < BLINK_SHOTS; ++k) lines.push(`shot ${s.shot}-${k}.png`, 'wait 100');
    }
  }
  return lines.join('\n') + '\n';
}

for (const {name, steps, phone} of SESSIONS) test(name, async () => {
  const native = nativeShots(scriptOf(steps));
  const {page, errors, close} = await b.launch(phone ? b.PHONE : {});
  try {
    await page.goto(site.base + '?seed=11');
    // A busy browser: every seventh timed sleep of the program ends 40 ms
    // late, so the tones below meet the lateness a loaded machine brings.
    await page.waitForFunction(() => window.qorPage);
    await page.evaluate(() => {
      const sleep = qorPage.sleep;
      let timed = 0;
      qorPage.sleep = function(ms, forInput, wakeUp) {
        if (!forInput && ms > 0 && ++timed % 7 === 0) ms += 40;
        return sleep.call(this, ms, forInput, wakeUp);
      };
    });
    if (phone) {
      // The screen at 4:3 and every button of the page within reach, on the screen's two sides.
      const view = page.viewportSize();
      const box = await page.locator('#screen').boundingBox();
      assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01);
      assert.ok(box.height > view.height * 0.8, `the screen takes ${box.height} of ${view.height} pixels`);
      for (const btn of await page.locator('#keys button').all()) {
        const r = await btn.boundingBox();
        assert.ok(r && r.x >= 0 && r.y >= 0 && r.x + r.width <= view.width && r.y + r.height <= view.height);
        assert.ok(r.x + r.width <= box.x || r.x >= box.x + box.width, 'a button over the screen');
        assert.ok(r.height >= 32, 'a button too small for a finger');
      }
    }
    for (const s of steps) {
      await b.settle(page);
      if (s.key) await page.keyboard.press(s.key);
      if (s.russian) await b.typeRussian(page, s.russian);
      if (s.type) await page.keyboard.type(s.type);
      if (s.alt) await b.altNumber(page, s.alt);
      if (s.click) await b.click(page, s.click[0], s.click[1]);
      if (s.tap) await b.touch(page, s.tap[0], s.tap[1]);
      if (s.hold) await b.touch(page, s.hold[0], s.hold[1], 700);
      if (s.button) await page.tap(`#keys button[data-key="${s.button}"]`);
      if (s.ime) await b.typeByInputMethod(page, s.ime);
      if (s.shot) {
        if (s.key || s.click || s.tap || s.hold || s.button || s.ime) await b.settle(page);
        const got = await b.screen(page);
        let least = Infinity;
        for (let k = 0; k < BLINK_SHOTS && least > 0; ++k) {
          least = Math.min(least, b.differing(got, await b.decodePng(page, path.join(native, `${s.shot}-${k}.png`))));
        }
        assert.strictEqual(least, 0, `screen "${s.shot}" is none of the native program's`);
      }
    }
    await page.waitForFunction(() => !document.getElementById('text').hidden, null, {timeout: 10000});
    assert.match(await page.textContent('#text'), /До встречи за столом/);
    assert.ok(await page.locator('#screen').isHidden());
    // The speaker: the same tones as the native program's, each scheduled
    // on the audio clock for exactly its length. Only where the browser gave
    // the program its time too late (the program marks the next switching
    // late when its game clock had to catch up; the page when the next
    // tone's place on the audio clock had passed) may a tone last longer,
    // never shorter.
    const want = fs.readFileSync(path.join(native, 'tones.txt'), 'utf8').trim().split('\n')
      .map((l) => l.split(' ').map(Number)).map(([, hz, ms]) => [hz, ms]);
    const log = await page.evaluate(() => qorPage.toneLog);
    const got = [];
    for (let k = 0; k + 1 < log.length; ++k) {
      if (log[k][1] === 0) continue;
      got.push([log[k][1], Math.round((log[k + 1][2] - log[k][2]) * 1000 * 1000) / 1000, log[k + 1][4] === 1]);
    }
    assert.ok(want.length > 0);
    assert.deepStrictEqual(got.map(([hz]) => hz), want.map(([hz]) => hz), 'the tones\' pitches in order');
    got.forEach(([hz, ms, late], i) => {
      if (late) assert.ok(ms >= want[i][1], `tone ${i} (${hz} Hz) of ${ms} ms, shorter than ${want[i][1]}`);
      else assert.strictEqual(ms, want[i][1], `tone ${i} (${hz} Hz), not late`);
    });
    const late = got.filter(([, , l]) => l).length;
    assert.ok(late > 0 && late <= got.length / 4, `${late} of ${got.length} tones late`);
    assert.deepStrictEqual(errors, []);
  } finally {
    await close();
    fs.rmSync(native, {recursive: true, force: true});
  }
});

test('the screen is shown at 4:3 with sharp pixels, in the page and in full screen', async () => {
  const {page, close} = await b.launch();
  try {
    await page.goto(site.base);
    await b.settle(page);
    const ratio = async () => {
      const box = await page.locator('#screen').boundingBox();
      return box.width / box.height;
    };
    assert.ok(Math.abs(await ratio() - 4 / 3) < 0.01);
    assert.strictEqual(await page.$eval('#screen', (c) => getComputedStyle(c).imageRendering), 'pixelated');
    // F11 is the page's: it reaches the program as no key at all.
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement !== null, null, {timeout: 5000});
    assert.ok(Math.abs(await ratio() - 4 / 3) < 0.01);
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement === null, null, {timeout: 5000});
  } finally {
    await close();
  }
});

// The records are written to IndexedDB at every save: a match played by the
// self-play driver is on the sign-in screen of the next visit, and the
// distributed records do not come back over it.
test('a finished match is kept in the browser across a reload', async () => {
  const {page, errors, close} = await b.launch();
  try {
    await page.goto(site.base);
    await b.settle(page);
    await page.keyboard.press('Enter');
    await b.settle(page);
    const empty = await b.screen(page);
    await page.goto(site.base + '?bot=1&seed=3');
    await page.waitForFunction(() => !document.getElementById('text').hidden, null, {timeout: 120000});
    const saved = await page.evaluate(() => Array.from(FS.readFile('/qor/qor.sav')));
    await page.goto(site.base);
    await b.settle(page);
    await page.keyboard.press('Enter');
    await b.settle(page);
    const after = await b.screen(page);
    assert.ok(b.differing(empty, after) > 0, 'the sign-in screen shows no new record');
    const kept = await page.evaluate(() => Array.from(FS.readFile('/qor/qor.sav')));
    assert.deepStrictEqual(kept, saved);
    const dist = await page.evaluate(() => Array.from(FS.readFile('/dist/qor.sav')));
    assert.notDeepStrictEqual(kept, dist);
    assert.deepStrictEqual(errors, []);
  } finally {
    await close();
  }
});

// Everything the page keeps in IndexedDB: each file's time, mode and bytes.
function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const req = indexedDB.open('/qor');
    req.onerror = () => reject(req.error);
    req.onsuccess = () => {
      const db = req.result;
      const files = {};
      const cursor = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').openCursor();
      cursor.onerror = () => reject(cursor.error);
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) {
          db.close();
          resolve(files);
          return;
        }
        const v = c.value;
        // The bytes are kept as an Int8Array.
        const bytes = v.contents && Array.from(new Uint8Array(v.contents.buffer, v.contents.byteOffset, v.contents.length));
        files[c.key] = {time: Number(v.timestamp), mode: v.mode, bytes};
        c.continue();
      };
    };
  }));
}

// A tab that counts what it opens of the browser's database.
async function countingTab(context) {
  const tab = await context.newPage();
  await tab.addInitScript(() => {
    window.dbOpens = 0;
    const open = IDBFactory.prototype.open;
    IDBFactory.prototype.open = function(...a) {
      ++window.dbOpens;
      return open.apply(this, a);
    };
  });
  return tab;
}

// Whether the program was ever loaded into a tab.
function programLoaded(tab) {
  return tab.evaluate(() => typeof FS !== 'undefined' ||
    performance.getEntriesByType('resource').some((e) => /qor\.(js|wasm|data)$/.test(e.name)));
}

// A second tab of the site shows why it does not start, loads nothing of
// the program and leaves the database alone while the first tab plays (and
// reloads); once the first tab has gone (closed, or its game left) it
// offers the start, and then plays on the first tab's records and has the
// lock.
for (const {how, leave} of [
  {how: 'closed', leave: (first) => first.close()},
  {how: 'left by F10, Y', leave: async (first) => {
    await first.keyboard.press('F10');
    await b.settle(first);
    await first.keyboard.press('y');
    await first.waitForFunction(() => !document.getElementById('text').hidden, null, {timeout: 10000});
  }},
]) {
  test(`a second tab waits while the first has the game, until the first is ${how}`, async () => {
    const {context, page: first, errors, close} = await b.launch();
    try {
      // A played match in the records, then the game open at the sign-in.
      await first.goto(site.base + '?bot=1&seed=3');
      await first.waitForFunction(() => !document.getElementById('text').hidden, null, {timeout: 120000});
      await first.goto(site.base);
      await b.settle(first);
      await first.keyboard.press('Enter');
      await b.settle(first);
      const played = await first.evaluate(() => Array.from(FS.readFile('/qor/qor.sav')));
      assert.notDeepStrictEqual(played, await first.evaluate(() => Array.from(FS.readFile('/dist/qor.sav'))));
      const before = await storedFiles(first);
      assert.deepStrictEqual(before['/qor/qor.sav'].bytes, played);

      const second = await countingTab(context);
      second.on('pageerror', (e) => errors.push(e.message));
      await second.goto(site.base);
      await second.waitForSelector('#busy', {state: 'visible', timeout: 10000});
      assert.match(await second.textContent('#busy'), /Игра уже открыта в другой вкладке/);
      assert.ok(await second.locator('#screen').isHidden());
      assert.ok(await second.locator('#busy-start').isHidden());
      // Keys in the waiting tab reach no program; the first one plays on,
      // and has the game again after a reload.
      await second.keyboard.press('Enter');
      await first.keyboard.press('Escape');
      await b.settle(first);
      await first.keyboard.press('Escape');
      await first.reload();
      await b.settle(first);
      assert.ok(await first.locator('#busy').isHidden());
      // The moment of the reload, when the lock was free, offers no start.
      await second.waitForTimeout(1500);
      assert.ok(await second.locator('#busy-start').isHidden());
      await first.keyboard.press('Enter');
      await b.settle(first);
      assert.deepStrictEqual(await storedFiles(first), before);
      assert.strictEqual(await programLoaded(second), false);
      assert.strictEqual(await second.evaluate(() => window.dbOpens), 0);

      await leave(first);
      await second.waitForSelector('#busy-start', {state: 'visible', timeout: 10000});
      assert.match(await second.textContent('#busy'), /можно начать здесь/);
      assert.strictEqual(await programLoaded(second), false);
      await second.click('#busy-start');
      await b.settle(second);
      assert.ok(await second.locator('#busy').isHidden());
      assert.deepStrictEqual(await second.evaluate(() => Array.from(FS.readFile('/qor/qor.sav'))), played);
      // The tab that started has the lock now: a third one waits.
      const third = await countingTab(context);
      await third.goto(site.base);
      await third.waitForSelector('#busy', {state: 'visible', timeout: 10000});
      assert.strictEqual(await programLoaded(third), false);
      assert.deepStrictEqual(errors, []);
    } finally {
      await close();
    }
  });
}
