"""GTK's own file dialog in the program's language: its buttons are read
through the accessibility tree and a picture of the screen is kept beside
the page's (see pagina.py)."""

import atexit
import gettext
import json
import os
import subprocess
import tempfile
import threading

from cenarios.pagina import ARTEFATOS

TITULO = "Quorix: escolha de teste"

# Reads the buttons of the window named argv[1] through the accessibility
# bus, then keeps a picture of the whole screen in argv[2]. A process of its
# own: the library holds its connection for the life of the process. Run by
# the system's Python, which has the Debian bindings (python3-gi).
LEITOR = r"""
import json, sys, time
import gi
gi.require_version("Atspi", "2.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Atspi, Gdk

titulo, imagem = sys.argv[1], sys.argv[2]


def janela():
    area = Atspi.get_desktop(0)
    for i in range(area.get_child_count()):
        programa = area.get_child_at_index(i)
        for j in range(programa.get_child_count() if programa else 0):
            filha = programa.get_child_at_index(j)
            if filha is not None and filha.get_name() == titulo:
                return filha
    return None


def botoes(raiz):
    # The file list and the places beside it hold no buttons of the dialog's
    # own, and walking their rows is slow.
    pular = {Atspi.Role.TABLE, Atspi.Role.TREE_TABLE, Atspi.Role.LIST, Atspi.Role.LIST_BOX}
    nomes, pilha = [], [raiz]
    while pilha:
        no = pilha.pop()
        papel = no.get_role()
        if papel == Atspi.Role.PUSH_BUTTON and no.get_name():
            nomes.append(no.get_name())
        if papel in pular:
            continue
        pilha.extend(c for c in (no.get_child_at_index(k) for k in range(no.get_child_count())) if c is not None)
    return nomes


fim = time.monotonic() + 15
while (achada := janela()) is None and time.monotonic() < fim:
    time.sleep(0.2)
nomes = botoes(achada) if achada is not None else None
time.sleep(0.5)  # the dialog's first paint
Gdk.init([])
raiz = Gdk.get_default_root_window()
Gdk.pixbuf_get_from_window(raiz, 0, 0, raiz.get_width(), raiz.get_height()).savev(imagem, "png", [], [])
print(json.dumps(nomes))
"""


def _barramento_de_acessibilidade():
    """A private accessibility bus (the test machine has no session bus to
    find one through). Its registry, started by the bus on the first call,
    finds the bus by the same variable as the program. Ends with the runner
    at the latest."""
    endereco = "unix:path=" + os.path.join(tempfile.mkdtemp(prefix="quorix-a11y-"), "barramento")
    daemon = subprocess.Popen(
        [
            "dbus-daemon",
            "--config-file=/usr/share/defaults/at-spi2/accessibility.conf",
            "--nofork",
            f"--address={endereco}",
            "--print-address=1",
        ],
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
        text=True,
        env={**os.environ, "AT_SPI_BUS_ADDRESS": endereco},
    )
    atexit.register(daemon.kill)
    # The address is printed once the bus listens.
    assert daemon.stdout.readline().strip(), "dbus-daemon did not start"
    return daemon, endereco


def _rotulo(idioma, texto):
    """A label as GTK's own catalogue has it, without its mnemonic mark."""
    catalogo = gettext.translation("gtk30", localedir="/usr/share/locale", languages=[idioma])
    return catalogo.gettext(texto).replace("_", "")


def _ambiente_alemao():
    # The system says English; the program's own choice wins.
    _ambiente_alemao.daemon, _ambiente_alemao.endereco = _barramento_de_acessibilidade()
    return {"QUORIX_REPAIR_IDIOMA": "de", "LANG": "C", "LANGUAGE": "en", "AT_SPI_BUS_ADDRESS": _ambiente_alemao.endereco}


def cenario_dialogo_de_arquivo_em_alemao(s):
    os.makedirs(ARTEFATOS, exist_ok=True)
    imagem = os.path.join(ARTEFATOS, "dialogo-de-arquivo-de.png")
    ambiente = {**os.environ, "AT_SPI_BUS_ADDRESS": _ambiente_alemao.endereco}
    lido = {}

    def ler_e_cancelar():
        saida = subprocess.run(
            ["/usr/bin/python3", "-c", LEITOR, TITULO, imagem], capture_output=True, text=True, env=ambiente, timeout=40
        )
        lido["botoes"] = json.loads(saida.stdout.splitlines()[-1]) if saida.stdout.strip() else saida.stderr
        # No window manager gives focus: keys go to the window under the pointer.
        busca = ["xdotool", "search", "--onlyvisible", "--name", TITULO]
        janelas = subprocess.run(busca, capture_output=True, text=True, timeout=10).stdout.split()
        if janelas:
            teclas = ["mousemove", "--window", janelas[0], "20", "20", "sleep", "0.3", "key", "Escape"]
            subprocess.run(["xdotool", *teclas], timeout=10)

    try:
        linha = threading.Thread(target=ler_e_cancelar, daemon=True)
        linha.start()
        assert s.invocar("plugin:dialog|open", {"options": {"title": TITULO}}) == ("ok", None)
        linha.join(60)
    finally:
        _ambiente_alemao.daemon.terminate()
        _ambiente_alemao.daemon.wait()
    # GTK's default buttons of an open dialog, as its German catalogue words
    # them (and not as the English it falls back on).
    esperados = [_rotulo("de", "_Cancel"), _rotulo("de", "_Open")]
    assert esperados != ["Cancel", "Open"], "GTK's German catalogue is missing"
    botoes = lido.get("botoes")
    assert isinstance(botoes, list) and all(r in botoes for r in esperados), (esperados, botoes)
    assert "Cancel" not in botoes and "Open" not in botoes, botoes
    assert os.path.getsize(imagem) > 0


cenario_dialogo_de_arquivo_em_alemao.ambiente = _ambiente_alemao
