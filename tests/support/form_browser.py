#!/usr/bin/python3
"""Fills generated web entry forms in headless Chromium, as an entrant would.

Starts one browser, then reads jobs from stdin, one JSON object a line, and
answers each with one JSON line on stdout, until stdin ends. A job:
  {"url": ..., "fields": {"field0": "..."}, "changeEarlyPick": true, "submit": true,
   "generate": true}
opens the form, types the fields, picks every game by clicking the upper team
(First Four first, then round by round; a game already picked is left), optionally changes game 1's pick and
checks that the later picks of the old winner were cleared, then submits (or,
on a form without a submit button, generates the bracket code). Its answer
holds the team each game's last click chose ("clicks", 67 team IDs, 0 for a
game not clicked), the picks the page would post ("picks"), script errors, what the checks found and the page reached.
A job {"fit": width, "url": ...} opens the page as a phone of that width and
answers how wide the page is laid out and which elements reach past the screen.
A job {"refuse": [[name, value], ...], "button": id, "url": ..., "fields": {...}}
opens the form, types the fields and picks every game, then for each pair
types the value into the field, clicks the button (submit or generate) and
answers, for each pair, the alert the page showed ("" when none), the bracket
code the page then held and whether the page was left (the pairs after a page
left are not tried).
A job {"addresses": [...], "url": ...} types each address into the e-mail field
and answers what the page's own check (validEmail) says of each ("valid").
A job {"labels": [...], "url": ...} answers the record label the page's own
check (recordLabelIn) finds in each text ("found", "" for none).
An answer {"failure": ...} tells what went wrong; what the browser and its
driver print goes to stderr.
"""
import json
import sys
import traceback

from browser import Browser
from selenium.common.exceptions import NoAlertPresentException, TimeoutException
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait


def picks(driver):
    return driver.execute_script("return picksText();").split(",")


# The button of a game's upper (0) or lower (1) team, scrolled into view, with the
# team it stands for; none when the game cannot be picked that way (or, when
# asked, is picked already).
_FIND_TEAM = """
var buttons = document.querySelectorAll('button.team[data-game="' + arguments[0] + '"]');
var enabled = 0;
for (var i = 0; i < buttons.length; i++) { if (!buttons[i].disabled) { enabled++; } }
if (buttons.length < 2 || (arguments[2] && enabled < 2) || buttons[arguments[1]].disabled) { return null; }
if (arguments[3] && document.querySelector('button.team.picked[data-game="' + arguments[0] + '"]')) { return null; }
var b = buttons[arguments[1]];
b.scrollIntoView({block: 'center'});
return [b, parseInt(b.getAttribute('data-team') || '0', 10)];
"""


def click_team(driver, game, index, clicks, both=True, unpicked=False):
    found = driver.execute_script(_FIND_TEAM, game, index, both, unpicked)
    if not found:
        return False
    button, team = found
    button.click()
    clicks[game] = team
    return True


def pick_all(driver, clicks):
    """Picks the upper team of every game not picked yet."""
    for game in [64, 65, 66, 67] + list(range(1, 64)):
        click_team(driver, game, 0, clicks, unpicked=True)


def errors(browser):
    return [message for message in browser.errors() if "favicon.ico" not in message]


def run(browser, job):
    driver = browser.driver
    out = {"url": job["url"]}
    clicks = {}
    driver.get(job["url"])
    WebDriverWait(driver, 10).until(lambda d: d.find_elements(By.CSS_SELECTOR, "button.team"))
    out["title"] = driver.title
    out["gamesShown"] = len(driver.find_elements(By.CSS_SELECTOR, "div.game"))
    out["posts"] = driver.execute_script(
        "var f = document.Web_Entry, o = {};"
        "for (var i = 0; i < f.elements.length; i++) { var e = f.elements[i];"
        "  if (e.name) { o[e.name] = {type: e.type, value: e.value, maxLength: e.maxLength}; } }"
        "return o;")
    # Submitting an empty bracket is refused by the page itself.
    if job.get("submit"):
        driver.find_element(By.ID, "submit1").click()
        try:
            alert = driver.switch_to.alert
            out["emptyAlert"] = alert.text
            alert.accept()
        except NoAlertPresentException:
            out["emptyAlert"] = ""
    for name, value in job.get("fields", {}).items():
        field = driver.find_element(By.NAME, name)
        field.clear()
        field.send_keys(value)
    pick_all(driver, clicks)
    if job.get("changeEarlyPick"):
        before = picks(driver)
        click_team(driver, 1, 1, clicks, both=False)
        after = picks(driver)
        out["changedFrom"] = before[0]
        out["changedTo"] = after[0]
        # Games 33, 49, 57, 61 and 63 had game 1's old winner: all cleared.
        out["clearedLater"] = [after[g - 1] for g in (33, 49, 57, 61, 63)]
        pick_all(driver, clicks)
    out["clicks"] = ",".join(str(clicks.get(g, 0)) for g in range(1, 68))
    out["picks"] = ",".join(picks(driver))
    if job.get("generate"):
        driver.find_element(By.ID, "generate").click()
        out["code"] = driver.find_element(By.ID, "bracketCode").get_attribute("value")
    out["errors"] = errors(browser)
    if job.get("submit"):
        driver.find_element(By.ID, "submit1").click()
        WebDriverWait(driver, 15).until(lambda d: not d.find_elements(By.ID, "Web_Entry"))
        out["after"] = driver.current_url
        out["afterText"] = driver.find_element(By.TAG_NAME, "body").text
    return out


