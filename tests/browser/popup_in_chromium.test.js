'use strict';
// Pastes generated snippets into pages the way their comments say, opens the
// pages in Debian's Chromium (headless) and checks the pop-up each one opens.
//
// What headless Chromium honours, found by trying it:
// - width: the pop-up's innerWidth is the width asked for, exactly;
// - height: the pop-up's innerHeight is the height asked for less one pixel
//   (the headless window's frame takes one), so it is checked to within one;
// - position: moveTo puts the pop-up exactly where asked (screenX, screenY),
//   as long as the window fits the screen;
// - sizes below its minimum (a negative height, say) are raised to it, and
//   a window opened with every feature on is no pop-up but an ordinary
//   window, which keeps the browser's own size and position: neither is
//   checked there;
// - the features reach it as its DevTools report them: width and height as
//   numbers, "resizable" when resizable=1, and menubar, toolbar, status and
//   scrollbars present exactly when the features do not ask for a pop-up (the
//   HTML standard's rule: location and toolbar both off, or any of menubar,
//   resizable, scrollbars, status off); the pop-up's bar objects
//   (window.toolbar.visible, ...) say the same.
//
// Chromium opens no window while a page unloads (window.open returns null),
// so an onUnload snippet is checked twice: navigating away must call
// window.open with the right address, and the same body handler run outside
// an unload must open the pop-up in full. With centring on, the refused
// window makes the snippet's moveTo line fail on null; that error, and only
// that one, is allowed while the page unloads.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const EMIT_SNIPPET = process.env.VELMORA_EMIT_SNIPPET;
const SCREEN = { width: 1920, height: 1080 };

function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not in this directory
    }
  }
  throw new Error(`${name} is not on the PATH`);
}

// The generator's lines for one case's settings.
function snippetLines(settings) {
  const args = ['--url', settings.url, '--name', settings.name ?? 'popUp',
    '--width', settings.width ?? '600', '--height', settings.height ?? '300',
    '--features', settings.features ?? '000000'];
  if (settings.center) args.push('--center');
  if (settings.onLoad ?? true) args.push('--onload');
  return execFileSync(EMIT_SNIPPET, args, { encoding: 'utf8' }).replace(/\n$/, '').split('\n');
}

// A page assembled as the snippet's comments say: step 1 into the head, the
// body tag as the page's body tag.
function pageFrom(lines) {
  const scriptEnd = lines.indexOf('</SCRIPT>');
  const step1 = lines.slice(0, scriptEnd + 1);
  const step2 = lines.slice(scriptEnd + 1);
  return ['<HTML>', '<HEAD>', '<TITLE>Test page</TITLE>', ...step1, '</HEAD>', ...step2,
    '<P>A page with a pop-up.</P>', '</BODY>', '</HTML>'].join('\n');
}

// Serves the test pages and answers every other address with a small page,
// noting each request.
class TestServer {
  constructor() {
    this.pages = new Map();
    this.requests = [];
    this.spied = [];
    this.server = http.createServer((req, res) => this.answer(req, res));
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
    if (req.url === '/__spy') {
      let body = '';
      req.on('data', (chunk) => { body += chunk; });
      req.on('end', () => { this.spied.push(JSON.parse(body)); res.end(); });
      return;
    }
    res.setHeader('Content-Type', 'text/html; charset=utf-8');
    if (this.pages.has(req.url)) {
      res.end(this.pages.get(req.url));
      return;
    }
    if (req.url !== '/favicon.ico') this.requests.push(decodeURIComponent(req.url));
    res.end('<HTML><BODY>Target page</BODY></HTML>');
  }
}

// Notes window.open's arguments and result with the test server, a beacon
// being the one request a page may still send while it unloads.
function spyOnWindowOpen() {
  const open = window.open;
  window.open = function spiedOpen(url, name, features) {
    const opened = open.apply(this, arguments);
    navigator.sendBeacon('/__spy', JSON.stringify({ url, name, features, opened: opened !== null }));
    return opened;
  };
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

function expectedReportedFeatures(settings, sizes) {
  const f = featureFlags(settings);
  const expected = [`width=${sizes.width}`, `height=${sizes.height}`];
  if (!asksForPopup(f)) expected.push('menubar', 'toolbar', 'status', 'scrollbars');
  if (f.resizable) expected.push('resizable');
  return expected.sort();
}

// The position the centring lines compute on the test's screen.
function centredPosition(lines) {
  const half = (line) => {
    const match = /\)-\(?(-?[0-9]+)\)?$/.exec(line);
    return Number(match[1]);
  };
  return { x: SCREEN.width / 2 - half(lines[5]), y: SCREEN.height / 2 - half(lines[6]) };
}

const CASES = [
  { label: 'ordinary address', path: '/ordinary.html' },
  { label: 'apostrophe in the address', path: "/it's.html" },
  { label: 'double quote in the address', path: '/say"hi".html' },
  { label: 'backslash in the address', path: '/back\\slash.html' },
  { label: 'space in the address', path: '/with space.html' },
  { label: 'query string with &', path: '/search.html?q=1&copy=2&lang=en' },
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
  {
    label: 'onUnload, centred', path: '/unload-centred.html', onLoad: false, center: true,
    unloadErrors: [/^Cannot read properties of null \(reading 'window'\)$/],
  },
];

