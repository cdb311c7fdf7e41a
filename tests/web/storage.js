// The browser's storage of the records when it goes wrong: a write the
// browser refuses is a failed save, told in the game's window and on the
// page; a page served where the browser offers no Web Locks (plain HTTP
// from another machine) still plays in one tab at a time. Environment as
// run.js.
'use strict';
const {test} = require('node:test');
const assert = require('node:assert');
const path = require('path');
const {serveForTests} = require('./serve');
const b = require('./browser');

const SITE = path.resolve(process.env.QOR_SITE || path.join(__dirname, '../../build-web/site'));

const site = serveForTests(SITE);

// The program's end of a run: the page's text screen shown.
function ended(page) {
  return page.waitForFunction(() => !document.getElementById('text').hidden, null, {timeout: 120000});
}

// Every write of the program's save to the database fails as the browser
// fails it: put throws (a full quota, as a private window's), or the
// transaction is aborted after it (which IDBFS never answers). The files of
// a save under way are the ones refused, so the page's own placing of the
// distributed files goes through.
for (const {how, refuse} of [
  {how: 'put throws', refuse: () => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function(value, key) {
      if (/\.new$|commit$/.test(String(key))) throw new DOMException('quota', 'QuotaExceededError');
      return put.call(this, value, key);
    };
  }},
  {how: 'the transaction aborts', refuse: () => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function(value, key) {
      const req = put.call(this, value, key);
      if (/\.new$|commit$/.test(String(key))) this.transaction.abort();
      return req;
    };
  }},
]) {
  test(`a save the browser refuses (${how}) is a failed save, told in the game and on the page`, async () => {
    const {page, close} = await b.launch();
    const said = [];
    page.on('console', (m) => said.push(m.text()));
    try {
      // A first visit puts the distributed records in the database.
      await page.goto(site.base);
      await b.settle(page);
      const before = await page.evaluate(() => Array.from(FS.readFile('/qor/qor.sav')));
      await page.addInitScript(refuse);
      await page.goto(site.base + '?bot=1&seed=3');
      await ended(page);
      const note = page.locator('#storage-note');
      assert.ok(await note.isVisible(), 'no line on the page');
      assert.match(await note.textContent(), /Браузер отказался сохранить рекорды/);
      assert.ok(said.some((t) => /SaveFailed 1/.test(t)), 'the game showed no save-failure window: ' + said.join('\n'));
      assert.ok(said.some((t) => /неудачных сохранений: 1/.test(t)), said.join('\n'));

      // The next visit finds the records as they were before the refused save.
      await page.goto(site.base);
      await b.settle(page);
      assert.deepStrictEqual(await page.evaluate(() => Array.from(FS.readFile('/qor/qor.sav'))), before);
      assert.ok(await page.locator('#storage-note').isHidden());
    } finally {
      await close();
    }
  });
}

// Served from a host name the browser maps to the loopback, the page is on
// an origin that is not potentially trustworthy: no Web Locks. A second tab
// still waits while the first has the game, and may start once it is closed.
test('on an insecure origin without Web Locks, a second tab waits for the first', async () => {
  const port = new URL(site.base).port;
  const {context, page: first, errors, close} = await b.launch({}, ['--host-resolver-rules=MAP qor.test 127.0.0.1']);
  const base = `http://qor.test:${port}/`;
  try {
    await first.goto(base);
    assert.deepStrictEqual(await first.evaluate(() => [window.isSecureContext, !!navigator.locks]), [false, false]);
    await b.settle(first);
    await first.keyboard.press('Enter');
    await b.settle(first);

    const second = await context.newPage();
    await second.goto(base);
    await second.waitForSelector('#busy', {state: 'visible', timeout: 10000});
    assert.match(await second.textContent('#busy'), /Игра уже открыта в другой вкладке/);
    assert.strictEqual(await second.evaluate(() => typeof FS), 'undefined', 'the second tab loaded the program');
    // Two more at once: neither gets in while the first plays.
    const [third, fourth] = await Promise.all([context.newPage(), context.newPage()]);
    await Promise.all([third.goto(base), fourth.goto(base)]);
    for (const tab of [third, fourth]) await tab.waitForSelector('#busy', {state: 'visible', timeout: 10000});
    await third.close();
    await fourth.close();

    await first.close();
    await second.waitForSelector('#busy-start', {state: 'visible', timeout: 10000});
    await second.click('#busy-start');
    await b.settle(second);
    assert.ok(await second.locator('#busy').isHidden());
    // It has the lease now: another tab waits.
    const fifth = await context.newPage();
    await fifth.goto(base);
    await fifth.waitForSelector('#busy', {state: 'visible', timeout: 10000});
    assert.deepStrictEqual(errors, []);
  } finally {
    await close();
  }
});
