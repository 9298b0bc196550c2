'use strict';
// Pastes generated snippets into pages the way their comments say, opens the
// pages in the three browser engines, Chromium (Blink), Firefox ESR (Gecko)
// and WebKitGTK (WebKit), and checks the pop-up each one opens against what
// that engine honours (ENGINES below). One list of cases, one page builder,
// one server; each engine is launched once for the table and once more with
// its pop-up blocker on, as a visitor has it.
//
// The pages report on themselves, the same way in every engine: the test
// page sends its script errors and each window.open call to the server, and
// every other page the server answers (the pop-up's target) sends its
// window's name, inner size, position and bars once it has loaded.
//
// Run under an X server with a 1920x1080 screen (WebKitGTK has no headless
// mode); Chromium and Firefox run headless on a screen of the same size.
// VELMORA_ENGINES=chromium,webkit runs only those; VELMORA_BROWSER_LOG=1
// prints what each pop-up reported.

const { describe, test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { setTimeout: sleep } = require('node:timers/promises');
const { launchEngine } = require('./engines');

const EMIT_SNIPPET = process.env.VELMORA_EMIT_SNIPPET;
const SCREEN = { width: 1920, height: 1080 };
const LEAVE = '/elsewhere.html'; // where the test page's link leads

// The generator's lines for one case's settings.
function snippetLines(settings) {
  const args = ['--url', settings.url, '--name', settings.name ?? 'popUp',
    '--width', settings.width ?? '600', '--height', settings.height ?? '300',
    '--features', settings.features ?? '000000'];
  if (settings.center) args.push('--center');
  if (settings.onLoad ?? true) args.push('--onload');
  return execFileSync(EMIT_SNIPPET, args, { encoding: 'utf8' }).replace(/\n$/, '').split('\n');
}

// Sends the test page's errors and window.open calls to the server.
const TEST_PAGE_REPORTS = `<SCRIPT>
addEventListener('error', (event) => navigator.sendBeacon('/__error', String(event.message)));
const nativeOpen = window.open;
window.open = function (url, name, features) {
  const opened = nativeOpen.apply(this, arguments);
  navigator.sendBeacon('/__open', JSON.stringify({ url, name, features, opened: opened !== null }));
  return opened;
};
</SCRIPT>`;

// A page assembled as the snippet's comments say: step 1 into the head, the
// body tag as the page's body tag; with a link that leaves the page.
function pageFrom(lines) {
  const scriptEnd = lines.indexOf('</SCRIPT>');
  const step1 = lines.slice(0, scriptEnd + 1);
  const step2 = lines.slice(scriptEnd + 1);
  return ['<HTML>', '<HEAD>', '<TITLE>Test page</TITLE>', TEST_PAGE_REPORTS, ...step1, '</HEAD>', ...step2,
    '<P>A page with a pop-up.</P>', `<P><A id="away" href="${LEAVE}">Leave the page</A></P>`,
    '</BODY>', '</HTML>'].join('\n');
}

// Every other page: a target that reports its window a moment after it has
// loaded, once any moveTo after the window.open has taken effect.
const TARGET_PAGE = `<HTML><BODY>Target page<SCRIPT>
addEventListener('load', () => setTimeout(() => navigator.sendBeacon('/__window', JSON.stringify({
  path: location.pathname + location.search + location.hash, name: window.name, innerWidth, innerHeight, outerWidth, outerHeight,
  screenX, screenY,
  bars: [toolbar.visible, locationbar.visible, menubar.visible, statusbar.visible, scrollbars.visible],
})), 150));
</SCRIPT></BODY></HTML>`;

// Serves the test pages and the target page, and notes what they report.
class TestServer {
  constructor() {
    this.pages = new Map();
    this.server = http.createServer((req, res) => this.answer(req, res));
    this.reset();
  }

  reset() {
    this.requests = []; // the targets' addresses, decoded
    this.windows = []; // what the pop-ups said of themselves
    this.opens = []; // the test pages' window.open calls
    this.errors = []; // the test pages' script errors
  }

  async start() {
    await new Promise((resolve) => this.server.listen(0, '127.0.0.1', resolve));
    this.origin = `http://127.0.0.1:${this.server.address().port}`;
  }

  stop() {
    this.server.closeAllConnections();
    return new Promise((resolve) => this.server.close(resolve));
  }

  answer(req, res) {
    const reports = { '/__window': this.windows, '/__open': this.opens, '/__error': this.errors };
    if (reports[req.url]) {
      let body = '';
      req.on('data', (chunk) => { body += chunk; });
      req.on('end', () => {
        reports[req.url].push(req.url === '/__error' ? body : JSON.parse(body));
        res.end();
      });
      return;
    }
    res.setHeader('Content-Type', 'text/html; charset=utf-8');
    if (this.pages.has(req.url)) {
      res.end(this.pages.get(req.url));
      return;
    }
    if (req.url !== '/favicon.ico' && req.url !== LEAVE) this.requests.push(decodeURIComponent(req.url));
    res.end(TARGET_PAGE);
  }

  popupWindows() { return this.windows.filter((w) => decodeURIComponent(w.path) !== LEAVE); }

  addPage(lines) {
    const pagePath = `/page-${this.pages.size}.html`;
    this.pages.set(pagePath, pageFrom(lines));
    return this.origin + pagePath;
  }
}

const FEATURE_NAMES = ['toolbar', 'location', 'scrollbars', 'resizable', 'menubar', 'status'];

function featureFlags(settings) {
  const digits = settings.features ?? '000000';
  return Object.fromEntries(FEATURE_NAMES.map((name, i) => [name, digits[i] === '1']));
}

// The HTML standard's "popup window is requested" for these six features.
function asksForPopup(f) {
  return (!f.location && !f.toolbar) || !f.menubar || !f.resizable || !f.scrollbars || !f.status;
}

// The browser's rules for parsing integers, as it reads a feature value.
function browserInteger(text) {
  const match = /^[\t\n\f\r ]*([+-]?[0-9]+)/.exec(text);
  return match ? Number.parseInt(match[1], 10) : null;
}

// The width and height the window-opening line hands the browser.
function writtenSizes(lines) {
  const match = /,width=([^,]*),height=([^']*)'/.exec(lines[4]);
  return { width: browserInteger(match[1]), height: browserInteger(match[2]) };
}

// The features as Chromium's DevTools report them.
function expectedReportedFeatures(settings, sizes) {
  const f = featureFlags(settings);
  const expected = [`width=${sizes.width}`, `height=${sizes.height}`];
  if (!asksForPopup(f)) expected.push('menubar', 'toolbar', 'status', 'scrollbars');
  if (f.resizable) expected.push('resizable');
  return expected.sort();
}

// The position the centring lines compute on the test's screen.
function centredPosition(lines) {
  const half = (line) => Number(/\)-\(?(-?[0-9]+)\)?$/.exec(line)[1]);
  return { x: SCREEN.width / 2 - half(lines[5]), y: SCREEN.height / 2 - half(lines[6]) };
}

// What each engine honours, found by trying it. `popup` checks a pop-up's
// report against the sizes asked for and the position the snippet computes;
// `unload` is what an onUnload snippet does when the visitor leaves the page
// with the blocker off; `blocked` says, with the blocker on, whether a
// pop-up opens (true) for: onLoad without a click; onUnload leaving by a
// typed address; onUnload leaving by a click on a link.
const ENGINES = {
  // Headless Chromium 156:
  // - width exact; height one pixel less (the headless frame takes one);
  //   moveTo exact while the window fits the screen;
  // - below its minimum size (a negative height, say) it raises the size;
  // - every feature on gives an ordinary window at the browser's own size and
  //   place, with every bar visible; otherwise every bar is hidden;
  // - it opens no window while a page unloads: window.open returns null.
  chromium: {
    popup(seen, { isPopup, sizes, centred }) {
      assert.deepEqual(seen.bars, Array(5).fill(!isPopup), 'bar visibility follows the features');
      if (!isPopup) return;
      if (sizes.width >= 200) assert.equal(seen.innerWidth, sizes.width, 'width');
      if (sizes.height >= 200) assert.ok(Math.abs(seen.innerHeight - sizes.height) <= 1, `height ${seen.innerHeight}`);
      if (centred) assert.deepEqual({ x: seen.screenX, y: seen.screenY }, centred, 'centred position');
    },
    reportsFeatures: true,
    unload: 'refused',
    nullError: /Cannot read properties of null \(reading 'window'\)/,
    blocked: { onLoad: false, unloadTyped: false, unloadClicked: false },
  },
  // Headless Firefox ESR 153:
  // - width and height exact; moveTo exact;
  // - every bar hidden in a pop-up, every bar visible in the ordinary window
  //   that every feature on gives (at the browser's own size and place);
  // - with the blocker off it opens the pop-up while the page unloads.
  firefox: {
    popup(seen, { isPopup, sizes, centred }) {
      assert.deepEqual(seen.bars, Array(5).fill(!isPopup), 'bar visibility follows the features');
      if (!isPopup) return;
      if (sizes.width >= 200) assert.equal(seen.innerWidth, sizes.width, 'width');
      if (sizes.height >= 200) assert.equal(seen.innerHeight, sizes.height, 'height');
      if (centred) assert.deepEqual({ x: seen.screenX, y: seen.screenY }, centred, 'centred position');
    },
    unload: 'opens',
    nullError: /so is null/,
    blocked: { onLoad: false, unloadTyped: false, unloadClicked: true },
  },
  // WebKitGTK's MiniBrowser, 2.50 and 2.54:
  // - it honours width and height only for a resizable pop-up, and then as
  //   the window's outer size: with its bars shown they take 38 of the
  //   pixels asked for (600x300 gives 600x262 inside); a pop-up that is not
  //   resizable keeps MiniBrowser's own 1024x768, whatever is asked;
  // - the bars a pop-up reports visible depend on the version: 2.50 reports
  //   the tool, location, menu and status bars visible exactly when the
  //   menu bar is asked for; 2.52 the tool and location bars when either of
  //   them is asked for, the menu and status bars when the menu bar is
  //   (every case of the table that asks for the status bar asks for the
  //   menu bar too); both report the scroll bars always; from 2.54 on every
  //   bar is hidden in a pop-up, as in the other engines;
  // - moveTo lands exactly across, but is held so that the window stays on
  //   the screen (a 768-pixel window on a 1080-pixel screen tops out at 312);
  // - it keeps a page left by navigation in its back/forward cache, so no
  //   unload event fires and an onUnload snippet never runs.
  webkit: {
    popup(seen, { features, isPopup, sizes, centred, version }) {
      assert.deepEqual(seen.bars, webKitBars(version, features, isPopup), `bars as WebKitGTK ${version} shows them`);
      const asked = features.resizable ? sizes : { width: 1024, height: 768 };
      assert.deepEqual({ width: seen.outerWidth, height: seen.outerHeight }, asked, 'outer size');
      if (centred) {
        assert.equal(seen.screenX, centred.x, 'centred across');
        const highest = SCREEN.height - seen.outerHeight;
        assert.equal(seen.screenY, Math.max(0, Math.min(centred.y, highest)), 'centred, held on the screen');
      }
    },
    unload: 'never runs',
    nullError: /null is not an object \(evaluating 'so\.window'\)/,
    blocked: { onLoad: false, unloadTyped: false, unloadClicked: false },
  },
};

// Whether a dotted version ("2.54.1") is at least the given [major, minor].
function versionAtLeast(version, [major, minor]) {
  const [have, haveMinor] = String(version).split('.').map(Number);
  return have > major || (have === major && haveMinor >= minor);
}

// The bars [tool, location, menu, status, scroll] a WebKitGTK pop-up
// reports visible, by the engine's version (ENGINES.webkit above).
function webKitBars(version, f, isPopup) {
  if (versionAtLeast(version, [2, 54])) return Array(5).fill(!isPopup);
  if (versionAtLeast(version, [2, 52])) {
    const toolbars = f.toolbar || f.location;
    return [toolbars, toolbars, f.menubar, f.menubar, true];
  }
  return [...Array(4).fill(f.menubar), true];
}

const CASES = [
  { label: 'ordinary address', path: '/ordinary.html' },
  { label: 'apostrophe in the address', path: "/it's.html" },
  { label: 'double quote in the address', path: '/say"hi".html' },
  { label: 'backslash in the address', path: '/back\\slash.html' },
  { label: 'space in the address', path: '/with space.html' },
  { label: 'query string with &', path: '/search.html?q=1&copy=2&lang=en' },
  // Character references typed in the address reach the browser as typed,
  // never decoded by the page's HTML parser into the script's string.
  { label: 'numeric reference to an apostrophe', path: '/it&#39;s.html' },
  { label: 'named reference to an apostrophe', path: '/a&apos;b.html' },
  { label: 'hexadecimal reference to an apostrophe', path: '/c&#x27;d.html' },
  { label: 'references that would run as script', path: "/z.html&#39;);document.title=&#39;X&#39;;//" },
  { label: 'an escaped ampersand typed', path: '/q.html?a=1&amp;b=2' },
  { label: 'a legacy reference without semicolon', path: '/x&copy.html' },
  { label: 'non-ASCII address and function name', path: '/größe/日本.html', name: 'öffnen' },
  { label: 'centred', path: '/centred.html', width: '640', height: '480', center: true },
  { label: 'centred, negative height', path: '/negative.html', width: '400', height: '-5', center: true },
  { label: 'centred, hexadecimal width', path: '/hex.html', width: '$258', height: '300', center: true },
  { label: 'centred, decimal forms as typed', path: '/decimal.html', width: '  +0500', height: '0250', center: true },
  { label: 'resizable only', path: '/resizable.html', features: '000100' },
  { label: 'location without toolbar', path: '/location.html', features: '011111' },
  { label: 'toolbar and location off', path: '/no-bars.html', features: '001111' },
  { label: 'every feature box', path: '/everything.html', features: '111111', center: true },
  { label: 'onUnload, the settings window\'s defaults', path: '/unload.html', onLoad: false },
  { label: 'onUnload, centred', path: '/unload-centred.html', onLoad: false, center: true },
];

async function waitFor(condition, ms) {
  const deadline = Date.now() + ms;
  while (!condition() && Date.now() < deadline) await sleep(25);
  return condition();
}

// Lets `visit` open the case's page and set off its event, then waits for the
// pop-up's report, or for long enough that none is coming.
async function visitAndSettle(browser, visit, expectPopup) {
  await visit();
  await waitFor(() => server.popupWindows().length > 0, expectPopup ? 8000 : 1000);
  await sleep(200); // a second pop-up would have shown by now
  return { windows: (await browser.windowCount()) - 1, reported: server.popupWindows() };
}

function checkOnePopup(engine, settings, lines, result, version) {
  assert.equal(result.windows, 1, 'exactly one pop-up');
  // The server sees the address up to its fragment; the pop-up, all of it.
  assert.deepEqual(server.requests, [settings.path.split('#')[0]], 'the server got the address typed');
  assert.equal(result.reported.length, 1);
  const seen = result.reported[0];
  if (process.env.VELMORA_BROWSER_LOG) console.log(engine, settings.path, JSON.stringify(seen));
  assert.equal(decodeURIComponent(seen.path), settings.path);
  assert.equal(seen.name, 'so');
  const sizes = writtenSizes(lines);
  const features = featureFlags(settings);
  ENGINES[engine].popup(seen, { features, isPopup: asksForPopup(features), sizes,
    centred: settings.center ? centredPosition(lines) : null, version });
}

function checkOpenCall(settings, opened) {
  assert.equal(server.opens.length, 1, 'window.open was called once');
  assert.equal(decodeURIComponent(server.opens[0].url), settings.url);
  assert.equal(server.opens[0].name, 'so');
  assert.equal(server.opens[0].opened, opened);
}

let server;
let scratch;

before(async () => {
  assert.ok(EMIT_SNIPPET, 'VELMORA_EMIT_SNIPPET names the generator helper');
  server = new TestServer();
  await server.start();
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-browsers-'));
});

after(async () => {
  await server?.stop();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

const chosen = (process.env.VELMORA_ENGINES || Object.keys(ENGINES).join(',')).split(',');

for (const engine of chosen) {
  const expect = ENGINES[engine];

  describe(`${engine}, pop-ups allowed`, () => {
    let browser;
    before(async () => {
      browser = await launchEngine(engine, { blocker: false, screen: SCREEN, scratch: fs.mkdtempSync(path.join(scratch, engine)) });
    });
    after(async () => { await browser?.close(); });

    for (const c of CASES) {
      test(c.label, async () => {
        const settings = { ...c, url: server.origin + c.path };
        const lines = snippetLines(settings);
        const page = server.addPage(lines);
        server.reset();
        browser.reportedOpens();
        try {
          if (settings.onLoad ?? true) {
            const result = await visitAndSettle(browser, () => browser.goto(page), true);
            assert.deepEqual(server.errors, [], 'no script error on the page');
            checkOpenCall(settings, true);
            checkOnePopup(engine, settings, lines, result, browser.version);
            if (expect.reportsFeatures) {
              const [opened] = browser.reportedOpens();
              assert.deepEqual([...opened.windowFeatures].sort(), expectedReportedFeatures(settings, writtenSizes(lines)));
            }
            return;
          }
          await checkUnload(browser, expect, settings, page);
          await browser.closePopups();

          // Outside an unload the same body handler opens the pop-up in full.
          server.reset();
          const result = await visitAndSettle(browser, async () => {
            await browser.goto(page);
            await browser.evaluate(() => { document.body.onunload(); });
          }, true);
          assert.deepEqual(server.errors, [], 'no script error on the page');
          checkOpenCall(settings, true);
          checkOnePopup(engine, settings, lines, result, browser.version);
        } finally {
          await leaveThePage(browser, !(settings.onLoad ?? true) && expect.unload === 'opens');
        }
      });
    }
  });

  describe(`${engine}, pop-up blocker on`, () => {
    let browser;
    before(async () => {
      browser = await launchEngine(engine, { blocker: true, screen: SCREEN, scratch: fs.mkdtempSync(path.join(scratch, `${engine}-blocking`)) });
    });
    after(async () => { await browser?.close(); });

    const visits = {
      onLoad: { onLoad: true, visit: (page) => browser.goto(page) },
      unloadTyped: { onLoad: false, visit: async (page) => { await browser.goto(page); await browser.goto(server.origin + LEAVE); } },
      unloadClicked: { onLoad: false, visit: async (page) => { await browser.goto(page); await browser.click('#away'); } },
    };
    for (const [kind, { onLoad, visit }] of Object.entries(visits)) {
      const opens = expect.blocked[kind];
      test(`${kind}: ${opens ? 'the pop-up opens' : 'no pop-up'}`, async () => {
        const settings = { path: `/blocked-${kind}.html`, onLoad, center: true };
        settings.url = server.origin + settings.path;
        const page = server.addPage(snippetLines(settings));
        server.reset();
        try {
          const result = await visitAndSettle(browser, () => visit(page), opens);
          assert.equal(result.windows, opens ? 1 : 0);
          assert.equal(result.reported.length, opens ? 1 : 0);
          if (expect.unload === 'never runs' && !onLoad) {
            assert.deepEqual(server.opens, [], 'no unload event, so no call');
            return;
          }
          checkOpenCall(settings, opens);
          // A refused window leaves the centring line's moveTo on null.
          if (!opens) assert.ok(server.errors.length <= 1 && server.errors.every((e) => expect.nullError.test(e)), server.errors.join('; '));
        } finally {
          await leaveThePage(browser);
        }
      });
    }
  });
}

// Ends a case: leaves the test page, whose unload handler may still run, and
// closes every pop-up, so that the next case starts from nothing. Where the
// leaving opens one more pop-up (an onUnload page, in an engine that opens
// pop-ups on unload), that pop-up's report is awaited first, so that it
// cannot land in the next case.
async function leaveThePage(browser, unloadOpens = false) {
  const reported = server.popupWindows().length;
  await browser.goto(server.origin + LEAVE);
  if (unloadOpens) await waitFor(() => server.popupWindows().length > reported, 8000);
  await sleep(100);
  await browser.closePopups();
}

// An onUnload snippet, when the visitor leaves the page by typing an address.
async function checkUnload(browser, expect, settings, page) {
  const result = await visitAndSettle(browser, async () => {
    await browser.goto(page);
    await browser.goto(server.origin + LEAVE);
  }, expect.unload === 'opens');
  if (expect.unload === 'never runs') {
    assert.deepEqual(server.opens, [], 'the page stays in the back/forward cache: no unload event');
    assert.equal(result.windows, 0);
    return;
  }
  const allowed = settings.center ? [expect.nullError] : [];
  if (expect.unload === 'refused') {
    checkOpenCall(settings, false);
    assert.equal(result.windows, 0);
    for (const error of server.errors) assert.ok(allowed.some((pattern) => pattern.test(error)), error);
    return;
  }
  checkOpenCall(settings, true);
  assert.deepEqual(server.errors, [], 'no script error while the page unloads');
  assert.equal(result.windows, 1, 'exactly one pop-up');
  assert.equal(decodeURIComponent(result.reported[0].path), settings.path);
  assert.equal(result.reported[0].name, 'so');
}
