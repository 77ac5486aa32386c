// The built page in headless Chromium at a phone's viewport: it renders, a touch starts a run,
// the autoplay bot scores, a reload keeps the best score and the sound setting (twenty reloads
// at random moments never lower what was saved), hiding the page commits and pauses, and
// nothing is logged as an error. Waits are bounded polls of the page's own state.
//   node tests/web/web_test.mjs BUILD_DIR [--shots DIR] [--figures FILE] [--only WORDS]
import { Browser } from "./chromium.mjs";
import { serve } from "./server.mjs";
import { relay } from "./wire.mjs";
import { decodePng } from "./png.mjs";
import { sleep, expect, parsePairs, checkRunner, lowContrastTexts as contrastOf, smallControls, faultsOfEveryScreen,
         GamePage, verifyReplay, nativeGameOf, colourCount } from "./checks.mjs";
import { writeFileSync, readFileSync, statSync, existsSync, mkdtempSync, readdirSync, rmSync } from "node:fs";
import { execFileSync } from "node:child_process";
import { gzipSync } from "node:zlib";
import { join } from "node:path";
import { tmpdir } from "node:os";

const kWidth = 412;
const kHeight = 915;
const kPhoneRatio = 2.625;
const args = process.argv.slice(2);
const buildDir = args[0];
const shotsDir = args.includes("--shots") ? args[args.indexOf("--shots") + 1] : null;
const figuresFile = args.includes("--figures") ? args[args.indexOf("--figures") + 1] : null;
const only = args.includes("--only") ? args[args.indexOf("--only") + 1] : null;
if (!buildDir) {
  console.error("usage: node web_test.mjs BUILD_DIR [--shots DIR] [--figures FILE]");
  process.exit(2);
}

const nativeGame = nativeGameOf(buildDir);
const replayDir = mkdtempSync(join(tmpdir(), "hueroll-replays-"));
const verifyEverywhere = (file) => verifyReplay(buildDir, file);
const { check, results } = checkRunner(only);
const figures = {};
const lowContrastTexts = (page, figureName = null) => contrastOf(page, figureName, figures);

class Page extends GamePage {
  constructor(browser, origin) {
    super(origin);
    this.browser = browser;
    browser.on((m) => this.event(m));
  }

  event({ method, params }) {
    if (method === "Runtime.consoleAPICalled") {
      const text = params.args.map((a) => a.value ?? a.description ?? "").join(" ");
      this.logLines.push(text);
      if (params.type === "error" || params.type === "assert" || params.type === "warning") {
        this.errors.push(`console ${params.type}: ${text}`);
      }
    } else if (method === "Runtime.exceptionThrown") {
      const d = params.exceptionDetails;
      this.errors.push(`exception: ${d.exception?.description ?? d.text}`);
    } else if (method === "Page.loadEventFired") {
      this.onLoad?.();
    } else if (method === "Log.entryAdded" && params.entry.level === "error") {
      this.errors.push(`browser: ${params.entry.text} ${params.entry.url ?? ""}`);
    }
  }

  async setUp() {
    for (const domain of ["Runtime", "Log", "Page"]) await this.browser.send(`${domain}.enable`);
    await this.browser.send("Emulation.setDeviceMetricsOverride",
                            { width: kWidth, height: kHeight, deviceScaleFactor: 1, mobile: true });
    await this.browser.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 1 });
  }

  // A phone's viewport of `width` x `height` CSS px at one pixel each.
  resize(width, height) {
    return this.browser.send("Emulation.setDeviceMetricsOverride",
                             { width, height, deviceScaleFactor: 1, mobile: true });
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.browser.send(
      "Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description}`);
    return result.value;
  }

  // Loads the page (again) and waits for its first frame; the time from navigation to it, ms.
  async open(query = "", { reload = false } = {}) {
    const loaded = new Promise((resolve) => { this.onLoad = resolve; });
    if (reload) await this.browser.send("Page.reload", { ignoreCache: false });
    else await this.browser.send("Page.navigate", { url: `${this.origin}/index.html${query}` });
    // Until the new document has loaded, the old one may still answer.
    await Promise.race([loaded, sleep(30000)]);
    return this.until("the first frame", "window.huerollFirstFrameMs ?? null",
                      (v) => typeof v === "number");
  }

  async touch(x, y) {
    const point = [{ x, y, id: 1 }];
    await this.browser.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point });
    await sleep(60);
    await this.browser.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  async screenshot(name) {
    const { data } = await this.browser.send("Page.captureScreenshot", { format: "png" });
    const bytes = Buffer.from(data, "base64");
    if (shotsDir && name) writeFileSync(join(shotsDir, `web-${name}.png`), bytes);
    return decodePng(bytes);
  }
}

