// A change of the window's size re-places the clouds as in the other backends: the canvas after
// shrinking and growing equals zerpo-sim's frame after `resize`, and the show goes on from there.
const { assert, openShow, assertFrame, runCases } = require('./lib');

runCases({
  async 'shrinking and growing the window'({ browser, url }) {
    const clock = 30000000;
    const page = await openShow(browser, url, { width: 1024, height: 640, clock });
    const ticks = await page.evaluate(() => zerpoTest.pause());
    const script = [`create 1024 640 ${clock}`, `tick ${ticks}`];
    for (const [width, height] of [[800, 600], [1280, 720]]) {
      await page.setViewport({ width, height });
      await page.waitForFunction((w, h) => {
        const canvas = document.getElementById('scene');
        return canvas.width === w && canvas.height === h;
      }, {}, width, height);
      script.push(`resize ${width} ${height}`);
      await assertFrame(page, script, `resized to ${width}x${height}`);
      await page.evaluate(() => zerpoTest.tick(25));
      script.push('tick 25');
      await assertFrame(page, script, `25 ticks after the resize to ${width}x${height}`);
    }
    assert.equal(await page.evaluate(() => zerpoTest.running()), true);
    assert.deepEqual(page.errors, []);
  },
});
