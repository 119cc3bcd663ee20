// The page starts the game in the browser: the menu is drawn on a canvas that fills a phone's screen
// at its pixel ratio.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const { PNG } = require("./png.js");
const { serve, openBrowser, waitForLogLine, phone } = require("./browser.js");

test("the menu appears on a phone's screen", async () => {
  const { server, url } = await serve();
  const browser = await openBrowser();
  try {
    await browser.page.goto(url + "?seed=1");
    await waitForLogLine(browser.page, /Start aconteceu/);
    const canvas = await browser.page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
    });
    assert.deepStrictEqual(canvas, {
      width: phone.viewport.width * phone.deviceScaleFactor, height: phone.viewport.height * phone.deviceScaleFactor,
      cssWidth: phone.viewport.width, cssHeight: phone.viewport.height,
    });
    // A picture, not an empty or one-coloured canvas: the menu's sky, buttons and texts.
    await browser.page.waitForTimeout(500);
    const shot = PNG.decode(await browser.page.screenshot());
    assert.ok(shot.distinctColours(64) >= 20, `only ${shot.distinctColours(64)} colours on the screen`);
    assert.deepStrictEqual(browser.problems, []);
  } finally {
    await browser.close();
    server.close();
  }
});
