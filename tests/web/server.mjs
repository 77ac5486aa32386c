// hueroll-server serving a web build's shipped files (BUILD/site) for the browser tests and
// benchmarks: loopback, a free port, a data folder of its own that goes when it stops.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));

export function serverBinary() {
  return process.env.HUEROLL_SERVER || resolve(here, "../../build/release/hueroll-server");
}

// `data`: a data folder the caller keeps (a server that stops and comes back with its store).
export function serve(buildDir, { host = "127.0.0.1", port = 0, args = [], data: kept = null } = {}) {
  const data = kept ?? mkdtempSync(join(tmpdir(), "hueroll-server-"));
  const child = spawn(serverBinary(), ["--web", join(buildDir, "site"), "--host", host,
                                       "--port", String(port), "--data", data, ...args],
                      { stdio: ["ignore", "pipe", "pipe"] });
  let log = "";
  child.stderr.on("data", (d) => { log = (log + d).slice(-8000); });
  const exited = new Promise((done) => child.once("exit", done));
  if (!kept) exited.then(() => rmSync(data, { recursive: true, force: true }));
  return new Promise((resolvePort, reject) => {
    let out = "";
    child.once("error", reject);
    exited.then((code) => reject(new Error(`hueroll-server exited (${code}): ${log}`)));
    child.stdout.on("data", (d) => {
      out += d;
      const match = /serving http:\/\/[^:]+:(\d+)\//.exec(out);
      if (!match) return;
      const bound = Number(match[1]);
      resolvePort({
        port: bound,
        address: () => ({ port: bound }),
        log: () => log,
        // Stops it; `done` (or the promise) once it has exited.
        close(done) {
          if (child.exitCode === null) child.kill("SIGTERM");
          return exited.then(() => done?.());
        },
      });
    });
  });
}
