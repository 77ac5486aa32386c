// Serves the built page: node scripts/web-serve.mjs BUILD_DIR HOST PORT
import { serve } from "../tests/web/server.mjs";
import { networkInterfaces } from "node:os";

const [root, host, port] = process.argv.slice(2);
const server = await serve(root, { host, port: Number(port) });
const bound = server.address().port;
console.log(`Hueroll is served at http://${host}:${bound}/`);
if (host === "0.0.0.0") {
  for (const addresses of Object.values(networkInterfaces())) {
    for (const a of addresses) {
      if (a.family === "IPv4" && !a.internal) console.log(`  from another device: http://${a.address}:${bound}/`);
    }
  }
}
