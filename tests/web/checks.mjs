// What the browser tests share whichever browser runs them: the check runner, the game's page as
// either browser drives it, the WCAG contrast and touch-target measures of a shown screen, a tour
// of every screen, and the verifiers of a played run.
import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import { join } from "node:path";

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function expect(condition, message) {
  if (!condition) throw new Error(message);
}

export function parsePairs(text, separator) {
  return Object.fromEntries(text.trim().split("\n").filter(Boolean).map((l) => {
    const at = l.indexOf(separator);
    return [l.slice(0, at), Number(l.slice(at + 1))];
  }));
}

// The native game beside the web build (CI builds it first), and the web build's own verifier
// under Node, both given a replay file: exit 0 and "verdict: agree" when it reproduces.
export const nativeGameOf = (buildDir) => join(buildDir, "..", "release", "hueroll");
const settingsFile = new URL("../../data/hueroll.settings", import.meta.url).pathname;

function verifies(command, args) {
  const run = spawnSync(command, args, { encoding: "utf8" });
  return { ok: run.status === 0 && run.stdout.includes("verdict: agree"),
           text: `${run.status} ${run.stdout}${run.stderr}` };
}

export function verifyReplay(buildDir, file) {
  const nativeGame = nativeGameOf(buildDir);
  expect(existsSync(nativeGame), `${nativeGame} is missing: build the release preset first`);
  for (const [where, result] of [
    ["natively", verifies(nativeGame, ["--verify", file])],
    ["in the wasm verifier", verifies(process.execPath,
      [join(buildDir, "hueroll-verify.js"), "--settings", settingsFile, "--verify", file])],
  ]) {
    expect(result.ok, `${file} does not verify ${where}: ${result.text}`);
  }
}

// The game's page in a browser; a runner's subclass gives evaluate(expression), touch(x, y),
// open(query, { reload }), screenshot(name) (decoded) and resize(width, height). Errors and
// warnings of the page go to `errors`, its log lines to `logLines`.
export class GamePage {
  constructor(origin) {
    this.origin = origin;
    this.errors = [];
    this.logLines = [];
  }

