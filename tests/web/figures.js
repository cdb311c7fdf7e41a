// Figures of the browser build (printed, never asserted): page load to the
// title screen's first frame, the sizes of the program, the renderer's CPU
// while the page waits for input, and the time the sign-in takes from the
// password's Enter to the next frame (the password check and one drawing).
// Environment: QOR_SITE as for run.js.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {serve} = require('./serve');
const b = require('./browser');

const SITE = path.resolve(process.env.QOR_SITE || path.join(__dirname, '../../build-web/site'));

(async () => {
  const server = await serve(SITE);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const {context, page, close} = await b.launch();
  try {
    const wasm = fs.readFileSync(path.join(SITE, 'qor.wasm'));
    console.log(`qor.wasm: ${wasm.length} bytes, ${zlib.gzipSync(wasm, {level: 9}).length} gzip-compressed`);
    for (const f of ['qor.js', 'qor.data', 'qor_page.js', 'index.html']) {
      const d = fs.readFileSync(path.join(SITE, f));
      console.log(`${f}: ${d.length} bytes, ${zlib.gzipSync(d, {level: 9}).length} gzip-compressed`);
    }

    // Everything the first visit downloads, the service worker's copies
    // for offline use included, as the test server sends it (gzip).
    await page.goto(base);
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null, null,
      {timeout: 20000});
    await page.waitForTimeout(500);
    console.log(`the first visit downloads ${server.bytesSent} bytes (gzip where the server compresses)`);

    const firsts = [];
    for (let i = 0; i < 5; ++i) {
      await page.goto(base);
      await page.waitForFunction(() => window.qorPage && qorPage.firstFrameMs !== null);
      firsts.push(await page.evaluate(() => qorPage.firstFrameMs));
    }
    firsts.sort((x, y) => x - y);
    console.log(`page load to the title's first frame: median ${firsts[2].toFixed(0)} ms (of ${firsts.map((x) => x.toFixed(0)).join(', ')})`);

    // CPU while the title screen waits: the main thread's busy time from
    // Chromium's performance metrics, and the renderer processes' CPU time
    // from /proc (every Chromium renderer on the machine: run it alone).
    await b.settle(page);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const busy = async () => {
      const m = (await cdp.send('Performance.getMetrics')).metrics;
      return m.find((x) => x.name === 'TaskDuration').value;
    };
    const tick = 100;  // clock ticks per second on Linux
    const procCpu = () => {
      let sum = 0;
      for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
        try {
          const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
          if (!cmd.includes('--type=renderer')) continue;
          const f = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
          sum += (Number(f[11]) + Number(f[12])) / tick;
        } catch (e) { /* gone */ }
      }
      return sum;
    };
    const b0 = await busy(), p0 = procCpu(), t0 = Date.now();
    await new Promise((r) => setTimeout(r, 10000));
    const b1 = await busy(), p1 = procCpu(), t1 = Date.now();
    const secs = (t1 - t0) / 1000;
    console.log(`while waiting for input, over ${secs.toFixed(0)} s: main thread busy ${(100 * (b1 - b0) / secs).toFixed(2)} %, ` +
      `renderer processes ${(100 * (p1 - p0) / secs).toFixed(2)} % CPU`);

    // The sign-in: title, new player, name, password.
    await page.keyboard.press('Enter');
    await b.settle(page);
    await page.keyboard.press('Enter');
    await b.settle(page);
    await page.keyboard.type('Figures');
    await page.keyboard.press('Enter');
    await b.settle(page);
    await page.keyboard.type('secret');
    await b.settle(page);
    const ms = await page.evaluate(() => new Promise((resolve) => {
      const frames = qorPage.frames, synced = qorPage.synced, start = performance.now();
      window.dispatchEvent(new KeyboardEvent('keydown', {code: 'Enter', key: 'Enter'}));
      window.dispatchEvent(new KeyboardEvent('keyup', {code: 'Enter', key: 'Enter'}));
      const poll = () => (qorPage.frames > frames ? resolve([performance.now() - start, qorPage.synced - synced]) : setTimeout(poll, 0));
      poll();
    }));
    console.log(`password's Enter to the next frame (the check and a drawing): ${ms[0].toFixed(0)} ms, ${ms[1]} writes of the storage on the way`);
  } finally {
    await close();
    server.close();
  }
})();
