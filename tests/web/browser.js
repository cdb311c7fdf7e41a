// Chromium from Debian, driven by playwright-core, on a fresh profile each
// time (so the browser's storage starts empty), and the helpers the tests
// share: waiting for the program, reading the canvas, typing.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {chromium} = require('playwright-core');

function chromiumPath() {
  for (const p of [process.env.QOR_CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (p && fs.existsSync(p)) return p;
  }
  throw new Error('No chromium: apt-get install chromium (or set QOR_CHROMIUM)');
}

// A phone held sideways, with touch and no mouse; and one held upright.
const PHONE = {viewport: {width: 844, height: 390}, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const PHONE_UPRIGHT = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

// options: the context's own (a viewport, touch), over a desktop window's;
// args: more of the browser's switches.
async function launch(options = {}, args = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'qor-web-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required', ...args],
    viewport: {width: 1024, height: 800},
    ...options,
  });
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error' && !/favicon|404/.test(m.text())) errors.push(m.text()); });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return {context, page, errors, close, profile};
}

// Until the program waits for the user and has had nothing else to do for a while.
async function settle(page, timeout = 20000) {
  await page.waitForFunction(() => window.qorPage && qorPage.frames > 0 && qorPage.settled(300), null,
    {timeout, polling: 50});
}

// The program's screen as 640 x 350 RGB bytes (the canvas it draws into,
// which the page shows scaled).
async function screen(page) {
  const data = await page.evaluate(() => {
    const c = qorPage.source;
    const px = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < px.length; i += 4) s += String.fromCharCode(px[i], px[i + 1], px[i + 2]);
    return btoa(s);
  });
  return Buffer.from(data, 'base64');
}

// A PNG file as 640 x 350 RGB bytes, decoded by the browser.
async function decodePng(page, file) {
  const b64 = fs.readFileSync(file).toString('base64');
  const data = await page.evaluate(async (src) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + src;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < px.length; i += 4) s += String.fromCharCode(px[i], px[i + 1], px[i + 2]);
    return btoa(s);
  }, b64);
  return Buffer.from(data, 'base64');
}

// Pixels that differ between two RGB screens.
function differing(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++n;
  }
  return n + Math.abs(a.length - b.length) / 3;
}

// Keys as a Russian layout sends them: the physical key's code, the Cyrillic character.
const RUSSIAN = {'а': 'KeyF', 'в': 'KeyD', 'с': 'KeyC', 'я': 'KeyZ', 'т': 'KeyN', 'е': 'KeyT'};
async function typeRussian(page, text) {
  for (const ch of text) {
    const lower = ch.toLowerCase();
    const code = RUSSIAN[lower];
    if (!code) throw new Error('no key for ' + ch);
    await page.evaluate(([c, k, shift]) => {
      window.dispatchEvent(new KeyboardEvent('keydown', {code: c, key: k, shiftKey: shift}));
      window.dispatchEvent(new KeyboardEvent('keyup', {code: c, key: k, shiftKey: shift}));
    }, [code, ch, ch !== lower]);
  }
}

// Alt held while the keypad's digits type the number n.
async function altNumber(page, n) {
  await page.keyboard.down('Alt');
  for (const d of String(n)) await page.keyboard.press('Numpad' + d);
  await page.keyboard.up('Alt');
}

// Clicks screen pixel (x, y) of the canvas, at its centre, whatever size the canvas is shown at.
async function click(page, x, y, button = 'left') {
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.click(box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 350, {button});
}

// The centre of screen pixel (x, y) in the page, whatever size the canvas is shown at.
async function pointOf(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  return {x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 350};
}

// A finger on screen pixel (x, y): lifted at once (a tap) or after holdMs.
async function touch(page, x, y, holdMs = 0) {
  const p = await pointOf(page, x, y);
  if (!holdMs) {
    await page.touchscreen.tap(p.x, p.y);
    return;
  }
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: p.x, y: p.y}]});
  await page.waitForTimeout(holdMs);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await cdp.detach();
}

// Text as an on-screen keyboard or an input method gives it: input events
// on the page's text field, with no key events; '\n' is the keyboard's
// Enter key, which has a name but no physical key.
async function typeByInputMethod(page, text) {
  await page.evaluate((t) => {
    const field = document.getElementById('type');
    field.focus();
    for (const part of t.split(/(\n)/)) {
      if (part === '\n') {
        for (const type of ['keydown', 'keyup']) {
          field.dispatchEvent(new KeyboardEvent(type, {key: 'Enter', code: '', bubbles: true}));
        }
      } else if (part) {
        field.dispatchEvent(new InputEvent('beforeinput', {data: part, inputType: 'insertText', bubbles: true}));
        field.value += part;
        field.dispatchEvent(new InputEvent('input', {data: part, inputType: 'insertText', bubbles: true}));
      }
    }
  }, text);
}

// The program's arena run in the page (?arena=N and the query's other
// options, e.g. 'player=classic&opponent=expert&seed=3'), to its end: what
// the page keeps of it (qorPage.arena: its JSON line as json, the lines
// printed, the errors). The matches block the page while they are played.
async function arenaInPage(page, base, n, query = '', timeout = 600000) {
  await page.goto(`${base}?arena=${n}${query ? '&' + query : ''}`);
  await page.waitForFunction(() => window.qorPage && qorPage.arena && qorPage.arena.done, null,
    {timeout, polling: 500});
  return page.evaluate(() => qorPage.arena);
}

module.exports = {launch, settle, screen, decodePng, differing, typeRussian, altNumber, click, PHONE, PHONE_UPRIGHT, pointOf, touch,
  typeByInputMethod, arenaInPage};
