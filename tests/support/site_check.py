"""Checks written web sites in a real browser (one browser for them all).

    site_check.py FOLDER EXPECT.json [FOLDER EXPECT.json ...]

EXPECT holds "standings" (the standings page's file name) and "entries": a
list of {"name": ..., "slots": {"65": "abbr", ...}} - for each entry, the
team abbreviation each bracket slot must start with once the entry's link on
the standings page has been followed (empty for pages that draw no slots of
their own). Prints one line per problem and exits with 1 when there was any.
"""

import json
import os
import sys
import urllib.parse
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402

LINKS = """
var out = [];
document.querySelectorAll('a[href]').forEach(function (a) { out.push(a.getAttribute('href')); });
document.querySelectorAll('option[value]').forEach(function (o) { out.push(o.getAttribute('value')); });
return out;
"""

COLUMN = """
var table = document.querySelector('table.sortable');
var out = [];
for (var i = 1; i < table.rows.length; i++) {
  out.push((table.rows[i].cells[arguments[0]].textContent || '').trim());
}
return out;
"""


DATE_LINE = """
var d = document.querySelector('.date');
if (!d || !d.textContent.trim()) return null;
var e = d, back = null;
while (e && !back) {
  var c = getComputedStyle(e).backgroundColor;
  if (c && c !== 'transparent' && c !== 'rgba(0, 0, 0, 0)') back = c;
  e = e.parentElement;
}
var r = d.getBoundingClientRect();
return [getComputedStyle(d).color, back || 'rgb(255, 255, 255)', r.width * r.height,
        getComputedStyle(d).visibility];
"""


def luminance(css):
    parts = [float(p) for p in css[css.index("(") + 1:css.index(")")].split(",")[:3]]
    lin = [(c / 255) / 12.92 if c / 255 <= 0.03928 else ((c / 255 + 0.055) / 1.055) ** 2.4 for c in parts]
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def local_target(folder, href):
    parsed = urllib.parse.urlsplit(href)
    if parsed.scheme or href.startswith("#") or href.startswith("//"):
        return None
    path = urllib.parse.unquote(parsed.path)
    return Path(folder, path) if path else None


def check_site(browser, folder, expect, problems):
    pages = sorted(p for p in Path(folder).iterdir() if p.suffix in (".htm", ".html"))
    # Every page loads without a script error, and every link names a file.
    for page in pages:
        browser.load(page.as_uri())
        for error in browser.errors():
            problems.append("%s: script error: %s" % (page.name, error))
        if browser.run("return window.__hostile === true;"):
            problems.append("%s: text of the pool ran as a script" % page.name)
        date = browser.run(DATE_LINE)
        if date is not None:
            colour, back, area, visibility = date
            if area == 0 or visibility != "visible" or contrast(colour, back) < 3:
                problems.append("%s: the date line cannot be read (%s on %s)" % (page.name, colour, back))
        for href in browser.run(LINKS):
            target = local_target(folder, href)
            if target is not None and not target.is_file():
                problems.append("%s: link to a missing file: %s" % (page.name, href))

    # A heading click sorts the table.
    standings = Path(folder, expect["standings"])
    browser.load(standings.as_uri())
    headings = browser.find("table.sortable tr:first-child > *")
    names = [h.text.strip() for h in headings]
    column = names.index("Name") if "Name" in names else 1
    if len(headings) <= column:
        problems.append("the standings table has no sortable heading %d" % column)
    else:
        headings[column].click()
        ascending = browser.run(COLUMN, column)
        headings[column].click()
        descending = browser.run(COLUMN, column)
        expected = browser.run("var v = arguments[0].slice();"
                               "v.sort(function (a, b) { return a.localeCompare(b, undefined,"
                               " {sensitivity: 'base'}); }); return v;", ascending)
        if ascending != expected or len(set(ascending)) < 2:
            problems.append("a heading click did not sort ascending: %s" % ascending)
        if descending != list(reversed(ascending)):
            problems.append("a second click did not reverse the order: %s" % descending)

    # Following an entry's link draws that entry's picks.
    for entry in expect["entries"]:
        browser.load(standings.as_uri())
        links = [a for a in browser.find("table a[href]") if a.text.strip() == entry["name"].strip()]
        if not links:
            problems.append("no standings link for %r" % entry["name"])
            continue
        links[0].click()
        shown = browser.run("var e = document.getElementById('bkt-name') ||"
                            " document.querySelector('.bkt-name'); return e ? e.textContent : null;")
        if shown != entry["name"]:
            problems.append("bracket page shows the name %r, not %r" % (shown, entry["name"]))
        if browser.run("return document.querySelectorAll('.bkt img, .bkt script, .bkt b').length;"):
            problems.append("the name of %r became markup" % entry["name"])
        if browser.run("return window.__hostile === true;"):
            problems.append("the name of %r ran a script" % entry["name"])
        for slot, abbr in entry["slots"].items():
            text = browser.run("var e = document.getElementById('slot' + arguments[0]);"
                               "return e ? e.textContent : null;", slot)
            if text is None or not text.startswith(abbr):
                problems.append("%s: slot %s shows %r, expected %r" % (entry["name"], slot, text, abbr))
        for error in browser.errors():
            problems.append("bracket page of %s: script error: %s" % (entry["name"], error))
    return len(pages)


def main():
    args = sys.argv[1:]
    if not args or len(args) % 2:
        print(__doc__)
        return 2
    problems = []
    pages = 0
    with Browser() as browser:
        for folder, expect_file in zip(args[0::2], args[1::2]):
            expect = json.loads(Path(expect_file).read_text(encoding="utf-8"))
            before = len(problems)
            pages += check_site(browser, folder, expect, problems)
            for i in range(before, len(problems)):
                problems[i] = "%s: %s" % (expect.get("label", folder), problems[i])
    for problem in problems:
        print(problem)
    print("checked %d pages, %d problems" % (pages, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
