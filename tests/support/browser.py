"""A headless Chromium for tests of generated pages, driven by Selenium.

Start one Browser per test suite (it takes a second or two), then load pages
(file:// or http://), run scripts, read the DOM and collect the script errors
each page reported:

    with Browser() as browser:
        browser.load(Path(site, "index.htm").as_uri())
        rows = browser.run("return document.querySelectorAll('tr').length;")
        assert not browser.errors()
"""

import os
import shutil

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

# Kept in the page from its first script on, so errors thrown before the test
# asks are still there to read.
_ERROR_TRAP = """
window.__pageErrors = [];
window.addEventListener('error', function (e) {
  window.__pageErrors.push(String(e.message) + ' @' + (e.filename || '') + ':' + (e.lineno || 0));
});
window.addEventListener('unhandledrejection', function (e) {
  window.__pageErrors.push('unhandled rejection: ' + String(e.reason));
});
"""


class Browser:
    def __init__(self, width=1400, height=1000):
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--disable-gpu", "--disable-dev-shm-usage",
                         "--allow-file-access-from-files", "--no-first-run",
                         "--window-size=%d,%d" % (width, height)):
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        driver_path = CHROMEDRIVER if os.path.exists(CHROMEDRIVER) else shutil.which("chromedriver")
        self.driver = webdriver.Chrome(service=Service(driver_path), options=options)
        # The trap goes into every document before the page's own scripts run.
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": _ERROR_TRAP})

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self.driver is not None:
            self.driver.quit()
            self.driver = None

    def load(self, url):
        """Opens url and waits for the page to finish loading."""
        self.driver.get(url)
        return self.driver.execute_script("return document.readyState;")

    def url(self):
        return self.driver.current_url

    def run(self, script, *args):
        """Runs script in the page (a function body; return gives the result)."""
        return self.driver.execute_script(script, *args)

    def find(self, css):
        return self.driver.find_elements(By.CSS_SELECTOR, css)

    def errors(self):
        """Script errors and console errors of the pages loaded since the last call."""
        found = []
        try:
            found += self.driver.execute_script("return window.__pageErrors || [];")
        except Exception as problem:  # the page may be gone
            found.append("cannot read page errors: %s" % problem)
        for entry in self.driver.get_log("browser"):
            if entry.get("level") == "SEVERE":
                found.append(entry.get("message", ""))
        return found
