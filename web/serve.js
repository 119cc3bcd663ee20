// Serves the browser build's folder on loopback, as scripts/web-serve and the browser tests do:
//   node web/serve.js FOLDER [PORT]      (PORT 0 or none: any free one; the address is printed)
// The types the browser insists on (application/wasm for the program), the precompressed copies that
// web/assemble writes when the browser takes gzip, and caching that asks again for the page and its
// service worker but keeps the rest for an hour.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".json": "application/json",
};

function cacheControl(file) {
  const name = path.basename(file);
  return name === "index.html" || name === "service-worker.js" ? "no-cache" : "public, max-age=3600";
}

function createServer(root) {
  return http.createServer((request, response) => {
    const url = new URL(request.url, "http://localhost");
    let relative = decodeURIComponent(url.pathname);
    if (relative.endsWith("/")) relative += "index.html";
    const file = path.join(root, path.normalize(relative).replace(/^(\.\.[/\\])+/, ""));
    if (!file.startsWith(path.resolve(root)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("not found\n");
      return;
    }
    const headers = {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Cache-Control": cacheControl(file),
      "Vary": "Accept-Encoding",
    };
    let body = file;
    if (/\bgzip\b/.test(request.headers["accept-encoding"] || "") && fs.existsSync(file + ".gz")) {
      body = file + ".gz";
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = fs.statSync(body).size;
    response.writeHead(200, headers);
    if (request.method === "HEAD") response.end();
    else fs.createReadStream(body).pipe(response);
  });
}

module.exports = { createServer };

if (require.main === module) {
  const root = path.resolve(process.argv[2] || "build/web");
  const port = Number(process.argv[3] || 0);
  const server = createServer(root);
  server.listen(port, "127.0.0.1", () => {
    console.log(`serving ${root} at http://127.0.0.1:${server.address().port}/`);
  });
}
