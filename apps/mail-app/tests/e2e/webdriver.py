"""A small W3C WebDriver client for WebKitWebDriver driving quorix-mail-repair.

One driver per session (WebKitWebDriver serves one at a time), every request
with a client timeout (session creation hangs when the program dies early),
and the driver's log kept to explain a failure."""

import base64
import json
import os
import socket
import struct
import subprocess
import tempfile
import time
import urllib.error
import urllib.request
import zlib

ELEMENTO = "element-6066-11e4-a52e-4f735466cecf"


class ErroWebDriver(Exception):
    pass


def porta_livre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Driver:
    """WebKitWebDriver on a free local port, with its log in a file."""

    def __init__(self, pasta_log, ambiente_extra=None):
        self.porta = porta_livre()
        self.log = os.path.join(pasta_log, f"webdriver-{self.porta}.log")
        # The driver starts the program with its own environment: DISPLAY
        # must be on the driver's.
        # Settings of GTK (the file dialog's) stay in memory: the test machine
        # has no session bus for dconf.
        ambiente = {**os.environ, "GSETTINGS_BACKEND": "memory", **(ambiente_extra or {})}
        self.processo = subprocess.Popen(
            ["WebKitWebDriver", f"--port={self.porta}"],
            stdout=open(self.log, "wb"),
            stderr=subprocess.STDOUT,
            env=ambiente,
        )
        fim = time.monotonic() + 10
        while time.monotonic() < fim:
            try:
                with socket.create_connection(("127.0.0.1", self.porta), timeout=0.2):
                    return
            except OSError:
                if self.processo.poll() is not None:
                    break
                time.sleep(0.05)
        self.parar()
        raise ErroWebDriver("WebKitWebDriver did not start:\n" + self.ler_log())

    def url(self, caminho):
        return f"http://127.0.0.1:{self.porta}{caminho}"

    def ler_log(self):
        try:
            with open(self.log, "rb") as f:
                return f.read().decode("utf-8", "replace")[-4000:]
        except OSError:
            return ""

    def parar(self):
        if self.processo.poll() is None:
            self.processo.terminate()
            try:
                self.processo.wait(5)
            except subprocess.TimeoutExpired:
                self.processo.kill()
                self.processo.wait()


def pedir(metodo, url, corpo=None, espera=30):
    dados = None if corpo is None else json.dumps(corpo).encode()
    pedido = urllib.request.Request(url, data=dados, method=metodo, headers={"Content-Type": "application/json"})
    try:
        with urllib.request.urlopen(pedido, timeout=espera) as resposta:
            texto = resposta.read()
    except urllib.error.HTTPError as erro:
        texto = erro.read()
    except (urllib.error.URLError, socket.timeout, TimeoutError) as erro:
        raise ErroWebDriver(f"{metodo} {url}: {erro}") from erro
    valor = json.loads(texto or b"{}").get("value")
    if isinstance(valor, dict) and "error" in valor:
        raise ErroWebDriver(f"{metodo} {url}: {valor['error']}: {valor.get('message', '')}")
    return valor


