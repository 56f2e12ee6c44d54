"""The window and its bridge, whatever page is embedded."""

import json
import os
import re
import subprocess
import tempfile
import threading
import time

from apoio import ServidorLocal


def cenario_abre_no_tamanho_configurado(s):
    assert s.url_atual().startswith("quorix://app/"), s.url_atual()
    tamanho = s.executar("return [window.innerWidth, window.innerHeight]")
    assert tamanho == [1280, 800], tamanho
    assert s.executar("return document.title") == "Quorix Mail Repair"


def cenario_sobre_responde_a_versao(s):
    # The version the build set, read where it is set: project(... VERSION x).
    raiz = os.path.join(os.path.dirname(__file__), "..", "..", "..", "..", "..")
    with open(os.path.join(raiz, "CMakeLists.txt"), encoding="utf-8") as f:
        versao = re.search(r"project\(\S+ VERSION (\S+)", f.read()).group(1)
    assert s.invocar("sobre") == ("ok", {"versao": versao})


def cenario_chamadas_recusadas(s):
    casos = [
        ("Examinar", {}, "Command Examinar not found"),
        ("plugin:dialog|save", {}, "Command plugin:dialog|save not allowed"),
        ("plugin:window|set_size", {"width": 10}, "Command plugin:window|set_size not allowed"),
        ("plugin:dialog|open", {"options": {"filters": "pst"}}, "invalid args `options` for command `plugin:dialog|open`"),
        ("examinar", {"caminho": 5}, "invalid args `caminho` for command `examinar`: invalid type: integer `5`"),
        # Only what a save produced may be opened or shown.
        ("abrir", {"caminho": "/etc/passwd"}, "invalid args `caminho` for command `abrir`"),
        ("mostrar", {"caminho": "/tmp"}, "invalid args `caminho` for command `mostrar`"),
    ]
    for cmd, args, inicio in casos:
        tipo, texto = s.invocar(cmd, args)
        assert tipo == "erro" and texto.startswith(inicio), (cmd, tipo, texto)
    # A message that is no call at all.
    resposta = s.executar_async(
        """const pronto = arguments[0];
        window.webkit.messageHandlers.quorix.postMessage(42).then(
          (t) => pronto(JSON.parse(t)), (e) => pronto(String(e)));"""
    )
    assert resposta.get("erro", "").startswith("invalid call"), resposta


def cenario_evento_chega_intacto(s):
    carga = {
        "hora": "2024-01-02T03:04:05",
        "mensagem": "aspas \" ' ` </script><script>window.__x=1</script> \\ \\\\n ${x} \u2028 \u0000 ção 日本 🙂",
        "tecnico": "C:\\Saída\\caixa.pst",
        "grande": 4294967296,
    }
    s.executar("window.__recebidos = []; window.__quorix.listen('diario', (c) => window.__recebidos.push(c));")
    assert s.invocar("teste:emitir", {"nome": "diario", "carga": carga}) == ("ok", None)
    recebidos = s.esperar(lambda: s.executar("return window.__recebidos"))
    assert recebidos == [carga], json.dumps(recebidos)
    assert s.executar("return window.__x === undefined")


def cenario_politica_de_conteudo(s):
    with ServidorLocal() as servidor:
        resultado = s.executar_async(
            """const [remota, pronto] = arguments;
            const carregar = (src) => new Promise((fim) => {
              const img = new Image();
              img.onload = () => fim("carregou");
              img.onerror = () => fim("recusada");
              img.src = src;
            });
            const script = document.createElement("script");
            script.textContent = "window.__inline = 1";
            document.body.appendChild(script);
            Promise.all([
              carregar(remota),
              carregar("data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="),
              fetch("quorix://app/index.html").then((r) => [r.status, r.headers.get("content-security-policy")]),
              fetch("quorix://app/nao/existe.js").then((r) => r.status),
            ]).then(([remota, dados, pagina, ausente]) =>
              pronto({remota, dados, pagina, ausente, inline: window.__inline === undefined ? "bloqueado" : "rodou"}));""",
            servidor.url("/imagem.png"),
        )
    assert resultado["remota"] == "recusada", resultado
    assert resultado["dados"] == "carregou", resultado
    assert resultado["inline"] == "bloqueado", resultado
    assert resultado["pagina"] == [
        200,
        "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; font-src 'self' data:; "
        "frame-src 'none'",
    ], resultado
    assert resultado["ausente"] == 404, resultado
    assert servidor.pedidos == [], servidor.pedidos


