// Loads the game with a progress bar, lays the canvas out, and passes the page's events
// (hiding, the back gesture, touches beside the canvas) to it. Page parameters become the game's
// options: ?autoplay&die-at=5&seed=3 runs the autoplay bot, as --autoplay --die-at 5 --seed 3
// would. ?debug shows the game's log lines in the console (otherwise they are debug messages).
"use strict";

const kOptions = ["autoplay", "die-at", "autoplay-from", "runs", "seed", "ads"];
const kDebug = new URLSearchParams(location.search).has("debug");
// A side gap this wide (CSS px) holds the line that says to turn the phone.
const kHintGap = 120;
// Portrait: nothing wider than 9:16 is drawn; a taller screen uses all of its height.
const kWidestAspect = 9 / 16;
// What the game asks of its WebGL context (src/web/WebDriver.cpp): a depth buffer, no alpha,
// stencil or multisampling.
const kContextAttributes = { alpha: false, depth: true, stencil: false, antialias: false };
const canvas = document.getElementById("canvas");
const progressBar = document.getElementById("progress");
const statusLine = document.getElementById("status");

function logLine(text) {
  if (kDebug) console.info(text);
  else console.debug(text);
}

function showMessage(text) {
  document.getElementById("loading").classList.add("hidden");
  document.getElementById("message-text").textContent = text;
  document.getElementById("message").classList.remove("hidden");
}

// Notch and rounded-corner insets, CSS px.
function safeInsets() {
  const style = getComputedStyle(document.getElementById("safe-area"));
  const px = (side) => parseFloat(style["padding" + side]) || 0;
  return { top: px("Top"), right: px("Right"), bottom: px("Bottom"), left: px("Left") };
}

function layOut() {
  const inset = safeInsets();
  // The layout viewport: a pinch zoom of the page changes the visual one, not the game's size.
  const viewW = document.documentElement.clientWidth;
  const viewH = document.documentElement.clientHeight;
  const w = viewW - inset.left - inset.right;
  const h = viewH - inset.top - inset.bottom;
  const width = Math.min(w, Math.floor(h * kWidestAspect));
  const height = h;
  const left = inset.left + Math.floor((w - width) / 2);
  canvas.style.width = width + "px";
  canvas.style.height = height + "px";
  canvas.style.left = left + "px";
  canvas.style.top = inset.top + Math.floor((h - height) / 2) + "px";
  const hint = document.getElementById("turn-hint");
  hint.style.width = left + "px";
  hint.classList.toggle("beside", viewW > viewH && left >= kHintGap);
}

// The back gesture or button: while the game is off its home screen an entry of ours takes it,
// and it becomes the game's back key (the entry is put back for the next one). On the home
// screen, where the back key would quit, there is no such entry, so the gesture leaves the game,
// even where the game is the tab's first page or the installed app.
const backGuard = { wanted: false, held: false, dropping: false };
function holdBackGuard(wanted) {
  backGuard.wanted = wanted;
  if (backGuard.dropping) return;
  if (wanted && !backGuard.held) {
    history.pushState({ hueroll: true }, "");
    backGuard.held = true;
  } else if (!wanted && backGuard.held) {
    backGuard.dropping = true;
    history.back();
  }
}

function onPopState() {
  backGuard.held = false;
  if (backGuard.dropping) {
    backGuard.dropping = false;
  } else {
    Module._hueroll_back();
  }
  holdBackGuard(backGuard.wanted);
}

// A touch beside the portrait view (a phone held sideways) is a tap in the middle of it.
function forwardTouchesBeside() {
  document.addEventListener("pointerdown", (event) => {
    if (event.target === document.body || event.target === document.documentElement) {
      Module._hueroll_tap();
    }
  });
}

// The replay in the address (#replay=...), as bytes; null when there is none or it is not
// base64url.
function linkedReplay() {
  const match = /^#replay=([A-Za-z0-9_-]+)$/.exec(location.hash);
  if (!match) return null;
  try {
    const text = atob(match[1].replace(/-/g, "+").replace(/_/g, "/"));
    return Uint8Array.from(text, (c) => c.charCodeAt(0));
  } catch {
    return null;
  }
}
const kReplayFile = "/linked.hrp";

function gameArguments() {
  const args = linkedReplay() ? ["--replay", kReplayFile] : [];
  for (const [name, value] of new URLSearchParams(location.search)) {
    if (!kOptions.includes(name)) continue;
    args.push("--" + name);
    if (value !== "" && name !== "autoplay") args.push(value);
  }
  return args;
}

// Download progress of the program and its data together, in bytes.
const progress = { loaded: {}, total: {} };
function reportProgress(file, loaded, total) {
  progress.loaded[file] = loaded;
  if (total) progress.total[file] = total;
  const sum = (o) => Object.values(o).reduce((a, b) => a + b, 0);
  const known = sum(progress.total);
  const fraction = known > 0 ? Math.min(1, sum(progress.loaded) / known) : 0;
  progressBar.style.width = (fraction * 100).toFixed(1) + "%";
}

async function fetchWithProgress(file) {
  const response = await fetch(file);
  if (!response.ok) throw new Error(file + ": " + response.status);
  const total = Number(response.headers.get("Content-Length")) || 0;
  const reader = response.body.getReader();
  const parts = [];
  let loaded = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    parts.push(value);
    loaded += value.length;
    reportProgress(file, loaded, total);
  }
  const bytes = new Uint8Array(loaded);
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