class Sessao:
    """One program under one driver, with a fresh website-data folder."""

    def __init__(self, programa, pasta_log, argumentos=(), ambiente=None):
        self.driver = Driver(pasta_log, ambiente)
        self.dados = tempfile.mkdtemp(prefix="quorix-dados-")
        capacidades = {
            "capabilities": {
                "alwaysMatch": {
                    "webkitgtk:browserOptions": {
                        "binary": programa,
                        "args": ["--automacao", "--dados", self.dados, *argumentos],
                    }
                }
            }
        }
        try:
            valor = pedir("POST", self.driver.url("/session"), capacidades, espera=30)
        except ErroWebDriver as erro:
            self.driver.parar()
            raise ErroWebDriver(f"{erro}\n--- driver log ---\n{self.driver.ler_log()}") from erro
        self.id = valor["sessionId"]
        pedir("POST", self.url("/timeouts"), {"script": 10000})
        self.esperar(lambda: self.executar("return document.readyState") == "complete", 10)

    def url(self, caminho=""):
        return self.driver.url(f"/session/{self.id}{caminho}")

    def fechar(self):
        try:
            pedir("DELETE", self.url(), espera=10)
        except ErroWebDriver:
            pass
        finally:
            self.driver.parar()

    # Scripts.
    def executar(self, js, *args):
        return pedir("POST", self.url("/execute/sync"), {"script": js, "args": list(args)})

    def executar_async(self, js, *args):
        return pedir("POST", self.url("/execute/async"), {"script": js, "args": list(args)})

    def invocar(self, cmd, args=None):
        """("ok", value) or ("erro", text) of window.__quorix.invoke."""
        return tuple(
            self.executar_async(
                """const [cmd, args, pronto] = arguments;
                window.__quorix.invoke(cmd, args).then(
                  (v) => pronto(["ok", v]),
                  (e) => pronto(["erro", typeof e === "string" ? e : "not a string: " + String(e)]));""",
                cmd,
                {} if args is None else args,
            )
        )

    # Elements.
    def achar(self, css):
        return pedir("POST", self.url("/element"), {"using": "css selector", "value": css})[ELEMENTO]

    def achar_todos(self, css):
        return [e[ELEMENTO] for e in pedir("POST", self.url("/elements"), {"using": "css selector", "value": css})]

    def clicar(self, elemento):
        pedir("POST", self.url(f"/element/{elemento}/click"), {})

    def texto(self, elemento):
        return pedir("GET", self.url(f"/element/{elemento}/text"))

    def retangulo(self, elemento):
        return pedir("GET", self.url(f"/element/{elemento}/rect"))

    def retangulo_da_janela(self):
        return pedir("GET", self.url("/window/rect"))

    def url_atual(self):
        return pedir("GET", self.url("/url"))

    # Screenshots: the driver's element screenshots come back black, so an
    # element's picture is cut from the whole window's.
    def captura(self):
        return base64.b64decode(pedir("GET", self.url("/screenshot")))

    def captura_de(self, elemento):
        r = self.retangulo(elemento)
        escala = self.executar("return window.devicePixelRatio") or 1
        return recortar_png(
            self.captura(), *(round(v * escala) for v in (r["x"], r["y"], r["width"], r["height"]))
        )

    def esperar(self, condicao, segundos=5, passo=0.05):
        fim = time.monotonic() + segundos
        while True:
            valor = condicao()
            if valor:
                return valor
            if time.monotonic() >= fim:
                raise AssertionError("timed out waiting")
            time.sleep(passo)


def ler_png(dados):
    """(width, height, rows of RGBA bytes) of an 8-bit RGB or RGBA PNG."""
    assert dados[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, largura, altura, tipo = 8, b"", 0, 0, 0
    while pos < len(dados):
        tamanho, nome = struct.unpack(">I4s", dados[pos : pos + 8])
        corpo = dados[pos + 8 : pos + 8 + tamanho]
        if nome == b"IHDR":
            largura, altura, profundidade, tipo = struct.unpack(">IIBB", corpo[:10])
            assert profundidade == 8 and tipo in (2, 6), "only 8-bit RGB/RGBA"
        elif nome == b"IDAT":
            idat += corpo
        pos += 12 + tamanho
    canais = 4 if tipo == 6 else 3
    cru = zlib.decompress(idat)
    passo = largura * canais
    linhas, anterior, i = [], bytearray(passo), 0
    for _ in range(altura):
        filtro, linha = cru[i], bytearray(cru[i + 1 : i + 1 + passo])
        i += 1 + passo
        for x in range(passo):
            a = linha[x - canais] if x >= canais else 0
            b = anterior[x]
            c = anterior[x - canais] if x >= canais else 0
            if filtro == 1:
                linha[x] = (linha[x] + a) & 0xFF
            elif filtro == 2:
                linha[x] = (linha[x] + b) & 0xFF
            elif filtro == 3:
                linha[x] = (linha[x] + (a + b) // 2) & 0xFF
            elif filtro == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                linha[x] = (linha[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        anterior = linha
        if canais == 3:
            linha = bytearray(b for px in range(largura) for b in (*linha[px * 3 : px * 3 + 3], 255))
        linhas.append(bytes(linha))
    return largura, altura, linhas


def escrever_png(largura, altura, linhas):
    def bloco(nome, corpo):
        return struct.pack(">I", len(corpo)) + nome + corpo + struct.pack(">I", zlib.crc32(nome + corpo))

    cru = b"".join(b"\0" + linha for linha in linhas)
    return (
        b"\x89PNG\r\n\x1a\n"
        + bloco(b"IHDR", struct.pack(">IIBBBBB", largura, altura, 8, 6, 0, 0, 0))
        + bloco(b"IDAT", zlib.compress(cru))
        + bloco(b"IEND", b"")
    )


def recortar_png(dados, x, y, largura, altura):
    total_l, total_a, linhas = ler_png(dados)
    x, y = max(0, x), max(0, y)
    largura, altura = min(largura, total_l - x), min(altura, total_a - y)
    return escrever_png(largura, altura, [linha[x * 4 : (x + largura) * 4] for linha in linhas[y : y + altura]])


def pixel(dados, x, y):
    """(r, g, b, a) of one pixel of a PNG."""
    _, _, linhas = ler_png(dados)
    return tuple(linhas[y][x * 4 : x * 4 + 4])
