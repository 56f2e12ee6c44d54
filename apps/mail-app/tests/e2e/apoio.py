"""Helpers for the scenarios."""

import http.server
import threading


class ServidorLocal:
    """An HTTP server on a free local port that records every path asked of
    it: what the page must never reach."""

    def __init__(self):
        pedidos = self.pedidos = []

        class Tratador(http.server.BaseHTTPRequestHandler):
            def do_GET(self):  # noqa: N802 - the library's name
                pedidos.append(self.path)
                self.send_response(200)
                self.send_header("Content-Type", "text/plain")
                self.end_headers()
                self.wfile.write(b"fora")

            def log_message(self, *args):
                pass

        self.servidor = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Tratador)
        self.linha = threading.Thread(target=self.servidor.serve_forever, daemon=True)

    def url(self, caminho):
        return f"http://127.0.0.1:{self.servidor.server_address[1]}{caminho}"

    def __enter__(self):
        self.linha.start()
        return self

    def __exit__(self, *args):
        self.servidor.shutdown()
        self.servidor.server_close()
