// The functions of the program that can be on the stack while it waits:
// every function from which a call path reaches an import whose JavaScript
// suspends the program (Asyncify.handleSleep: the page's qor_web_sleep and
// qor_web_sync_storage, Emscripten's fd_sync). Asyncify instruments these
// alone (-sASYNCIFY_ONLY), which keeps the rest of the code as small and as
// fast as without it. A function missing from the list would break a wait
// at run time, so the list is derived from the program itself:
//
// - the program linked once without the instrumentation but with its
//   function names (wasm-dis prints it as text), its JavaScript (which
//   imports suspend) and the linker's map (where each data object lies);
// - the calls: direct ones; calls through a function pointer
//   (call_indirect) and the calls the exceptions make through JavaScript
//   (invoke_*, the table index first), which reach the table's functions
//   whose index the pointer can hold, or, where that cannot be told, every
//   function in the table of the call's type.
//
// The index a pointer can hold is told, and only then, when it is a
// constant; a parameter that every caller passes a known value (the table
// is never asked for the function); a local set only from such values; or
// a load from a fixed place in a data object whose address is never taken,
// whose values are its initial bytes and the known values stored there.
// Anything else stands for every function of the type, so no path is
// missed, but for two kinds of call in the C and C++ runtimes whose targets
// are the runtimes' own (RUNTIME_CALLS): a FILE's operations, type_info's
// virtual functions. The list may hold a function that never waits, which
// costs only its instrumentation.
//
//   node wait_paths.js list PROGRAM.wasm PROGRAM.js MAP LIST NEEDED WAIT...
//       LIST: the patterns for -sASYNCIFY_ONLY=@LIST; NEEDED: the names.
//       Each WAIT must be among the imports found to suspend.
//   node wait_paths.js check PROGRAM.wasm NEEDED
//       fails (and removes PROGRAM.wasm) unless every needed function is
//       instrumented in PROGRAM.wasm, linked with the list and its names
//   node wait_paths.js strip PROGRAM.wasm      drops the names
//   node wait_paths.js map MAP COMMAND...      runs the link, its map (the
//       linker's --print-map, on the standard output) into MAP; the link
//       names qor_instrument_nothing as the only function to instrument
// WASM_DIS names the disassembler (default: wasm-dis, from binaryen).
'use strict';
const fs = require('fs');
const {execFileSync, spawnSync} = require('child_process');

const TOP = null;  // a value set that cannot be told
const ZERO = new Set([0]);
const BUSY = 'busy';

// Names as wasm-dis prints them: characters outside an identifier's as \hh.
function unescapeName(s) {
  const bytes = [];
  for (let i = 0; i < s.length; ++i) {
    if (s[i] === '\\' && /^[0-9a-f]{2}$/i.test(s.substr(i + 1, 2))) {
      bytes.push(parseInt(s.substr(i + 1, 2), 16));
      i += 2;
    } else {
      bytes.push(...Buffer.from(s[i], 'utf8'));
    }
  }
  return Buffer.from(bytes).toString('utf8');
}

// A data segment's string: \hh, \t \n \r \" \' \\, the rest as it is.
function dataBytes(s) {
  const out = [];
  const named = {t: 9, n: 10, r: 13, '"': 34, "'": 39, '\\': 92};
  for (let i = 0; i < s.length; ++i) {
    if (s[i] !== '\\') {
      out.push(...Buffer.from(s[i], 'utf8'));
    } else if (/^[0-9a-f]{2}$/i.test(s.substr(i + 1, 2))) {
      out.push(parseInt(s.substr(i + 1, 2), 16));
      i += 2;
    } else {
      out.push(named[s[i + 1]]);
      i += 1;
    }
  }
  return Buffer.from(out);
}

const VALUE_TYPES = new Set(['i32', 'i64', 'f32', 'f64', 'v128', 'funcref', 'externref']);
// "i32 i64->f64" from a header's (param ...) and (result ...) lists.
// The parameters' names too, as wasm-dis gives them ($0, $1 ... or the
// names the module has for them).
function signatureOf(text) {
  const params = [], results = [], names = [];
  for (const m of text.matchAll(/\((param|result)([^()]*)\)/g)) {
    const words = m[2].trim().split(/\s+/);
    const types = words.filter((t) => VALUE_TYPES.has(t));
    if (m[1] === 'param') {
      const name = words.find((w) => w.startsWith('$'));
      types.forEach((t, k) => names.push(name && types.length === 1 ? name : `$${params.length + k}`));
    }
    (m[1] === 'param' ? params : results).push(...types);
  }
  return {sig: params.join(' ') + '->' + results.join(' '), params: names};
}

