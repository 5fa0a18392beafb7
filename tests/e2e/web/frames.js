// The page's frames against zerpo-sim's for the same size, clock and tick count: after the ticks
// the browser's timers ran, and after more that the test drives (swimmers and clouds re-entering);
// the page loads nothing but the site's own three files.
const { assert, openShow, assertFrame, runCases } = require('./lib');

async function framesMatch({ browser, url, requests }, width, height, clock) {
  const page = await openShow(browser, url, { width, height, clock });
  await new Promise((resolve) => setTimeout(resolve, 500));
  const ticks = await page.evaluate(() => zerpoTest.pause());
  assert.ok(ticks > 0, 'the timers ran no tick');
  const create = `create ${width} ${height} ${clock}`;
  await assertFrame(page, [create, `tick ${ticks}`], `${width}x${height} after ${ticks} ticks`);
  const more = await page.evaluate(() => zerpoTest.tick(700));
  assert.equal(more, ticks + 700);
  await assertFrame(page, [create, `tick ${more}`], `${width}x${height} after ${more} ticks`);
  assert.deepEqual([...new Set(requests)].sort(), ['/', '/zerpo.js', '/zerpo.wasm']);
  assert.deepEqual(page.errors, []);
}

runCases({
  'a wide window at 12:34:56.789': (c) => framesMatch(c, 1024, 640, 45296789),
  'a window smaller than the design, odd sizes, at 23:59:59.999': (c) => framesMatch(c, 517, 389, 86399999),
});
