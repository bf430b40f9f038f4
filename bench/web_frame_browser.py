#!/usr/bin/python3
"""The WebAssembly frame of bench/web_frame.cpp in headless Chromium, the engine the page runs
in (Node's is an older one): the built web_bench_frame.js on a page of its own, served
cross-origin isolated so that the page's clock is fine-grained (5 us instead of 100 us); prints
the benchmark's lines. Usage: web_frame_browser.py WEB_BUILD_DIR [SECONDS_PER_SCENE]"""
import http.server
import sys
import time

from web_browser import chromium, serve

PAGE = b"""<!doctype html><meta charset="utf-8"><title>frame</title><pre id="out"></pre>
<script>
var Module = {
  arguments: [new URLSearchParams(location.search).get('seconds') || '2'],
  print: (line) => { document.getElementById('out').textContent += line + '\\n'; },
  onExit: () => { document.body.dataset.done = 'true'; },
};
</script><script src="web_bench_frame.js"></script>
"""


class IsolatedHandler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def do_GET(self):
        if self.path.startswith("/frame.html"):
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(PAGE)))
            self.end_headers()
            self.wfile.write(PAGE)
            return
        super().do_GET()

    def log_message(self, *args):
        pass


def main():
    directory = sys.argv[1]
    seconds = sys.argv[2] if len(sys.argv) > 2 else "2"
    server = serve(directory, IsolatedHandler)
    driver = chromium("--disable-gpu", "--no-first-run", "--disable-background-networking",
                      "--disable-component-update", "--disable-sync")
    try:
        driver.get(f"http://127.0.0.1:{server.server_address[1]}/frame.html?seconds={seconds}")
        if not driver.execute_script("return crossOriginIsolated"):
            sys.exit("the page is not cross-origin isolated: its clock would be coarse")
        end = time.time() + 60 + 10 * float(seconds)
        while time.time() < end and not driver.execute_script(
                "return document.body.dataset.done === 'true'"):
            time.sleep(0.1)
        print(driver.execute_script("return document.getElementById('out').textContent"),
              end="")
    finally:
        driver.quit()
        server.shutdown()


if __name__ == "__main__":
    main()
