// Keeps the page's files so that it opens without the network from the first visit on: every
// file the page and its Workers need is kept when this script is installed, before the page is
// used offline; after that the network comes first (a new build is taken at once) and the kept
// copy stands in when there is none.
const Kept = 'relcam-page';
const PageFiles = [
  './', 'index.html', 'style.css', 'manifest.webmanifest', 'relcam.svg',
  'app.js', 'diagram.js', 'engine_client.js', 'files.js', 'live_controls.js', 'live_renderer.js',
  'page_texts.js', 'render_worker.js', 'sequence_panel.js', 'vendor/fflate.js',
  'relcam_engine.js',
  // The engine as the page fetches it: gzipped where the browser unpacks it.
  typeof DecompressionStream === 'function' ? 'relcam_engine.wasm.gz' : 'relcam_engine.wasm',
  // Both languages' information texts, whichever the page shows first.
  'info_de.txt', 'info_en.txt',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(Kept)
    .then((cache) => cache.addAll(PageFiles.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    fetch(event.request).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(Kept).then((cache) => cache.put(event.request, copy));
      }
      return response;
    }).catch(() => caches.match(event.request, { ignoreSearch: true })));
});
