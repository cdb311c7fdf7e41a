// Figures of the browser build (printed, never asserted): the sizes of the
// page's files, everything the first visit downloads, page load to the
// title screen's first frame (on first visits and on visits after), the
// renderer's CPU while the page waits for input, and the time the sign-in
// takes from the password's Enter to the next frame (the password check and
// one drawing), and the expert's time a decision in the page (the arena,
// ?arena=N, on the page's one thread) beside the native program's for the
// same matches on one thread. Times are given as the median and the range
// of several runs; the decisions' as their median, 99th percentile and
// largest. Environment: QOR_SITE and QOR_GAME as for run.js (without
// QOR_GAME no native times); QOR_RUNS, the runs of each time (default 9);
// QOR_ARENA_MATCHES, the matches of each arena (default 20). The CPU figure
// counts the renderers of the browser this script started, and no other
// browser's.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');
const {serve} = require('./serve');
const b = require('./browser');

const SITE = path.resolve(process.env.QOR_SITE || path.join(__dirname, '../../build-web/site'));
const GAME = process.env.QOR_GAME ? path.resolve(process.env.QOR_GAME) : null;
const RUNS = Number(process.env.QOR_RUNS || 9);
const ARENA_MATCHES = Number(process.env.QOR_ARENA_MATCHES || 20);

const median = (xs) => {
  const s = [...xs].sort((x, y) => x - y);
  return s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const spread = (xs, digits = 0) => `median ${median(xs).toFixed(digits)}, range ${Math.min(...xs).toFixed(digits)}–` +
  `${Math.max(...xs).toFixed(digits)} (${xs.length} runs)`;

async function firstFrame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.qorPage && qorPage.firstFrameMs !== null, null, {timeout: 20000});
  return page.evaluate(() => qorPage.firstFrameMs);
}

// CPU time, in seconds, of the renderer processes of the browser started on
// the profile folder `profile`, from /proc: Chromium hands its profile
// folder on to each of its renderers, so those of any other browser on the
// machine are left out.
function rendererCpu(profile) {
  const tick = 100;  // clock ticks per second on Linux
  const flag = `--user-data-dir=${profile}`;
  let sum = 0, found = 0;
  for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      // (Chromium rewrites its processes' titles: the arguments may come
      // as one string, with spaces between them.)
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/);
      if (!cmd.includes('--type=renderer') || !cmd.includes(flag)) continue;
      const f = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      sum += (Number(f[11]) + Number(f[12])) / tick;
      ++found;
    } catch (e) { /* gone */ }
  }
  if (!found) throw new Error(`the browser on the profile ${profile} has no renderer`);
  return sum;
}

(async () => {
  for (const f of ['qor.wasm', 'qor.js', 'qor.data', 'qor_page.js', 'index.html', 'sw.js']) {
    const d = fs.readFileSync(path.join(SITE, f));
    console.log(`${f}: ${d.length} bytes, ${zlib.gzipSync(d, {level: 9}).length} gzip-compressed`);
  }

  // First visits, each on a fresh profile: everything the visit downloads,
  // the service worker's copies for offline use included, as the test
  // server sends it (gzip), and the first frame.
  const server = await serve(SITE);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const firsts = [];
  for (let i = 0; i < Math.min(RUNS, 5); ++i) {
    const {page, close} = await b.launch();
    try {
      const before = new Map(server.sentByFile);
      const sentBefore = server.bytesSent;
      firsts.push(await firstFrame(page, base));
      await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null, null,
        {timeout: 20000});
      await page.waitForTimeout(500);
      if (i === 0) {
        const files = [...server.sentByFile].map(([f, n]) => [f, n - (before.get(f) || 0)]).filter(([, n]) => n > 0)
          .sort((x, y) => y[1] - x[1]).map(([f, n]) => `${f} ${n}`);
        console.log(`the first visit downloads ${server.bytesSent - sentBefore} bytes (gzip where the server ` +
          `compresses): ${files.join(', ')}`);
      }
    } finally {
      await close();
    }
  }
  console.log(`first visit, page load to the title's first frame: ${spread(firsts)} ms`);

  const {context, page, close, profile} = await b.launch();
  try {
    await firstFrame(page, base);
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null, null,
      {timeout: 20000});
    const again = [];
    for (let i = 0; i < RUNS; ++i) again.push(await firstFrame(page, base));
    console.log(`later visits, page load to the title's first frame: ${spread(again)} ms`);

    // CPU while the title screen waits: the main thread's busy time from
    // Chromium's performance metrics, and the renderer processes' CPU time.
    await b.settle(page);
    await page.waitForTimeout(1500);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((x) => x.name === 'TaskDuration').value;
    const mains = [], renderers = [];
    for (let i = 0; i < Math.min(RUNS, 5); ++i) {
      const b0 = await busy(), p0 = rendererCpu(profile), t0 = Date.now();
      await new Promise((r) => setTimeout(r, 4000));
      const b1 = await busy(), p1 = rendererCpu(profile), secs = (Date.now() - t0) / 1000;
      mains.push(100 * (b1 - b0) / secs);
      renderers.push(100 * (p1 - p0) / secs);
    }
    console.log(`while waiting for input, main thread busy: ${spread(mains, 2)} %`);
    console.log(`while waiting for input, renderer processes: ${spread(renderers, 2)} % CPU`);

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
  }

  // The expert's time a decision: in the computer's seat as the game plays
  // it (it takes the other seat for a person: against the classic rules and
  // against random play), and as the arena's expert, which is told it faces
  // the classic rules, in either seat. Each arena in a fresh browser, then
  // the native program.
  const times = (d) => `median ${d.median} ms, p99 ${d.p99} ms, max ${d.max} ms`;
  for (const [what, options] of [
    ['in the computer\'s seat, the other seat taken for a person, against the classic rules',
      {player: 'classic', opponent: 'expert', 'expert-model': 'person', seed: 2}],
    ['the same against random play', {player: 'random', opponent: 'expert', 'expert-model': 'person', seed: 2}],
    ['in the computer\'s seat against the classic rules', {player: 'classic', opponent: 'expert', seed: 2}],
    ['in the human\'s seat against the classic computer', {player: 'expert', opponent: 'classic', seed: 2}],
  ]) {
    const query = Object.entries(options).map(([k, v]) => `${k}=${v}`).join('&');
    const {page, close} = await b.launch();
    let inPage;
    try {
      inPage = (await b.arenaInPage(page, base, ARENA_MATCHES, query)).json;
    } finally {
      await close();
    }
    const e = inPage.decision_ms.expert;
    console.log(`the expert's time a decision ${what}, ${ARENA_MATCHES} matches, ${e.decisions} decisions: ` +
      `in the page ${times(e)}`);
    if (!GAME) continue;
    const args = ['--arena', String(ARENA_MATCHES), '--jobs', '1'];
    for (const [k, v] of Object.entries(options)) args.push(`--${k}`, String(v));
    const native = JSON.parse(execFileSync(path.join(GAME, 'qor'), args, {encoding: 'utf8'}));
    const same = native.wins === inPage.wins && native.deals === inPage.deals &&
      native.decision_ms.expert.decisions === e.decisions;
    console.log(`  native, the same matches${same ? '' : ' (NOT the same result)'}: ${times(native.decision_ms.expert)}`);
  }
  server.close();
})();
