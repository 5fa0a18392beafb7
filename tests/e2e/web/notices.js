// When the show cannot run, the page says why: files that did not arrive whole, a browser without
// WebAssembly or its SIMD, JavaScript turned off; and a slow load says that it is loading.
// Screenshots of each notice go to ZERPO_WEB_SHOTS.
const fs = require('node:fs');
const { assert, launch, newPage, keepShot, runCases } = require('./lib');

// The notices on view, by id (the offer to start again among them), and their text.
const shown = (page) => page.evaluate(() => [...document.querySelectorAll('.notice, #ended')]
  .filter((e) => e.getClientRects().length > 0)
  .map((e) => `${e.id || e.parentElement.tagName.toLowerCase()}: ${e.innerText.replace(/\s+/g, ' ').trim()}`));

async function waitForNotice(page, id) {
  await page.waitForFunction((id) => !document.getElementById(id).hidden, { timeout: 10000 }, id)
    .catch(async () => assert.fail(`no "${id}" notice; on view: ${JSON.stringify(await shown(page))}`));
  const views = await shown(page);
  assert.equal(views.length, 1, `more than one notice: ${JSON.stringify(views)}`);
  return views[0];
}

const versions = 'Chrome and Edge 91, Firefox 89 and Safari 16.4 or later';

// A broken zerpo.wasm or zerpo.js, as a server might hand it out.
const wasmFile = (file) => fs.readFileSync(file);
const brokenFiles = {
  'zerpo.wasm missing': ['/zerpo.wasm', (res) => res.writeHead(404).end()],
  'zerpo.wasm a server error': ['/zerpo.wasm', (res) => res.writeHead(500).end('overloaded')],
  'zerpo.wasm cut short': ['/zerpo.wasm', (res, file) => {
    const bytes = wasmFile(file);
    res.writeHead(200, { 'Content-Type': 'application/wasm' }).end(bytes.subarray(0, bytes.length >> 1));
  }],
  // Only its header: a module that compiles and has nothing in it.
  'zerpo.wasm cut to 8 bytes': ['/zerpo.wasm', (res, file) => {
    res.writeHead(200, { 'Content-Type': 'application/wasm' }).end(wasmFile(file).subarray(0, 8));
  }],
  'zerpo.js missing': ['/zerpo.js', (res) => res.writeHead(404).end()],
  'zerpo.js cut short': ['/zerpo.js', (res, file) => {
    const text = fs.readFileSync(file);
    res.writeHead(200, { 'Content-Type': 'text/javascript' }).end(text.subarray(0, text.length >> 1));
  }],
};

runCases({
  async 'files that do not arrive whole: the files could not be loaded'({ browser, url, routes }) {
    for (const [what, [route, handler]] of Object.entries(brokenFiles)) {
      routes[route] = handler;
      const page = await newPage(browser);
      await page.setViewport({ width: 800, height: 500 });
      await page.goto(url);
      const text = await waitForNotice(page, 'load-failed');
      assert.match(text, /could not load its files/, what);
      await keepShot(page, `notice-${what.replace(/[^a-z0-9]+/g, '-')}`);
      assert.equal(await page.evaluate(() => typeof zerpoTest), 'undefined', `${what}: the show started`);
      await page.close();
      delete routes[route];
    }
  },

  async 'a browser without WebAssembly says so, and loads nothing more'({ url, requests }) {
    const browser = await launch({ noWasm: true });
    try {
      const page = await newPage(browser);
      await page.setViewport({ width: 800, height: 500 });
      await page.goto(url);
      const text = await waitForNotice(page, 'no-wasm');
      assert.match(text, /no WebAssembly/);
      assert.ok(text.includes(versions), text);
      await keepShot(page, 'notice-no-wasm');
      assert.deepEqual(requests, ['/'], 'files asked for');
      assert.deepEqual(page.errors, []);
    } finally {
      await browser.close();
    }
  },

  // Chromium always has SIMD; a browser without it rejects every module that uses a vector type.
  async 'a browser whose WebAssembly has no SIMD says so'({ browser, url, requests }) {
    const page = await newPage(browser);
    await page.evaluateOnNewDocument(() => {
      const validate = WebAssembly.validate;
      const simd = (bytes) => new Uint8Array(bytes.buffer || bytes).includes(0x7b);
      WebAssembly.validate = (bytes) => !simd(bytes) && validate(bytes);
      for (const name of ['compile', 'instantiate', 'instantiateStreaming', 'compileStreaming']) {
        WebAssembly[name] = () => Promise.reject(new WebAssembly.CompileError('SIMD unsupported'));
      }
    });
    await page.setViewport({ width: 800, height: 500 });
    await page.goto(url);
    const text = await waitForNotice(page, 'no-simd');
    assert.match(text, /has no SIMD/);
    assert.ok(text.includes(versions), text);
    await keepShot(page, 'notice-no-simd');
    assert.deepEqual(requests, ['/'], 'files asked for');
  },

  async 'with JavaScript off the page says that it needs it'({ browser, url }) {
    const page = await newPage(browser);
    await page.setJavaScriptEnabled(false);
    await page.setViewport({ width: 800, height: 500 });
    await page.goto(url);
    assert.deepEqual(await shown(page), ['noscript: Zerpo needs JavaScript. Turn it on for this page to see the show.']);
    await keepShot(page, 'notice-no-javascript');
  },

  async 'a slow load says that it is loading, and the notice goes when the show starts'({ browser, url, routes }) {
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    routes['/zerpo.wasm'] = (res, file) => held.then(() => {
      res.writeHead(200, { 'Content-Type': 'application/wasm' }).end(fs.readFileSync(file));
    });
    const page = await newPage(browser);
    await page.setViewport({ width: 800, height: 500 });
    await page.goto(`${url}?test-clock=3600000`, { waitUntil: 'domcontentloaded' });
    // It shows after a moment, not at once: a quick load never flashes it.
    await page.waitForFunction(() => getComputedStyle(document.getElementById('loading')).opacity === '1',
                               { timeout: 5000 });
    assert.deepEqual(await shown(page), ['loading: Loading Zerpo…']);
    await keepShot(page, 'notice-loading');
    release();
    await page.waitForFunction(() => window.zerpoTest && zerpoTest.running(), { timeout: 10000 });
    assert.deepEqual(await shown(page), []);
    assert.deepEqual(page.errors, []);
  },
});
