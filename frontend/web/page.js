// The page around the game: keeps the canvas on the screen's safe area in device pixels (turned a quarter turn
// when the game wants landscape and the browser keeps the screen portrait), shows the download's progress,
// mounts the persistent storage and reads it before the game starts, syncs it after each save (one at a
// time, queued), and turns touch, mouse, key, text and visibility events into the game's entry points.
// Once the game runs it registers the service worker that keeps the page for offline play.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const progress = document.getElementById('progress');
  const textField = document.getElementById('text-entry');
  const DATA_DIR = '/data';

  const state = {
    ready: false,        // main has run
    firstFrame: false,   // the first picture is on the screen
    firstFrameMs: 0,     // when, in ms since the page's navigation began
    rotated: false,
    syncing: false,
    syncQueued: false,
    syncsDone: 0,
    syncErrors: 0,
    sounds: null,        // once every packed sound is decoded: {decoded, failed, startedLate, lateStillPlaying}
    wantText: false,
    composing: false,
    gesture: false,      // a touch or key has happened: sound may play
    cssWidth: 0,
    cssHeight: 0,
    area: { x: 0, y: 0, width: 0, height: 0 },  // the safe area the canvas covers, in CSS pixels
  };

  // Browsers start sound only after a gesture (some phones only at the end of a touch), so every audio
  // context the game makes is kept here to be resumed then, and suspended while the page is hidden.
  const audioContexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    class TrackedAudioContext extends NativeAudioContext {
      constructor(...args) {
        super(...args);
        audioContexts.push(this);
      }
    }
    window.AudioContext = TrackedAudioContext;
    window.webkitAudioContext = TrackedAudioContext;
  }
  function resumeAudio() {
    state.gesture = true;
    if (document.hidden) return;
    for (const c of audioContexts) if (c.state !== 'running' && c.state !== 'closed') c.resume();
  }
  function suspendAudio() {
    for (const c of audioContexts) if (c.state === 'running') c.suspend();
  }
  // For a look from the developer tools (and the browser test): is the sound on?
  function audioStates() {
    return audioContexts.map((c) => c.state);
  }

  // --- Canvas size and orientation ---------------------------------------------------------------------
  // The canvas covers the screen's safe area only (the browser's insets for notches, rounded corners and
  // the home bar, with viewport-fit=cover), so the letterboxed picture never reaches under them.
  const safeArea = document.getElementById('safe-area');
  function safeBox() {
    const vw = window.innerWidth, vh = window.innerHeight;
    const s = getComputedStyle(safeArea);
    const top = parseFloat(s.paddingTop) || 0, right = parseFloat(s.paddingRight) || 0;
    const bottom = parseFloat(s.paddingBottom) || 0, left = parseFloat(s.paddingLeft) || 0;
    return { x: left, y: top, width: Math.max(1, vw - left - right), height: Math.max(1, vh - top - bottom) };
  }
  let triedLock = false;
  function fitCanvas(landscape) {
    if (landscape && !triedLock && screen.orientation && screen.orientation.lock) {
      triedLock = true;
      screen.orientation.lock('landscape').catch(() => {});  // most browsers allow it only in fullscreen
    }
    const area = safeBox();
    const rotate = landscape && area.height > area.width;
    const cssWidth = rotate ? area.height : area.width, cssHeight = rotate ? area.width : area.height;
    if (rotate !== state.rotated || cssWidth !== state.cssWidth || cssHeight !== state.cssHeight ||
        area.x !== state.area.x || area.y !== state.area.y) {
      state.rotated = rotate;
      state.cssWidth = cssWidth;
      state.cssHeight = cssHeight;
      state.area = area;
      canvas.style.width = cssWidth + 'px';
      canvas.style.height = cssHeight + 'px';
      // A quarter turn clockwise: the picture's top lies along the screen's right edge, which is up for a
      // player holding the phone turned counter-clockwise.
      canvas.style.left = area.x + 'px';
      canvas.style.top = area.y + 'px';
      canvas.style.transform = rotate ? 'translateX(' + area.width + 'px) rotate(90deg)' : '';
    }
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(cssWidth * dpr)), h = Math.max(1, Math.round(cssHeight * dpr));
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
  }

  // Page coordinates to canvas pixels, origin at the canvas's own top left, undoing the turn.
  function toCanvas(clientX, clientY) {
    const scale = canvas.width / (state.cssWidth || 1);
    if (state.rotated) return [(clientY - state.area.y) * scale, (state.area.x + state.area.width - clientX) * scale];
    const r = canvas.getBoundingClientRect();
    return [(clientX - r.left) * scale, (clientY - r.top) * scale];
  }

  // --- Pointer: every finger of the canvas's own touches by a small id of its own, or the left mouse button
  // (touch 0). A second finger is a second touch, so holding the stick and tapping a button both work.
  const fingers = new Map();  // touch identifier -> finger id
  let mouseDown = false;
  function pointer(phase, clientX, clientY) {
    if (!state.ready) return;
    const p = toCanvas(clientX, clientY);
    Module._emberisle_pointer(phase, p[0], p[1]);
  }
  function freeFinger() {
    const used = new Set(fingers.values());
    let id = 0;
    while (used.has(id)) ++id;
    return id;
  }
  function touch(t, phase, id) {
    const p = toCanvas(t.clientX, t.clientY);
    Module._emberisle_touch(id, phase, p[0], p[1]);
  }
  canvas.addEventListener('touchstart', (e) => {
    e.preventDefault();  // no emulated mouse events, no scrolling or zooming
    if (!state.ready) return;
    for (const t of e.changedTouches) {
      if (fingers.has(t.identifier)) continue;
      const id = freeFinger();
      fingers.set(t.identifier, id);
      touch(t, 0, id);
    }
  }, { passive: false });
  canvas.addEventListener('touchmove', (e) => {
    e.preventDefault();
    if (!state.ready) return;
    for (const t of e.changedTouches) if (fingers.has(t.identifier)) touch(t, 1, fingers.get(t.identifier));
  }, { passive: false });
  function touchEnd(e) {
    e.preventDefault();
    if (!state.ready) return;
    let ended = false;
    for (const t of e.changedTouches) {
      if (!fingers.has(t.identifier)) continue;
      touch(t, 2, fingers.get(t.identifier));
      fingers.delete(t.identifier);
      ended = true;
    }
    if (!ended) return;
    resumeAudio();
    focusTextIfWanted();
  }
  canvas.addEventListener('touchend', touchEnd, { passive: false });
  canvas.addEventListener('touchcancel', touchEnd, { passive: false });
  canvas.addEventListener('mousedown', (e) => {
    if (e.button !== 0) return;
    e.preventDefault();
    mouseDown = true;
    pointer(0, e.clientX, e.clientY);
  });
  window.addEventListener('mousemove', (e) => { if (mouseDown) pointer(1, e.clientX, e.clientY); });
  window.addEventListener('mouseup', (e) => {
    if (e.button !== 0 || !mouseDown) return;
    mouseDown = false;
    pointer(2, e.clientX, e.clientY);
    resumeAudio();
    focusTextIfWanted();
  });

  // --- Keys, as GLFW codes --------------------------------------------------------------------------------
  const KEYS = {
    Space: 32, Enter: 257, NumpadEnter: 257, Escape: 256, ArrowRight: 262, ArrowLeft: 263, ArrowDown: 264,
    ArrowUp: 265, KeyW: 87, KeyA: 65, KeyS: 83, KeyD: 68, Delete: 261, Home: 268, End: 269, F11: 300, F12: 301,
  };
  // While the text field has the keyboard, what reaches the game is a finished line's Enter or Escape and
  // the keys that edit the game's field as on the desktop: the caret's moves and Delete (the hidden field
  // itself stays empty, everything typed goes to the game at once, so its own caret means nothing).
  const TEXT_KEYS = new Set(['Enter', 'Escape', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'Delete']);
  const PRESS = 1, RELEASE = 0, REPEAT = 2;
  function key(e, down) {
    const code = KEYS[e.code];
    if (code === undefined || !state.ready) return;
    if (document.activeElement === textField && (state.composing || e.isComposing || !TEXT_KEYS.has(e.code))) return;
    e.preventDefault();
    // A held key repeats as GLFW's do; the game takes the repeats of Delete only, as on the desktop.
    Module._emberisle_key(code, down ? (e.repeat ? REPEAT : PRESS) : RELEASE, e.altKey ? 4 : 0);
  }
  window.addEventListener('keydown', (e) => { key(e, true); resumeAudio(); });
  window.addEventListener('keyup', (e) => key(e, false));

  // --- Japanese text through the hidden field --------------------------------------------------------------
  function sendText(text) {
    if (!text || !state.ready) return;
    const size = Module.lengthBytesUTF8(text) + 1;
    const buffer = Module._malloc(size);
    Module.stringToUTF8(text, buffer, size);
    Module._emberisle_text(buffer);
    Module._free(buffer);
  }
  function focusTextIfWanted() {
    // Inside the gesture, where phones agree to show their keyboard.
    if (state.wantText && document.activeElement !== textField) textField.focus({ preventScroll: true });
  }
  function wantText(wanted) {
    state.wantText = wanted;
    if (wanted) textField.focus({ preventScroll: true });
    else if (document.activeElement === textField) textField.blur();
    if (!wanted) textField.value = '';
  }
  textField.addEventListener('compositionstart', () => { state.composing = true; });
  textField.addEventListener('compositionend', (e) => {
    state.composing = false;
    sendText(e.data);
    textField.value = '';
  });
  textField.addEventListener('input', (e) => {
    if (e.isComposing || state.composing) return;
    if (e.inputType === 'insertText' || e.inputType === 'insertFromPaste' || e.inputType === undefined) {
      sendText(e.data !== null && e.data !== undefined ? e.data : textField.value);
    }
    textField.value = '';
  });
  textField.addEventListener('keydown', (e) => {
    if (e.key === 'Backspace' && !state.composing && !e.isComposing && textField.value === '') {
      e.preventDefault();
      sendText('\b');
    }
  });

  // --- Hidden and visible, focus -------------------------------------------------------------------------
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) suspendAudio();
    else if (state.gesture) resumeAudio();
    if (state.ready) Module._emberisle_visibility(document.hidden ? 0 : 1);
  });
  window.addEventListener('blur', () => { if (state.ready && !document.hidden) Module._emberisle_focus(0); });
  window.addEventListener('focus', () => { if (state.ready && !document.hidden) Module._emberisle_focus(1); });

  // --- Storage: IndexedDB under /data, read before main, written back after each save -------------------
  function syncStorage() {
    if (state.syncing) {
      state.syncQueued = true;
      return;
    }
    state.syncing = true;
    Module.FS.syncfs(false, (err) => {
      state.syncing = false;
      if (err) {
        state.syncErrors++;
        console.log('storage: the browser storage was not written: ' + err);
      } else {
        state.syncsDone++;
      }
      if (state.syncQueued) {
        state.syncQueued = false;
        syncStorage();
      }
    });
  }
  // --- Saves taken out and brought back: a download, and a file the player picks --------------------------
  function downloadSave(text, name) {
    const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    return true;
  }
  function answerImport(picked, text, name) {
    const size = Module.lengthBytesUTF8(text) + 1, nameSize = Module.lengthBytesUTF8(name) + 1;
    const buffer = Module._malloc(size), nameBuffer = Module._malloc(nameSize);
    Module.stringToUTF8(text, buffer, size);
    Module.stringToUTF8(name, nameBuffer, nameSize);
    Module._emberisle_imported_save(picked, buffer, size - 1, nameBuffer);
    Module._free(buffer);
    Module._free(nameBuffer);
  }
  // Called from the frame that handled the tap, while the tap still counts as the player's gesture.
  function pickSave() {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.json,application/json';
    input.addEventListener('change', () => {
      const file = input.files && input.files[0];
      if (!file) {
        answerImport(0, '', '');
        return;
      }
      file.text().then((text) => answerImport(1, text, file.name),
                       (err) => answerImport(-1, String(err), file.name));
    });
    input.addEventListener('cancel', () => answerImport(0, '', ''));
    input.click();
  }

  // "?scene=path/to/scene.json" plays a scene from this site instead of the campfire (level work, the
  // browser test). Only same-site paths are taken; the scene is data, read by the same checked loader.
  function fetchSceneParameter() {
    const wanted = new URLSearchParams(location.search).get('scene');
    if (!wanted) return;
    const url = new URL(wanted, location.href);
    if (url.origin !== location.origin || !url.pathname.endsWith('.json')) {
      console.log('web: ?scene= takes a .json path on this site; playing the campfire');
      return;
    }
    Module.addRunDependency('emberisle-scene');
    fetch(url.href).then((r) => (r.ok ? r.text() : Promise.reject(new Error(r.status + ' ' + r.statusText))))
      .then((text) => {
        Module.FS.mkdir('/page-scenes');
        Module.FS.writeFile('/page-scenes/scene.json', text);
        Module.arguments.push('/page-scenes/scene.json');  // the very array main's arguments come from
      })
      .catch((err) => console.log('web: the scene ' + url.pathname + ' cannot be fetched (' + err + '); playing the campfire'))
      .finally(() => Module.removeRunDependency('emberisle-scene'));
  }

  function mountStorage() {
    const FS = Module.FS;
    FS.mkdir(DATA_DIR);
    FS.mount(FS.filesystems.IDBFS, {}, DATA_DIR);
    Module.addRunDependency('emberisle-storage');
    FS.syncfs(true, (err) => {
      if (err) console.log('storage: the browser storage cannot be read (' + err + '); the game starts fresh');
      Module.removeRunDependency('emberisle-storage');
    });
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then((granted) => {
        if (!granted) console.log('storage: the browser may clear the saved game when space runs short');
      }).catch(() => {});
    }
  }

  // --- Loading --------------------------------------------------------------------------------------------
  function setStatus(text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) progress.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))) + '%';
  }
  function firstFrame() {
    state.firstFrame = true;
    state.firstFrameMs = performance.now();
    loading.style.display = 'none';
    keepForOffline();
  }

  function soundsUnpacked(report) {
    state.sounds = report;
  }

  // --- Offline: the service worker (sw.js) keeps this build for starts without a network ------------------
  // Registered once the game runs, so that keeping the build never competes with the first download (and
  // finds most files fresh in the browser's cache). A page whose worker is new takes the next start from it.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.addEventListener('message', (e) => { if (e.data && e.data.log) console.log(e.data.log); });
    navigator.serviceWorker.register('sw.js').catch((err) => {
      console.log('web: the game cannot be kept for playing offline (' + err + ')');
    });
  }

  window.Emberisle = { state, fitCanvas, syncStorage, downloadSave, pickSave, wantText, firstFrame, soundsUnpacked, audioStates, audioContexts: () => audioContexts.slice() };
  window.Module = {
    canvas,
    preRun: [mountStorage, fetchSceneParameter],
    arguments: [],
    onRuntimeInitialized: () => { state.ready = true; },
    setStatus,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };
})();
