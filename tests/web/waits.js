// The list of the functions that can be on the stack at a wait
// (platform/web/wait_paths.js), on a small program written for its cases:
// a function missing from the list breaks a wait at run time, one listed
// that cannot wait only costs its instrumentation. binaryen's wasm-as,
// wasm-dis and wasm-opt (Emscripten's) build, read and instrument it.
'use strict';
const {test} = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const wp = require('../../platform/web/wait_paths');

// Table: 1 waits, 2 draws, 3 waits_vi, 4 draws_vi. Data: four places that
// hold a pointer, at 1024 (waits), 1028 (draws), 1032 (draws, but its
// address is passed on), 1036 (none, until install stores waits), and
// 1040, a handler nothing ever sets.
const PROGRAM = String.raw`(module
  (type $v (func))
  (type $vi (func (param i32)))
  (import "env" "qor_web_sleep" (func $qor_web_sleep (param i32)))
  (import "env" "invoke_vi" (func $invoke_vi (param i32 i32)))
  (import "env" "fd_sync" (func $fd_sync (param i32) (result i32)))
  (import "env" "qor_web_now" (func $qor_web_now (result f64)))
  (memory 1)
  (table 8 8 funcref)
  (elem (i32.const 1) $waits $draws $waits_vi $draws_vi)
  (data (i32.const 1024) "\01\00\00\00\02\00\00\00\02\00\00\00\00\00\00\00\00\00\00\00")
  (func $waits (call $qor_web_sleep (i32.const 10)))
  (func $draws)
  (func $waits_vi (param i32) (call $qor_web_sleep (local.get 0)))
  (func $draws_vi (param i32))
  (func $direct (call $waits))
  (func $via_place (call_indirect (type $v) (i32.load (i32.const 1024))))
  (func $via_drawing_place (call_indirect (type $v) (i32.load (i32.const 1028))))
  (func $via_taken_place (call_indirect (type $v) (i32.load (i32.const 1032))))
  (func $takes_address (call $draws_vi (i32.const 1032)))
  (func $install (i32.store (i32.const 1036) (i32.const 1)))
  (func $via_set_place (call_indirect (type $v) (i32.load (i32.const 1036))))
  (func $via_handler (local $p i32)
    (local.set $p (i32.const 1))
    (call $draws_vi (local.get $p))
    (if (local.tee $p (i32.load (i32.const 1040)))
      (then (call_indirect (type $v) (local.get $p)))))
  (func $shared_draw (param $f i32) (param $x i32) (call $invoke_vi (local.get $f) (local.get $x)))
  (func $thunk_draw (call $shared_draw (i32.const 4) (i32.const 0)))
  (func $shared_wait (param $f i32) (param $x i32) (call $invoke_vi (local.get $f) (local.get $x)))
  (func $thunk_wait (call $shared_wait (i32.const 3) (i32.const 0)))
  (func $thunk_draw_too (call $shared_wait (i32.const 4) (i32.const 0)))
  (func $exported_call (export "e") (param $f i32) (call_indirect (type $v) (local.get $f)))
  (func $invoke_wait (call $invoke_vi (i32.const 3) (i32.const 5)))
  (func $invoke_draw (call $invoke_vi (i32.const 4) (i32.const 5)))
  (func $via_object (param $obj i32) (call_indirect (type $vi) (i32.const 0) (i32.load offset=8 (local.get $obj))))
  (func $syncs (drop (call $fd_sync (i32.const 1))))
  (func $reads_clock (drop (call $qor_web_now)))
  (func $loops (local $i i32) (local $f i32)
    (local.set $f (i32.const 2))
    (loop $again
      (call_indirect (type $v) (local.get $f))
      (local.set $f (i32.const 1))
      (br_if $again (local.tee $i (i32.sub (local.get $i) (i32.const 1))))))
  (func $main (export "main")
    (call $direct) (call $via_place) (call $via_drawing_place) (call $via_taken_place) (call $takes_address)
    (call $install) (call $via_set_place) (call $via_handler) (call $thunk_draw) (call $thunk_wait)
    (call $thunk_draw_too) (call $invoke_wait) (call $invoke_draw) (call $via_object (i32.const 64))
    (call $syncs) (call $reads_clock) (call $loops)))`;

