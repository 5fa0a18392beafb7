// Measures the web page (figures, not a test): the size of zerpo.wasm; the time to the first frame,
// from navigation start (as a visitor waits) and from the files being loaded; and the CPU the page
// takes per tick at 1920 x 1080 in the headless browser (ZERPO_BROWSER: chromium or firefox) with
// software rendering, against zerpo-sim running and composing the same frames.
// Run through scripts/measure-web, or: NODE_PATH=... ZERPO_WEB_SITE=... ZERPO_SIM=... node measure.js [SECONDS]
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { browserName, openShow, serve, launch } = require('./lib');

const seconds = Number(process.argv[2] || 20);
const width = 1920, height = 1080, clock = 45296789;
const hz = 100; // /proc's clock ticks per second on Linux

// User and system CPU (ms) of a process and all its descendants.
function treeCpuMs(root) {
  const stats = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const text = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
      const cmdline = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8');
      stats.push({ pid: Number(entry), ppid: Number(fields[1]), cpu: Number(fields[11]) + Number(fields[12]),
                   renderer: cmdline.includes('--type=renderer') || cmdline.includes('-isForBrowser') });
    } catch { /* gone meanwhile */ }
  }
  const inTree = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const s of stats) if (!inTree.has(s.pid) && inTree.has(s.ppid)) { inTree.add(s.pid); grew = true; }
  }
  const sum = (f) => stats.filter((s) => inTree.has(s.pid) && f(s)).reduce((a, s) => a + s.cpu, 0) * 1000 / hz;
  return { all: sum(() => true), renderer: sum((s) => s.renderer) };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// zerpo-sim's CPU (ms) for the commands, from the shell's account of its children.
function simCpuMs(commands) {
  const input = path.join(fs.mkdtempSync('/tmp/zerpo-measure-'), 'commands');
  fs.writeFileSync(input, commands.join('\n') + '\n');
  const out = execFileSync('bash', ['-c', '"$0" < "$1" > /dev/null; times', process.env.ZERPO_SIM, input],
                           { encoding: 'utf8' });
  fs.rmSync(path.dirname(input), { recursive: true });
  const [user, sys] = out.trim().split('\n')[1].split(/\s+/).map((t) => {
    const [, m, s] = t.match(/(\d+)m([\d.]+)s/);
    return (Number(m) * 60 + Number(s)) * 1000;
  });
  return user + sys;
}