  // Polls `probe` (an expression) until `accept` takes its value; the bound is generous, the
  // outcome does not depend on it.
  async until(what, probe, accept, seconds = 60) {
    const deadline = Date.now() + seconds * 1000;
    let value;
    while (Date.now() < deadline) {
      // A page still loading may not have the game yet: that is "not yet", not a failure.
      try {
        value = await this.evaluate(probe);
        if (accept(value)) return value;
      } catch (e) {
        value = e.message;
      }
      await sleep(50);
    }
    throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(value)})`);
  }

  async stats() {
    const text = await this.evaluate("Module.huerollStats()");
    return Object.fromEntries(text.trim().split("\n").map((l) => {
      const at = l.indexOf(": ");
      return [l.slice(0, at), l.slice(at + 2)];
    }));
  }

  // The game's own store, and what the browser's storage holds.
  async prefs() {
    return parsePairs(await this.evaluate("Module.UTF8ToString(Module._hueroll_prefs())"), "=");
  }

  async storedPrefs() {
    const text = await this.evaluate("localStorage.getItem('hueroll.prefs')");
    if (text === null) return {};
    const [header, ...lines] = text.trim().split("\n");
    if (header !== "hueroll-prefs 1") throw new Error(`stored item: ${header}`);
    // The values; the replays kept beside them are lines of their own.
    return Object.fromEntries(lines.filter((l) => !l.startsWith("replay ")).map((l) => {
      const at = l.indexOf(" ");
      return [l.slice(at + 1), Number(l.slice(0, at))];
    }));
  }

  // An autoplayed run to a new best, and the link its game over offers.
  async newBestLink() {
    await this.open("?autoplay&seed=4&die-at=12");
    return this.until("the offer of the run", `(() => {
        const b = document.getElementById("share");
        return b.classList.contains("hidden") ? null : Module.UTF8ToString(Module._hueroll_new_best_link());
      })()`, (v) => typeof v === "string" && v.length > 0, 120);
  }

  // Page coordinates of the control bound to `name`, from its place in the drawing buffer.
  async controlAt(name) {
    return this.evaluate(`(() => {
      const at = Module.ccall("hueroll_control_position", "string", ["string"], [${JSON.stringify(name)}]);
      if (!at) return null;
      const [x, y] = at.split(" ").map(Number);
      const c = document.getElementById("canvas");
      const r = c.getBoundingClientRect();
      return { x: r.left + x * r.width / c.width, y: r.top + (c.height - y) * r.height / c.height };
    })()`);
  }

  // The shown screen's controls and texts (see hueroll_widgets), in page coordinates.
  async widgets() {
    return this.evaluate(`(() => {
      const c = document.getElementById("canvas");
      const r = c.getBoundingClientRect();
      const page = (x, y) => [r.left + x * r.width / c.width, r.top + (c.height - y) * r.height / c.height];
      return Module.UTF8ToString(Module._hueroll_widgets()).trim().split("\\n").map((line) => {
        const [kind, name, ...n] = line.split(" ");
        const v = n.map(Number);
        const [x0, y1] = page(v[0], v[1]);
        const [x1, y0] = page(v[2], v[3]);
        return { kind, name, x0, y0, x1, y1, colour: v.slice(4, 7), alpha: v[7],
                 px: v[8] * r.height / c.height };
      });
    })()`);
  }
}

// Runs the checks named by `only` (comma-separated words, or all), printing each outcome.
export function checkRunner(only) {
  const results = [];
  const check = async (name, body) => {
    if (only && !only.split(",").some((words) => name.includes(words))) return;
    const started = Date.now();
    try {
      await body();
      results.push({ name, ok: true });
      console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      results.push({ name, ok: false });
      console.log(`FAIL ${name}: ${e.message}`);
    }
  };
  return { check, results };
}

// Colours of a frame, a few bits each: a blank, single-colour or loading screen has few.
export function colourCount({ pixels }) {
  const seen = new Set();
  for (let i = 0; i < pixels.length; i += 4) {
    seen.add((pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | pixels[i + 2] >> 4);
  }
  return seen.size;
}

// WCAG's relative luminance of an sRGB colour (components 0..1) and the contrast of two.
function luminance([r, g, b]) {
  const lin = (c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
export function contrast(a, b) {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

// The backdrop a text is drawn on: the median luminance of the frame's pixels in its box, most
// of which are not glyphs.
function backdropOf(shot, w) {
  const lum = [];
  for (let y = Math.max(0, Math.floor(w.y0)); y < Math.min(shot.height, Math.ceil(w.y1)); ++y) {
    for (let x = Math.max(0, Math.floor(w.x0)); x < Math.min(shot.width, Math.ceil(w.x1)); ++x) {
      const i = (y * shot.width + x) * 4;
      lum.push([shot.pixels[i] / 255, shot.pixels[i + 1] / 255, shot.pixels[i + 2] / 255]);
    }
  }
  lum.sort((a, b) => luminance(a) - luminance(b));
  return lum.length > 0 ? lum[Math.floor(lum.length / 2)] : null;
}

// Texts of the shown screen under WCAG AA: 4.5:1, or 3:1 from 24 CSS px. With `figures`, the
// least of them goes there under `figureName`.
export async function lowContrastTexts(page, figureName = null, figures = null) {
  await sleep(300);
  const shot = await page.screenshot();
  // A text scaled to nothing (a toast between its showings) is not shown.
  const texts = (await page.widgets())
    .filter((w) => w.kind === "text" && w.alpha > 0.99 && w.x1 - w.x0 >= 1 && w.y1 - w.y0 >= 1);
  expect(texts.length > 0, "no texts found");
  const measured = texts.map((w) => ({ name: w.name, backdrop: backdropOf(shot, w), colour: w.colour, px: w.px }))
    .filter((t) => t.backdrop !== null)
    .map((t) => ({ name: t.name, ratio: contrast(t.colour, t.backdrop), need: t.px >= 24 ? 3 : 4.5 }));
  if (figureName && figures) {
    const least = measured.reduce((a, b) => (a.ratio / a.need < b.ratio / b.need ? a : b));
    figures[figureName] = `${least.name} ${least.ratio.toFixed(2)}:1 (needs ${least.need}:1), ${measured.length} texts`;
  }
  return measured.filter((t) => t.ratio < t.need)
    .map((t) => `${t.name} ${t.ratio.toFixed(2)}:1`);
}

// Controls of the shown screen whose hit area is under 48 CSS px either way, reaches past the
// canvas (a press there is the page's), or overlaps another's (a press there is one of theirs).
// `names`: only these (an overlay's, over a screen that stays under it).
export async function smallControls(page, names = null) {
  const buttons = (await page.widgets())
    .filter((w) => w.kind === "button" && (!names || names.includes(w.name)));
  expect(buttons.length > 0, "no controls found");
  const canvas = await page.evaluate(`(() => { const r = document.getElementById("canvas").getBoundingClientRect();
      return { x0: r.left, y0: r.top, x1: r.right, y1: r.bottom }; })()`);
  const faults = buttons.filter((b) => b.x1 - b.x0 < 47.5 || b.y1 - b.y0 < 47.5)
    .map((b) => `${b.name} ${(b.x1 - b.x0).toFixed(0)}x${(b.y1 - b.y0).toFixed(0)}`);
  for (const b of buttons) {
    if (b.x0 < canvas.x0 - 0.5 || b.y0 < canvas.y0 - 0.5 || b.x1 > canvas.x1 + 0.5 || b.y1 > canvas.y1 + 0.5) {
      faults.push(`${b.name} beside the canvas`);
    }
  }
  // Nested controls (a card and the video offer on it) are one target.
  const inside = (a, b) => a.x0 >= b.x0 - 0.5 && a.x1 <= b.x1 + 0.5 && a.y0 >= b.y0 - 0.5 && a.y1 <= b.y1 + 0.5;
  for (let i = 0; i < buttons.length; ++i) {
    for (let j = i + 1; j < buttons.length; ++j) {
      const [a, b] = [buttons[i], buttons[j]];
      const w = Math.min(a.x1, b.x1) - Math.max(a.x0, b.x0);
      const h = Math.min(a.y1, b.y1) - Math.max(a.y0, b.y0);
      if (w > 0.5 && h > 0.5 && !inside(a, b) && !inside(b, a)) faults.push(`${a.name} overlaps ${b.name}`);
    }
  }
  return faults;
}

const stats = "Module.huerollStats()";

// Every screen a player can reach, each measured by `measure(name, controls)` once shown: home,
// the skins shop, the challenges, the leaderboard, a run's HUD, pause, game over and the video ad
// over it. `controls`: the names of an overlay's own controls, or null for all shown.
// Every screen at the page's own size and at two sideways ones, each with its small controls and
// what `more(controls)` finds besides; the page is put back at its own size.
export async function faultsOfEveryScreen(page, width, height, more = async () => []) {
  const faults = [];
  try {
    for (const [w, h] of [[width, height], [915, 412], [640, 360]]) {
      await page.resize(w, h);
      await tourScreens(page, async (screen, controls) => {
        await page.screenshot(`${w}x${h}-${screen}`);
        const found = [...(await smallControls(page, controls)), ...(await more(controls))];
        faults.push(...found.map((f) => `${w}x${h} ${screen}: ${f}`));
      });
    }
  } finally {
    await page.resize(width, height);
  }
  return faults;
}

export async function tourScreens(page, measure) {
  const home = async () => {
    await page.open();
    await page.until("the home screen", stats, (t) => t.includes("state: Home") && /controls: \S/.test(t));
    await sleep(700);
  };
  const press = async (control) => {
    const at = await page.controlAt(control);
    expect(at, `no ${control}`);
    await page.touch(at.x, at.y);
  };
  await home();
  await measure("home", null);
  for (const [panel, name] of [["StartGameScript.DisplayText", "shop"], ["StartGameScript.showChallenges", "challenges"]]) {
    await press(panel);
    await page.until(`the ${name}`, stats, (t) => t.includes("state: Waiting"), 10);
    await sleep(600);
    await measure(name, null);
    await home();
  }
  await press("StartGameScript.MoreClick");
  await page.until("the leaderboard", "Module.UTF8ToString(Module._hueroll_widgets())",
                   (t) => /^button Close /m.test(t), 20);
  await sleep(600);
  await measure("leaderboard", ["Close", "TODAY", "ALL TIME", "Row", "NameField"]);
  await home();
  await page.touch(...await page.evaluate(`(() => { const r = document.getElementById("canvas").getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2]; })()`));
  await page.until("the run", stats, (t) => t.includes("state: Ingame"), 20);
  await measure("hud", null);
  await press("InGameScript.Pause");
  await page.until("the pause screen", stats, (t) => t.includes("state: Pause"), 10);
  await sleep(600);
  await measure("pause", null);
  await page.open("?autoplay&die-at=1&seed=7");
  await page.until("game over", stats, (t) => t.includes("state: GameOver") && t.includes("LostScript.ShowRewardedAd"), 90);
  await sleep(1500);
  await measure("gameover", null);
  await press("LostScript.ShowRewardedAd");
  await page.until("the video ad", "Module.UTF8ToString(Module._hueroll_widgets())",
                   (t) => /^button Close /m.test(t), 20);
  await sleep(300);
  await measure("video-ad", ["Close"]);
}
