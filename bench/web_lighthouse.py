#!/usr/bin/python3
"""Lighthouse's performance audit of the built page, as a phone on a slow network sees it (its
default mobile emulation: a 4x slower processor, a slow 4G connection, simulated) and as a
desktop does, served by a plain static server that compresses nothing (as the simplest school
web space does). Lighthouse is installed from the npm registry at a pinned version into
build/npm. Its runs vary a few points: each form factor runs RUNS times and the median run is
reported with the figures behind its score.

Usage: web_lighthouse.py SITE_DIR [RUNS]"""
import functools
import http.server
import json
import os
import statistics
import subprocess
import sys
import tempfile
import threading

LIGHTHOUSE_VERSION = "13.8.0"
HERE = os.path.dirname(os.path.abspath(__file__))
NPM_FOLDER = os.path.join(HERE, "..", "build", "npm")
FIGURES = [("first-contentful-paint", "first paint"),
           ("largest-contentful-paint", "largest content"),
           ("total-blocking-time", "blocking time"),
           ("cumulative-layout-shift", "layout shift"),
           ("speed-index", "speed index")]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def lighthouse():
    path = os.path.join(NPM_FOLDER, "node_modules", ".bin", "lighthouse")
    installed = os.path.join(NPM_FOLDER, "node_modules", "lighthouse", "package.json")
    version = None
    if os.path.exists(installed):
        with open(installed, encoding="utf-8") as f:
            version = json.load(f)["version"]
    if version != LIGHTHOUSE_VERSION:
        os.makedirs(NPM_FOLDER, exist_ok=True)
        subprocess.run(["npm", "install", "--no-save", "--no-audit", "--no-fund", "--prefix",
                        NPM_FOLDER, f"lighthouse@{LIGHTHOUSE_VERSION}"], check=True,
                       stdout=subprocess.DEVNULL)
    return path


def audit(tool, url, desktop):
    with tempfile.NamedTemporaryFile(suffix=".json") as report:
        command = [tool, url, "--only-categories=performance", "--output=json",
                   f"--output-path={report.name}", "--quiet",
                   "--chrome-flags=--headless=new --no-sandbox --disable-dev-shm-usage"]
        if desktop:
            command.append("--preset=desktop")
        subprocess.run(command, check=True, timeout=300,
                       env={**os.environ, "CHROME_PATH": "/usr/bin/chromium"})
        with open(report.name, encoding="utf-8") as f:
            result = json.load(f)
    audits = result["audits"]
    element = audits.get("lcp-breakdown-insight", {}).get("details", {}).get("items", [])
    nodes = [item for item in element if item.get("type") == "node"]
    return {"score": round(100 * result["categories"]["performance"]["score"]),
            "figures": {name: audits[key]["displayValue"] for key, name in FIGURES},
            "largest": nodes[0].get("selector", "") if nodes else ""}


def main():
    site = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    tool = lighthouse()
    try:
        for name, desktop in (("mobile", False), ("desktop", True)):
            results = sorted((audit(tool, url, desktop) for _ in range(runs)),
                             key=lambda r: r["score"])
            median = results[len(results) // 2]
            figures = ", ".join(f"{k} {v}" for k, v in median["figures"].items())
            print(f"Lighthouse {LIGHTHOUSE_VERSION} {name} performance: {median['score']} "
                  f"(runs: {', '.join(str(r['score']) for r in results)}); {figures}; "
                  f"largest content: {median['largest']}")
            if not desktop:
                met = "met" if median["score"] >= 90 else "NOT met"
                print(f"  target: mobile performance at least 90: {met}")
    finally:
        server.shutdown()


if __name__ == "__main__":
    main()
