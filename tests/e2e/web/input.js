// Input on the page as a screen saver takes it: keys end the show (not Tab or Shift+Tab, which move
// the focus, nor Enter on the focused full-screen button, nor a held key's repeats), leaving full
// screen and stopping the timers; so does leaving full screen by Escape or the browser's own means;
// a click, a tap, or Enter or Space on the offer that then has the focus starts a new show from a
// new seed; where the system asks for reduced motion the page opens on that offer;
// the first movement only stores, a second over a cloud does not end the show, one over the sky
// does; during a dash at midnight a click on the fish turns the sky navy.
const { assert, launch, newPage, openShow, assertFrame, keepShot, sim, sprite, runCases } = require('./lib');

const width = 1024, height = 640;

// The offer's lines as written (the heading's capitals are the style's) and whether it has the focus.
const offerView = (page) => page.evaluate(() => {
  const view = document.getElementById('ended');
  return {
    text: [...view.children].map((e) => e.textContent).join(' | '),
    heading: getComputedStyle(view.querySelector('h1')).textTransform,
    focused: document.activeElement === view,
  };
});

const state = (page) => page.evaluate(() => ({
  running: zerpoTest.running(),
  ticks: zerpoTest.ticks(),
  offered: !document.getElementById('ended').hidden,
  fullscreen: document.fullscreenElement !== null,
  pointerHidden: document.body.classList.contains('pointer-hidden'),
}));

// A point of the scene inside no sprite's box.
function skyPoint(dump, fromX) {
  for (let y = 20; y < height; y += 20) {
    for (let x = fromX; x < width; x += 20) {
      if (dump.sprites.every((s) => x < s.left || x >= s.left + s.width || y < s.top || y >= s.top + s.height)) {
        return [x, y];
      }
    }
  }
  throw new Error('no open sky');
}

async function catchFish({ browser, url }, scale) {
  const page = await openShow(browser, url, { width, height, clock: 0, scale });
  const ticks = await page.evaluate(() => zerpoTest.pause());
  await page.evaluate(() => { zerpoTest.timer2(); zerpoTest.tick(40); });
  const script = [`scale ${scale}`, `create ${width * scale} ${height * scale} 0`, `tick ${ticks}`, 'timer2 0', 'tick 40'];
  const [dump] = sim([...script, 'dump']);
  assert.equal(dump.DashState, 4, 'the first dash at midnight is dash 4');
  assert.equal((await state(page)).pointerHidden, false, 'the pointer is hidden during the dash');
  const fish = sprite(dump, 'ImgFish4');
  const at = [fish.left + (fish.width >> 1), fish.top + (fish.height >> 1)];

  await page.mouse.click(...at);
  const caught = await state(page);
  assert.equal(caught.running, true, 'the click ended the show');
  assert.equal(await page.evaluate(() => zerpoTest.color()), 0x000080, 'the sky is not navy');
  assert.equal(caught.pointerHidden, true, 'the pointer is shown after the catch');
  const device = at.map((v) => v * scale);
  await assertFrame(page, [...script, `move ${device[0]} ${device[1]}`, `down ${device[0]} ${device[1]}`,
                           `up ${device[0]} ${device[1]}`], `after the catch at scale ${scale}`);
  assert.deepEqual(page.errors, []);
}