let server;
let context;
let profileDir;

before(async () => {
  assert.ok(EMIT_SNIPPET, 'VELMORA_EMIT_SNIPPET names the generator helper');
  server = new TestServer();
  await server.start();
  profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-chromium-'));
  const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--disable-popup-blocking',
    `--screen-info={${SCREEN.width}x${SCREEN.height}}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  context = await chromium.launchPersistentContext(profileDir, {
    executablePath: findOnPath('chromium'),
    headless: true,
    viewport: null, // let pop-ups keep the size they ask for
    args,
  });
});

after(async () => {
  await context?.close();
  await server?.stop();
  if (profileDir) fs.rmSync(profileDir, { recursive: true, force: true });
});

// Opens the case's page, lets `fire` set off the event, and returns what the
// browser did.
async function run(settings, lines, fire) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const popups = [];
  page.on('popup', (popup) => popups.push(popup));
  const opened = [];
  const devtools = await context.newCDPSession(page);
  await devtools.send('Page.enable');
  devtools.on('Page.windowOpen', (event) => opened.push(event));
  if (settings.spy) await page.addInitScript(spyOnWindowOpen);

  const pagePath = `/page-${server.pages.size}.html`;
  server.pages.set(pagePath, pageFrom(lines));
  server.requests.length = 0;
  await fire(page, server.origin + pagePath);
  if (popups.length > 0) await popups[0].waitForLoadState('load');
  await page.waitForTimeout(300); // a second pop-up would have shown by now
  return { page, errors, popups, opened, requests: [...server.requests] };
}

async function openOnLoad(page, url) {
  await page.goto(url);
}

async function runUnloadHandler(page, url) {
  await page.goto(url);
  await page.evaluate(() => document.body.onunload());
}

async function checkPopup(settings, lines, result) {
  const typed = server.origin + settings.path;
  assert.deepEqual(result.errors, [], 'no script error on the page');
  assert.equal(result.popups.length, 1, 'exactly one pop-up');
  assert.deepEqual(result.requests, [settings.path], 'the server got the address typed');
  assert.equal(decodeURIComponent(result.popups[0].url()).replace(/^http:\/\/[^/]+/, ''), settings.path);

  const sizes = writtenSizes(lines);
  assert.equal(result.opened.length, 1);
  assert.equal(decodeURIComponent(result.opened[0].url), typed);
  assert.equal(result.opened[0].windowName, 'so');
  assert.deepEqual([...result.opened[0].windowFeatures].sort(), expectedReportedFeatures(settings, sizes));

  const popup = result.popups[0];
  const seen = await popup.evaluate(() => ({
    innerWidth, innerHeight, screenX, screenY,
    bars: [toolbar.visible, locationbar.visible, menubar.visible, statusbar.visible, scrollbars.visible],
  }));
  const isPopup = asksForPopup(featureFlags(settings));
  assert.deepEqual(seen.bars, Array(5).fill(!isPopup), 'bar visibility follows the features');
  if (!isPopup) return; // an ordinary window: the browser's own size and place
  if (sizes.width >= 200) assert.equal(seen.innerWidth, sizes.width, 'width');
  if (sizes.height >= 200) assert.ok(Math.abs(seen.innerHeight - sizes.height) <= 1, `height ${seen.innerHeight}`);
  if (settings.center) {
    const at = centredPosition(lines);
    assert.deepEqual({ x: seen.screenX, y: seen.screenY }, at, 'centred position');
  }
}

for (const c of CASES) {
  test(c.label, async () => {
    const settings = { ...c, url: server.origin + c.path };
    const lines = snippetLines(settings);
    if (settings.onLoad ?? true) {
      const result = await run(settings, lines, openOnLoad);
      try {
        await checkPopup(settings, lines, result);
      } finally {
        await result.page.close();
      }
      return;
    }

    // Navigating away runs the handler, but Chromium refuses the window.
    server.spied.length = 0;
    const unloading = await run({ ...settings, spy: true }, lines, async (page, url) => {
      await page.goto(url);
      await page.goto(`${server.origin}/elsewhere.html`);
    });
    await unloading.page.close();
    const allowed = settings.unloadErrors ?? [];
    for (const error of unloading.errors) assert.ok(allowed.some((pattern) => pattern.test(error)), error);
    assert.equal(unloading.popups.length, 0);
    assert.equal(server.spied.length, 1, 'window.open was called on unload');
    assert.equal(decodeURIComponent(server.spied[0].url), settings.url);
    assert.equal(server.spied[0].opened, false);

    // Outside an unload the same handler opens the pop-up in full.
    const result = await run(settings, lines, runUnloadHandler);
    try {
      await checkPopup(settings, lines, result);
    } finally {
      await result.page.close();
    }
  });
}