function regionDiffers(a, b, box) {
  let changed = 0;
  for (let y = box.y; y < box.y + box.h; ++y) {
    for (let x = box.x; x < box.x + box.w; ++x) {
      const i = (y * a.width + x) * 4;
      if (Math.abs(a.pixels[i] - b.pixels[i]) + Math.abs(a.pixels[i + 1] - b.pixels[i + 1]) +
          Math.abs(a.pixels[i + 2] - b.pixels[i + 2]) > 30) ++changed;
    }
  }
  return changed;
}

// A fixed sequence of "random" moments, so that every run tries the same ones.
function* moments(seed, count, limit) {
  let state = seed;
  for (let i = 0; i < count; ++i) {
    state = (state * 1103515245 + 12345) % 2147483648;
    yield state % limit;
  }
}

async function main() {
  for (const file of ["hueroll.wasm", "hueroll.js", "hueroll.data"]) {
    const bytes = readFileSync(join(buildDir, file));
    figures[`${file} bytes`] = statSync(join(buildDir, file)).size;
    figures[`${file} gzip bytes`] = gzipSync(bytes, { level: 9 }).length;
  }
  figures["download gzip bytes"] = ["hueroll.wasm", "hueroll.js", "hueroll.data"]
    .reduce((sum, f) => sum + figures[`${f} gzip bytes`], 0);

  await check("the program needs no WebAssembly tail calls", async () => {
    // Binaryen's disassembler, which emscripten brings along.
    const text = execFileSync("wasm-dis", [join(buildDir, "hueroll.wasm")],
                              { maxBuffer: 1 << 30 }).toString();
    expect(/\(call /.test(text), "no calls found: the disassembly is not what it seems");
    const tail = (text.match(/return_call/g) || []).length;
    expect(tail === 0, `${tail} tail calls`);
  });

  const server = await serve(buildDir);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await Browser.launch({ width: kWidth, height: kHeight });
  const page = new Page(browser, origin);
  try {
    await page.setUp();

    await check("the home screen renders", async () => {
      figures["navigation to first frame ms"] = Math.round(await page.open());
      const stats = await page.until("the home screen", "Module.huerollStats()",
                                     (t) => t.includes("state: Home") && /controls: \S/.test(t));
      expect(stats.includes("StartGameScript.Sound"), "no sound button on the home screen");
      await sleep(500);
      const shot = await page.screenshot("home");
      expect(shot.width === kWidth && shot.height === kHeight, `screenshot ${shot.width}x${shot.height}`);
      const colours = colourCount(shot);
      expect(colours > 200, `only ${colours} colours: the frame is blank`);
      // The title's dark letters on the light backdrop, in the top quarter.
      let dark = 0;
      for (let y = 60; y < 200; ++y) {
        for (let x = 0; x < kWidth; ++x) {
          const i = (y * kWidth + x) * 4;
          if (shot.pixels[i] + shot.pixels[i + 1] + shot.pixels[i + 2] < 250) ++dark;
        }
      }
      expect(dark > 2000, `title not drawn (${dark} dark pixels)`);
    });

    await check("a touch starts a run", async () => {
      const before = await page.screenshot();
      // Browsers hold sound until a gesture: the page's audio waits for this touch.
      const audioBefore = await page.evaluate("Module.SDL2?.audioContext?.state ?? 'none'");
      await page.touch(kWidth / 2, kHeight / 2);
      await page.until("the run", "Module.huerollStats()", (t) => t.includes("state: Ingame"), 20);
      await page.until("sound", "Module.SDL2?.audioContext?.state ?? 'none'", (v) => v === "running", 10);
      figures["audio before the first touch"] = audioBefore;
      await sleep(700);
      const shot = await page.screenshot();
      expect(regionDiffers(before, shot, { x: 0, y: 60, w: kWidth, h: 160 }) > 1000,
             "the home screen's title is still there");
    });

    await check("the HUD's texts read at WCAG AA contrast", async () => {
      // A run under way: the score, the coins, the speed and the first-run hint.
      await page.until("the HUD", "Module.huerollStats()", (t) => t.includes("state: Ingame"), 20);
      const low = await lowContrastTexts(page, "HUD's least text contrast");
      expect(low.length === 0, low.join(", "));
    });

    await check("the home screen's texts and controls: contrast and 48 px targets", async () => {
      await page.open();
      await page.until("the home screen", "Module.huerollStats()", (t) => /controls: \S/.test(t));
      await sleep(700);
      const low = await lowContrastTexts(page, "home screen's least text contrast");
      const small = await smallControls(page);
      expect(low.length === 0 && small.length === 0, [...low, ...small].join(", "));
      for (const panel of ["StartGameScript.DisplayText", "StartGameScript.showChallenges"]) {
        const button = await page.controlAt(panel);
        await page.touch(button.x, button.y);
        await page.until("the panel", "Module.huerollStats()", (t) => t.includes("state: Waiting"), 10);
        await sleep(600);
        const lowIn = await lowContrastTexts(page);
        const smallIn = await smallControls(page);
        expect(lowIn.length === 0 && smallIn.length === 0, `${panel}: ${[...lowIn, ...smallIn].join(", ")}`);
        await page.open("", { reload: true });
        await page.until("the home screen", "Module.huerollStats()", (t) => /controls: \S/.test(t));
      }
    });

    await check("the back gesture and Escape are the game's back key", async () => {
      await page.open();
      await page.until("the home screen", "Module.huerollStats()", (t) => /controls: \S/.test(t));
      await page.touch(kWidth / 2, kHeight / 2);
      await page.until("the run", "Module.huerollStats()", (t) => t.includes("state: Ingame"), 20);
      await page.evaluate("history.back(); 0");
      await page.until("the pause screen", "Module.huerollStats()", (t) => t.includes("state: Pause"), 10);
      // Still on the page: the entry the gesture took was put back.
      expect((await page.evaluate("location.pathname")).endsWith("index.html"), "left the page");
      await page.open();
      await page.until("the home screen", "Module.huerollStats()", (t) => /controls: \S/.test(t));
      await page.touch(kWidth / 2, kHeight / 2);
      await page.until("the run", "Module.huerollStats()", (t) => t.includes("state: Ingame"), 20);
      for (const type of ["rawKeyDown", "keyUp"]) {
        await page.browser.send("Input.dispatchKeyEvent",
                                { type, key: "Escape", code: "Escape", windowsVirtualKeyCode: 27 });
      }
      await page.until("the pause screen", "Module.huerollStats()", (t) => t.includes("state: Pause"), 10);
    });

    await check("the back gesture on the home screen leaves the game", async () => {
      // From a page before it: back goes there.
      await page.browser.send("Page.navigate", { url: "about:blank" });
      await sleep(300);
      await page.open();
      await page.until("the home screen", "Module.huerollStats()", (t) => /controls: \S/.test(t));
      const entries = await page.evaluate("history.length");
      // A run holds an entry of ours for its back key; home lets it go again.
      await page.touch(kWidth / 2, kHeight / 2);
      await page.until("the run", "Module.huerollStats()", (t) => t.includes("state: Ingame"), 20);
      await page.until("the run's history entry", "history.length", (n) => n === entries + 1, 10);
      await page.evaluate("history.back(); 0");
      await page.until("the pause screen", "Module.huerollStats()", (t) => t.includes("state: Pause"), 10);
      const home = await page.until("the pause screen's home button", "Module.huerollStats()",
                                    (t) => t.includes("PauseScript.GoHome"), 10);
      expect(home, "no home button");
      const button = await page.controlAt("PauseScript.GoHome");
      await page.touch(button.x, button.y);
      await page.until("home", "Module.huerollStats()", (t) => t.includes("state: Home"), 20);
      await page.until("the page's own entry", "history.state", (v) => v === null || !v.hueroll, 10);
      // Nothing of ours is left to take the gesture: as the tab's first page it would close it.
      await page.evaluate("history.back(); 0");
      await page.until("the page before", "location.href", (v) => v === "about:blank", 10);
    });

    await check("a phone held sideways: a centred view, a line to turn it, taps beside count", async () => {
      await page.browser.send("Emulation.setDeviceMetricsOverride",
                              { width: kHeight, height: kWidth, deviceScaleFactor: 1, mobile: true });
      try {
        await page.open();
        await page.until("the home screen", "Module.huerollStats()", (t) => /controls: \S/.test(t));
        const hint = await page.evaluate(`(() => { const h = document.getElementById("turn-hint");
            const r = h.getBoundingClientRect(); return [getComputedStyle(h).display, r.right]; })()`);
        const canvasLeft = await page.evaluate(`document.getElementById("canvas").getBoundingClientRect().left`);
        expect(hint[0] === "block", `turn hint ${hint[0]}`);
        expect(hint[1] <= canvasLeft + 1, "the turn hint covers the view");
        await page.screenshot("landscape");
        await page.touch(40, kWidth / 2);
        await page.until("the run", "Module.huerollStats()", (t) => t.includes("state: Ingame"), 20);
      } finally {
        await page.browser.send("Emulation.setDeviceMetricsOverride",
                                { width: kWidth, height: kHeight, deviceScaleFactor: 1, mobile: true });
      }
    });

    await check("every screen's controls keep 48 px targets, upright and sideways", async () => {
      const faults = await faultsOfEveryScreen(page, kWidth, kHeight);
      expect(faults.length === 0, faults.join("; "));
    });

    await check("links open in a new tab", async () => {
      await page.open();
      await page.until("the home screen", "Module.huerollStats()", (t) => t.includes("StartGameScript.PrivacyPolicy"));
      const opened = new Promise((resolve) => page.browser.on(({ method, params }) => {
        const info = params?.targetInfo;
        // Created blank, then given its address.
        if ((method === "Target.targetCreated" || method === "Target.targetInfoChanged") &&
            info.type === "page" && info.targetId !== page.browser.targetId && info.url) {
          resolve(info);
        }
      }));
      await page.browser.send("Target.setDiscoverTargets", { discover: true }, null);
      const button = await page.controlAt("StartGameScript.PrivacyPolicy");
      await page.touch(button.x, button.y);
      const tab = await Promise.race([opened, sleep(10000).then(() => null)]);
      expect(tab, "no new tab");
      expect(/privacy/.test(tab.url), `the new tab shows ${tab.url}`);
      expect((await page.evaluate("location.pathname")).endsWith("index.html"), "the game's tab navigated away");
      await page.browser.send("Target.closeTarget", { targetId: tab.targetId }, null);
    });

    await check("the canvas follows a rotation at the device's pixel ratio", async () => {
      await page.browser.send("Emulation.setDeviceMetricsOverride",
                              { width: kHeight, height: kWidth, deviceScaleFactor: 2, mobile: true });
      // Landscape: the widest portrait rectangle, the whole height, centred; pixels at ratio 2.
      const want = { w: Math.floor(kWidth * 9 / 16), h: kWidth };
      const size = await page.until("the canvas to follow", `(() => { const c = document.getElementById("canvas");
          const r = c.getBoundingClientRect(); return [r.width, r.height, r.left, c.width, c.height]; })()`,
        ([w, h, , bw, bh]) => w === want.w && h === want.h && bw === want.w * 2 && bh === want.h * 2, 10);
      expect(Math.abs(size[2] - (kHeight - want.w) / 2) <= 1, `not centred: left ${size[2]}`);
      await page.browser.send("Emulation.setDeviceMetricsOverride",
                              { width: kWidth, height: kHeight, deviceScaleFactor: 1, mobile: true });
      await page.until("the canvas to follow back", `(() => { const c = document.getElementById("canvas");
          return [c.width, c.height]; })()`, ([w, h]) => w === kWidth && h === kHeight, 10);
    });

    await check("the score rises under the autoplay bot", async () => {
      await page.open("?autoplay&seed=7");
      const start = await page.evaluate("[performance.now(), Module.huerollStats()]");
      await page.until("a score of 5", "Module.huerollStats()",
                       (t) => Number(/score: (\d+)/.exec(t)[1]) >= 5, 90);
      const end = await page.evaluate("[performance.now(), Module.huerollStats()]");
      const frames = (t) => Number(/frames: (\d+)/.exec(t)[1]);
      figures["run frames per second"] =
        Math.round((frames(end[1]) - frames(start[1])) / ((end[0] - start[0]) / 1000) * 10) / 10;
      figures["run frame cpu p50 us"] = Number(/frame_us_p50: (\d+)/.exec(end[1])[1]);
      await page.screenshot("run");
    });

    await check("a phone's pixel ratio runs as fast as one pixel per CSS px", async () => {
      // Frames a second of an autoplay run at `ratio`, once the drawing buffer has settled.
      const rate = async (ratio) => {
        await page.browser.send("Emulation.setDeviceMetricsOverride",
                                { width: kWidth, height: kHeight, deviceScaleFactor: ratio, mobile: true });
        await page.open("?autoplay&seed=7");
        // The drawing buffer settles first: it steps down a window of frames at a time.
        const bufferWidth = `document.getElementById("canvas").width`;
        let width = await page.evaluate(bufferWidth);
        for (let wait = 0; wait < 10; ++wait) {
          await sleep(1500);
          const now = await page.evaluate(bufferWidth);
          if (now === width) break;
          width = now;
        }
        const frames = async () => [performance.now(), Number((await page.stats()).frames)];
        const [t0, f0] = await frames();
        await sleep(3000);
        const [t1, f1] = await frames();
        return (f1 - f0) / ((t1 - t0) / 1000);
      };
      try {
        // The machine's load moves both figures: each attempt measures the two side by side,
        // and the phone's ratio passes at 60 frames a second or within a tenth of ratio 1.
        let phone = 0;
        let plain = 0;
        const fastEnough = () => phone >= 55 || phone >= 0.9 * plain;
        for (let attempt = 0; attempt < 3 && (attempt === 0 || !fastEnough()); ++attempt) {
          plain = await rate(1);
          phone = await rate(kPhoneRatio);
        }
        const ratio = await page.evaluate(`(() => { const c = document.getElementById("canvas");
            return c.width / c.getBoundingClientRect().width; })()`);
        figures["frames per second at pixel ratio 1"] = Math.round(plain * 10) / 10;
        figures["frames per second at pixel ratio 2.625"] = Math.round(phone * 10) / 10;
        figures["drawing buffer pixels per CSS px at 2.625"] = Math.round(ratio * 100) / 100;
        expect(ratio >= 1 && ratio <= kPhoneRatio + 0.01, `buffer ratio ${ratio}`);
        expect(fastEnough(),
               `${phone.toFixed(1)} frames a second at ${kPhoneRatio}, ${plain.toFixed(1)} at 1`);
      } finally {
        await page.browser.send("Emulation.setDeviceMetricsOverride",
                                { width: kWidth, height: kHeight, deviceScaleFactor: 1, mobile: true });
      }
    });

    await check("game over shows and the best score is saved", async () => {
      await page.open("?autoplay&die-at=3&seed=7");
      await page.until("game over", "Module.huerollStats()", (t) => t.includes("state: GameOver"), 90);
      await sleep(1500);
      await page.screenshot("gameover");
      const low = await lowContrastTexts(page, "game over's least text contrast");
      const small = await smallControls(page);
      expect(low.length === 0 && small.length === 0, [...low, ...small].join(", "));
      const stored = await page.storedPrefs();
      expect(stored.best >= 3, `best ${stored.best} stored`);
      expect(stored.played >= 1, `played ${stored.played} stored`);
      // The run's score went into the services' store (the page's own build of SQLite).
      const refused = page.logLines.filter((l) => l.startsWith("local services: cannot"));
      expect(refused.length === 0, refused.join("\n"));
    });

    await check("runs played in the page verify natively and in the wasm verifier", async () => {
      for (const query of ["seed=7&die-at=3", "seed=4&die-at=8", "seed=12&die-at=2&runs=2",
                           "seed=5&die-at=5&ads=nofill"]) {
        await page.open(`?autoplay&${query}`);
        const link = await page.until(`the replay of ${query}`,
          "Module.UTF8ToString(Module._hueroll_last_replay())", (t) => t.length > 0, 120);
        expect(/^[A-Za-z0-9_-]+$/.test(link), `not link text: ${link}`);
        const file = join(replayDir, `page-${query.replace(/[&=]/g, "-")}.hrp`);
        writeFileSync(file, Buffer.from(link, "base64url"));
        verifyEverywhere(file);
      }
    });

    await check("a new best offers its link, which plays the run and changes nothing saved", async () => {
      // A score no check before reaches: a new best.
      const link = await page.newBestLink();
      const played = await page.stats();
      const file = join(replayDir, "page-new-best.hrp");
      writeFileSync(file, Buffer.from(link, "base64url"));
      verifyEverywhere(file);
      const stored = await page.evaluate("localStorage.getItem('hueroll.prefs')");
      expect(stored.includes("\nreplay best "), "no best replay in the browser's store");

      await page.browser.send("Page.navigate", { url: `${page.origin}/index.html#replay=${link}` });
      await page.until("the run watched to its game over", "Module.huerollStats()",
                       (t) => t.includes("state: GameOver") && t.includes(`score: ${played.score}\n`), 120);
      expect(await page.evaluate("localStorage.getItem('hueroll.prefs')") === stored,
             "watching changed the browser's store");
      await page.touch(kWidth / 2, kHeight / 2);
      await page.until("the page without the replay", "location.hash", (h) => h === "", 30);
      await page.until("the player's own game", "window.huerollFirstFrameMs ?? null",
                       (v) => typeof v === "number", 60);
    });

    await check("replays of the native game verify in the wasm verifier", async () => {
      // Recorded headless here; those the window tests recorded too, when they have run.
      const files = [];
      for (const [seed, dieAt] of [[1, 1], [6, 9], [8, 4]]) {
        const file = join(replayDir, `native-${seed}.hrp`);
        const data = mkdtempSync(join(tmpdir(), "hueroll-data-"));
        execFileSync(nativeGame, ["--headless", "--autoplay", "--seed", `${seed}`, "--die-at",
                                  `${dieAt}`, "--frames", "3000", "--data-dir", data, "--record", file],
                     { stdio: "ignore" });
        files.push(file);
      }
      const windowDir = join(buildDir, "..", "release", "replays", "window");
      if (existsSync(windowDir)) {
        files.push(...readdirSync(windowDir).map((f) => join(windowDir, f)));
      }
      for (const file of files) verifyEverywhere(file);
      figures["native replays verified in wasm"] = files.length;
    });

    await check("a reload keeps the best score and the sound setting", async () => {
      await page.open();
      await page.until("the home screen", "Module.huerollStats()",
                       (t) => t.includes("state: Home") && t.includes("StartGameScript.Sound"));
      const before = await page.prefs();
      const button = await page.controlAt("StartGameScript.Sound");
      expect(button, "no sound button");
      await page.touch(button.x, button.y);
      const toggled = await page.until("the sound setting to change", "Module.UTF8ToString(Module._hueroll_prefs())",
                                       (t) => parsePairs(t, "=").sound !== before.sound, 10);
      const sound = parsePairs(toggled, "=").sound;
      await page.open("", { reload: true });
      await page.until("the home screen", "Module.huerollStats()", (t) => t.includes("state: Home"));
      const after = await page.prefs();
      expect(after.sound === sound, `sound ${after.sound} after the reload, ${sound} before`);
      expect(after.best === before.best && before.best >= 3, `best ${after.best}, was ${before.best}`);
    });

    await check("hiding the page commits, pauses and resumes without a jump", async () => {
      await page.open("?autoplay&seed=7");
      await page.until("a score of 2", "Module.huerollStats()", (t) => Number(/score: (\d+)/.exec(t)[1]) >= 2, 60);
      const logged = page.logLines.length;
      await page.evaluate(`Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
                           document.dispatchEvent(new Event("visibilitychange")); 0`);
      const held = await page.prefs();
      const stored = await page.storedPrefs();
      expect(JSON.stringify(stored) === JSON.stringify(held),
             `stored ${JSON.stringify(stored)} but the game holds ${JSON.stringify(held)}`);
      expect(page.logLines.slice(logged).includes("app: background"), "no background line");
      const frames = (await page.stats()).frames;
      await sleep(400);
      expect((await page.stats()).frames === frames, "frames ran while hidden");
      await page.evaluate(`Object.defineProperty(document, "visibilityState", { value: "visible", configurable: true });
                           document.dispatchEvent(new Event("visibilitychange")); 0`);
      await page.until("frames again", "Module.huerollStats()", (t) => Number(/frames: (\d+)/.exec(t)[1]) > Number(frames) + 5, 10);
      expect(page.logLines.slice(logged).includes("app: foreground"), "no foreground line");
    });

    await check("twenty reloads at random moments never lower played, best or coins", async () => {
      await page.open("?autoplay&die-at=0&runs=1000&seed=3");
      let lowered = [];
      let previous = await page.storedPrefs();
      // Moments counted in the game's frames, so that a slow machine reaches the same ones.
      for (const frame of moments(20261223, 20, 360)) {
        await page.until(`frame ${frame}`, "Module.huerollStats()",
                         (t) => Number(/frames: (\d+)/.exec(t)[1]) >= frame, 60);
        const saved = await page.storedPrefs();
        await page.open("?autoplay&die-at=0&runs=1000&seed=3", { reload: true });
        const loaded = await page.prefs();
        for (const key of ["played", "best", "coins"]) {
          if ((loaded[key] ?? 0) < (saved[key] ?? 0) || (saved[key] ?? 0) < (previous[key] ?? 0)) {
            lowered.push(`${key}: ${previous[key]} -> ${saved[key]} -> ${loaded[key]}`);
          }
        }
        previous = saved;
      }
      expect(lowered.length === 0, lowered.join("; "));
      expect((previous.played ?? 0) >= 3, `only ${previous.played} runs played in all`);
      figures["runs played over the reloads"] = previous.played;
    });

    await check("once loaded, the page starts offline", async () => {
      // A server of its own, so that it can go away.
      const own = await serve(buildDir);
      const ownOrigin = `http://127.0.0.1:${own.address().port}`;
      const offlinePage = page.origin;
      page.origin = ownOrigin;
      try {
        await page.open("?offline-check");
        await page.until("the service worker", "navigator.serviceWorker.ready.then(() => true)", (v) => v === true, 30);
        // Everything it keeps is in its cache before the network goes.
        // The build's own cache holds the page, the program, its data, the script and style, the
        // manifest and the small icon.
        await page.until("the kept files", `caches.keys().then((names) => names.filter((n) => n.startsWith("hueroll-")))
            .then((names) => names.length === 1 ? caches.open(names[0]).then((c) => c.keys()).then((k) => k.length) : 0)`,
                         (n) => n >= 8, 30);
        await own.close();
        await page.open("", { reload: true });
        const stats = await page.until("the home screen offline", "Module.huerollStats()", (t) => /controls: \S/.test(t));
        expect(stats.includes("state: Home"), "not on the home screen");
      } finally {
        page.origin = offlinePage;
        own.close();
      }
      // Away from the stopped server: its sign-in no longer tries it.
      await page.open();
      // The failed fetches of the unreachable server are the point of this check, not errors.
      page.errors = page.errors.filter((e) => !e.includes(ownOrigin) && !e.includes("ERR_CONNECTION_REFUSED"));
    });

    await check("a first visit and a repeat start, in bytes on the wire", async () => {
      // A browser with nothing kept, through a relay that counts what the server sends.
      const own = await serve(buildDir);
      const wire = await relay(own.port);
      const fresh = await Browser.launch({ width: kWidth, height: kHeight });
      try {
        const visitor = new Page(fresh, `http://127.0.0.1:${wire.port}`);
        await visitor.setUp();
        await visitor.open();
        await visitor.until("the service worker", "navigator.serviceWorker.ready.then((r) => !!r.active)", (v) => v === true, 30);
        await visitor.until("the kept files", `caches.keys().then((n) => n.length ? caches.open(n[0]).then((c) => c.keys()).then((k) => k.length) : 0)`,
                            (n) => n >= 8, 30);
        await sleep(500);
        const first = wire.counter.bytes;
        wire.counter.bytes = 0;
        await visitor.open("", { reload: true });
        await sleep(500);
        const repeat = wire.counter.bytes;
        figures["first visit bytes on the wire"] = first;
        figures["repeat start bytes on the wire"] = repeat;
        expect(first <= 550 * 1024, `first visit ${first} bytes`);
        expect(repeat <= 20 * 1024, `repeat start ${repeat} bytes`);
        expect(visitor.errors.length === 0, visitor.errors.join("\n"));
      } finally {
        await fresh.close();
        wire.close();
        await own.close();
      }
    });

    await check("two players on the world board, through a reload and an outage, and a row watched", async () => {
      // A server of its own whose store outlives a stop, and a browser for each player.
      const data = mkdtempSync(join(tmpdir(), "hueroll-board-"));
      let board = await serve(buildDir, { data });
      const boardOrigin = `http://127.0.0.1:${board.port}`;
      const players = [];
      const stat = (text, key) => (new RegExp(`^${key}: (.*)$`, "m").exec(text) ?? [])[1];
      const stats = "Module.huerollStats()";
      const openBoard = async (p, source) => {
        await p.until("the home screen", stats, (t) => t.includes("StartGameScript.MoreClick"), 30);
        const more = await p.controlAt("StartGameScript.MoreClick");
        await p.touch(more.x, more.y);
        return p.until(`the ${source} board`, stats, (t) => stat(t, "board") === source, 30);
      };
      // "rank name score [*]" rows of a stats line.
      const rows = (line) => (line ?? "").split("; ").filter(Boolean).map((r) => {
        const [, rank, name, score, mine] = /^(\d+) (.*) (\d+)( \*)?$/.exec(r);
        return { rank: Number(rank), name, score: Number(score), mine: !!mine };
      });
      const join_ = (list) => list.map((r) => `${r.rank} ${r.name} ${r.score}${r.mine ? " *" : ""}`).join("; ");
      try {
        for (const [name, dieAt] of [["Ada", 4], ["Bo", 2]]) {
          const browser = await Browser.launch({ width: kWidth, height: kHeight });
          const p = new Page(browser, boardOrigin);
          players.push(p);
          await p.setUp();
          await p.open();
          await p.until("the sign-in", stats, (t) => stat(t, "online") === "signed in", 30);
          await openBoard(p, "global");
          await p.evaluate(`Module.ccall("hueroll_enter", "number", ["string", "string"],
                                         ["NameField.SubmitName", ${JSON.stringify(name)}])`);
          await p.until("the name", stats, (t) => stat(t, "board_name") === "Name saved", 20);
          await p.open(`?autoplay&die-at=${dieAt}&seed=7`);
          await p.until("the run delivered", stats, (t) => t.includes("state: GameOver") &&
                        stat(t, "online_pending") === "0" && stat(t, "online_delivered") === "1", 120);
          p.best = (await p.prefs()).best;
        }
        const [ada, bo] = players;
        expect(ada.best > bo.best, `bests ${ada.best} and ${bo.best}`);
        const want = (mine) => join_([{ rank: 1, name: "Ada", score: ada.best, mine: mine === ada },
                                      { rank: 2, name: "Bo", score: bo.best, mine: mine === bo }]);
        for (const p of [bo, ada]) {
          await p.open("", { reload: true });
          const shown = await openBoard(p, "global");
          for (const key of ["board_alltime", "board_today"]) {
            expect(join_(rows(stat(shown, key))) === want(p), `${key}: ${stat(shown, key)}, want ${want(p)}`);
          }
        }

        // The server goes: the page starts from its kept files, a better run waits on the
        // device, and the board says whose it is.
        const errorsBefore = ada.errors.length;
        await board.close();
        await ada.open("?autoplay&die-at=7&seed=7");
        await ada.until("the run waiting", stats, (t) => t.includes("state: GameOver") &&
                        stat(t, "online_pending") === "1", 120);
        const best = (await ada.prefs()).best;
        expect(best > ada.best, `best ${best} after the run, ${ada.best} before`);
        await ada.open();
        await openBoard(ada, "device");
        await ada.screenshot("board-device");
        // Back on the same address with the same store: the waiting run arrives once.
        board = await serve(buildDir, { data, port: board.port });
        await ada.until("the run delivered", stats, (t) => stat(t, "online_pending") === "0" &&
                        stat(t, "online_delivered") === "1", 90);
        await ada.evaluate("Module._hueroll_back(); 0");
        await ada.until("the board closed", stats, (t) => t.includes("StartGameScript.MoreClick"), 10);
        const after = await openBoard(ada, "global");
        expect(rows(stat(after, "board_alltime"))[0]?.score === best && rows(stat(after, "board_alltime"))[0]?.mine,
               `board_alltime: ${stat(after, "board_alltime")}`);
        expect(rows(stat(after, "board_alltime")).length === 2, `board_alltime: ${stat(after, "board_alltime")}`);
        await ada.screenshot("board-global");
        // Bo's row plays his run, marked REPLAY; a tap ends it, the board is back, and nothing
        // Ada keeps has changed.
        const kept = JSON.stringify(await ada.storedPrefs());
        const boName = (await ada.widgets()).filter((w) => w.kind === "text" && w.name === "Name")[1];
        await ada.touch((boName.x0 + boName.x1) / 2, (boName.y0 + boName.y1) / 2);
        await ada.until("Bo's run", stats, (t) => stat(t, "watching") === "yes", 30);
        await ada.until("Bo's run playing", stats, (t) => Number(stat(t, "frames")) >= 120, 30);
        await ada.screenshot("board-watch");
        await ada.touch(kWidth / 2, kHeight / 2);
        await ada.until("the board again", stats, (t) => stat(t, "watching") === "no" &&
                        stat(t, "board") === "global", 30);
        expect(JSON.stringify(await ada.storedPrefs()) === kept,
               `saved ${JSON.stringify(await ada.storedPrefs())}, before the replay ${kept}`);
        // The failed fetches of the stopped server are the point here, not errors.
        ada.errors = ada.errors.filter((e, i) => i < errorsBefore ||
                                                !(e.includes(boardOrigin) || e.includes("ERR_CONNECTION_REFUSED")));
        for (const p of players) expect(p.errors.length === 0, p.errors.join("\n"));
      } finally {
        for (const p of players) await p.browser.close();
        await board.close();
        rmSync(data, { recursive: true, force: true });
      }
    });

    await check("the console shows no error and no warning", async () => {
      expect(page.errors.length === 0, page.errors.join("\n"));
    });
    await check("without WebGL 2 the page says so", async () => {
      const plain = await Browser.launch({ width: kWidth, height: kHeight, extraArgs: ["--disable-webgl"] });
      try {
        const other = new Page(plain, origin);
        await other.setUp();
        await plain.send("Page.navigate", { url: `${origin}/index.html` });
        const text = await other.until("the message", `(() => { const m = document.getElementById("message");
            return m && !m.classList.contains("hidden") ? m.textContent : null; })()`, (v) => v !== null, 20);
        expect(/WebGL 2/.test(text), `message: ${text}`);
        expect(!/Chrome|Chromium|Firefox|Safari|Edge|Opera/.test(text), `names a browser: ${text}`);
        const fetched = await other.evaluate(`performance.getEntriesByType("resource").map((e) => e.name)
            .filter((n) => /hueroll\\.(wasm|data)/.test(n)).length`);
        expect(fetched === 0, `${fetched} downloads started without WebGL 2`);
        expect(other.errors.length === 0, other.errors.join("\n"));
      } finally {
        await plain.close();
      }
    });
  } finally {
    await browser.close();
    server.close();
  }

  console.log("figures:");
  for (const [name, value] of Object.entries(figures)) console.log(`  ${name}: ${value}`);
  if (figuresFile) writeFileSync(figuresFile, JSON.stringify(figures, null, 2) + "\n");
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} of ${results.length} web tests passed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
