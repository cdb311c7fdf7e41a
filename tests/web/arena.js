// The arena in the page (?arena=N): the program the player downloads plays
// the matches in Chromium and gives exactly the native program's result for
// the same arguments (its budgets are counts, never time), on the page's one
// thread, leaving the records' lock to the other tabs. The times a decision
// are printed, never asserted (figures.js measures them over more matches).
// Environment as run.js.
'use strict';
const {test} = require('node:test');
const assert = require('node:assert');
const path = require('path');
const {execFileSync} = require('child_process');
const {serveForTests} = require('./serve');
const b = require('./browser');

const SITE = path.resolve(process.env.QOR_SITE || path.join(__dirname, '../../build-web/site'));
const GAME = path.resolve(process.env.QOR_GAME || path.join(__dirname, '../../build/game'));

const site = serveForTests(SITE);

// The native arena's JSON line for the same options, on one thread.
function nativeArena(n, options) {
  const args = ['--arena', String(n), '--jobs', '1'];
  for (const [k, v] of Object.entries(options)) args.push(`--${k}`, String(v));
  return JSON.parse(execFileSync(path.join(GAME, 'qor'), args, {encoding: 'utf8'}));
}

// The result without its times, which are the machine's.
function untimed(r) {
  const out = JSON.parse(JSON.stringify(r));
  for (const d of Object.values(out.decision_ms)) {
    delete d.median;
    delete d.p99;
    delete d.max;
  }
  return out;
}

for (const {what, n, options, expertWins} of [
  {what: 'the expert in the human\'s seat beats the classic computer', n: 2, options: {seed: 3},
    expertWins: (r) => r.wins === r.matches},
  {what: 'the expert in the computer\'s seat beats the classic rules', n: 2,
    options: {player: 'classic', opponent: 'expert', seed: 3}, expertWins: (r) => r.wins === 0},
]) {
  test(`the arena in the page gives the native result: ${what}`, async () => {
    const {page, errors, close} = await b.launch();
    try {
      const query = Object.entries(options).map(([k, v]) => `${k}=${v}`).join('&');
      const got = await b.arenaInPage(page, site.base, n, query);
      assert.deepStrictEqual(got.errors, []);
      assert.ok(got.json, `no result line: ${got.lines.join('\n')}`);
      const r = got.json;
      // Its shape: the counts, the rate in its interval, each policy's times.
      const player = options.player || 'expert', opponent = options.opponent || 'classic';
      assert.strictEqual(r.matches, n);
      assert.strictEqual(r.player, player);
      assert.strictEqual(r.opponent, opponent);
      assert.ok(r.wins >= 0 && r.wins <= n && r.rate === r.wins / n, JSON.stringify(r));
      assert.ok(r.wilson95[0] <= r.rate && r.rate <= r.wilson95[1], JSON.stringify(r));
      assert.ok(r.deals >= n, JSON.stringify(r));
      assert.deepStrictEqual(Object.keys(r.decision_ms).sort(), [player, opponent].sort());
      for (const d of Object.values(r.decision_ms)) {
        assert.ok(d.decisions > 0 && d.median >= 0 && d.median <= d.p99 && d.p99 <= d.max, JSON.stringify(d));
      }
      assert.ok(expertWins(r), JSON.stringify(r));
      // The same matches, move for move, as the native program plays them.
      assert.deepStrictEqual(untimed(r), untimed(nativeArena(n, options)));
      // The page shows the line it printed.
      assert.match(await page.locator('#text').textContent(), /"decision_ms"/);
      const e = r.decision_ms.expert;
      console.log(`page, ${player} vs ${opponent}, ${e.decisions} decisions of the expert: median ${e.median} ms, ` +
        `p99 ${e.p99} ms, max ${e.max} ms`);
      // The arena touches no records: the tab holds no lock on them.
      const held = await page.evaluate(async () => (await navigator.locks.query()).held.map((l) => l.name));
      assert.ok(!held.includes('qor-records'), held.join(', '));
      assert.deepStrictEqual(errors, []);
    } finally {
      await close();
    }
  });
}

test('an arena the program refuses is told on the page, in the language chosen', async () => {
  for (const [query, said] of [
    ['arena=1&player=nobody&lang=en', /^The arena did not play:\n.*'nobody'/],
    ['arena=0&lang=ru', /^Арена не сыграна:\n.*--arena/],
  ]) {
    const {page, errors, close} = await b.launch();
    try {
      await page.goto(`${site.base}?${query}`);
      await page.waitForFunction(() => window.qorPage && qorPage.arena && qorPage.arena.done, null, {timeout: 60000});
      const got = await page.evaluate(() => qorPage.arena);
      assert.strictEqual(got.json, null);
      assert.strictEqual(got.errors.length, 1, JSON.stringify(got));
      assert.match(await page.locator('#text').textContent(), said);
      assert.deepStrictEqual(errors, []);
    } finally {
      await close();
    }
  }
});