def cenario_navegacao_fora_do_app_recusada(s):
    antes = s.url_atual()
    with ServidorLocal() as servidor:
        s.executar("window.__marca = 1; window.location.href = arguments[0];", servidor.url("/fora"))
        s.executar("window.open(arguments[0]);", servidor.url("/janela"))
        time.sleep(1)
        assert servidor.pedidos == [], servidor.pedidos
    assert s.url_atual() == antes
    assert s.executar("return window.__marca") == 1


def cenario_idioma_da_vista_segue_o_ambiente(s):
    assert s.executar("return navigator.language") == "fr"


cenario_idioma_da_vista_segue_o_ambiente.ambiente = {"QUORIX_REPAIR_IDIOMA": " fr_CA "}


def cenario_armazenamento_local_funciona(s):
    s.executar("localStorage.setItem('tema', 'escuro')")
    assert s.executar("return localStorage.getItem('tema')") == "escuro"


def cenario_arquivo_solto_chega_com_o_caminho(s):
    pasta = tempfile.mkdtemp(prefix="quorix-arrasto-")
    caminho = os.path.join(pasta, "caixa de teste ç.mbox")
    with open(caminho, "w") as f:
        f.write("From a\n")
    s.executar("window.__arrastos = []; window.__quorix.listen('arrasto', (c) => window.__arrastos.push(c));")
    fonte = subprocess.Popen([s.fonte_arrasto, caminho])
    try:
        time.sleep(1)
        # Press on the source (top-left), then move in steps onto the window
        # (centred on the screen) and let go.
        passos = ["mousemove", "100", "100", "sleep", "0.3", "mousedown", "1"]
        for x, y in [(110, 110), (130, 130), (300, 300), (600, 400), (800, 450), (810, 460)]:
            passos += ["mousemove", str(x), str(y), "sleep", "0.2"]
        passos += ["mouseup", "1"]
        subprocess.run(["xdotool", *passos], check=True, timeout=20)
        arrastos = s.esperar(
            lambda: (a := s.executar("return window.__arrastos")) and a[-1]["tipo"] == "soltar" and a, 10
        )
    finally:
        fonte.terminate()
        fonte.wait()
    tipos = [a["tipo"] for a in arrastos]
    assert tipos[0] == "entrar" and "sair" not in tipos, tipos
    assert arrastos[-1]["caminhos"] == [caminho], arrastos[-1]
    # The drop did not turn the file into the page.
    assert s.url_atual().startswith("quorix://app/")


def _responder_ao_dialogo(teclas):
    """Types into the file dialog once it is open (a thread beside the call,
    which waits for the dialog's answer)."""

    def trabalho():
        busca = ["xdotool", "search", "--sync", "--onlyvisible", "--name", "Escolha um arquivo de teste"]
        janela = subprocess.run(busca, capture_output=True, text=True, timeout=15).stdout.split()[0]
        # No window manager gives focus: keys go to the window under the pointer.
        subprocess.run(["xdotool", "mousemove", "--window", janela, "20", "20", "sleep", "0.5", *teclas], timeout=10)

    linha = threading.Thread(target=trabalho, daemon=True)
    linha.start()
    return linha


def cenario_dialogo_de_arquivo_abre_e_cancela(s):
    opcoes = {
        "options": {
            "title": "Escolha um arquivo de teste",
            "filters": [{"name": "Caixas", "extensions": ["pst", "mbox"]}, {"name": "Todos", "extensions": ["*"]}],
        }
    }
    # The dialog opens with the page's title; cancelling answers null.
    # (Typing a path into GTK's dialog under Xvfb proved unreliable, so the
    # chosen-file answer is left to the page's own tests.)
    linha = _responder_ao_dialogo(["key", "Escape"])
    assert s.invocar("plugin:dialog|open", opcoes) == ("ok", None)
    linha.join()
    # One dialog at a time is all the page ever needs; options it cannot
    # use are refused before any dialog opens.
    tipo, texto = s.invocar("plugin:dialog|open", {"options": {"filters": [{"name": "x"}]}})
    assert tipo == "erro" and texto.startswith("invalid args `options`"), texto
