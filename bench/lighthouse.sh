#!/usr/bin/env bash
# Lighthouse 12.2.3 (from npm, its mobile defaults) against Debian's Chromium on the built page:
# RUNS runs (5 unless set), the median of each category and how many runs gave a performance
# score at all, into bench/lighthouse-results.txt. Needs a web build (scripts/web-build.sh) and
# hueroll-server (the release preset), which serves it.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-5}
tool=$HOME/.cache/hueroll-lighthouse
if [ ! -x "$tool/node_modules/.bin/lighthouse" ]; then
    mkdir -p "$tool"
    npm install --prefix "$tool" --no-audit --no-fund lighthouse@12.2.3 >/dev/null
fi
work=$(mktemp -d)
mkdir "$work/data"
build/release/hueroll-server --web build/web/site --host 127.0.0.1 --port 0 --data "$work/data" \
    >"$work/serve.log" 2>&1 &
server=$!
trap 'kill $server; rm -rf "$work"' EXIT
for _ in $(seq 50); do
    grep -q "serving http" "$work/serve.log" && break
    sleep 0.1
done
url=$(grep -o 'serving http://[^/]*/' "$work/serve.log" | head -n 1 | cut -d' ' -f2)index.html
# This machine's closed network: no background connections. Chromium runs as root only
# without its sandbox.
flags="--headless=new --disable-background-networking --disable-component-update --disable-sync"
if [ "$(id -u)" -eq 0 ]; then
    flags+=" --no-sandbox"
fi
for i in $(seq "$runs"); do
    CHROME_PATH=$(command -v chromium) "$tool/node_modules/.bin/lighthouse" "$url" --quiet \
        --chrome-flags="$flags" --output=json --output-path="$work/$i.json"
done
{
    echo "# $(date -u +%Y-%m-%dT%H:%MZ) $(uname -m), $(nproc) cores, $(chromium --version 2>/dev/null)," \
        "lighthouse 12.2.3 mobile, $runs runs"
    node - "$work" "$runs" <<'JS'
const [dir, runs] = process.argv.slice(2);
const reports = Array.from({ length: Number(runs) }, (_, i) => require(`${dir}/${i + 1}.json`));
const median = (values) => {
  const v = values.filter((x) => x !== null).sort((a, b) => a - b);
  return v.length ? v[Math.floor((v.length - 1) / 2)] : null;
};
for (const category of ["performance", "accessibility", "best-practices", "seo"]) {
  const scores = reports.map((r) => r.categories[category].score);
  const shown = scores.map((s) => (s === null ? "none" : Math.round(s * 100)));
  const m = median(scores);
  console.log(`${category}: median ${m === null ? "none" : Math.round(m * 100)} (runs: ${shown.join(" ")})`);
}
for (const audit of ["largest-contentful-paint", "total-blocking-time", "interactive"]) {
  const values = reports.map((r) => r.audits[audit].numericValue ?? null);
  console.log(`${audit} ms: median ${Math.round(median(values) ?? NaN)}`);
}
JS
} | tee bench/lighthouse-results.txt