// A new best's game-over screen offers its replay as a link: the share sheet where there is
// one, the clipboard otherwise.
function offerBestRun() {
  const button = document.getElementById("share");
  let offered = "";
  button.addEventListener("click", async () => {
    const url = location.origin + location.pathname + "#replay=" + offered;
    try {
      if (navigator.share) await navigator.share({ title: "Hueroll", url });
      else await navigator.clipboard.writeText(url);
      button.textContent = navigator.share ? "Shared" : "Link copied";
    } catch (e) {
      console.warn("share: " + e.message);
    }
  });
  setInterval(() => {
    const link = Module.UTF8ToString(Module._hueroll_new_best_link());
    const over = Module.huerollStats().includes("state: GameOver");
    if (over && link && link !== offered) {
      offered = link;
      button.textContent = "Share this run";
    }
    button.classList.toggle("hidden", !(over && link));
  }, 250);
}

function hookPage() {
  performance.mark("hueroll-runtime-ready");
  offerBestRun();
  window.addEventListener("resize", layOut);
  window.addEventListener("orientationchange", layOut);
  document.addEventListener("visibilitychange", () => {
    Module._hueroll_set_hidden(document.visibilityState === "hidden" ? 1 : 0);
  });
  window.addEventListener("pagehide", () => Module._hueroll_set_hidden(1));
  window.addEventListener("pageshow", () => {
    if (document.visibilityState !== "hidden") Module._hueroll_set_hidden(0);
  });
  // Sound may start only from a gesture that gives the page user activation: the end of a touch
  // or a click, never touchstart (which is all SDL listens to). The game opens its device at the
  // first such gesture, and the page resumes it too.
  const resumeSound = () => {
    Module._hueroll_open_sound();
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === "suspended") context.resume();
  };
  for (const type of ["touchend", "pointerup", "mouseup", "keydown"]) {
    document.addEventListener(type, resumeSound, true);
  }
  window.addEventListener("popstate", onPopState);
  forwardTouchesBeside();
}

// A function that queues `run` as a task of its own, as soon as the page has nothing before it:
// a zero timeout would wait 4 ms once a few are nested.
function nextTask(run) {
  const channel = new MessageChannel();
  channel.port1.onmessage = run;
  return () => channel.port2.postMessage(null);
}

// After the page's next frame is painted (or soon, where a hidden page paints none).
function afterFirstPaint() {
  return new Promise((resolve) => {
    requestAnimationFrame(() => setTimeout(resolve, 0));
    setTimeout(resolve, 250);
  });
}

async function start() {
  layOut();
  // Before the download: without WebGL 2 there is nothing to fetch it for. The context is the
  // game's own (the browser gives the same one back for the canvas), made here with the game's
  // attributes so that its start does not make another; its buffer is sized by the game.
  canvas.width = 1;
  canvas.height = 1;
  const hasWebGl2 = !!canvas.getContext("webgl2", kContextAttributes);
  performance.mark("hueroll-webgl-checked");
  if (!hasWebGl2) {
    showMessage("Hueroll needs WebGL 2 graphics, which are not available here. " +
                "Turning on hardware acceleration in the browser's settings, or updating the " +
                "browser or the device, may bring them.");
    return;
  }
  // The loading screen is shown before the downloads start: on a slow link they would hold back
  // its first paint.
  await afterFirstPaint();
  // The program's script comes alongside them; it runs once they are here.
  const preload = document.createElement("link");
  preload.rel = "preload";
  preload.as = "script";
  preload.href = "@HUEROLL_JS@";
  document.head.appendChild(preload);
  const downloads = Promise.all(["@HUEROLL_WASM@", "@HUEROLL_DATA@"].map(fetchWithProgress));
  let wasm, data;
  try {
    [wasm, data] = await downloads;
  } catch (e) {
    showMessage("Hueroll could not be downloaded (" + e.message + "). Check the connection and reload.");
    return;
  }
  performance.mark("hueroll-downloaded");
  registerWorker();
  statusLine.textContent = "Starting";
  window.Module = {
    canvas,
    arguments: gameArguments(),
    wasmBinary: wasm,
    // The packed files, already here: the loader takes them instead of fetching again.
    getPreloadedPackage: () => data.buffer,
    preRun: [hookPage, () => {
      const replay = linkedReplay();
      if (replay) Module.FS.writeFile(kReplayFile, replay);
    }],
    // The game's log lines: information, not failures; shown in the console with ?debug.
    print: logLine,
    printErr: logLine,
    huerollStarted: (code) => {
      if (code === 2) showMessage("Hueroll could not read its settings (the console names the file).");
      else if (code !== 0) showMessage("Hueroll could not start its WebGL 2 view on this device.");
    },
    huerollSoon: nextTask(() => Module._hueroll_start_continue()),
    huerollAfterFrame: nextTask(() => Module._hueroll_after_frame()),
    huerollAtHome: (atHome) => holdBackGuard(!atHome),
    huerollFirstFrame: () => {
      window.huerollFirstFrameMs = performance.now();
      document.getElementById("loading").classList.add("hidden");
    },
    huerollStats: () => Module.UTF8ToString(Module._hueroll_stats()),
  };
  const script = document.createElement("script");
  script.src = "@HUEROLL_JS@";
  document.body.appendChild(script);
}

// After the downloads: the worker's install then finds every file in the HTTP cache and fetches
// nothing a second time.
function registerWorker() {
  const secure = location.protocol === "https:" || location.hostname === "127.0.0.1" ||
                 location.hostname === "localhost";
  if (!("serviceWorker" in navigator) || !secure) return;
  navigator.serviceWorker.register("sw.js").catch((e) => console.warn("service worker: " + e.message));
}

canvas.addEventListener("contextmenu", (event) => event.preventDefault());
start();