// The program's JavaScript: which imports suspend it.
const JS = `var asmLibraryArg = {"qor_web_sleep": _qor_web_sleep, "invoke_vi": invoke_vi, "fd_sync": _fd_sync,
  "qor_web_now": _qor_web_now};
function _qor_web_sleep(ms) { return Asyncify.handleSleep(function(wakeUp) { setTimeout(wakeUp, ms); }); }
function _fd_sync(fd) { return Asyncify.handleSleep(function(wakeUp) { wakeUp(0); }); }
function _qor_web_now() { return performance.now(); }
function invoke_vi(index, a1) { getWasmTableEntry(index)(a1); }`;

// The linker's map of the data: one object a place.
const MAP = ['    Addr      Off     Size Out     In      Symbol',
  ...[1024, 1028, 1032, 1036, 1040].map((a) => `     ${a.toString(16)}        0        4         x.o:(.data.p${a})`)].join('\n');

function withDir(f) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qor-waits-'));
  try {
    return f(dir);
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// The program built with its names and read back as the build reads it.
function build(dir, text) {
  fs.writeFileSync(path.join(dir, 'p.wat'), text);
  execFileSync('wasm-as', ['-g', path.join(dir, 'p.wat'), '-o', path.join(dir, 'p.wasm')]);
  return path.join(dir, 'p.wasm');
}
const read = (wasm) => wp.parseModule(execFileSync('wasm-dis', [wasm], {encoding: 'utf8', maxBuffer: 1 << 28}));

test('the functions listed are those with a call path to an import that suspends, pointer calls followed', () => {
  withDir((dir) => {
    const {roots, needed} = wp.waitCallers(read(build(dir, PROGRAM)), JS, MAP, ['qor_web_sleep']);
    assert.deepStrictEqual(roots.sort(), ['fd_sync', 'qor_web_sleep']);
    const cases = {
      // Direct calls, and the import found to suspend by its JavaScript.
      waits: true, direct: true, syncs: true, reads_clock: false, main: true,
      // A pointer kept at a fixed place: its initial value, what the code
      // stores there, or anything once its address is passed on.
      via_place: true, via_drawing_place: false, via_set_place: true, via_taken_place: true,
      // The value that reaches the call, not every value its local held.
      via_handler: false,
      // A parameter that every caller passes as a known table index (as
      // binaryen's merged functions take the one that differs).
      // A caller of a function that can wait is listed whatever it passes.
      shared_draw: false, thunk_draw: false, shared_wait: true, thunk_wait: true, thunk_draw_too: true,
      // The exceptions' calls through JavaScript, by their constant index.
      invoke_wait: true, invoke_draw: false,
      // A pointer of unknown value: every function in the table of its type.
      via_object: true, exported_call: true,
      // A loop's second round calls what the first one stored.
      loops: true,
      draws: false, draws_vi: false, install: false, takes_address: false,
    };
    for (const [name, listed] of Object.entries(cases)) assert.strictEqual(needed.has(name), listed, name);
  });
});

// The runtime libraries' pointer calls whose targets are the libraries' own:
// a FILE's operations in musl's stdio, type_info's virtual functions in
// libc++abi. Table: 1 saves (waits, the type of a FILE's write), 2
// __stdio_write, 3 draws_ii (waits, the type of a type_info method), 4
// __cxxabiv1::search (does not wait), 5 __cxxabiv1::waiting_search.
const RUNTIME = (extra) => String.raw`(module
  (type $write (func (param i32 i32 i32) (result i32)))
  (type $ii (func (param i32 i32)))
  (import "env" "qor_web_sleep" (func $qor_web_sleep (param i32)))
  (memory 1)
  (table 8 8 funcref)
  (elem (i32.const 1) $saves $__stdio_write $draws_ii $__cxxabiv1::search $__cxxabiv1::waiting_search)
  (func $saves (param i32 i32 i32) (result i32) (call $qor_web_sleep (i32.const 1)) (i32.const 0))
  (func $__stdio_write (param i32 i32 i32) (result i32) (local.get 2))
  (func $draws_ii (param i32 i32) (call $qor_web_sleep (i32.const 1)))
  (func $__cxxabiv1::search (param i32 i32))
  (func $__cxxabiv1::waiting_search (param i32 i32) (call $qor_web_sleep (i32.const 1)))
  (func $__fwritex (param $f i32) (result i32)
    (call_indirect (type $write) (local.get $f) (i32.const 0) (i32.const 1) (i32.load offset=36 (local.get $f))))
  (func $program_write (param $f i32) (result i32)
    (call_indirect (type $write) (local.get $f) (i32.const 0) (i32.const 1) (i32.load offset=36 (local.get $f))))
  (func $__overflow (param $f i32) (result i32)
    (call_indirect (type $write) (local.get $f) (i32.const 0) (i32.const 1) (i32.load offset=8 (local.get $f))))
  (func $__dynamic_cast (param $t i32)
    (call_indirect (type $ii) (local.get $t) (i32.const 0) (i32.load offset=20 (i32.load (local.get $t)))))
  (func $program_cast (param $t i32)
    (call_indirect (type $ii) (local.get $t) (i32.const 0) (i32.load offset=20 (i32.load (local.get $t)))))
  ${extra}
  (func $main (export "main")
    (drop (call $__fwritex (i32.const 64))) (drop (call $program_write (i32.const 64)))
    (drop (call $__overflow (i32.const 64))) (call $__dynamic_cast (i32.const 64)) (call $program_cast (i32.const 64))))`;
const RUNTIME_JS = `var asmLibraryArg = {"qor_web_sleep": _qor_web_sleep};
function _qor_web_sleep(ms) { return Asyncify.handleSleep(function(wakeUp) { setTimeout(wakeUp, ms); }); }`;

test('a FILE\'s operations in musl\'s stdio and type_info\'s virtual functions reach only their libraries\' own', () => {
  withDir((dir) => {
    const listed = (extra, elem) => {
      let text = RUNTIME(extra);
      if (elem) text = text.replace('$__cxxabiv1::search $__cxxabiv1::waiting_search', elem);
      return wp.waitCallers(read(build(dir, text)), RUNTIME_JS, MAP, ['qor_web_sleep']).needed;
    };
    const plain = listed('');
    // The waiting function of the write's type is no FILE's operation; the
    // same call in the program's own code may reach it, as may a call
    // through another field of the FILE.
    assert.ok(!plain.has('__fwritex'));
    assert.ok(plain.has('program_write'));
    assert.ok(plain.has('__overflow'));
    // libc++abi's cast reaches libc++abi's methods, the program's own call all.
    assert.ok(plain.has('__dynamic_cast'));
    assert.ok(plain.has('program_cast'));
    assert.ok(!listed('', '$__cxxabiv1::search $__cxxabiv1::search').has('__dynamic_cast'));
    // With fopencookie, a FILE may call the program.
    assert.ok(listed('(func $fopencookie (result i32) (i32.const 0))').has('__fwritex'));
  });
});

// C++ virtual calls: the function is loaded from a slot of the vtable the
// object's first word points into, and the object is passed as `this`. Table: 1 Quiet::see (does not wait), 2
// Waiting::see (waits), 3 waits_vi (waits; in no vtable), 4 ~Quiet (does
// not wait). Type infos at 1024 and 1032; vtables [offset to top, type
// info, slot 0, slot 4]: Quiet's at 1040 (~Quiet, Quiet::see), Waiting's
// at 1056 (~Quiet, Waiting::see); at 1072 one without type information
// (~Quiet, Quiet::see), every word of which may begin its functions; at
// 1088 a pointer to Quiet's functions, at a fixed place.
const CPP = (name) => name.replace(/\(/g, '\\28').replace(/\)/g, '\\29').replace(/ /g, '\\20').replace(/\*/g, '\\2a');
const VIRTUAL = String.raw`(module
  (type $vi (func (param i32)))
  (type $ii (func (param i32) (result i32)))
  (import "env" "qor_web_sleep" (func $qor_web_sleep (param i32)))
  (memory 1)
  (table 8 8 funcref)
  (elem (i32.const 1) $${CPP('Quiet::see()')} $${CPP('Waiting::see()')} $waits_vi $${CPP('Quiet::~Quiet()')})
  (data (i32.const 1040) "\00\00\00\00\00\04\00\00\04\00\00\00\01\00\00\00")
  (data (i32.const 1056) "\00\00\00\00\08\04\00\00\04\00\00\00\02\00\00\00")
  (data (i32.const 1072) "\04\00\00\00\01\00\00\00")
  (data (i32.const 1088) "\18\04\00\00")
  (func $${CPP('Quiet::see()')} (param i32) (result i32) (i32.const 0))
  (func $${CPP('Waiting::see()')} (param i32) (result i32) (call $qor_web_sleep (i32.const 1)) (i32.const 0))
  (func $waits_vi (param i32) (call $qor_web_sleep (local.get 0)))
  (func $${CPP('Quiet::~Quiet()')} (param i32))
  (func $${CPP('destroy(Quiet*)')} (param $o i32)
    (call_indirect (type $vi) (local.get $o) (i32.load (i32.load (local.get $o)))))
  (func $destroy_c (param $o i32)
    (call_indirect (type $vi) (local.get $o) (i32.load (i32.load (local.get $o)))))
  (func $${CPP('see(Quiet*)')} (param $o i32) (result i32)
    (call_indirect (type $ii) (local.get $o) (i32.load offset=4 (i32.load (local.get $o)))))
  (func $${CPP('see_later(Quiet*)')} (param $o i32) (result i32) (local $f i32)
    (local.set $f (i32.load offset=4 (i32.load (local.get $o))))
    (call_indirect (type $ii) (local.get $o) (local.get $f)))
  (func $${CPP('destroy_kept()')}
    (call_indirect (type $vi) (i32.const 0) (i32.load (i32.load (i32.const 1088)))))
  (func $${CPP('destroy_at(Quiet*)')} (param $o i32)
    (call_indirect (type $vi) (local.get $o) (i32.load (i32.load offset=8 (local.get $o)))))
  (func $${CPP('hooks(Hooks const*)')} (param $o i32)
    (call_indirect (type $vi) (i32.const 0) (i32.load (i32.load (local.get $o)))))
  (func $${CPP('destroy_other(Quiet*, Quiet*)')} (param $o i32) (param $p i32) (local $f i32)
    (local.set $f (i32.load (i32.load (local.get $o))))
    (local.set $o (local.get $p))
    (call_indirect (type $vi) (local.get $o) (local.get $f)))
  (func $main (export "main")
    (call $${CPP('hooks(Hooks const*)')} (i32.const 64))
    (call $${CPP('destroy_other(Quiet*, Quiet*)')} (i32.const 64) (i32.const 72))
    (call $${CPP('destroy(Quiet*)')} (i32.const 64)) (call $destroy_c (i32.const 64))
    (drop (call $${CPP('see(Quiet*)')} (i32.const 64))) (drop (call $${CPP('see_later(Quiet*)')} (i32.const 64)))
    (call $${CPP('destroy_kept()')}) (call $${CPP('destroy_at(Quiet*)')} (i32.const 64))))`;
const VIRTUAL_MAP = ['    Addr      Off     Size Out     In      Symbol',
  ...[[1024, 8, '_ZTI5Quiet'], [1032, 8, '_ZTI7Waiting'], [1040, 16, '_ZTV5Quiet'], [1056, 16, '_ZTV7Waiting'],
    [1072, 8, '_ZTV4Bare'], [1088, 4, 'kept']]
    .map(([a, n, name]) => `     ${a.toString(16)}        0        ${n.toString(16)}         x.o:(.rodata.${name})`)].join('\n');

test('a C++ virtual call reaches the functions of its slot in the vtables, other pointer calls every function of the type', () => {
  withDir((dir) => {
    const {needed} = wp.waitCallers(read(build(dir, VIRTUAL)), RUNTIME_JS, VIRTUAL_MAP, ['qor_web_sleep']);
    const cases = {
      // Slot 0 holds ~Quiet in every vtable, which does not wait; the
      // waiting function of the same type is in none.
      'destroy(Quiet*)': false,
      // Slot 4 holds Waiting::see in Waiting's vtable, also when the
      // function is kept in a local before the call.
      'see(Quiet*)': true, 'see_later(Quiet*)': true,
      // The same load in C code, from an object at a fixed place, or from
      // a word that is not the object's first: every function of the type.
      destroy_c: true, 'destroy_kept()': true, 'destroy_at(Quiet*)': true,
      // A function pointer in a struct the object points to, called
      // without the object; a slot of one object called on another.
      'hooks(Hooks const*)': true, 'destroy_other(Quiet*, Quiet*)': true,
      'Quiet::see()': false, 'Quiet::~Quiet()': false, 'Waiting::see()': true,
    };
    for (const [name, listed] of Object.entries(cases)) assert.strictEqual(needed.has(name), listed, name);
  });
});

test('an expected wait whose JavaScript does not suspend fails the list instead of leaving it short', () => {
  withDir((dir) => {
    const mod = read(build(dir, PROGRAM));
    assert.throws(() => wp.waitCallers(mod, JS, MAP, ['qor_web_sleep', 'qor_web_now']), /qor_web_now/);
    assert.throws(() => wp.waitCallers(mod, JS.replace(/Asyncify\.handleSleep/g, 'run'), MAP, ['qor_web_sleep']),
      /qor_web_sleep/);
  });
});

// C++ names as the program's have them: spaces, commas, brackets, dots,
// an operator's <, a clone's suffix. The list written for them must make
// Asyncify (emcc reads '.', '#' and '?' in it as other characters, and
// binaryen splits it at commas outside brackets) instrument every one.
const NAMES = {
  direct: 'plat::web::\\28anonymous\\20namespace\\29::Events::wait\\28long\\20long\\2c\\20bool\\29',
  via_place: 'std::__2::basic_string<char\\2c\\20std::char_traits<char>>::append\\28char\\20const*\\2c\\20unsigned\\20long\\29',
  waits: 'operator<\\28Card\\20const&\\2c\\20Card\\20const&\\29',
  via_set_place: 'dos::printf\\28char\\20const*\\2c\\20...\\29',
  shared_wait: 'take\\28int\\29.1',
  thunk_wait: 'a#b?c',
  loops: 'std::__2::vector<int>::operator->\\28\\29\\20const',
};
const emccReads = (entry) => entry.replace(/\./g, ' ').replace(/#/g, '&').replace(/\?/g, ',');

test('the list written for C++ names makes Asyncify instrument each of them, and the check sees one left out', () => {
  withDir((dir) => {
    let text = PROGRAM;
    for (const [from, to] of Object.entries(NAMES)) text = text.replace(new RegExp(`\\$${from}\\b`, 'g'), '$' + to);
    const wasm = build(dir, text);
    const {needed} = wp.waitCallers(read(wasm), JS, MAP, ['qor_web_sleep']);
    for (const n of Object.values(NAMES)) assert.ok(needed.has(wp.unescapeName(n)), n);
    const instrument = (names) => {
      const out = path.join(dir, 'out.wasm');
      const list = [...new Set(names.map(wp.listEntry))].map(emccReads).join(',');
      execFileSync('wasm-opt', ['-g', wasm, '-o', out, '--asyncify',
        '--pass-arg=asyncify-imports@env.qor_web_sleep,env.fd_sync,env.invoke_*',
        `--pass-arg=asyncify-onlylist@${list}`], {stdio: ['ignore', 'ignore', 'pipe']});
      return wp.instrumented(read(out));
    };
    const all = instrument([...needed]);
    for (const n of needed) assert.ok(all.has(n), `${n} is not instrumented`);
    const left = wp.unescapeName(NAMES.via_place);
    const short = instrument([...needed].filter((n) => n !== left));
    assert.ok(!short.has(left));
  });
});

test('the names go, the code stays', () => {
  withDir((dir) => {
    const wasm = build(dir, PROGRAM);
    const bytes = fs.readFileSync(wasm);
    const stripped = wp.stripNames(bytes);
    assert.ok(stripped.length < bytes.length);
    assert.ok(!stripped.includes(Buffer.from('via_drawing_place')));
    fs.writeFileSync(wasm, stripped);
    const text = execFileSync('wasm-dis', [wasm], {encoding: 'utf8'});
    assert.strictEqual((text.match(/^ \(func /gm) || []).length, read(build(dir, PROGRAM)).funcs.size);
  });
});
