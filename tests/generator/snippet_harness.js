'use strict';
// Runs a generated snippet the way a page would, with window.open, screen and
// moveTo stubbed, and prints what the pop-up was asked for, one call a line:
//   open <TAB> address <TAB> name <TAB> features
//   move <TAB> x <TAB> y
// Exits non-zero, with the reason on stderr, if either half does not parse.
const fs = require('fs');
const vm = require('vm');

function fail(reason) {
  process.stderr.write(reason + '\n');
  process.exit(1);
}

const lines = fs.readFileSync(process.argv[2], 'utf8').split('\n');
const scriptStart = lines.indexOf('<SCRIPT LANGUAGE="JavaScript">');
const scriptEnd = lines.indexOf('</SCRIPT>');
if (scriptStart < 0 || scriptEnd < scriptStart) fail('no script block');
const script = lines.slice(scriptStart + 1, scriptEnd).join('\n');

// An attribute value in double quotes ends at the first double quote; the tag
// must close right after it.
const bodyTag = /^<BODY (onLoad|onUnload)="([^"]*)">$/.exec(lines[lines.length - 1]);
if (!bodyTag) fail('body tag does not parse: ' + lines[lines.length - 1]);
// The HTML parser decodes character references in the attribute before the
// script sees it. The snippet writes every '&' as "&amp;"; any other '&'
// would start a reference that changes the address.
const attribute = bodyTag[2];
if (/&(?!amp;)/.test(attribute)) fail('body tag has a bare & or a character reference: ' + attribute);
const handler = attribute.replaceAll('&amp;', '&');

const calls = [];
const popup = {
  moveTo(x, y) { calls.push(['move', x, y].join('\t')); },
};
popup.window = popup;
const page = {
  screen: { width: 1920, height: 1080 },
  window: {
    open(address, name, features) {
      calls.push(['open', address, name, features].join('\t'));
      return popup;
    },
  },
};
vm.createContext(page);

for (const [what, code] of [['script block', script], ['event handler', handler]]) {
  try {
    new vm.Script(what === 'event handler' ? `(function (event) {${code}\n})` : code);
  } catch (error) {
    fail(`${what} does not parse: ${error.message}`);
  }
}
try {
  vm.runInContext(script, page);
  vm.runInContext(`(function (event) {${handler}\n})`, page)();
} catch (error) {
  fail(`snippet throws: ${error.message}`);
}
process.stdout.write(calls.map((call) => call + '\n').join(''));
