// The page's time: a hidden tab runs no timers and goes on where it was when shown again, without
// making up the ticks it missed; a test clock that is not a whole number of milliseconds within
// the day is refused with a message, and the show runs on the real clock.
const { assert, openShow, canvasPng, simPng, differingPixels, runCases } = require('./lib');

const width = 320, height = 200;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const ticks = (page) => page.evaluate(() => zerpoTest.ticks());

runCases({
  async 'a hidden tab stops its timers and goes on when shown, without making up ticks'({ browser, url }) {
    const page = await openShow(browser, url, { width, height, clock: 3600000 });
    await page.waitForFunction(() => zerpoTest.ticks() > 5);
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.hidden);
    const hidden = await ticks(page);
    await sleep(1500); // 75 ticks of 20 ms
    assert.equal(await ticks(page), hidden, 'ticks ran while the tab was hidden');

    await page.bringToFront();
    await page.waitForFunction(() => !document.hidden);
    const shown = await ticks(page);
    assert.ok(shown - hidden < 30, `${shown - hidden} ticks at once on showing: the missed ones were made up`);
    await page.waitForFunction((n) => zerpoTest.ticks() > n + 5, {}, shown);
    assert.equal(await page.evaluate(() => zerpoTest.running()), true);
    assert.deepEqual(page.errors, []);
  },

  async 'a test clock that is not whole milliseconds within the day runs the real clock'({ browser, url }) {
    // Two shows on a fixed clock, however it was fixed, are alike tick for tick; on the real
    // clock they start from different seeds.
    for (const clock of ['abc', '', '1e20', 'Infinity', '4294967296', '86400000', '1.5']) {
      const pages = [await openShow(browser, url, { width, height, clock })];
      await sleep(5);
      pages.push(await openShow(browser, url, { width, height, clock }));
      const counts = await Promise.all(pages.map((page) => page.evaluate(() => zerpoTest.pause())));
      const most = Math.max(...counts);
      const frames = [];
      for (const [i, page] of pages.entries()) {
        await page.evaluate((n) => zerpoTest.tick(n), most - counts[i]);
        frames.push(await canvasPng(page));
        assert.equal(page.errors.length, 1, `?test-clock=${clock}: ${JSON.stringify(page.errors)}`);
        assert.ok(page.errors[0].includes(`?test-clock=${clock} is not a whole number`),
                  page.errors[0]);
        await page.close();
      }
      assert.ok(differingPixels(...frames) > 0, `?test-clock=${clock} fixed the clock`);
    }
    // The last millisecond of the day is a clock.
    const last = 86399999;
    const page = await openShow(browser, url, { width, height, clock: last });
    const n = await page.evaluate(() => zerpoTest.pause());
    assert.equal(differingPixels(await canvasPng(page), simPng([`create ${width} ${height} ${last}`, `tick ${n}`])), 0);
    assert.deepEqual(page.errors, []);
  },

  async 'the show refuses such a clock itself, whoever calls it'({ browser, url }) {
    const page = await openShow(browser, url, { width, height, clock: 0 });
    const fixed = await page.evaluate(() => [NaN, Infinity, -Infinity, 1e20, 4294967296, 86400000, 1.5, -1, -0.5, 0, 86399999]
      .map((ms) => [String(ms), _zerpo_fix_clock(ms)]));
    assert.deepEqual(fixed, [['NaN', 0], ['Infinity', 0], ['-Infinity', 0], ['100000000000000000000', 0],
                             ['4294967296', 0], ['86400000', 0], ['1.5', 0], ['-1', 0], ['-0.5', 0], ['0', 1],
                             ['86399999', 1]]);
    assert.deepEqual(page.errors, []);
  },
});
