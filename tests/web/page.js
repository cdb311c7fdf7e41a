// The page around the program in Chromium: the screen scaled sharp at any
// size, the page kept for offline use and installable, another game
// without a reload, the page's settings kept. Environment as run.js.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const {serve, serveForTests} = require('./serve');
const b = require('./browser');

const SITE = path.resolve(process.env.QOR_SITE || path.join(__dirname, '../../build-web/site'));

const site = serveForTests(SITE);

// Presses each key, waiting after each until the program has settled.
async function pressAll(page, keys) {
  for (const k of keys) {
    await page.keyboard.press(k);
    await b.settle(page);
  }
}

// From the title screen to the first deal, as a new player.
async function signInNew(page, name) {
  await pressAll(page, ['Enter', 'Enter']);
  await page.keyboard.type(name);
  await pressAll(page, ['Enter']);
  await page.keyboard.type('secret');
  await pressAll(page, ['Enter', 'Enter', 'Enter']);
}

// Every pixel of the canvas the user sees against the program's screen
// scaled as the native window scales it: each axis enlarged by the
// smallest whole number that reaches the size, then shrunk linearly. A
// pixel the native scaling copies from one source pixel must be that
// pixel; one it blends must lie between the (at most four) pixels it
// blends, so no stroke spreads wider than there. The blend's weights are
// the browser's. Returns the canvas's size and the pixels off by more than
// `tolerance`.
function compareWithNativeScaling(page, tolerance) {
  return page.evaluate((tol) => {
    const taps = (src, out) => {
      const k = Math.ceil(out / src), mid = src * k, t = [];
      for (let o = 0; o < out; ++o) {
        const v = Math.max(Math.floor((2 * o + 1) * mid * 256 / (2 * out)) - 128, 0);
        const i0 = Math.min(v >> 8, mid - 1), i1 = Math.min(i0 + 1, mid - 1);
        const a = Math.floor(i0 / k), c = Math.floor(i1 / k);
        t.push([a, a === c || (v & 255) === 0 ? a : c, a === c ? 0 : (v & 255) / 256]);
      }
      return t;
    };
    const c = document.getElementById('screen');
    const src = qorPage.source.getContext('2d').getImageData(0, 0, 640, 350).data;
    const got = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const tx = taps(640, c.width), ty = taps(350, c.height);
    // Seams the native scaling blends half and half or so, between two
    // pixels far apart, along one axis: there the page must blend too
    // (nearest-pixel scaling shows one of the two, and strokes of uneven width).
    let off = 0, seams = 0, blended = 0;
    for (let y = 0; y < c.height; ++y) {
      const [ya, yb, yw] = ty[y];
      for (let x = 0; x < c.width; ++x) {
        const [xa, xb, xw] = tx[x];
        for (let ch = 0; ch < 3; ++ch) {
          const p = (sy, sx) => src[(sy * 640 + sx) * 4 + ch];
          const near = [p(ya, xa), p(ya, xb), p(yb, xa), p(yb, xb)];
          const v = got[(y * c.width + x) * 4 + ch];
          if (v < Math.min(...near) - tol || v > Math.max(...near) + tol) {
            ++off;
            break;
          }
          if (yw === 0 && xw > 0.3 && xw < 0.7 && Math.abs(near[0] - near[1]) > 100) {
            ++seams;
            if (Math.abs(v - near[0]) > tol && Math.abs(v - near[1]) > tol) ++blended;
            break;
          }
        }
      }
    }
    const r = c.getBoundingClientRect();
    return {w: c.width, h: c.height, cssW: r.width, cssH: r.height, dpr: devicePixelRatio, off, seams, blended};
  }, tolerance);
}

