// What every browser test needs: the build served on loopback, Debian's chromium headless with a
// fresh profile and a phone's screen and touch, and the game's own log read from its data folder.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");
const { createServer } = require("../../web/serve.js");

const root = path.resolve(__dirname, "../../build/web");
// A phone in portrait, at twice the CSS pixels.
const phone = { viewport: { width: 390, height: 693 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

async function serve(folder = root) {
  if (!fs.existsSync(path.join(folder, "index.html"))) throw new Error(`${folder}: no build; run scripts/web first`);
  const server = createServer(folder);
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// A profile of its own for each test, so that no stored value or cached file comes from another.
async function openBrowser(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "swerve-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.SWERVE_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"],
    ...phone,
    ...options,
  });
  const page = context.pages()[0] || (await context.newPage());
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  return {
    context, page, problems,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

async function gameLog(page) {
  return page.evaluate(() => {
    try {
      return new TextDecoder().decode(Module.FS.readFile("/data/swerve.log"));
    } catch (error) {
      return "";
    }
  });
}

// Waits until the game's log has a line that matches, or fails with the log so far.
async function waitForLogLine(page, pattern, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const log = await gameLog(page);
    if (pattern.test(log)) return log;
    if (Date.now() > deadline) throw new Error(`no log line matching ${pattern} after ${timeoutMs} ms; the log:\n${log}`);
    await page.waitForTimeout(100);
  }
}

module.exports = { serve, openBrowser, gameLog, waitForLogLine, phone };
