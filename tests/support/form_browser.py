#!/usr/bin/python3
"""Fills generated web entry forms in headless Chromium, as an entrant would.

Reads a JSON list of jobs on stdin; each job:
  {"url": ..., "fields": {"field0": "..."}, "changeEarlyPick": true, "submit": true,
   "generate": true}
Opens the form, types the fields, picks every game by clicking the upper team
(First Four first, then round by round), optionally changes game 1's pick and
checks that the later picks of the old winner were cleared, then submits (or,
on a form without a submit button, generates the bracket code).
Prints a JSON list of results: the picks clicked (67 team IDs, 0 for none),
script errors, what the checks found and the page reached after submitting.
"""
import json
import sys

from selenium import webdriver
from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait


def start():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--window-size=1280,1000"):
        options.add_argument(arg)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def picks(driver):
    return driver.execute_script("return picksText();").split(",")


def game_buttons(driver, game):
    return driver.find_elements(By.CSS_SELECTOR, 'button.team[data-game="%d"]' % game)


def click_team(driver, game, index):
    buttons = game_buttons(driver, game)
    enabled = [b for b in buttons if b.is_enabled()]
    if len(enabled) < 2 and not (len(enabled) == 1 and index == 0):
        return False
    button = buttons[index]
    driver.execute_script("arguments[0].scrollIntoView({block: 'center'});", button)
    button.click()
    return True


def pick_all(driver):
    order = [64, 65, 66, 67] + list(range(1, 64))
    for game in order:
        if game_buttons(driver, game) and all(b.is_enabled() for b in game_buttons(driver, game)):
            click_team(driver, game, 0)


def errors(driver):
    return [entry["message"] for entry in driver.get_log("browser")
            if entry.get("level") == "SEVERE" and "favicon.ico" not in entry["message"]]


def run(driver, job):
    out = {"url": job["url"]}
    driver.get(job["url"])
    WebDriverWait(driver, 10).until(lambda d: d.find_elements(By.CSS_SELECTOR, "button.team"))
    out["title"] = driver.title
    out["gamesShown"] = len(driver.find_elements(By.CSS_SELECTOR, "div.game"))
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
    pick_all(driver)
    if job.get("changeEarlyPick"):
        before = picks(driver)
        click_team(driver, 1, 1)
        after = picks(driver)
        out["changedFrom"] = before[0]
        out["changedTo"] = after[0]
        # Games 33, 49, 57, 61 and 63 had game 1's old winner: all cleared.
        out["clearedLater"] = [after[g - 1] for g in (33, 49, 57, 61, 63)]
        pick_all(driver)
    out["picks"] = ",".join(picks(driver))
    if job.get("generate"):
        driver.find_element(By.ID, "generate").click()
        out["code"] = driver.find_element(By.ID, "bracketCode").get_attribute("value")
    out["errors"] = errors(driver)
    if job.get("submit"):
        driver.find_element(By.ID, "submit1").click()
        WebDriverWait(driver, 15).until(lambda d: not d.find_elements(By.ID, "Web_Entry"))
        out["after"] = driver.current_url
        out["afterText"] = driver.find_element(By.TAG_NAME, "body").text
    return out


def main():
    jobs = json.load(sys.stdin)
    driver = start()
    try:
        results = []
        for job in jobs:
            try:
                results.append(run(driver, job))
            except Exception as error:  # reported to the test, which fails on it
                results.append({"url": job.get("url"), "failure": "%s: %s" % (type(error).__name__, error)})
        print(json.dumps(results))
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
