// The page's side of the web build: the canvas kept at the window's size in device pixels, the
// browser's keys, pointer, clock and timers brought to the show, the rectangles it recomposed put on
// the canvas, full screen, and the state between shows. Appended to zerpo.js by the linker.
(() => {
  'use strict';
  const canvas = document.getElementById('scene');
  // A canvas in memory: the show only puts pixels it composed, which a GPU canvas must upload
  // first, and the first put on a new full-screen one also makes its GPU store.
  const context = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
  const fullscreenButton = document.getElementById('fullscreen');
  const endedView = document.getElementById('ended');
  const params = new URLSearchParams(location.search);
  // Test only: ?test-clock=MS stops the show's clock at MS milliseconds after UTC midnight, so that
  // every seed is known, and opens window.zerpoTest (below) for driving the show.
  const testClock = params.get('test-clock');
  const dayMs = 86400000;

  let running = false;
  let paused = false; // the test hook stopped the timers
  let pending = 0; // the timeout of the next timer event
  let image = null; // the frame in wasm memory as canvas pixels
  let imagePixels = 0;
  let buttonsHeld = 0; // the pointer's buttons as last seen, for the shift state of keys
  let pointerType = ''; // the kind of pointer last used: 'mouse', 'pen' or 'touch'
  let shiftHeld = false; // Shift is down with no other key since: it may begin Shift+Tab
  let fullScreenShow = false; // the running show has been in full screen

  // The canvas covers the window (its style); its pixels are the window's device pixels.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(window.innerWidth * ratio));
    const height = Math.max(1, Math.round(window.innerHeight * ratio));
    if (canvas.width !== width) canvas.width = width; // a new size clears the canvas
    if (canvas.height !== height) canvas.height = height;
    return { width, height, ratio };
  }

  // Puts the rectangles the show recomposed (all of it when `whole`) on the canvas.
  function present(whole) {
    const count = _zerpo_present(whole ? 1 : 0);
    markOnce('zerpo-composed');
    const width = _zerpo_frame_width();
    const height = _zerpo_frame_height();
    if (width === 0 || height === 0) return;
    const pixels = _zerpo_frame();
    // Growing the wasm memory replaces its buffer; a new frame has a new place.
    if (!image || image.data.buffer !== HEAPU8.buffer || imagePixels !== pixels || image.width !== width ||
        image.height !== height) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
      imagePixels = pixels;
    }
    const rects = _zerpo_rects() >> 2; // Left, Top, Right, Bottom
    for (let i = 0; i < count; ++i) {
      const r = rects + i * 4;
      const left = HEAP32[r];
      const top = HEAP32[r + 1];
      context.putImageData(image, 0, 0, left, top, HEAP32[r + 2] - left, HEAP32[r + 3] - top);
    }
  }

  // After every call into the show: it ends, or what changed shows.
  function settle(byKey = false) {
    if (!running) return;
    if (_zerpo_closed()) {
      end(byKey);
      return;
    }
    present(false);
    document.body.classList.toggle('pointer-hidden', _zerpo_cursor_hidden() !== 0);
  }

  // A hidden page runs no timers; when shown, a tick that fell due meanwhile runs once and the
  // show goes on from there.
  function runTimers() {
    clearTimeout(pending);
    if (!running || paused || document.hidden) return;
    const next = _zerpo_run_timers(performance.now());
    settle();
    if (running && !paused) pending = setTimeout(runTimers, Math.max(0, next - performance.now()));
  }

  // The start's phases, as performance marks, for scripts/measure-web: each named once.
  function markOnce(name) {
    if (!performance.getEntriesByName(name).length) performance.mark(name);
  }

  function start() {
    const size = fitCanvas();
    _zerpo_start(size.width, size.height, size.ratio);
    markOnce('zerpo-scene-made');
    running = true;
    fullScreenShow = Boolean(document.fullscreenElement);
    endedView.hidden = true;
    present(true);
    markOnce('zerpo-first-frame');
    settle();
    runTimers();
  }

  // As a screen saver ends: full screen left, the timers stopped, the last frame kept behind the
  // offer to start again.
  function end(byKey = false) {
    running = false;
    clearTimeout(pending);
    _zerpo_end();
    document.body.classList.remove('pointer-hidden');
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
    offer(byKey);
  }

  // The offer to start (again), worded for the device at hand, with the focus so that Enter or
  // Space starts the next show without reaching for the pointer first. `waiting`: no show ran yet,
  // as the system asks for reduced motion.
  function offer(byKey, waiting = false) {
    const touch = pointerType ? pointerType === 'touch' : window.matchMedia('(pointer: coarse)').matches;
    const again = waiting ? 'to start the show' : 'to start again';
    endedView.querySelector('.start').textContent = touch
      ? (byKey ? `Tap, or press Enter or Space, ${again}` : `Tap ${again}`)
      : `Click, or press Enter or Space, ${again}`;
    const ends = touch ? (byKey ? 'A key or a drag ends' : 'A drag ends') : 'A key or a movement of the pointer ends';
    endedView.querySelector('.hint').textContent = waiting
      ? `It waits for you because this device asks for reduced motion. ${ends} it.`
      : `${ends} the show.`;
    endedView.hidden = false;
    endedView.focus({ preventScroll: true });
  }

  function resized() {
    if (!running) return;
    const size = fitCanvas();
    _zerpo_resize(size.width, size.height, size.ratio);
    present(true);
    settle();
  }

  // A move to another screen or a zoom changes the ratio, not always the window's size.
  function watchRatio() {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => { resized(); watchRatio(); }, { once: true });
  }

  function devicePoint(event) {
    const box = canvas.getBoundingClientRect();
    return [Math.floor((event.clientX - box.left) * canvas.width / box.width),
            Math.floor((event.clientY - box.top) * canvas.height / box.height)];
  }

  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey ? 4 : 0);
  }

  function key(code, shift) {
    _zerpo_key(code, shift, buttonsHeld);
    settle(true);
  }

  // kind: 0 move, 1 press, 2 release.
  function pointer(kind, event) {
    buttonsHeld = event.buttons;
    if (event.pointerType) pointerType = event.pointerType;
    if (!running) return;
    const [x, y] = devicePoint(event);
    _zerpo_pointer(kind, x, y, event.button, modifiers(event), event.buttons, event.timeStamp);
    settle();
  }

  const buttonMask = [1, 4, 2]; // the DOM's buttons mask bit of button 0, 1, 2

  function listen() {
    // A held key's repeats are not new keys: holding the key that started the show must not end it.
    window.addEventListener('keydown', (event) => {
      if (!running || event.repeat) return;
      // Enter and Space on the focused button press the button, as Tab reached it.
      if (event.target === fullscreenButton && (event.key === 'Enter' || event.key === ' ')) return;
      // Shift comes before the Tab of Shift+Tab, which moves the focus as Tab does: Shift alone
      // counts once it is released with no other key.
      shiftHeld = event.key === 'Shift';
      if (shiftHeld) return;
      key(event.keyCode || 0xff, modifiers(event));
    });
    window.addEventListener('keyup', (event) => {
      if (event.key !== 'Shift' || !shiftHeld) return;
      shiftHeld = false;
      if (running) key(event.keyCode || 0xff, modifiers(event) | 1);
    });
    window.addEventListener('pointermove', (event) => {
      // A second button pressed or released while another is held comes as a move.
      if (event.button >= 0 && event.button <= 2) {
        pointer((event.buttons & buttonMask[event.button]) ? 1 : 2, event);
      } else {
        pointer(0, event);
      }
    });
    canvas.addEventListener('pointerdown', (event) => {
      if (event.pointerType === 'mouse') event.preventDefault(); // no text selection, no focus change
      canvas.setPointerCapture(event.pointerId); // the release comes here, wherever it happens
      pointer(1, event);
    });
    window.addEventListener('pointerup', (event) => pointer(2, event));
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    window.addEventListener('resize', resized);
    watchRatio();
    document.addEventListener('visibilitychange', runTimers);
    // Leaving full screen by the browser's own means ends the show as a key does: Firefox takes the
    // Escape that leaves full screen for itself, and the page never hears the key.
    // Only a show that was in full screen: the news of leaving it comes late, and a show started
    // meanwhile (Enter on the offer, at once) is not the one that left.
    document.addEventListener('fullscreenchange', () => {
      if (document.fullscreenElement) fullScreenShow = running;
      else if (running && fullScreenShow) end(true);
    });

    // A finger or a pen starts the show when lifted where it went down: the browser's click after
    // a tap does not always come (not after a gesture, nor when the page was slow to answer the touch).
    let tapFrom = null;
    endedView.addEventListener('pointerdown', (event) => {
      tapFrom = event.pointerType === 'mouse' ? null : { id: event.pointerId, x: event.clientX, y: event.clientY };
    });
    endedView.addEventListener('pointerup', (event) => {
      const from = tapFrom;
      tapFrom = null;
      if (!from || from.id !== event.pointerId || running) return;
      if (Math.hypot(event.clientX - from.x, event.clientY - from.y) > 16) return; // a drag, not a tap
      event.stopPropagation(); // the lift starts the show; the show must not also see it
      buttonsHeld = 0;
      pointerType = event.pointerType;
      start();
    });
    endedView.addEventListener('pointercancel', () => { tapFrom = null; });
    endedView.addEventListener('click', () => { if (!running) start(); });
    endedView.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' && event.key !== ' ') return;
      if (event.repeat) {
        event.preventDefault(); // the key that ended the show, still held
        return;
      }
      event.preventDefault();
      event.stopPropagation(); // the key starts the show; it must not also end it
      start();
    });
    if (document.fullscreenEnabled) {
      fullscreenButton.hidden = false;
      // A click leaves the focus where it was: keys after it are the show's, not the button's.
      fullscreenButton.addEventListener('mousedown', (event) => event.preventDefault());
      fullscreenButton.addEventListener('click', () => {
        const request = document.documentElement.requestFullscreen();
        // From the offer to start again, the new show begins at the full screen's size.
        if (!running) request.then(start, start);
      });
    }
  }

  // A test's clock in whole milliseconds after UTC midnight; null for anything else.
  function clockValue(text) {
    const ms = /^[0-9]{1,8}$/.test(String(text)) ? Number(text) : NaN;
    return ms < dayMs ? ms : null;
  }

  // `given` names the value as the test gave it, for the message.
  function fixClock(value, given) {
    const ms = clockValue(value);
    if (ms === null) {
      console.error(`Zerpo: ${given} is not a whole number of milliseconds from 0 to ${dayMs - 1}; ` +
                    'the show runs on the real clock.');
    }
    _zerpo_fix_clock(ms === null ? -1 : ms);
  }

  function openTestHook() {
    fixClock(testClock, `?test-clock=${testClock}`);
    window.zerpoTest = {
      running: () => running,
      ticks: () => _zerpo_ticks(),
      // Stops the timers; returns the number of Timer1 events so far.
      pause() {
        paused = true;
        clearTimeout(pending);
        return _zerpo_ticks();
      },
      resume() {
        paused = false;
        runTimers();
      },
      tick(n = 1) {
        for (let i = 0; i < n && running; ++i) _zerpo_fire_timer(0);
        settle();
        return _zerpo_ticks();
      },
      timer2() {
        _zerpo_fire_timer(1);
        settle();
      },
      setClock(ms) { fixClock(ms, `setClock(${typeof ms === 'string' ? JSON.stringify(ms) : String(ms)})`); },
      color: () => _zerpo_color(),
    };
  }

  // Where the system asks for reduced motion, the page opens on the offer over the show's first
  // frame, standing still, and the show moves once asked to.
  function boot() {
    markOnce('zerpo-runtime-ready');
    for (const id of ['loading', 'stalled']) document.getElementById(id).hidden = true;
    if (testClock !== null) openTestHook();
    listen();
    if (!window.matchMedia('(prefers-reduced-motion: reduce)').matches) {
      start();
      return;
    }
    const size = fitCanvas();
    _zerpo_start(size.width, size.height, size.ratio);
    present(true);
    _zerpo_end();
    offer(false, true);
  }

  Module['onRuntimeInitialized'] = boot;
  // Before the runtime starts, the page's loader tells what went wrong from the error the runtime
  // throws after this; later, an abort is a fault of ours, named as the runtime names it.
  Module['onAbort'] = (what) => {
    running = false;
    clearTimeout(pending);
    if (!runtimeInitialized) return;
    const view = document.getElementById('stopped');
    view.querySelector('.detail').textContent = String(what);
    endedView.hidden = true;
    view.hidden = false;
  };
})();