(async () => {
  const site = process.env.ZERPO_WEB_SITE;
  const server = await serve(site);
  const wasmBytes = fs.statSync(path.join(site, 'zerpo.wasm')).size;
  console.log(`zerpo.wasm: ${wasmBytes} bytes (${(wasmBytes / 1024).toFixed(0)} KiB; limit 1024 KiB)`);
  console.log(`zerpo.js: ${fs.statSync(path.join(site, 'zerpo.js')).size} bytes, index.html: ${fs.statSync(path.join(site, 'index.html')).size} bytes`);

  const browser = await launch();
  const pid = browser.process().pid;

  // First frame: each load in a fresh context, so nothing comes from a cache; at ratio 2 the
  // pictures made for that scale are decoded too. Navigation start is the page's time 0.
  const ms = (list, i) => `${list[i].toFixed(0)} ms`;
  for (const scale of [1, 2]) {
    const loads = [];
    for (let i = 0; i < 5; ++i) {
      const context = await browser.createBrowserContext();
      const page = await openShow(context, server.url, { width, height, clock, scale });
      loads.push(await page.evaluate(() => {
        const files = performance.getEntriesByType('resource').filter((e) => /zerpo\.(js|wasm)$/.test(e.name));
        const mark = (name) => performance.getEntriesByName(name)[0].startTime;
        const frame = mark('zerpo-first-frame');
        const filesLoaded = Math.max(...files.map((e) => e.responseEnd));
        return { frame, afterFiles: frame - filesLoaded, asked: Math.max(...files.map((e) => e.startTime)),
                 filesLoaded, ready: mark('zerpo-runtime-ready'), made: mark('zerpo-scene-made'), composed: mark('zerpo-composed') };
      }));
      await context.close();
    }
    const sorted = (key) => loads.map((l) => l[key]).sort((a, b) => a - b);
    const [frame, afterFiles, asked] = [sorted('frame'), sorted('afterFiles'), sorted('asked')];
    const phases = ['asked', 'filesLoaded', 'ready', 'made', 'composed', 'frame'].map((key) => `${key} ${ms(sorted(key), 2)}`);
    console.log(`${browserName}, first frame at ${width}x${height}, ratio ${scale}, median and worst of 5 loads:`);
    console.log(`  from navigation start ${ms(frame, 2)}, worst ${ms(frame, 4)} (goal ${scale === 1 ? 300 : 500} ms); ` +
                `after the files loaded ${ms(afterFiles, 2)}, worst ${ms(afterFiles, 4)}; ` +
                `files asked for at ${ms(asked, 2)}`);
    console.log(`  phases from navigation start (medians): ${phases.join(', ')} ` +
                '(files asked for, files loaded, runtime ready, scene and pictures made, first frame composed, and put)');
  }

  // The browser's own cost with nothing to show.
  const blank = await browser.newPage();
  await blank.setViewport({ width, height });
  await blank.goto('about:blank');
  await sleep(2000);
  let before = treeCpuMs(pid);
  await sleep(seconds * 1000);
  let after = treeCpuMs(pid);
  const idlePerSecond = (after.all - before.all) / seconds;
  await blank.close();

  const context = await browser.createBrowserContext();
  const page = await openShow(context, server.url, { width, height, clock });
  await sleep(2000);
  before = treeCpuMs(pid);
  const ticksBefore = await page.evaluate(() => zerpoTest.ticks());
  await sleep(seconds * 1000);
  after = treeCpuMs(pid);
  const ticksEnd = await page.evaluate(() => zerpoTest.ticks());
  // Where the page's own time goes: the calls into the wasm, and putting the rectangles.
  const split = await page.evaluate(async (ms) => {
    const spent = { wasm: 0, put: 0 };
    const timed = (f, key) => function (...args) {
      const t = performance.now();
      try { return f.apply(this, args); } finally { spent[key] += performance.now() - t; }
    };
    for (const name of ['_zerpo_run_timers', '_zerpo_present']) window[name] = timed(window[name], 'wasm');
    const proto = CanvasRenderingContext2D.prototype;
    proto.putImageData = timed(proto.putImageData, 'put');
    const from = zerpoTest.ticks();
    await new Promise((resolve) => setTimeout(resolve, ms));
    const n = zerpoTest.ticks() - from;
    return { wasm: spent.wasm / n, put: spent.put / n };
  }, 5000);
  const ticksAfter = await page.evaluate(() => zerpoTest.pause());
  const ticks = ticksEnd - ticksBefore;
  const pageAll = after.all - before.all;
  const pageRenderer = after.renderer - before.renderer;
  await browser.close();
  server.close();

  // The same frames in zerpo-sim: the ticks the page ran before and during the window, each
  // composed; then the ticks alone, to show what composing adds.
  const frames = [`create ${width} ${height} ${clock}`];
  for (let i = 0; i < ticksAfter; ++i) frames.push('tick', 'compose');
  const simAll = simCpuMs(frames) * ticks / ticksAfter;
  const simTicks = simCpuMs([`create ${width} ${height} ${clock}`, `tick ${ticksAfter}`]) * ticks / ticksAfter;

  const perTick = (ms) => `${(ms / ticks).toFixed(3)} ms/tick`;
  console.log(`page at ${width}x${height}: ${ticks} ticks in ${seconds} s (${(ticks / seconds).toFixed(1)}/s)`);
  console.log(`  ${browserName}, all processes: ${pageAll.toFixed(0)} ms CPU = ${perTick(pageAll)} ` +
              `(${(pageAll / seconds / 10).toFixed(1)} % of one core); renderer alone ${perTick(pageRenderer)}`);
  console.log(`  of which the page's own calls: timers and composing in wasm ${split.wasm.toFixed(3)} ms/tick, ` +
              `putImageData ${split.put.toFixed(3)} ms/tick`);
  console.log(`  ${browserName} idle on about:blank: ${(idlePerSecond / 10).toFixed(1)} % of one core`);
  console.log(`zerpo-sim, the same ticks composed: ${simAll.toFixed(1)} ms CPU = ${perTick(simAll)} ` +
              `(ticks alone ${perTick(simTicks)})`);
  console.log(`ratio page / zerpo-sim: ${(pageAll / simAll).toFixed(0)}x (renderer alone ${(pageRenderer / simAll).toFixed(0)}x)`);
})().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