def open_filled(driver, job):
    """Opens the form, types the job's fields and picks every game."""
    driver.get(job["url"])
    WebDriverWait(driver, 10).until(lambda d: d.find_elements(By.CSS_SELECTOR, "button.team"))
    for name, value in job.get("fields", {}).items():
        field = driver.find_element(By.NAME, name)
        field.clear()
        field.send_keys(value)
    pick_all(driver, {})


def refuse(browser, job):
    driver = browser.driver
    out = {"url": job["url"], "refusals": []}
    open_filled(driver, job)
    for name, value in job["refuse"]:
        field = driver.find_element(By.NAME, name)
        field.clear()
        field.send_keys(value)
        driver.execute_script("var c = document.getElementById('bracketCode'); if (c) { c.value = ''; }")
        driver.find_element(By.ID, job["button"]).click()
        answer = {"field": name, "alert": "", "left": False}
        try:
            alert = WebDriverWait(driver, 2).until(expected_conditions.alert_is_present())
            answer["alert"] = alert.text
            alert.accept()
        except TimeoutException:
            pass
        code = driver.find_elements(By.ID, "bracketCode")
        answer["code"] = code[0].get_attribute("value") if code else ""
        out["refusals"].append(answer)
        if not answer["alert"] and job["button"] != "generate":
            # Sent: the page is left, and so are the fields still to type.
            WebDriverWait(driver, 15).until(lambda d: not d.find_elements(By.ID, "Web_Entry"))
            answer["left"] = True
            break
        field.clear()
        field.send_keys(job.get("fields", {}).get(name, ""))
    out["errors"] = errors(browser)
    return out


def fit(browser, job):
    driver = browser.driver
    width = int(job["fit"])
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": 800, "deviceScaleFactor": 3, "mobile": True})
    try:
        driver.get(job["url"])
        WebDriverWait(driver, 10).until(lambda d: d.find_elements(By.CSS_SELECTOR, "button.team"))
        out = driver.execute_script(
            "var w = window.innerWidth, wide = [];"
            "document.querySelectorAll('body *').forEach(function (e) {"
            "  if (e.closest('.rounds')) { return; }"
            "  var r = e.getBoundingClientRect();"
            "  if (r.width > 0 && r.right > w + 0.5) {"
            "    wide.push(e.tagName.toLowerCase() + (e.name ? '[' + e.name + ']' : '') +"
            "              (e.className ? '.' + e.className : '') + ' ' + Math.round(r.right)); } });"
            "return {innerWidth: w, pageWidth: document.documentElement.scrollWidth, overflowing: wide};")
        out["url"] = job["url"]
        out["errors"] = errors(browser)
        return out
    finally:
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def addresses(browser, job):
    driver = browser.driver
    driver.get(job["url"])
    WebDriverWait(driver, 10).until(lambda d: d.find_elements(By.CSS_SELECTOR, "button.team"))
    valid = [driver.execute_script(
        "document.Web_Entry.field1.value = arguments[0]; return validEmail();", address)
        for address in job["addresses"]]
    return {"url": job["url"], "valid": valid, "errors": errors(browser)}


def labels(browser, job):
    driver = browser.driver
    driver.get(job["url"])
    WebDriverWait(driver, 10).until(lambda d: d.find_elements(By.CSS_SELECTOR, "button.team"))
    found = [driver.execute_script("return recordLabelIn(arguments[0]);", text) for text in job["labels"]]
    return {"url": job["url"], "found": found, "errors": errors(browser)}


def main():
    with Browser(1280, 1000) as browser:
        print(json.dumps({"ready": True}), flush=True)
        for line in sys.stdin:
            if not line.strip():
                continue
            job = json.loads(line)
            try:
                if "fit" in job:
                    result = fit(browser, job)
                elif "refuse" in job:
                    result = refuse(browser, job)
                elif "addresses" in job:
                    result = addresses(browser, job)
                elif "labels" in job:
                    result = labels(browser, job)
                else:
                    result = run(browser, job)
            except Exception as error:  # answered to the test, which fails on it
                traceback.print_exc(file=sys.stderr)
                result = {"url": job.get("url"), "failure": "%s: %s" % (type(error).__name__, error)}
            print(json.dumps(result), flush=True)


if __name__ == "__main__":
    main()
