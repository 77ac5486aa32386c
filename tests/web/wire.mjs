// A loopback relay in front of a server that counts the bytes the server sends: what a page
// downloads on the wire, headers included, whichever of its contexts (page or service worker)
// asked for them.
import { createServer, connect } from "node:net";

export function relay(targetPort) {
  const sockets = new Set();
  const counter = { bytes: 0 };
  const server = createServer((client) => {
    const upstream = connect(targetPort, "127.0.0.1");
    sockets.add(client);
    sockets.add(upstream);
    upstream.on("data", (chunk) => { counter.bytes += chunk.length; });
    client.pipe(upstream);
    upstream.pipe(client);
    const end = () => { client.destroy(); upstream.destroy(); sockets.delete(client); sockets.delete(upstream); };
    client.on("error", end).on("close", end);
    upstream.on("error", end).on("close", end);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
    port: server.address().port,
    counter,
    close() {
      for (const s of sockets) s.destroy();
      server.close();
    },
  })));
}
