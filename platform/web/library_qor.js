// The calls the program makes into the page (see page_calls.h). The page's
// own script (qor_page.js) keeps the state: Module.qorPage.
mergeInto(LibraryManager.library, {
  qor_web_open: function() { return Module.qorPage ? Module.qorPage.open() : 0; },
  qor_web_close: function() { if (Module.qorPage) Module.qorPage.close(); },
  qor_web_present: function(ptr, x, y, w, h) { Module.qorPage.present(HEAPU8, ptr, x, y, w, h); },
  qor_web_cursor: function(shown) { Module.qorPage.cursor(shown !== 0); },
  qor_web_now: function() { return performance.now() - Module.qorPage.t0; },
  qor_web_events: function(out, max) {
    var q = Module.qorPage.queue;
    var n = Math.min((q.length / 5) | 0, max);
    for (var i = 0; i < n * 5; ++i) HEAP32[(out >> 2) + i] = q[i];
    q.splice(0, n * 5);
    return n;
  },
  qor_web_sleep__deps: ['$Asyncify'],
  qor_web_sleep: function(ms, forInput) {
    return Asyncify.handleSleep(function(wakeUp) { Module.qorPage.sleep(ms, forInput !== 0, wakeUp); });
  },
  qor_web_tone: function(at, hz, enabled, late) { Module.qorPage.tone(at, hz >>> 0, enabled !== 0, late !== 0); },
  qor_web_kept_sound: function() { return Module.qorPage ? Module.qorPage.keptSound() : -1; },
  qor_web_keep_sound: function(on) { if (Module.qorPage) Module.qorPage.keepSound(on !== 0); },
  qor_web_release_storage: function() { if (Module.qorPage) Module.qorPage.ended(); },
  qor_web_match: function(on) { if (Module.qorPage) Module.qorPage.match(on !== 0); },
  qor_web_sync_storage__deps: ['$Asyncify', '$FS'],
  // 1 when the browser has kept the files, 0 when it refused (a full quota,
  // storage blocked) or the tab no longer has the records.
  qor_web_sync_storage: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      var page = Module.qorPage;
      if (page.mayWrite && !page.mayWrite()) {
        console.warn('qor: another tab has the records now; nothing is written');
        wakeUp(0);
        return;
      }
      FS.syncfs(false, function(err) {
        page.synced += 1;
        if (err) console.warn('qor: the records could not be written to the browser storage', err);
        wakeUp(err ? 0 : 1);
      });
    });
  },
});
