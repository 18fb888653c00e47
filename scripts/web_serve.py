#!/usr/bin/python3
"""Serves the web build's site on 127.0.0.1 as a static host does: gzip (-9, made once a file
and kept while the file is unchanged) for every browser that takes it, except for what is
compressed already (the sounds, the icons); each file's type; Last-Modified and an ETag, so
that a browser and the service worker revalidate with a 304; no-cache, so they always do.

Usage: web_serve.py SITE_DIR [--port N]     (also imported by tests/web and bench/web.sh)
"""
import argparse
import email.utils
import functools
import gzip
import hashlib
import http.server
import os
import sys
import threading

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
         ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
         ".png": "image/png", ".ogg": "audio/ogg", ".otf": "font/otf", ".ttf": "font/ttf",
         ".txt": "text/plain; charset=utf-8", ".json": "application/json"}
COMPRESSED = (".ogg", ".png")


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    cache = {}
    lock = threading.Lock()

    def log_message(self, *args):
        pass

    def body(self, path):
        """(bytes, gzipped or None, etag, mtime) of a file, from the cache while it is unchanged."""
        st = os.stat(path)
        key = (path, st.st_mtime_ns, st.st_size)
        with self.lock:
            hit = self.cache.get(path)
            if hit and hit[0] == key:
                return hit[1]
        with open(path, "rb") as f:
            data = f.read()
        packed = None if path.endswith(COMPRESSED) else gzip.compress(data, 9, mtime=0)
        made = (data, packed, '"%s"' % hashlib.sha256(data).hexdigest()[:20], st.st_mtime)
        with self.lock:
            self.cache[path] = (key, made)
        return made

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)

    def answer(self, with_body):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                self.send_response(301)
                self.send_header("Location", self.path.split("?", 1)[0] + "/")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404)
            return
        data, packed, etag, mtime = self.body(path)
        modified = email.utils.formatdate(mtime, usegmt=True)
        if self.headers.get("If-None-Match") == etag or (
                not self.headers.get("If-None-Match") and self.headers.get("If-Modified-Since") == modified):
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return
        gz = packed is not None and "gzip" in self.headers.get("Accept-Encoding", "")
        out = packed if gz else data
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(out)))
        if gz:
            self.send_header("Content-Encoding", "gzip")
        if packed is not None:
            self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", modified)
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if with_body:
            try:
                self.wfile.write(out)
            except (BrokenPipeError, ConnectionResetError):
                pass   # the browser went away (a test that ends, a page reloaded)


def serve(site, port=0):
    """A server of the site on 127.0.0.1 in a thread of its own: (server, its URL)."""
    handler = functools.partial(SiteHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--port", type=int, default=8000)
    a = ap.parse_args()
    if not 1 <= a.port <= 65535:
        sys.exit("web_serve: --port takes a port number (1-65535)")
    handler = functools.partial(SiteHandler, directory=os.path.abspath(a.site))
    with http.server.ThreadingHTTPServer(("127.0.0.1", a.port), handler) as server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
