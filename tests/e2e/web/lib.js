// Shared by the web page's tests: a static server for the built site, Debian's Chromium or Firefox
// ESR (ZERPO_BROWSER=chromium or firefox) driven through puppeteer-core, zerpo-sim's record and
// frames for the same scene, and pixel comparison.
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// Serves the site's files on 127.0.0.1 at a free port; `requests` records every path asked for.
// A handler in `routes` under a path answers for that file instead: (res, file) => ...
async function serve(siteDir) {
  const requests = [];
  const routes = {};
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    requests.push(name);
    const file = path.join(siteDir, name === '/' ? 'index.html' : name);
    if (routes[name]) {
      routes[name](res, file);
      return;
    }
    if (!file.startsWith(siteDir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    res.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, requests, routes, close: () => server.close() };
}

const browserName = process.env.ZERPO_BROWSER || 'chromium';
if (!['chromium', 'firefox'].includes(browserName)) throw new Error(`ZERPO_BROWSER=${browserName}: chromium or firefox`);

// The browser under test. `noWasm` turns WebAssembly off, `noJavaScript` all scripts;
// `reducedMotion` makes the system ask for less motion. Firefox keeps file:// pages to their own
// file, as it does for its users (puppeteer's own profile lets them read their folder).
async function launch({ noWasm = false, noJavaScript = false, reducedMotion = false } = {}) {
  if (browserName === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.ZERPO_FIREFOX || '/usr/bin/firefox-esr',
      headless: true,
      extraPrefsFirefox: {
        'security.fileuri.strict_origin_policy': true,
        ...(noWasm ? { 'javascript.options.wasm': false } : {}),
        ...(noJavaScript ? { 'javascript.enabled': false } : {}),
        ...(reducedMotion ? { 'ui.prefersReducedMotion': 1 } : {}),
      },
    });
  }
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'zerpo-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.ZERPO_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
           '--no-first-run', '--disable-sync',
           ...(noWasm ? ['--js-flags=--jitless'] : []),
           ...(noJavaScript ? ['--blink-settings=scriptEnabled=false'] : []),
           ...(reducedMotion ? ['--force-prefers-reduced-motion'] : [])],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return browser;
}

// A new page that records the errors it logs in page.errors.
async function newPage(browser) {
  const page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warn') page.errors.push(m.text()); });
  return page;
}

// Opens the page at the given size with the test clock; resolves once the show runs. Errors the
// page logs fail the test.
async function openShow(browser, url, { width, height, scale = 1, clock, hasTouch = false }) {
  const page = await newPage(browser);
  await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch });
  await page.goto(`${url}?test-clock=${encodeURIComponent(clock)}`);
  await page.waitForFunction(() => window.zerpoTest && window.zerpoTest.running(), { timeout: 10000 });
  return page;
}

// Runs zerpo-sim with the given commands; returns the dumps as objects.
function sim(commands) {
  const out = execFileSync(process.env.ZERPO_SIM, { input: commands.join('\n') + '\n', encoding: 'utf8' });
  return out.split('\n').filter((line) => line.startsWith('{')).map((line) => JSON.parse(line));
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zerpo-web-test-'));
process.on('exit', () => fs.rmSync(work, { recursive: true, force: true }));
let files = 0;

// The canvas as a PNG file (lossless, its device pixels).
async function canvasPng(page) {
  const data = await page.evaluate(() => document.getElementById('scene').toDataURL('image/png'));
  const file = path.join(work, `canvas-${++files}.png`);
  fs.writeFileSync(file, Buffer.from(data.split(',')[1], 'base64'));
  return file;
}

// zerpo-sim's frame after `commands`, as a PNG file.
function simPng(commands) {
  const file = path.join(work, `sim-${++files}.png`);
  sim([...commands, `frame ${file}`]);
  return file;
}

// The number of pixels that differ (ImageMagick); sizes must match.
function differingPixels(a, b) {
  const size = (f) => execFileSync('identify', ['-format', '%wx%h', f], { encoding: 'utf8' });
  assert.equal(size(a), size(b), `sizes of ${path.basename(a)} and ${path.basename(b)}`);
  try {
    return Number(execFileSync('compare', ['-metric', 'AE', a, b, 'null:'], { encoding: 'utf8', stdio: 'pipe' }) || 0);
  } catch (e) {
    return Number(String(e.stderr).trim()); // status 1: they differ, the count on standard error
  }
}

// The page's canvas equals zerpo-sim's frame after `commands`, pixel for pixel. On a difference
// both pictures are kept in ZERPO_WEB_SHOTS.
async function assertFrame(page, commands, what) {
  const shown = await canvasPng(page);
  const expected = simPng(commands);
  const differing = differingPixels(shown, expected);
  if (differing !== 0 && process.env.ZERPO_WEB_SHOTS) {
    fs.mkdirSync(process.env.ZERPO_WEB_SHOTS, { recursive: true });
    const stem = what.replace(/[^A-Za-z0-9]+/g, '-');
    fs.copyFileSync(shown, path.join(process.env.ZERPO_WEB_SHOTS, `${stem}-page.png`));
    fs.copyFileSync(expected, path.join(process.env.ZERPO_WEB_SHOTS, `${stem}-sim.png`));
  }
  assert.equal(differing, 0, `${what}: the canvas differs from zerpo-sim's frame in ${differing} pixels`);
}

// Keeps a screenshot of the page as `name`.png in ZERPO_WEB_SHOTS, to be looked at.
async function keepShot(page, name) {
  if (!process.env.ZERPO_WEB_SHOTS) return;
  fs.mkdirSync(process.env.ZERPO_WEB_SHOTS, { recursive: true });
  await page.screenshot({ path: path.join(process.env.ZERPO_WEB_SHOTS, `${name}.png`) });
}

// The sprite of that name in a dump.
function sprite(dump, name) {
  return dump.sprites.find((s) => s.name === name);
}

// Runs the named cases one after another, each in a fresh browser context of one browser (its own
// pages, storage and requests); reports each and sets the exit status. Words given on the command
// line run only the cases whose names hold them.
async function runCases(cases) {
  const only = process.argv.slice(2).join(' ');
  const server = await serve(process.env.ZERPO_WEB_SITE);
  const browser = await launch();
  let failed = 0;
  for (const [name, body] of Object.entries(cases)) {
    if (only && !name.includes(only)) continue;
    const context = await browser.createBrowserContext();
    server.requests.length = 0;
    for (const route of Object.keys(server.routes)) delete server.routes[route];
    try {
      await body({ browser: context, url: server.url, requests: server.requests, routes: server.routes });
      console.log(`ok - ${name}`);
    } catch (e) {
      failed++;
      console.log(`FAIL - ${name}\n${e.stack || e}`);
    } finally {
      await context.close();
    }
  }
  await browser.close();
  server.close();
  process.exitCode = failed ? 1 : 0;
}

module.exports = { assert, browserName, serve, launch, newPage, openShow, keepShot, sim, simPng, canvasPng, differingPixels, assertFrame, sprite, runCases };
