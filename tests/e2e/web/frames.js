// The page's frames against zerpo-sim's for the same size, scale, clock and tick count: after the
// ticks the browser's timers ran, and after more that the test drives (swimmers and clouds
// re-entering); the device pixel ratio is the scale, the canvas has the window's device pixels; the
// page asks for the site's own three files, each once, and nothing else.
const { assert, openShow, assertFrame, runCases } = require('./lib');

async function framesMatch({ browser, url, requests }, width, height, clock, scale = 1) {
  const page = await openShow(browser, url, { width, height, clock, scale });
  await new Promise((resolve) => setTimeout(resolve, 500));
  const ticks = await page.evaluate(() => zerpoTest.pause());
  assert.ok(ticks > 0, 'the timers ran no tick');
  const device = [Math.round(width * scale), Math.round(height * scale)];
  const create = [`scale ${scale}`, `create ${device[0]} ${device[1]} ${clock}`];
  const what = `${device[0]}x${device[1]} at scale ${scale}`;
  await assertFrame(page, [...create, `tick ${ticks}`], `${what} after ${ticks} ticks`);
  const more = await page.evaluate(() => zerpoTest.tick(700));
  assert.equal(more, ticks + 700);
  await assertFrame(page, [...create, `tick ${more}`], `${what} after ${more} ticks`);
  assert.deepEqual([...requests].sort(), ['/', '/zerpo.js', '/zerpo.wasm'], 'each file asked for once');
  assert.deepEqual(page.errors, []);
}

runCases({
  'a wide window at 12:34:56.789': (c) => framesMatch(c, 1024, 640, 45296789),
  'a window smaller than the design, odd sizes, at 23:59:59.999': (c) => framesMatch(c, 517, 389, 86399999),
  'device pixel ratio 2': (c) => framesMatch(c, 640, 400, 1000, 2),
  'device pixel ratio 1.25, odd sizes': (c) => framesMatch(c, 517, 389, 2000, 1.25),
});