// Until the page has drawn the program's last frame on the canvas it shows.
function drawn(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

for (const [what, options] of [
  ['a desktop window', {viewport: {width: 1024, height: 800}}],
  ['a window a whole multiple of 640 wide', {viewport: {width: 1280, height: 1100}}],
  ['a window of odd size with device pixels of 1.5', {viewport: {width: 999, height: 701}, deviceScaleFactor: 1.5}],
  ['a phone held sideways', b.PHONE],
]) {
  test(`in ${what} the screen is at 4:3, drawn pixel for pixel as the native window scales it`, async () => {
    const {page, errors, close} = await b.launch(options);
    try {
      await page.goto(site.base + '?seed=11');
      await b.settle(page);
      await drawn(page);
      const got = await compareWithNativeScaling(page, 2);
      // The canvas has a pixel for each device pixel it covers: the browser scales nothing.
      assert.ok(Math.abs(got.cssW * got.dpr - got.w) < 0.5 && Math.abs(got.cssH * got.dpr - got.h) < 0.5,
        JSON.stringify(got));
      assert.ok(Math.abs(got.w / got.h - 4 / 3) < 0.01, JSON.stringify(got));
      assert.ok(got.w >= 640, JSON.stringify(got));
      assert.strictEqual(got.off, 0, `${got.off} pixels of ${got.w} x ${got.h} are not the native scaling's`);
      assert.strictEqual(got.blended, got.seams, `${got.seams - got.blended} of ${got.seams} seams not blended`);
      if (what.includes('whole multiple')) assert.strictEqual(got.w, 1280);
      else assert.ok(got.seams > 0, 'no seam looked at');
      assert.deepStrictEqual(errors, []);
    } finally {
      await close();
    }
  });
}

// The page, once loaded, comes back with no server at all: the service
// worker has kept its files. It has a title, an icon and a manifest that
// make it installable.
test('after a first visit the page starts with no network, and it is installable', async () => {
  const own = await serve(SITE);
  const url = `http://127.0.0.1:${own.address().port}/`;
  const {page, errors, close} = await b.launch();
  try {
    await page.goto(url + '?seed=11');
    await b.settle(page);
    const first = await b.screen(page);
    assert.match(await page.title(), /Qor/);
    const files = await page.evaluate(async () => {
      const get = async (f) => {
        const r = await fetch(f);
        return {ok: r.ok, type: r.headers.get('content-type'), body: r.ok ? await r.text() : ''};
      };
      return {icon: await get('/favicon.ico'), manifest: await get('qor.webmanifest')};
    });
    assert.ok(files.icon.ok && /^image\//.test(files.icon.type), JSON.stringify(files.icon));
    assert.ok(files.manifest.ok);
    const manifest = JSON.parse(files.manifest.body);
    assert.strictEqual(manifest.display, 'standalone');
    assert.strictEqual(manifest.orientation, 'landscape');
    assert.match(manifest.name, /Qor/);
    for (const icon of manifest.icons) {
      assert.ok(await page.evaluate(async (src) => (await fetch(src)).ok, icon.src), icon.src);
    }
    // The worker has kept every file before it takes over.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 20000});
    const version = await page.textContent('#version');
    const kept = await page.evaluate(async () => {
      const names = await caches.keys();
      const c = await caches.open(names.find((n) => n.startsWith('qor-')));
      return {names, files: (await c.keys()).map((r) => new URL(r.url).pathname)};
    });
    assert.deepStrictEqual(kept.names, ['qor-' + version.replace(/^qor /, '')]);
    for (const f of ['/', '/qor_page.js', '/qor.js', '/qor.wasm', '/qor.data']) assert.ok(kept.files.includes(f), f);

    own.closeAllConnections();
    await new Promise((resolve) => own.close(resolve));
    await page.reload();
    await b.settle(page);
    assert.strictEqual(b.differing(first, await b.screen(page)), 0);
    await page.keyboard.press('Enter');
    await b.settle(page);
    assert.ok(await page.locator('#screen').isVisible());
    assert.deepStrictEqual(errors, []);
  } finally {
    await close();
    own.close();
  }
});

function lockHeld(page) {
  return page.evaluate(async () => (await navigator.locks.query()).held.some((l) => l.name === 'qor-records'));
}

// After the closing line the page offers another game, which runs in the
// same page: the same screens as the first, on the records kept, with the
// records' lock taken again; and it can be left and played again too.
test('"Play again" after the closing line starts another game without a reload', async () => {
  const {page, errors, close} = await b.launch();
  try {
    await page.goto(site.base + '?seed=11');
    const loads = () => page.evaluate(() => performance.getEntriesByType('navigation').length +
      performance.getEntriesByType('resource').filter((e) => /qor\.js$/.test(e.name)).length);
    const screens = [];
    for (let game = 0; game < 3; ++game) {
      await b.settle(page);
      assert.ok(await page.locator('#again').isHidden());
      assert.strictEqual(await lockHeld(page), true);
      const title = await b.screen(page);
      await page.keyboard.press('Enter');
      await b.settle(page);
      screens.push([title, await b.screen(page)]);
      await page.click('#keys button[data-key="F10"]');
      await b.settle(page);
      await page.click('#keys button[data-key="KeyY"]');
      await page.waitForSelector('#again', {state: 'visible', timeout: 10000});
      // The closing line alone: nothing the program printed before its screen opened.
      assert.strictEqual((await page.textContent('#text')).trim(), 'До встречи за столом');
      assert.ok(await page.locator('#screen').isHidden());
      await page.waitForFunction(async () => !(await navigator.locks.query()).held.length, null, {timeout: 5000});
      await page.click('#again');
      assert.strictEqual(await page.locator('#text').isHidden(), true);
    }
    for (const [title, signin] of screens.slice(1)) {
      assert.strictEqual(b.differing(title, screens[0][0]), 0);
      assert.strictEqual(b.differing(signin, screens[0][1]), 0);
    }
    // One page and one copy of the program's script, all along.
    assert.strictEqual(await loads(), 2);
    assert.deepStrictEqual(errors, []);
  } finally {
    await close();
  }
});

// The audio runs only around the tones, as the native window's audio device
// does: no context before the first key or tone, and once the speaker has
// been silent for a second, suspended until the next tone.
test('the audio is suspended a second after the speaker falls silent, and runs again for the next tone', async () => {
  const {page, errors, close} = await b.launch();
  try {
    await page.goto(site.base + '?seed=11');
    await b.settle(page);
    assert.strictEqual(await page.evaluate(() => qorPage.audio), null);
    await page.keyboard.press('Enter');
    await b.settle(page);
    await page.waitForFunction(() => qorPage.audio && qorPage.audio.state === 'suspended', null, {timeout: 5000});
    await page.evaluate(() => {
      window.audioStates = [];
      qorPage.audio.addEventListener('statechange', () => audioStates.push([qorPage.audio.state, performance.now()]));
    });
    // The sign-in, then a deal, which sounds the speaker.
    await page.keyboard.press('Enter');
    await b.settle(page);
    await page.keyboard.type('vas');
    await page.keyboard.press('Enter');
    await b.settle(page);
    await page.keyboard.type('secret');
    for (const k of ['Enter', 'Enter', 'Enter']) {
      await page.keyboard.press(k);
      await b.settle(page);
    }
    await page.waitForFunction(() => audioStates.length >= 2 && audioStates[audioStates.length - 1][0] === 'suspended',
      null, {timeout: 10000});
    const {states, silent, sounding} = await page.evaluate(() => ({states: audioStates.map((x) => x[0]),
      // The audio clock stops as the audio is suspended.
      silent: qorPage.audio.currentTime - Math.max(...qorPage.toneLog.map((t) => t[2])),
      sounding: qorPage.toneLog.filter((t) => t[1] > 0).length}));
    assert.ok(sounding > 0);
    assert.strictEqual(states[0], 'running');
    states.forEach((x, k) => assert.strictEqual(x, k % 2 ? 'suspended' : 'running', states.join()));
    // Suspended after a second of silence from the last switching, not later.
    assert.ok(silent >= 0.95 && silent < 2, `suspended after ${silent.toFixed(2)} s of silence`);
    assert.deepStrictEqual(errors, []);
  } finally {
    await close();
  }
});

// The volume set on the page's slider is kept across a reload and sets the
// level of every tone; ?sound=0 still silences the page; damaged settings
// are left aside.
test('the volume is kept across a reload and sets the tones\' level', async () => {
  const {page, errors, close} = await b.launch();
  try {
    await page.goto(site.base + '?seed=11');
    await b.settle(page);
    await page.locator('#volume').fill('30');
    await page.reload();
    await b.settle(page);
    assert.strictEqual(await page.inputValue('#volume'), '30');
    // A deal sounds the speaker.
    await signInNew(page, 'vas');
    const levels = await page.evaluate(() => qorPage.toneLog.filter((t) => t[1] > 0).map((t) => t[3]));
    assert.ok(levels.length > 0);
    for (const l of levels) assert.ok(Math.abs(l - 0.126 * 0.3) < 1e-9, String(l));

    await page.goto(site.base + '?sound=0');
    await b.settle(page);
    assert.strictEqual(await page.inputValue('#volume'), '30');
    assert.strictEqual(await page.evaluate(() => qorPage.audio), null);

    for (const damaged of ['{"volume": 250}', 'not json', '[1, 2]']) {
      await page.evaluate((d) => localStorage.setItem('qor.settings', d), damaged);
      await page.goto(site.base);
      await b.settle(page);
      assert.strictEqual(await page.inputValue('#volume'), '100', damaged);
    }
    assert.deepStrictEqual(errors, []);
  } finally {
    await close();
  }
});

// The sound switch (F3) as the player left it is the switch of the next
// start: kept in the page's settings the moment it is switched, since a tab
// may be closed at any time.
test('the sound switch (F3) is kept across a reload', async () => {
  const {page, errors, close} = await b.launch();
  const press = (...keys) => pressAll(page, keys);
  const sounded = () => page.evaluate(() => qorPage.toneLog.filter((t) => t[1] > 0).length);
  const kept = () => page.evaluate(() => JSON.parse(localStorage.getItem('qor.settings') || '{}').sound);
  try {
    await page.goto(site.base + '?seed=11');
    await b.settle(page);
    assert.strictEqual(await kept(), undefined, 'nothing kept before the player switches');
    await signInNew(page, 'vas');
    assert.ok(await sounded() > 0, 'the deal sounds with the switch on');
    await press('F3', 'Enter');
    assert.strictEqual(await kept(), false);

    await page.reload();
    await b.settle(page);
    await signInNew(page, 'pet');
    assert.strictEqual(await sounded(), 0, 'the deal is silent: the switch started off');
    await press('F3', 'Enter');
    assert.strictEqual(await kept(), true);
    assert.deepStrictEqual(errors, []);
  } finally {
    await close();
  }
});

// The language: ?lang=en is the player's choice from then on, and each
// start of the program speaks the language kept; the page's own words too.
test('the language chosen by ?lang=en is kept across reloads', async () => {
  const {page, errors, close} = await b.launch();
  const title = async () => {
    await b.settle(page);
    return crypto.createHash('sha256').update(await b.screen(page)).digest('hex');
  };
  // (The title screen's cards are dealt by the seed: the same seed, the same screen.)
  const words = () => page.evaluate(() => [document.documentElement.lang,
    document.querySelector('[data-key="Escape"]').textContent, document.getElementById('lang').textContent]);
  try {
    await page.goto(site.base + '?seed=11');
    const russian = await title();
    assert.deepStrictEqual(await words(), ['ru', 'МенюEsc', 'English']);

    await page.goto(site.base + '?seed=11&lang=en');
    const english = await title();
    assert.notStrictEqual(english, russian, 'the title screen speaks English');
    assert.deepStrictEqual(await words(), ['en', 'MenuEsc', 'Русский']);
    await page.goto(site.base + '?seed=11');
    assert.strictEqual(await title(), english, 'kept without ?lang');
    await page.reload();
    assert.strictEqual(await title(), english);
    assert.deepStrictEqual(errors, []);
  } finally {
    await close();
  }
});

// Waits until the program has started anew after the language switch, and
// returns how many runs the page has made of it since it loaded.
async function restarted(page, runsBefore) {
  await page.waitForFunction((n) => qorPage.runs > n && !qorPage.restarting && qorPage.frames > 0, runsBefore,
    {timeout: 20000});
  await b.settle(page);
  return page.evaluate(() => qorPage.runs);
}

// At the title and at the sign-in nothing is at stake: the switch starts the
// game anew in the other language at once, without a reload, keeping this
// tab's hold on the records. During a match the game goes on as it is, in
// its language, and the next start speaks the new one.
test('the language switch restarts the game at the title and the sign-in, never in a match', async () => {
  const {page, errors, close} = await b.launch();
  const shot = async () => {
    await b.settle(page);
    return crypto.createHash('sha256').update(await b.screen(page)).digest('hex');
  };
  const runs = () => page.evaluate(() => qorPage.runs);
  try {
    await page.goto(site.base + '?seed=11&lang=en');
    const englishTitle = await shot();
    await pressAll(page, ['Enter']);
    const englishSignIn = await shot();
    await page.goto(site.base + '?seed=11&lang=ru');
    const russianTitle = await shot();
    await pressAll(page, ['Enter']);
    const russianSignIn = await shot();

    await page.goto(site.base + '?seed=11');
    await shot();
    let n = await runs();
    // At the title: English at once, the title shown anew.
    await page.click('#lang');
    n = await restarted(page, n);
    assert.strictEqual(await shot(), englishTitle);
    // At the sign-in: back to Russian at once, at the title again.
    await pressAll(page, ['Enter']);
    assert.strictEqual(await shot(), englishSignIn);
    await page.click('#lang');
    n = await restarted(page, n);
    assert.strictEqual(await shot(), russianTitle);
    await pressAll(page, ['Enter']);
    assert.strictEqual(await shot(), russianSignIn);
    assert.strictEqual(await lockHeld(page), true);
    assert.ok(await page.locator('#again').isHidden());
    assert.strictEqual(await page.textContent('#text'), '', 'no closing line between the runs');

    // In a match: the page's words change, the game does not.
    await pressAll(page, ['Enter']);
    await page.keyboard.type('vas');
    await pressAll(page, ['Enter']);
    await page.keyboard.type('secret');
    await pressAll(page, ['Enter', 'Enter', 'Enter']);
    assert.strictEqual(await page.evaluate(() => qorPage.matchUnderWay), true);
    const inMatch = await shot();
    await page.click('#lang');
    await page.waitForTimeout(500);
    assert.strictEqual(await shot(), inMatch, 'the match goes on as it was');
    assert.strictEqual(await runs(), n);
    assert.strictEqual(await page.evaluate(() => document.documentElement.lang), 'en');
    // The next start speaks English.
    await page.reload();
    assert.strictEqual(await shot(), englishTitle);
    assert.deepStrictEqual(errors, []);
  } finally {
    await close();
  }
});

// A phone held upright: every button a finger's size, at least 44 CSS
// pixels tall (and wide), and none names a key the phone does not have; the
// keys the game's screens name (Esc, F1, ...) are what these buttons send.
test('on a phone held upright every button is at least 44 px tall and none names a missing key', async () => {
  const {page, errors, close} = await b.launch(b.PHONE_UPRIGHT);
  try {
    await page.goto(site.base + '?seed=11');
    await b.settle(page);
    const buttons = await page.evaluate(() => [...document.querySelectorAll('button')]
      .filter((x) => x.offsetParent !== null)
      .map((x) => {
        const r = x.getBoundingClientRect();
        return {label: x.innerText.replace(/\s+/g, ' ').trim(), h: r.height, w: r.width,
          key: x.dataset.key || null, inView: r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 && r.right <= innerWidth};
      }));
    assert.ok(buttons.length >= 11, JSON.stringify(buttons));
    for (const x of buttons) {
      assert.ok(x.h >= 44 && x.w >= 44, `too small: ${JSON.stringify(x)}`);
      assert.ok(x.inView, `off the screen: ${JSON.stringify(x)}`);
      // A key the button does not send itself is one the user would have to press.
      const named = x.label.match(/\b(F\d+|Esc|Alt|Enter)\b/g) || [];
      const own = {Escape: 'Esc'}[x.key] || x.key;
      assert.deepStrictEqual(named.filter((k) => k !== own), [], `names a key: ${JSON.stringify(x)}`);
    }
    assert.strictEqual(buttons.find((x) => x.label.startsWith('Во весь экран')).label, 'Во весь экран');
    // The same page on a desktop names the key.
    const desk = await b.launch();
    try {
      await desk.page.goto(site.base + '?seed=11');
      await b.settle(desk.page);
      assert.strictEqual((await desk.page.innerText('#fullscreen')).trim(), 'Во весь экран (F11)');
    } finally {
      await desk.close();
    }
    assert.deepStrictEqual(errors, []);
  } finally {
    await close();
  }
});
