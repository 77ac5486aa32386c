// The built page in Firefox (Debian's ESR under Xvfb, driven by puppeteer-core over WebDriver
// BiDi) at a phone's viewport: it renders, a touch starts a run whose HUD reads at AA contrast,
// every screen keeps 48 px targets upright and sideways, the autoplay bot scores to a game over
// that is saved, a new best's link verifies and plays, and nothing is logged as a warning.
// What needs Chromium's own protocol (a phone's pixel ratio and frame rate, touch emulation of a
// mobile page, new tabs, the world board's two browsers) stays in web_test.mjs.
//   xvfb-run node tests/web/firefox_test.mjs BUILD_DIR [--shots DIR] [--only WORDS]
// puppeteer-core comes from PUPPETEER_DIR (an npm prefix; scripts/test.sh installs it).
import { serve } from "./server.mjs";
import { decodePng } from "./png.mjs";
import { sleep, expect, checkRunner, lowContrastTexts, faultsOfEveryScreen, GamePage,
         verifyReplay, colourCount } from "./checks.mjs";
import { writeFileSync, mkdtempSync } from "node:fs";
import { join } from "node:path";
import { homedir, tmpdir } from "node:os";
import { pathToFileURL } from "node:url";

const kWidth = 412;
const kHeight = 915;
const args = process.argv.slice(2);
const buildDir = args[0];
const shotsDir = args.includes("--shots") ? args[args.indexOf("--shots") + 1] : null;
const only = args.includes("--only") ? args[args.indexOf("--only") + 1] : null;
if (!buildDir) {
  console.error("usage: xvfb-run node firefox_test.mjs BUILD_DIR [--shots DIR] [--only WORDS]");
  process.exit(2);
}
const toolDir = process.env.PUPPETEER_DIR || join(homedir(), ".cache", "hueroll-puppeteer");
const { default: puppeteer } = await import(pathToFileURL(
  join(toolDir, "node_modules", "puppeteer-core", "lib", "esm", "puppeteer", "puppeteer-core.js")));
const firefox = process.env.FIREFOX || "/usr/bin/firefox-esr";
const { check, results } = checkRunner(only);
const replayDir = mkdtempSync(join(tmpdir(), "hueroll-replays-"));

// Firefox sometimes fails its first start on a fresh profile; only the start is tried again.
async function launch() {
  for (let attempt = 1; ; ++attempt) {
    try {
      return await puppeteer.launch({
        browser: "firefox", executablePath: firefox, headless: false, protocolTimeout: 60000,
        args: [`--width=${kWidth}`, `--height=${kHeight}`],
        // Touch events for the page, as a phone's browser has them.
        extraPrefsFirefox: { "dom.w3c_touch_events.enabled": 1 },
      });
    } catch (e) {
      if (attempt === 3) throw e;
      console.log(`firefox did not start (${e.message}); again`);
      await sleep(1000);
    }
  }
}

class Page extends GamePage {
  constructor(tab, origin) {
    super(origin);
    this.tab = tab;
    tab.on("console", (m) => {
      this.logLines.push(m.text());
      if (m.type() === "error" || m.type() === "warn" || m.type() === "assert") {
        this.errors.push(`console ${m.type()}: ${m.text()}`);
      }
    });
    tab.on("pageerror", (e) => this.errors.push(`exception: ${e.message}`));
  }

  resize(width, height) {
    return this.tab.setViewport({ width, height, hasTouch: true });
  }

  evaluate(expression) {
    return this.tab.evaluate(expression);
  }

  async open(query = "", { reload = false } = {}) {
    if (reload) await this.tab.reload({ waitUntil: "load", timeout: 30000 });
    else await this.tab.goto(`${this.origin}/index.html${query}`, { waitUntil: "load", timeout: 30000 });
    return this.until("the first frame", "window.huerollFirstFrameMs ?? null", (v) => typeof v === "number");
  }

  async touch(x, y) {
    await this.tab.touchscreen.touchStart(x, y);
    await sleep(60);
    await this.tab.touchscreen.touchEnd();
  }

  async screenshot(name) {
    const bytes = Buffer.from(await this.tab.screenshot({ type: "png" }));
    if (shotsDir && name) writeFileSync(join(shotsDir, `firefox-${name}.png`), bytes);
    return decodePng(bytes);
  }
}

const stats = "Module.huerollStats()";

async function main() {
  const server = await serve(buildDir);
  const browser = await launch();
  try {
    const page = new Page(await browser.newPage(), `http://127.0.0.1:${server.port}`);
    await page.resize(kWidth, kHeight);

    await check("the home screen renders", async () => {
      await page.open();
      await page.until("the home screen", stats, (t) => t.includes("state: Home") && /controls: \S/.test(t));
      await sleep(500);
      const shot = await page.screenshot("home");
      expect(shot.width === kWidth && shot.height === kHeight, `screenshot ${shot.width}x${shot.height}`);
      const colours = colourCount(shot);
      expect(colours > 200, `only ${colours} colours: the frame is blank`);
    });

    await check("a touch starts a run whose HUD reads at WCAG AA contrast", async () => {
      await page.touch(kWidth / 2, kHeight / 2);
      await page.until("the run", stats, (t) => t.includes("state: Ingame"), 20);
      const low = await lowContrastTexts(page);
      expect(low.length === 0, low.join(", "));
    });

    await check("every screen reads at AA contrast and keeps 48 px targets, upright and sideways", async () => {
      // The overlays' texts are the services', measured where they are drawn in Chromium.
      const faults = await faultsOfEveryScreen(page, kWidth, kHeight,
                                               async (controls) => controls ? [] : lowContrastTexts(page));
      expect(faults.length === 0, faults.join("; "));
    });

    await check("the score rises under the autoplay bot to a saved game over", async () => {
      await page.open("?autoplay&die-at=3&seed=7");
      await page.until("game over", stats, (t) => t.includes("state: GameOver"), 120);
      const stored = await page.storedPrefs();
      expect(stored.best >= 3, `best ${stored.best} stored`);
      expect(stored.played >= 1, `played ${stored.played} stored`);
    });

    await check("a new best offers its link, which verifies and plays the run", async () => {
      const link = await page.newBestLink();
      const played = await page.stats();
      const file = join(replayDir, "firefox-new-best.hrp");
      writeFileSync(file, Buffer.from(link, "base64url"));
      verifyReplay(buildDir, file);
      const stored = await page.evaluate("localStorage.getItem('hueroll.prefs')");
      await page.tab.goto(`${page.origin}/index.html#replay=${link}`, { waitUntil: "load", timeout: 30000 });
      await page.until("the run watched to its game over", stats,
                       (t) => t.includes("state: GameOver") && t.includes(`score: ${played.score}\n`), 120);
      expect(await page.evaluate("localStorage.getItem('hueroll.prefs')") === stored,
             "watching changed the browser's store");
    });

    await check("the console shows no error and no warning", async () => {
      expect(page.errors.length === 0, page.errors.join("\n"));
    });
  } finally {
    await browser.close();
    await server.close();
  }
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed (Firefox web tests)`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
