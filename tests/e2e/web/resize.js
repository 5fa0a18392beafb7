// A change of the window's size re-places the clouds as in the other backends: the canvas after
// shrinking and growing, and after a change of the device pixel ratio, equals zerpo-sim's frame
// after `resize` (and `scale`), and the show goes on from there.
const { assert, openShow, assertFrame, runCases } = require('./lib');

runCases({
  async 'shrinking and growing the window'({ browser, url }) {
    const clock = 30000000;
    const page = await openShow(browser, url, { width: 1024, height: 640, clock });
    const ticks = await page.evaluate(() => zerpoTest.pause());
    const script = [`create 1024 640 ${clock}`, `tick ${ticks}`];
    for (const [width, height, scale] of [[800, 600, 1], [1280, 720, 1], [700, 500, 2]]) {
      await page.setViewport({ width, height, deviceScaleFactor: scale });
      const device = [width * scale, height * scale];
      await page.waitForFunction((w, h) => {
        const canvas = document.getElementById('scene');
        return canvas.width === w && canvas.height === h;
      }, {}, ...device);
      if (scale !== 1) script.push(`scale ${scale}`);
      script.push(`resize ${device[0]} ${device[1]}`);
      const what = `${device[0]}x${device[1]} at scale ${scale}`;
      await assertFrame(page, script, `resized to ${what}`);
      await page.evaluate(() => zerpoTest.tick(25));
      script.push('tick 25');
      await assertFrame(page, script, `25 ticks after the resize to ${what}`);
    }
    assert.equal(await page.evaluate(() => zerpoTest.running()), true);
    assert.deepEqual(page.errors, []);
  },
});
