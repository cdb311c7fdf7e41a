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

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'qor-web-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
    viewport: {width: 1024, height: 800},
  });
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error' && !/favicon|404/.test(m.text())) errors.push(m.text()); });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return {context, page, errors, close};
}

// Until the program waits for the user and has had nothing else to do for a while.
async function settle(page, timeout = 20000) {
  await page.waitForFunction(() => window.qorPage && qorPage.frames > 0 && qorPage.settled(300), null,
    {timeout, polling: 50});
}

// The canvas as 640 x 350 RGBA bytes.
async function screen(page) {
  const data = await page.evaluate(() => {
    const c = document.getElementById('screen');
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

module.exports = {launch, settle, screen, decodePng, differing, typeRussian, altNumber, click};
