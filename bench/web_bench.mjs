// Figures of the web build in headless Chromium (software GL) at 412 x 915: the download
// (gzip -9 of wasm + js + data), navigation to the first frame over fresh browsers (cold
// graphics process each time), and the frame rate of an autoplay run.
//   node bench/web_bench.mjs BUILD_DIR [LOADS]
import { Browser } from "../tests/web/chromium.mjs";
import { serve } from "../tests/web/server.mjs";
import { readFileSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { join } from "node:path";

const [buildDir, loadsArg] = process.argv.slice(2);
const loads = Number(loadsArg || 5);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function evaluate(browser, expression) {
  const { result } = await browser.send("Runtime.evaluate", { expression, returnByValue: true });
  return result.value;
}

async function openPage(origin, query) {
  const browser = await Browser.launch({ width: 412, height: 915 });
  await browser.send("Runtime.enable");
  await browser.send("Emulation.setDeviceMetricsOverride",
                     { width: 412, height: 915, deviceScaleFactor: 1, mobile: true });
  await browser.send("Page.navigate", { url: `${origin}/index.html${query}` });
  for (let i = 0; i < 600; ++i) {
    const ms = await evaluate(browser, "window.huerollFirstFrameMs ?? null");
    if (typeof ms === "number") return { browser, ms };
    await sleep(50);
  }
  throw new Error("no first frame in 30 s");
}

let total = 0;
for (const file of ["hueroll.wasm", "hueroll.js", "hueroll.data"]) {
  const bytes = readFileSync(join(buildDir, file));
  const gz = gzipSync(bytes, { level: 9 }).length;
  total += gz;
  console.log(`${file}: ${bytes.length} bytes, ${gz} gzip`);
}
console.log(`download_gzip_bytes: ${total}`);

const server = await serve(buildDir);
const origin = `http://127.0.0.1:${server.address().port}`;
const firstFrames = [];
for (let i = 0; i < loads; ++i) {
  const { browser, ms } = await openPage(origin, "");
  firstFrames.push(ms);
  await browser.close();
}
firstFrames.sort((a, b) => a - b);
console.log(`first_frame_ms: median ${Math.round(firstFrames[loads >> 1])}, ` +
            `min ${Math.round(firstFrames[0])}, max ${Math.round(firstFrames[loads - 1])} (${loads} fresh browsers)`);

const { browser } = await openPage(origin, "?autoplay&seed=1");
const frames = async () => Number(/frames: (\d+)/.exec(await evaluate(browser, "Module.huerollStats()"))[1]);
await sleep(3000);
const [f0, t0] = [await frames(), await evaluate(browser, "performance.now()")];
await sleep(10000);
const [f1, t1] = [await frames(), await evaluate(browser, "performance.now()")];
const stats = await evaluate(browser, "Module.huerollStats()");
console.log(`run_fps: ${((f1 - f0) / ((t1 - t0) / 1000)).toFixed(1)} over ${((t1 - t0) / 1000).toFixed(1)} s of autoplay`);
console.log(stats.split("\n").filter((l) => /^(frame_us|score|state)/.test(l)).join("\n"));
await browser.close();
server.close();