// invoke_vij and the like: the return type, then the parameters, a letter
// each (v: none, i: i32, j: i64, f: f32, d: f64).
const LETTERS = {i: 'i32', j: 'i64', f: 'f32', d: 'f64'};
function invokeSignature(name) {
  const m = /^(?:legalimport\$)?invoke_([vijfd]+)$/.exec(name);
  if (!m) return null;
  const [ret, ...params] = m[1];
  if (params.some((p) => !LETTERS[p]) || (ret !== 'v' && !LETTERS[ret])) return null;
  return params.map((p) => LETTERS[p]).join(' ') + '->' + (ret === 'v' ? '' : LETTERS[ret]);
}

// The text of wasm-dis: one expression a line, its operands on the lines
// below it, one level deeper; a node per expression.
function parseModule(text) {
  const mod = {types: new Map(), imports: new Map(), funcs: new Map(), table: [], exported: new Set(),
    data: [], globalInits: []};
  let cur = null;
  let stack = null;
  for (const line of text.split('\n')) {
    let m;
    if (cur) {
      if (/^  /.test(line)) {
        const body = line.trim();
        if (body.startsWith('(')) {
          const opens = (body.match(/\(/g) || []).length, closes = (body.match(/\)/g) || []).length;
          const [op, ...args] = body.slice(1).replace(/\)+$/, '').split(/\s+/);
          const node = {op, args, kids: []};
          if (op === 'local') continue;
          stack[stack.length - 1].kids.push(node);
          if (opens > closes) stack.push(node);
        } else {
          for (const c of body) if (c === ')' && stack.length > 1) stack.pop();
        }
        continue;
      }
      cur = null;
    }
    if ((m = /^ \(type (\$[^\s()]+) \(func(.*)\)\)\s*$/.exec(line))) {
      mod.types.set(m[1], signatureOf(m[2]).sig);
    } else if ((m = /^ \(import "([^"]*)" "([^"]*)" \(func (\$[^\s()]+)(.*)\)\)\s*$/.exec(line))) {
      mod.imports.set(unescapeName(m[3].slice(1)), {module: m[1], field: m[2], sig: signatureOf(m[4]).sig});
    } else if ((m = /^ \(func (\$[^\s()]+)(.*)$/.exec(line))) {
      const {sig, params} = signatureOf(m[2]);
      const t = /\(type (\$[^\s()]+)\)/.exec(m[2]);
      cur = {name: unescapeName(m[1].slice(1)), sig: t && mod.types.has(t[1]) ? mod.types.get(t[1]) : sig,
        params, body: {op: 'func', args: [], kids: []}};
      stack = [cur.body];
      mod.funcs.set(cur.name, cur);
    } else if ((m = /^ \(elem (?:\(table \$[^\s()]+\) )?\(i32\.const (\d+)\)(?: func)?((?: \$[^\s()]+)*)\)\s*$/.exec(line))) {
      m[2].trim().split(/\s+/).filter(Boolean)
        .forEach((n, k) => { mod.table[Number(m[1]) + k] = unescapeName(n.slice(1)); });
    } else if ((m = /^ \(export "[^"]*" \(func (\$[^\s()]+)\)\)\s*$/.exec(line))) {
      mod.exported.add(unescapeName(m[1].slice(1)));
    } else if ((m = /^ \(data (?:\$\S+ )?\(i32\.const (\d+)\) "(.*)"\)\s*$/.exec(line))) {
      mod.data.push({offset: Number(m[1]), bytes: dataBytes(m[2])});
    } else if ((m = /^ \(global \S+ (?:\(mut i32\)|i32) \(i32\.const (-?\d+)\)\)/.exec(line))) {
      mod.globalInits.push(Number(m[1]) >>> 0);
    }
  }
  return mod;
}

// The linker's map: where each input data segment lies (address and size,
// in hex), and its section's name, e.g.
// "  11cdd8   16c166   4   libc++abi.a(x.o):(.data.y)".
function parseMap(text) {
  const segs = [];
  for (const line of text.split('\n')) {
    const m = /^\s*([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)\s+\S.*:\((\.(?:data|bss|rodata|tdata|tbss)\b[^)]*)\)\s*$/.exec(line);
    if (m) segs.push({start: parseInt(m[1], 16), end: parseInt(m[1], 16) + parseInt(m[2], 16), name: m[3]});
  }
  segs.sort((a, b) => a.start - b.start);
  return segs;
}

function walk(node, visit, parent = null, index = 0) {
  visit(node, parent, index);
  node.kids.forEach((k, i) => walk(k, visit, node, i));
}

const MEMORY_OP = /^(i32|i64|f32|f64)\.(load|store)(8|16|32)?(_[su])?$/;
function memArgs(node) {
  let offset = 0;
  for (const a of node.args) if (a.startsWith('offset=')) offset = Number(a.slice(7));
  const m = MEMORY_OP.exec(node.op);
  const bytes = m[3] ? Number(m[3]) / 8 : m[1].endsWith('64') ? 8 : 4;
  return {offset, bytes, store: m[2] === 'store'};
}

class Analysis {
  constructor(mod, segs) {
    this.mod = mod;
    this.segs = segs;
    this.sigOf = (n) => (mod.funcs.has(n) ? mod.funcs.get(n).sig : mod.imports.has(n) ? mod.imports.get(n).sig : null);
    this.inTable = new Set(mod.table.filter(Boolean));
    // The direct calls to each function (caller, node), the stores at
    // fixed places, the data objects whose address is taken.
    this.callsTo = new Map();
    this.fixedStores = new Map();  // address -> [{func, value node}], or TOP once overlapped
    this.taken = new Set();         // data segments whose address is taken
    for (const f of mod.funcs.values()) {
      walk(f.body, (node, parent, index) => {
        if (node.op === 'call') {
          const t = unescapeName(node.args[0].slice(1));
          if (!this.callsTo.has(t)) this.callsTo.set(t, []);
          this.callsTo.get(t).push({func: f.name, node});
        } else if (MEMORY_OP.test(node.op)) {
          const {offset, bytes, store} = memArgs(node);
          const base = node.kids[0];
          if (base && base.op === 'i32.const') {
            const at = (Number(base.args[0]) + offset) >>> 0;
            if (store) this.noteStore(at, bytes, f.name, node.kids[1]);
          } else {
            this.take(offset);
          }
        } else if (node.op === 'i32.const') {
          const direct = parent && MEMORY_OP.test(parent.op) && index === 0;
          if (!direct) this.take(Number(node.args[0]) >>> 0);
        }
      });
    }
    // An address in the initial data or in a global takes its object too.
    mod.data.sort((a, b) => a.offset - b.offset);
    for (const d of mod.data) {
      for (let at = d.offset - 3; at < d.offset + d.bytes.length; ++at) this.take(this.initialWord(at));
    }
    for (const g of mod.globalInits) this.take(g);
    this.memo = new Map();
    this.flows = new Map();
    this.defFlows = new Map();
    // Where the virtual pointers of C++ objects point: in each vtable (the
    // map's _ZTV and _ZTC objects), the word after each pointer to a
    // type_info object (_ZTI), where the functions of that class's group
    // begin; in a vtable without one (no type information), every word.
    const typeInfos = new Set(segs.filter((s) => /\._ZTI/.test(s.name || '')).map((s) => s.start));
    this.vptrs = [];
    for (const s of segs.filter((t) => /\._ZT[VC]/.test(t.name || ''))) {
      const found = [];
      for (let at = s.start; at + 4 <= s.end; at += 4) if (typeInfos.has(this.initialWord(at))) found.push(at + 4);
      if (!found.length) for (let at = s.start; at < s.end; at += 4) found.push(at);
      for (const p of found) this.vptrs.push({at: p, end: s.end});
    }
  }

  // The functions a C++ virtual call through the slot at byte `slot` of a
  // virtual table can reach: that slot's word in every vtable group.
  slotValues(slot) {
    return this.cached(`slot ${slot}`, () => {
      const out = new Set();
      for (const v of this.vptrs) if (v.at + slot + 4 <= v.end) out.add(this.initialWord(v.at + slot));
      return out.size > MAX_VALUES ? TOP : out;
    });
  }

  segmentOf(at) {
    let lo = 0, hi = this.segs.length - 1;
    while (lo <= hi) {
      const mid = (lo + hi) >> 1, s = this.segs[mid];
      if (at < s.start) hi = mid - 1;
      else if (at >= s.end) lo = mid + 1;
      else return s;
    }
    return null;
  }

  take(at) {
    const s = this.segmentOf(at);
    if (s) this.taken.add(s);
  }

  // Stores at a fixed place: a whole i32 at `at` keeps its value; any other
  // store over those bytes leaves the place's value unknown.
  noteStore(at, bytes, func, value) {
    for (let a = at - 3; a < at + bytes; ++a) {
      const exact = a === at && bytes === 4;
      if (!exact && a + 4 > at && a < at + bytes) this.fixedStores.set(a, TOP);
    }
    if (bytes === 4) {
      const list = this.fixedStores.has(at) ? this.fixedStores.get(at) : [];
      if (list !== TOP) {
        list.push({func, value});
        this.fixedStores.set(at, list);
      }
    }
  }

  // The initial memory, a byte at a time: the data segments, zero elsewhere
  // (a segment may end inside a word whose last bytes are zero).
  byteAt(at) {
    const data = this.mod.data;
    let lo = 0, hi = data.length - 1;
    while (lo <= hi) {
      const mid = (lo + hi) >> 1, d = data[mid];
      if (at < d.offset) hi = mid - 1;
      else if (at >= d.offset + d.bytes.length) lo = mid + 1;
      else return d.bytes[at - d.offset];
    }
    return 0;
  }

  initialWord(at) {
    return (this.byteAt(at) | (this.byteAt(at + 1) << 8) | (this.byteAt(at + 2) << 16) | (this.byteAt(at + 3) << 24)) >>> 0;
  }

  // The values an i32 expression of function `func` can have where it is
  // evaluated, or TOP: from the function's flow, below.
  values(node, func) {
    const flow = this.flowOf(func);
    if (flow === BUSY || !flow.has(node)) return TOP;
    return flow.get(node);
  }

  cached(key, compute) {
    if (this.memo.has(key)) return this.memo.get(key);
    this.memo.set(key, TOP);  // a cycle tells nothing
    const v = compute();
    this.memo.set(key, v);
    return v;
  }

  // A parameter: what every direct caller passes, if the function has no
  // callers the analysis cannot see (the table's, JavaScript's).
  paramValues(func, index) {
    return this.cached(`param ${func} ${index}`, () => {
      if (this.inTable.has(func) || this.mod.exported.has(func)) return TOP;
      return union((this.callsTo.get(func) || []).map((c) => this.values(c.node.kids[index], c.func)));
    });
  }

  placeValues(at) {
    return this.cached(`place ${at}`, () => {
      const seg = this.segmentOf(at);
      if (!seg || this.taken.has(seg)) return TOP;
      const stores = this.fixedStores.has(at) ? this.fixedStores.get(at) : [];
      if (stores === TOP) return TOP;
      return union([new Set([this.initialWord(at)]), ...stores.map((s) => this.values(s.value, s.func))]);
    });
  }

  // The value sets of a function's i32 expressions, by an abstract run of
  // its body: each local holds the values that can reach it along the
  // paths of the structured control flow (loops run to a fixed point).
  //
  // With `defs`, the same run tells instead, at each local.get, which
  // local.set or local.tee (or the function's entry) may have given the
  // local its value there: the definitions that reach it.
  flowOf(func, defs = false) {
    const flows = defs ? this.defFlows : this.flows;
    if (flows.has(func)) return flows.get(func);
    flows.set(func, BUSY);
    const f = this.mod.funcs.get(func);
    const record = new Map();
    const initial = (local) => {
      if (defs) return new Set([`entry ${local}`]);
      const param = f.params.indexOf(local);
      return param >= 0 ? this.paramValues(func, param) : ZERO;  // a local starts at zero
    };
    const get = (env, local) => (env.has(local) ? env.get(local) : initial(local));
    const join = (a, b) => {
      if (!a) return b && new Map(b);
      if (!b) return new Map(a);
      const out = new Map();
      for (const k of new Set([...a.keys(), ...b.keys()])) out.set(k, union([get(a, k), get(b, k)]));
      return out;
    };
    const same = (a, b) => {
      if (!a || !b) return a === b;
      for (const k of new Set([...a.keys(), ...b.keys()])) if (!sameSet(get(a, k), get(b, k))) return false;
      return true;
    };
    const labels = [];
    const branch = (env, label) => {
      for (let i = labels.length - 1; i >= 0; --i) {
        if (labels[i].name === label) {
          labels[i].envs.push(env && new Map(env));
          return;
        }
      }
      throw new Error(`a branch to ${label} outside its block in ${func}`);
    };
    let env = new Map();
    const ev = (node) => {
      if (!env) return TOP;
      let v = TOP;
      const label = node.args[0] && node.args[0].startsWith('$') ? node.args[0] : null;
      switch (node.op) {
        case 'i32.const':
          v = new Set([Number(node.args[0]) >>> 0]);
          break;
        case 'local.get':
          v = get(env, node.args[0]);
          break;
        case 'local.set':
        case 'local.tee': {
          const x = ev(node.kids[0]);
          if (env) env.set(node.args[0], defs ? new Set([node]) : x);
          if (node.op === 'local.tee' && !defs) v = x;
          break;
        }
        case 'i32.load':
          node.kids.forEach(ev);
          if (node.kids[0].op === 'i32.const' && !defs) {
            v = this.placeValues((Number(node.kids[0].args[0]) + memArgs(node).offset) >>> 0);
          }
          break;
        case 'select': {
          const a = ev(node.kids[0]), b = ev(node.kids[1]);
          ev(node.kids[2]);
          if (!defs) v = union([a, b]);
          break;
        }
        case 'block': {
          labels.push({name: label, envs: []});
          node.kids.forEach(ev);
          const out = labels.pop();
          for (const e of out.envs) env = join(env, e);
          break;
        }
        case 'loop': {
          let entry = env;
          for (let round = 0; ; ++round) {
            labels.push({name: label, envs: []});
            env = new Map(entry);
            node.kids.forEach(ev);
            const back = labels.pop().envs;
            let next = entry;
            for (const e of back) next = join(next, e);
            if (same(next, entry)) break;
            entry = next;
            if (round > 50) for (const k of entry.keys()) entry.set(k, TOP);
          }
          break;
        }
        case 'if': {
          ev(node.kids[0]);
          const before = env;
          env = before && new Map(before);
          ev(node.kids[1]);
          const then = env;
          env = before && new Map(before);
          if (node.kids[2]) ev(node.kids[2]);
          env = join(then, env);
          break;
        }
        case 'br':
          node.kids.forEach(ev);
          branch(env, label);
          env = null;
          break;
        case 'br_if':
          node.kids.forEach(ev);
          branch(env, label);
          break;
        case 'br_table':
          node.kids.forEach(ev);
          for (const l of node.args) if (l.startsWith('$')) branch(env, l);
          env = null;
          break;
        case 'return':
        case 'unreachable':
          node.kids.forEach(ev);
          env = null;
          break;
        default:
          node.kids.forEach(ev);
      }
      record.set(node, record.has(node) ? union([record.get(node), v]) : v);
      return v;
    };
    labels.push({name: null, envs: []});
    f.body.kids.forEach(ev);
    flows.set(func, record);
    return record;
  }

  // The slot of the vtable a pointer call takes its function from, when it
  // is a C++ virtual call, else null. In a function compiled from C++ (its
  // name, demangled, carries its parameters), a virtual call takes its
  // function at a constant offset (the slot) from the virtual pointer,
  // which it loads from the start of the object, and passes the object as
  // `this`, its first argument (its second when the result is returned
  // through memory): the index is such a load, directly or through a local
  // set only from such loads, from a local that holds the very object
  // passed, the same definitions of that local reaching both. A function
  // pointer kept in a struct the object points to is called without the
  // object, and any other pointer call stands for every function of its
  // type. (A base with a vtable of its own lies at its subobject's start,
  // to which the call first moves `this`.)
  virtualSlot(indexNode, thisArgs, func) {
    if (!func.includes('(')) return null;
    const dr = this.flowOf(func, true);
    if (dr === BUSY) return null;
    const loads = [];
    if (indexNode.op === 'local.get') {
      const d = dr.get(indexNode);
      if (!d || d === TOP) return null;
      for (const def of d) {
        if (typeof def === 'string') return null;  // the entry: a parameter, or zero
        loads.push(def.kids[0]);
      }
    } else {
      loads.push(indexNode);
    }
    let slot = null;
    for (const load of loads) {
      const vptr = load && load.op === 'i32.load' ? load.kids[0] : null;
      const obj = vptr && vptr.op === 'i32.load' && memArgs(vptr).offset === 0 ? vptr.kids[0] : null;
      if (!obj || (obj.op !== 'local.get' && obj.op !== 'local.tee')) return null;
      const k = memArgs(load).offset;
      if (slot !== null && k !== slot) return null;
      slot = k;
      const objDefs = obj.op === 'local.tee' ? new Set([obj]) : dr.get(obj);
      const passed = thisArgs.some((t) => t && t.op === 'local.get' && t.args[0] === obj.args[0] &&
        dr.get(t) && dr.get(t) !== TOP && objDefs && objDefs !== TOP && sameSet(dr.get(t), objDefs));
      if (!passed) return null;
    }
    return slot;
  }

  // The table functions a pointer call can reach; `thisArgs`, the call's
  // first two arguments.
  targets(indexNode, func, sig, thisArgs = []) {
    const slot = this.virtualSlot(indexNode, thisArgs, func);
    const vs = slot !== null ? this.slotValues(slot) : this.values(indexNode, func);
    const out = [];
    if (vs === TOP) {
      const known = this.runtimeCall(indexNode, func);
      for (const n of this.inTable) if (this.sigOf(n) === sig && (!known || known.test(n))) out.push(n);
    } else {
      for (const v of vs) {
        const n = this.mod.table[v];
        if (n && this.sigOf(n) === sig) out.push(n);
      }
    }
    return out;
  }

  // The targets a pointer call of the runtime libraries can have (a
  // pattern of names), or null if it is none of RUNTIME_CALLS.
  runtimeCall(indexNode, func) {
    for (const r of RUNTIME_CALLS) {
      if (!r.sites.test(func)) continue;
      if (r.unless && r.unless.some((n) => this.mod.funcs.has(n))) continue;
      if (r.loads && !(indexNode.op === 'i32.load' && r.loads.includes(memArgs(indexNode).offset))) continue;
      return r.targets;
    }
    return null;
  }

  // Every function with a call path to one of the imports `roots`.
  callersOf(roots) {
    const callers = new Map();
    const edge = (from, to) => {
      if (!callers.has(to)) callers.set(to, new Set());
      callers.get(to).add(from);
    };
    for (const f of this.mod.funcs.values()) {
      walk(f.body, (node) => {
        if (node.op === 'call') {
          const callee = unescapeName(node.args[0].slice(1));
          edge(f.name, callee);
          const sig = this.mod.imports.has(callee) && invokeSignature(callee);
          if (sig) for (const t of this.targets(node.kids[0], f.name, sig, node.kids.slice(1, 3))) edge(f.name, t);
        } else if (node.op === 'call_indirect') {
          const type = node.args[node.args.indexOf('(type') + 1];
          const sig = this.mod.types.get(type);
          if (!sig) throw new Error(`call_indirect of an unknown type in ${f.name}`);
          const args = node.kids.slice(0, -1).slice(0, 2);
          for (const target of this.targets(node.kids[node.kids.length - 1], f.name, sig, args)) edge(f.name, target);
        }
      });
    }
    const found = new Set();
    const todo = [...roots];
    while (todo.length) {
      for (const c of callers.get(todo.pop()) || []) {
        if (!found.has(c) && this.mod.funcs.has(c)) {
          found.add(c);
          todo.push(c);
        }
      }
    }
    return found;
  }
}

// At most this many values are told apart; more stand for any.
const MAX_VALUES = 64;

// Pointer calls of the C and C++ runtime libraries whose targets follow from
// what those libraries are, where the value of the pointer cannot be told.
// A name may carry the suffix the linker gives a second function of that
// name. Only the calls in the functions named are meant: the same load in
// the program's own code stands for every function of its type.
const RUNTIME_CALLS = [
  {
    // musl's stdio calls the operations a FILE holds (close, read, write,
    // seek: at 12, 32, 36 and 40 of the FILE): musl alone sets them, to its
    // own functions, except fopencookie, whose FILE calls the program's.
    sites: /^(fflush|fclose|fread|fwrite|fputs|fputc|putc|fgets|fgetc|getc|ungetc|setvbuf|fseeko|ftello|__fseeko_unlocked|__ftello_unlocked|__fwritex|__overflow|__uflow|__toread|__towrite|__stdio_exit|vfprintf|__vfprintf_internal|printf_core|fmt_fp|vfscanf|__vfscanf_internal)(\.\d+)?$/,
    loads: [12, 32, 36, 40],
    targets: /^(__stdio_(read|write|seek|close)|__stdout_write|sn_write|string_read|wrap_write|sw_write|ms_(write|seek|close)|wms_(write|seek|close)|m(read|write|seek|close))(\.\d+)?$/,
    unless: ['fopencookie'],
  },
  {
    // libc++abi's casts and catches call the virtual functions of type_info
    // objects, which only the compiler makes, and only of libc++abi's classes.
    sites: /^(__dynamic_cast|__cxa_can_catch|__cxa_is_pointer_type|__cxxabiv1::)/,
    targets: /^__cxxabiv1::/,
  },
];

function union(sets) {
  const out = new Set();
  for (const s of sets) {
    if (s === TOP) return TOP;
    for (const v of s) out.add(v);
  }
  return out.size > MAX_VALUES ? TOP : out;
}

function sameSet(a, b) {
  if (a === TOP || b === TOP) return a === b;
  if (a.size !== b.size) return false;
  for (const v of a) if (!b.has(v)) return false;
  return true;
}

// The imports whose JavaScript suspends the program: the functions that
// the import object (asmLibraryArg) gives under the import's name and that
// call Asyncify.handleSleep or Asyncify.handleAsync.
function suspendingImports(mod, js) {
  const acorn = require('acorn');
  const walkJs = require('acorn-walk');
  const ast = acorn.parse(js, {ecmaVersion: 'latest', allowReturnOutsideFunction: true});
  const suspends = new Set();
  let library = null;
  walkJs.full(ast, (node) => {
    if (node.type === 'FunctionDeclaration') {
      let found = false;
      walkJs.full(node.body, (n) => {
        if (n.type === 'MemberExpression' && n.object.type === 'Identifier' && n.object.name === 'Asyncify' &&
            ['handleSleep', 'handleAsync'].includes(n.property.name || n.property.value)) found = true;
      });
      if (found) suspends.add(node.id.name);
    } else if (node.type === 'VariableDeclarator' && node.id.name === 'asmLibraryArg' && node.init &&
               node.init.type === 'ObjectExpression') {
      library = node.init;
    }
  });
  if (!library) throw new Error('the JavaScript has no import object (asmLibraryArg)');
  const byField = new Map();
  for (const p of library.properties) {
    const key = p.key.type === 'Identifier' ? p.key.name : String(p.key.value);
    if (p.value.type === 'Identifier') byField.set(key, p.value.name);
  }
  const roots = [];
  for (const [name, imp] of mod.imports) if (suspends.has(byField.get(imp.field))) roots.push(name);
  return roots;
}

// A name as -sASYNCIFY_ONLY takes it from a file: emcc reads '.', '#' and
// '?' as ' ', '&' and ','; binaryen splits the list at commas outside
// brackets (counting < > as brackets too) and matches '*' as any text. A
// character that would be misread becomes '*', which matches it as well; an
// operator's < or > too; a name whose brackets still do not pair up is cut
// before its first bracket or comma, as a pattern that matches it among
// others.
function listEntry(name) {
  const open = '(<[{', close = ')>]}';
  const whole = (t) => {
    let depth = 0;
    for (const c of t) {
      if (open.includes(c)) ++depth;
      else if (close.includes(c)) --depth;
      else if (c === ',' && depth === 0) return false;
      if (depth < 0) return false;
    }
    return depth === 0;
  };
  let s = name.replace(/[.#?]/g, '*');
  if (whole(s)) return s;
  s = s.replace(/operator(<=>|<<=|>>=|<<|>>|<=|>=|->\*|->|<|>)/g, (m, op) => 'operator' + '*'.repeat(op.length));
  if (whole(s)) return s;
  return s.slice(0, s.search(/[,(<[{)>\]}]/)) + '*';
}

function disassemble(wasm) {
  return execFileSync(process.env.WASM_DIS || 'wasm-dis', [wasm], {maxBuffer: 1 << 30, encoding: 'utf8'});
}

function waitCallers(mod, js, mapText, waits) {
  const roots = suspendingImports(mod, js);
  const missing = waits.filter((w) => !roots.includes(w));
  if (missing.length) throw new Error(`no import ${missing.join(', ')} that suspends the program`);
  const segs = parseMap(mapText);
  if (!segs.length) throw new Error('the map lists no data');
  return {roots, needed: new Analysis(mod, segs).callersOf(roots)};
}

function writeList(wasm, js, map, list, needed, waits) {
  const mod = parseModule(disassemble(wasm));
  if (!mod.funcs.has('main') && !mod.funcs.has('__main_argc_argv')) {
    throw new Error(`${wasm} has no function named main: link it with --profiling-funcs`);
  }
  const r = waitCallers(mod, fs.readFileSync(js, 'utf8'), fs.readFileSync(map, 'utf8'), waits);
  if (!r.needed.has('main') && !r.needed.has('__main_argc_argv')) throw new Error('main reaches no wait');
  const names = [...r.needed].sort();
  fs.writeFileSync(list, [...new Set(names.map(listEntry))].join('\n') + '\n');
  fs.writeFileSync(needed, names.join('\n') + '\n');
  return {functions: mod.funcs.size, needed: names.length, roots: r.roots};
}

// The functions an Asyncify build instruments: those that read its state,
// the global that asyncify_start_unwind sets first.
function instrumented(mod) {
  const start = mod.funcs.get('asyncify_start_unwind');
  const set = start && start.body.kids.find((k) => k.op === 'global.set');
  if (!set) throw new Error('no asyncify_start_unwind: not an Asyncify build with names');
  const state = set.args[0];
  const out = new Set();
  for (const f of mod.funcs.values()) {
    if (f.name.startsWith('asyncify_')) continue;
    let reads = false;
    walk(f.body, (n) => { if (n.op === 'global.get' && n.args[0] === state) reads = true; });
    if (reads) out.add(f.name);
  }
  return out;
}

function checkProgram(wasm, neededFile) {
  const mod = parseModule(disassemble(wasm));
  const done = instrumented(mod);
  const needed = fs.readFileSync(neededFile, 'utf8').split('\n').filter(Boolean);
  const lost = needed.filter((n) => !done.has(n));
  if (lost.length) {
    throw new Error(`${lost.length} functions that can wait are not instrumented: ${lost.slice(0, 10).join('; ')}`);
  }
  return {instrumented: done.size, needed: needed.length};
}

// The module without its "name" section.
function stripNames(bytes) {
  const leb = (p) => {
    let r = 0, shift = 0, b;
    do {
      b = bytes[p++];
      r += (b & 0x7f) * 2 ** shift;
      shift += 7;
    } while (b & 0x80);
    return [r, p];
  };
  const parts = [bytes.subarray(0, 8)];
  for (let p = 8; p < bytes.length;) {
    const start = p;
    const [size, body] = leb(p + 1);
    const end = body + size;
    let keep = true;
    if (bytes[start] === 0) {
      const [len, at] = leb(body);
      keep = bytes.subarray(at, at + len).toString() !== 'name';
    }
    if (keep) parts.push(bytes.subarray(start, end));
    p = end;
  }
  return Buffer.concat(parts);
}

module.exports = {parseModule, parseMap, Analysis, suspendingImports, waitCallers, listEntry, instrumented,
  stripNames, unescapeName};

if (require.main === module) {
  const [cmd, ...a] = process.argv.slice(2);
  try {
    if (cmd === 'list' && a.length >= 6) {
      const r = writeList(a[0], a[1], a[2], a[3], a[4], a.slice(5));
      console.log(`wait_paths: ${r.needed} of ${r.functions} functions can be on the stack at a wait ` +
        `(${r.roots.join(', ')})`);
    } else if (cmd === 'check' && a.length === 2) {
      try {
        const r = checkProgram(a[0], a[1]);
        console.log(`wait_paths: the ${r.needed} functions that can wait are instrumented (${r.instrumented} in all)`);
      } catch (e) {
        // The program is linked again by the next build.
        fs.rmSync(a[0], {force: true});
        fs.rmSync(a[0].replace(/\.wasm$/, '.js'), {force: true});
        throw e;
      }
    } else if (cmd === 'strip' && a.length === 1) {
      fs.writeFileSync(a[0], stripNames(fs.readFileSync(a[0])));
    } else if (cmd === 'map' && a.length >= 2) {
      const r = spawnSync(a[1], a.slice(2), {stdio: ['inherit', 'pipe', 'pipe'], maxBuffer: 1 << 30});
      if (r.error) throw r.error;
      fs.writeFileSync(a[0], r.stdout);
      // The link without instrumentation names no function to instrument,
      // as it means to; binaryen's warning about that is left out.
      process.stderr.write(r.stderr.toString().split('\n')
        .filter((l) => !l.includes('qor_instrument_nothing')).join('\n'));
      process.exit(r.status === null ? 1 : r.status);
    } else {
      console.error('usage: wait_paths.js list WASM JS MAP LIST NEEDED WAIT... | check WASM NEEDED | ' +
        'strip WASM | map MAP COMMAND...');
      process.exit(2);
    }
  } catch (e) {
    console.error('wait_paths: ' + e.message);
    process.exit(1);
  }
}
