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

// The last frame of the trace the page was asked for (?trace=PATH,...), as {path: components}.
async function lastTraced(page) {
  const line = await page.evaluate(() => {
    try {
      const text = new TextDecoder().decode(Module.FS.readFile("/tmp/trace.jsonl")).trimEnd();
      return text.slice(text.lastIndexOf("\n") + 1);
    } catch (error) {
      return "";
    }
  });
  if (!line) return {};
  const objects = {};
  for (const object of JSON.parse(line).objects) objects[object.path] = { active: object.active, ...object.components };
  return objects;
}

async function waitForTraced(page, what, condition, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const objects = await lastTraced(page);
    if (condition(objects)) return objects;
    if (Date.now() > deadline) throw new Error(`${what}: not seen in ${timeoutMs} ms; last traced: ${JSON.stringify(objects)}`);
    await page.waitForTimeout(100);
  }
}

// A finger on the touch screen, through the browser's own touch events.
async function touchScreen(page) {
  const session = await page.context().newCDPSession(page);
  const send = (type, points) => session.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  return {
    // A press held over a few frames, as a finger does.
    async tap(x, y) {
      await send("touchStart", [{ x, y }]);
      await page.waitForTimeout(120);
      await send("touchEnd", []);
    },
    async drag(x, fromY, toY, steps = 8) {
      await send("touchStart", [{ x, y: fromY }]);
      for (let i = 1; i <= steps; i++) {
        await send("touchMove", [{ x, y: fromY + ((toY - fromY) * i) / steps }]);
        await page.waitForTimeout(16);
      }
      await send("touchEnd", []);
    },
  };
}

module.exports = { serve, openBrowser, gameLog, waitForLogLine, lastTraced, waitForTraced, touchScreen, phone };
