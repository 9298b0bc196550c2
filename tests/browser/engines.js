'use strict';
// The three browser engines behind one small interface, for the pop-up test:
//   const browser = await launchEngine(name, { blocker, screen, scratch });
//   await browser.goto(url); await browser.evaluate(fn); await browser.click(selector);
//   await browser.windowCount(); await browser.closePopups(); await browser.close();
//   browser.reportedOpens(): what DevTools said of each window.open (Chromium only).
// Each one runs Debian's own browser, with nothing downloaded: Chromium
// through playwright-core, Firefox ESR through puppeteer-core over WebDriver
// BiDi, WebKitGTK's MiniBrowser through WebKitWebDriver over classic W3C
// WebDriver, spoken with Node's own fetch.

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const { setTimeout: sleep } = require('node:timers/promises');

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

class ChromiumEngine {
  static async launch({ blocker, screen, scratch }) {
    const { chromium } = require('playwright-core');
    const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', `--screen-info={${screen.width}x${screen.height}}`];
    if (!blocker) args.push('--disable-popup-blocking');
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const context = await chromium.launchPersistentContext(path.join(scratch, 'profile'), {
      executablePath: findOnPath('chromium'),
      headless: true,
      viewport: null, // let pop-ups keep the size they ask for
      args,
      // Playwright turns the blocker off unless told otherwise.
      ignoreDefaultArgs: blocker ? ['--disable-popup-blocking'] : [],
    });
    const engine = new ChromiumEngine(context);
    await engine.watch(context.pages()[0] ?? await context.newPage());
    return engine;
  }

  constructor(context) {
    this.context = context;
    this.opens = [];
  }

  async watch(page) {
    this.page = page;
    const devtools = await this.context.newCDPSession(page);
    await devtools.send('Page.enable');
    devtools.on('Page.windowOpen', (event) => this.opens.push(event));
  }

  goto(url) { return this.page.goto(url); }
  evaluate(fn) { return this.page.evaluate(fn); }
  click(selector) { return this.page.click(selector); }
  windowCount() { return this.context.pages().length; }
  reportedOpens() { return this.opens.splice(0); }

  async closePopups() {
    for (const page of this.context.pages()) if (page !== this.page) await page.close();
  }

  close() { return this.context.close(); }
}

class FirefoxEngine {
  static async launch({ blocker, screen, scratch }) {
    const puppeteer = require('puppeteer-core');
    const browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: '/usr/lib/firefox-esr/firefox-esr',
      headless: true,
      userDataDir: path.join(scratch, 'profile'),
      extraPrefsFirefox: { 'dom.disable_open_during_load': blocker },
      // Firefox writes into HOME even with a profile of its own.
      env: { ...process.env, HOME: scratch, MOZ_HEADLESS_WIDTH: String(screen.width),
        MOZ_HEADLESS_HEIGHT: String(screen.height) },
    });
    const [page] = await browser.pages();
    return new FirefoxEngine(browser, page ?? await browser.newPage());
  }

  constructor(browser, page) {
    this.browser = browser;
    this.page = page;
  }

  goto(url) { return this.page.goto(url); }
  evaluate(fn) { return this.page.evaluate(fn); }
  click(selector) { return this.page.click(selector); }
  async windowCount() { return (await this.browser.pages()).length; }
  reportedOpens() { return []; }

  async closePopups() {
    for (const page of await this.browser.pages()) if (page !== this.page) await page.close();
  }

  close() { return this.browser.close(); }
}

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

class WebKitEngine {
  static async launch({ blocker, scratch }) {
    const port = await freePort();
    const env = { ...process.env, HOME: scratch, MESA_SHADER_CACHE_DIR: path.join(scratch, 'mesa') };
    const driver = spawn(findOnPath('WebKitWebDriver'), [`--port=${port}`], { env, stdio: 'ignore' });
    const engine = new WebKitEngine(driver, `http://127.0.0.1:${port}`);
    try {
      await engine.waitForDriver();
      const options = ['--automation'];
      if (!blocker) options.push('--javascript-can-open-windows-automatically=true');
      // Without a display the driver hangs rather than failing: hence the timeout.
      const session = await engine.command('POST', '/session', {
        capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': {
          binary: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', args: options } } },
      });
      engine.session = `/session/${session.sessionId}`;
      engine.version = session.capabilities.browserVersion;
      engine.main = await engine.command('GET', `${engine.session}/window`);
      return engine;
    } catch (error) {
      driver.kill();
      throw error;
    }
  }

  constructor(driver, base) {
    this.driver = driver;
    this.base = base;
  }

  async waitForDriver() {
    for (let i = 0; i < 200; i++) {
      try {
        await fetch(`${this.base}/status`);
        return;
      } catch {
        await sleep(50);
      }
    }
    throw new Error('WebKitWebDriver did not start');
  }

  async command(method, url, body) {
    const response = await fetch(this.base + url, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(20000),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${url}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  }

  goto(url) { return this.command('POST', `${this.session}/url`, { url }); }

  evaluate(fn) {
    return this.command('POST', `${this.session}/execute/sync`, { script: `return (${fn})();`, args: [] });
  }

  async click(selector) {
    const element = await this.command('POST', `${this.session}/element`, { using: 'css selector', value: selector });
    await this.command('POST', `${this.session}/element/${Object.values(element)[0]}/click`, {});
  }

  async windowCount() { return (await this.command('GET', `${this.session}/window/handles`)).length; }
  reportedOpens() { return []; }

  async closePopups() {
    for (const handle of await this.command('GET', `${this.session}/window/handles`)) {
      if (handle === this.main) continue;
      await this.command('POST', `${this.session}/window`, { handle });
      await this.command('DELETE', `${this.session}/window`);
    }
    await this.command('POST', `${this.session}/window`, { handle: this.main });
  }

  async close() {
    try {
      if (this.session) await this.command('DELETE', this.session);
    } finally {
      this.driver.kill();
    }
  }
}

const ENGINES = { chromium: ChromiumEngine, firefox: FirefoxEngine, webkit: WebKitEngine };

function launchEngine(name, options) { return ENGINES[name].launch(options); }

module.exports = { launchEngine };