runCases({
  async 'keys end the show, leave full screen and stop the timers; Tab does not; a click starts anew'({ browser, url }) {
    const page = await openShow(browser, url, { width, height, clock: 3600000 });
    // Tab moves the focus to the full-screen button; Enter there presses the button.
    await page.keyboard.press('Tab');
    assert.equal((await state(page)).running, true, 'Tab ended the show');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'fullscreen');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    assert.equal((await state(page)).running, true, 'Enter on the button ended the show');

    await page.keyboard.press('KeyA');
    await page.waitForFunction(() => document.fullscreenElement === null);
    const ended = await state(page);
    assert.deepEqual([ended.running, ended.offered], [false, true]);
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal((await state(page)).ticks, ended.ticks, 'the timers ran on after the end');

    // A click on the offer starts a new show: a new creation sequence, seeded from the clock now.
    await page.evaluate(() => zerpoTest.setClock(7654321));
    await page.mouse.click(300, 300);
    const restarted = await state(page);
    assert.deepEqual([restarted.running, restarted.offered], [true, false]);
    const ticks = await page.evaluate(() => zerpoTest.pause());
    await assertFrame(page, [`create ${width} ${height} 7654321`, `tick ${ticks}`], 'the new show');

    await page.keyboard.press('Escape');
    assert.equal((await state(page)).running, false, 'Escape did not end the show');
    assert.deepEqual(page.errors, []);
  },

  async 'the first movement only stores; a second over a cloud goes on, over the sky ends'({ browser, url }) {
    const clock = 50000000;
    const page = await openShow(browser, url, { width, height, clock });
    const ticks = await page.evaluate(() => zerpoTest.pause());
    const [dump] = sim([`create ${width} ${height} ${clock}`, `tick ${ticks}`, 'dump']);
    const cloud = sprite(dump, 'ImgCloud4');
    const over = [cloud.left + (cloud.width >> 1), cloud.top + (cloud.height >> 1)];
    assert.ok(over[0] > 0 && over[0] < width && over[1] > 0 && over[1] < height, `ImgCloud4 at ${over} is off the page`);
    const first = skyPoint(dump, 10);
    const second = skyPoint(dump, first[0] + 40);

    await page.mouse.move(...first);
    assert.equal((await state(page)).running, true, 'the first movement ended the show');
    await page.mouse.move(...over);
    assert.equal((await state(page)).running, true, 'a movement over a cloud ended the show');
    await page.mouse.move(...second);
    const ended = await state(page);
    assert.deepEqual([ended.running, ended.offered], [false, true], 'a second movement over the sky');
    assert.deepEqual(page.errors, []);
  },

  async 'after a key ends the show, Enter or Space on the focused offer starts it; held keys count once'({ browser, url }) {
    const page = await openShow(browser, url, { width, height, clock: 3600000 });
    const offer = () => offerView(page);
    await page.keyboard.press('KeyA');
    assert.equal((await state(page)).running, false);
    assert.deepEqual(await offer(), {
      focused: true,
      heading: 'uppercase',
      text: 'Zerpo | Click, or press Enter or Space, to start again | A key or a movement of the pointer ends the show.',
    });
    for (const key of ['Enter', ' ']) {
      // Held down: the repeats that follow the first keydown neither end nor start a show.
      await page.keyboard.down(key);
      assert.equal((await state(page)).running, true, `${key} on the offer did not start the show`);
      await page.keyboard.down(key);
      await page.keyboard.down(key);
      assert.equal((await state(page)).running, true, `${key} held down ended the show it started`);
      await page.keyboard.up(key);
      // The key that ends the show, held down, does not start the next.
      await page.keyboard.down(key);
      await page.keyboard.down(key);
      await page.keyboard.up(key);
      assert.deepEqual([(await state(page)).running, (await offer()).focused], [false, true], `${key} held in the show`);
    }
    assert.deepEqual(page.errors, []);
  },

  async 'Shift+Tab moves the focus without ending the show; Shift alone ends it'({ browser, url }) {
    const page = await openShow(browser, url, { width, height, clock: 3600000 });
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'fullscreen');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal((await state(page)).running, true, 'Shift+Tab on the full-screen button ended the show');
    assert.notEqual(await page.evaluate(() => document.activeElement.id), 'fullscreen', 'the focus stayed');
    await page.keyboard.down('Shift');
    assert.equal((await state(page)).running, true);
    await page.keyboard.up('Shift');
    assert.equal((await state(page)).running, false, 'Shift pressed and released alone did not end the show');
    assert.deepEqual(page.errors, []);
  },

  async 'on a touch screen the offer speaks of taps, and a tap starts again'({ browser, url }) {
    const clock = 50000000;
    const page = await openShow(browser, url, { width, height, clock, hasTouch: true });
    const n = await page.evaluate(() => zerpoTest.pause());
    const [dump] = sim([`create ${width} ${height} ${clock}`, `tick ${n}`, 'dump']);
    const from = skyPoint(dump, 10);
    const via = skyPoint(dump, from[0] + 40);
    const to = skyPoint(dump, via[0] + 40);
    await page.touchscreen.touchStart(...from);
    await page.touchscreen.touchMove(...via);
    await page.touchscreen.touchMove(...to);
    await page.touchscreen.touchEnd();
    assert.equal((await state(page)).running, false, 'a drag over the sky did not end the show');
    assert.equal((await offerView(page)).text, 'Zerpo | Tap to start again | A drag ends the show.');
    // At once after the drag, when the browser makes no click of the tap.
    await page.touchscreen.tap(300, 300);
    await page.waitForFunction(() => zerpoTest.running(), { timeout: 5000 })
      .catch(() => assert.fail('a tap on the offer did not start the show'));
    // The click that may follow the tap starts nothing more.
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal((await state(page)).running, true, 'the show the tap started ended');
    assert.deepEqual(page.errors, []);
  },

  // At ratio 2 the click comes in device pixels, twice the logical ones the dump gives.
  'during a dash at midnight, a click on the fish turns the sky navy': (c) => catchFish(c, 1),
  'the same at device pixel ratio 2': (c) => catchFish(c, 2),

  // Firefox leaves full screen on Escape without telling the page of the key; the browser's own
  // ways out (its menu, a gesture) come as the page's exitFullscreen does.
  async 'leaving full screen, by Escape or by the browser, ends the show and shows the offer'({ browser, url }) {
    for (const [how, leave] of [
      ['Escape', (page) => page.keyboard.press('Escape')],
      ['the browser', (page) => page.evaluate(() => document.exitFullscreen())],
    ]) {
      const page = await openShow(browser, url, { width, height, clock: 3600000 });
      await page.click('#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement !== null);
      assert.equal((await state(page)).running, true, `${how}: entering full screen ended the show`);
      await leave(page);
      await page.waitForFunction(() => document.fullscreenElement === null);
      const ended = await state(page);
      assert.deepEqual([ended.running, ended.offered], [false, true], `${how}: the show went on`);
      assert.equal((await offerView(page)).focused, true, `${how}: the offer has no focus`);
      await page.keyboard.press('Enter');
      assert.equal((await state(page)).running, true, `${how}: Enter on the offer did not start the show`);
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  },

  // The page opens on the offer over the show's first frame, standing still; the show begins from
  // there when asked, on the same seed.
  async 'where the system asks for reduced motion, the page waits on the offer'({ url }) {
    const browser = await launch({ reducedMotion: true });
    try {
      const clock = 45296789;
      const page = await newPage(browser);
      await page.setViewport({ width, height });
      await page.goto(`${url}?test-clock=${clock}`);
      await page.waitForFunction(() => window.zerpoTest && !document.getElementById('ended').hidden, { timeout: 10000 });
      assert.deepEqual(await offerView(page), {
        focused: true,
        heading: 'uppercase',
        text: 'Zerpo | Click, or press Enter or Space, to start the show | ' +
              'It waits for you because this device asks for reduced motion. ' +
              'A key or a movement of the pointer ends it.',
      });
      await keepShot(page, `offer-reduced-motion-${require('./lib').browserName}`);
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.deepEqual([(await state(page)).running, (await state(page)).ticks], [false, 0], 'the show moved');
      await assertFrame(page, [`create ${width} ${height} ${clock}`], 'the still first frame');

      await page.mouse.click(300, 300);
      assert.equal((await state(page)).running, true, 'a click did not start the show');
      const ticks = await page.evaluate(() => zerpoTest.pause());
      await assertFrame(page, [`create ${width} ${height} ${clock}`, `tick ${ticks}`], 'the show started');
      assert.deepEqual(page.errors, []);
    } finally {
      await browser.close();
    }
  },
});
