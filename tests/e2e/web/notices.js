// When the show cannot run, the page says why: files that did not arrive whole, a page opened from
// the file system, a browser without WebAssembly or its SIMD, JavaScript turned off; a slow load
// says that it is loading, and a download that stops says so; zerpo.wasm without its media type
// still runs. Screenshots of each notice go to ZERPO_WEB_SHOTS.
const fs = require('node:fs');
const { assert, browserName, launch, newPage, keepShot, runCases } = require('./lib');

// The notices on view, by id (the offer to start again among them), and their text.
const shown = (page) => page.evaluate(() => [...document.querySelectorAll('.notice, #ended')]
  .filter((e) => e.getClientRects().length > 0)
  .map((e) => `${e.id || e.parentElement.tagName.toLowerCase()}: ${e.innerText.replace(/\s+/g, ' ').trim()}`));

async function waitForNotice(page, id, timeout = 10000) {
  await page.waitForFunction((id) => !document.getElementById(id).hidden, { timeout }, id)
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

  async 'with JavaScript off the page says that it needs it'({ url }) {
    const browser = await launch({ noJavaScript: true });
    try {
      const page = await newPage(browser);
      await page.setViewport({ width: 800, height: 500 });
      await page.goto(url);
      assert.deepEqual(await shown(page), ['noscript: Zerpo needs JavaScript. Turn it on for this page to see the show.']);
      await keepShot(page, 'notice-no-javascript');
    } finally {
      await browser.close();
    }
  },

  // Both browsers keep a page opened from a file from reading zerpo.wasm; saying "reload" would not help.
  async 'opened from the file system, the page says to serve it over HTTP'({ browser }) {
    const page = await newPage(browser);
    await page.setViewport({ width: 800, height: 500 });
    await page.goto(`file://${process.env.ZERPO_WEB_SITE}/index.html`);
    const text = await waitForNotice(page, 'from-file');
    assert.match(text, /must be served over HTTP/);
    assert.match(text, /run scripts\/run-web/);
    await keepShot(page, `notice-from-file-${browserName}`);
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

  // Streaming compilation refuses a module served as anything else; the page compiles it whole then.
  async 'zerpo.wasm served without its media type still runs'({ browser, url, routes }) {
    routes['/zerpo.wasm'] = (res, file) => {
      res.writeHead(200, { 'Content-Type': 'application/octet-stream' }).end(fs.readFileSync(file));
    };
    const page = await newPage(browser);
    await page.setViewport({ width: 800, height: 500 });
    await page.goto(`${url}?test-clock=3600000`);
    await page.waitForFunction(() => window.zerpoTest && zerpoTest.running(), { timeout: 10000 })
      .catch(async () => assert.fail(`the show did not start; on view: ${JSON.stringify(await shown(page))}`));
    assert.deepEqual(page.errors, []);
  },

  // A download that stops, in the body of zerpo.wasm or before zerpo.js's first byte: after ten
  // seconds without progress the page says so; bytes that come after all start the show.
  async 'a download that stops says so, and the show starts if the bytes come again'({ browser, url, routes }) {
    let resume;
    const resumed = new Promise((resolve) => { resume = resolve; });
    routes['/zerpo.wasm'] = (res, file) => {
      const bytes = fs.readFileSync(file);
      res.writeHead(200, { 'Content-Type': 'application/wasm', 'Content-Length': bytes.length });
      res.write(bytes.subarray(0, bytes.length >> 2));
      resumed.then(() => res.end(bytes.subarray(bytes.length >> 2)));
    };
    const page = await newPage(browser);
    await page.setViewport({ width: 800, height: 500 });
    await page.goto(`${url}?test-clock=3600000`, { waitUntil: 'domcontentloaded' });
    const text = await waitForNotice(page, 'stalled', 15000);
    assert.match(text, /files stopped arriving/);
    assert.match(text, /Check the network connection, then reload the page/);
    await keepShot(page, 'notice-stalled');
    resume();
    await page.waitForFunction(() => window.zerpoTest && zerpoTest.running(), { timeout: 10000 });
    assert.deepEqual(await shown(page), []);
    assert.deepEqual(page.errors, []);
  },

  async 'zerpo.js that never answers: the download stopped'({ browser, url, routes }) {
    const held = [];
    routes['/zerpo.js'] = (res) => held.push(res);
    try {
      const page = await newPage(browser);
      await page.setViewport({ width: 800, height: 500 });
      await page.goto(url, { waitUntil: 'domcontentloaded' });
      assert.match(await waitForNotice(page, 'stalled', 15000), /files stopped arriving/);
    } finally {
      for (const res of held) res.destroy();
    }
  },
});
