// A run played with a finger on a phone's screen, then the page reloaded: the best score comes back
// from the browser's storage.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const { serve, openBrowser, waitForLogLine, waitForTraced, touchScreen, phone } = require("./browser.js");

// Where the menu's and the warning's buttons are on the phone's screen, as fractions of it.
const at = (fx, fy) => [phone.viewport.width * fx, phone.viewport.height * fy];
const kPlay = at(0.5, 0.42);
const kPlayWithout = at(0.5, 0.603);
const trace = "?seed=7&trace=Player,ScoreZone,Canvas/Game/Best/Score,Canvas/Warning";

const score = (objects) => objects.ScoreZone?.Score?.score ?? -1;
const dead = (objects) => objects.Player?.Player?.isDead === true;
const best = (objects) => Number(objects["Canvas/Game/Best/Score"]?.Text?.text ?? NaN);

test("a run played by touch is kept over a reload", { timeout: 180000 }, async () => {
  const { server, url } = await serve();
  const browser = await openBrowser();
  const { page } = browser;
  try {
    const finger = await touchScreen(page);
    await page.goto(url + trace);
    await waitForLogLine(page, /Start aconteceu/);
    await waitForTraced(page, "the menu's best score of 0", (o) => best(o) === 0);
    await finger.tap(...kPlay);
    await waitForTraced(page, "the sign-in warning", (o) => o["Canvas/Warning"]?.active === true);
    // The panel slides in before its buttons take a press.
    await page.waitForTimeout(1500);
    await finger.tap(...kPlayWithout);
    await waitForTraced(page, "the stage", (o) => score(o) === 0, 20000);

    // 20 seconds of a finger dragging the character up and down.
    const x = phone.viewport.width * 0.2;
    const until = Date.now() + 20000;
    for (let i = 0; Date.now() < until; i++) {
      const [from, to] = i % 2 ? [0.25, 0.75] : [0.75, 0.25];
      await finger.drag(x, phone.viewport.height * from, phone.viewport.height * to);
    }
    const played = await waitForTraced(page, "a score above 0", (o) => score(o) > 0, 5000);
    // Left alone, the character is hit until the run is over.
    const over = await waitForTraced(page, "the game over", dead, 120000);
    const final = score(over);
    assert.ok(final >= score(played), `the score went down from ${score(played)} to ${final}`);
    // Written to IndexedDB after the frame that stored it.
    await page.waitForFunction(() => Module.dataSaves > 0, null, { timeout: 10000 });
    await page.waitForTimeout(1500);

    await page.reload();
    await waitForLogLine(page, /NOT First Time Opening/);
    const menu = await waitForTraced(page, "the best score back in the menu", (o) => best(o) === final, 20000);
    assert.strictEqual(best(menu), final);
    assert.deepStrictEqual(browser.problems, []);
  } finally {
    await browser.close();
    server.close();
  }
});
