"""The page in the real window: choose, diagnose, browse, save and read the
report, in two languages and two themes. Full-page screenshots of the main
screens are kept in $QUORIX_E2E_ARTEFATOS (default: a folder in the system's
temporary folder)."""

import hashlib
import os
import shutil
import subprocess
import tempfile
import time

from webdriver import ErroWebDriver, pixel

RAIZ = os.path.abspath(os.path.join(os.path.dirname(__file__), *[".."] * 5))
CORPUS = os.environ.get("QUORIX_CORPUS") or os.path.join(RAIZ, "..", "shared", "corpus")
ARTEFATOS = os.environ.get("QUORIX_E2E_ARTEFATOS") or os.path.join(tempfile.gettempdir(), "quorix-e2e-pagina")


def guardar_captura(s, nome, captura=None):
    os.makedirs(ARTEFATOS, exist_ok=True)
    if captura is None:
        time.sleep(0.6)  # let the screen's entry animation end
    with open(os.path.join(ARTEFATOS, f"{nome}.png"), "wb") as f:
        f.write(captura or s.captura())


def resumo(caminho):
    with open(caminho, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def copia_do_corpus(relativo):
    """A copy of a corpus mailbox in a fresh folder: the save writes beside it."""
    pasta = tempfile.mkdtemp(prefix="quorix-pagina-")
    destino = os.path.join(pasta, os.path.basename(relativo).split("__", 1)[-1])
    shutil.copyfile(os.path.join(CORPUS, relativo), destino)
    return pasta, destino


def arquivos_sob(pasta):
    return sorted(os.path.join(r, n) for r, _, ns in os.walk(pasta) for n in ns)


def pronta(s):
    s.esperar(lambda: s.executar("return document.readyState === 'complete' && !!document.querySelector('.barra-titulo')"), 10)


def com_preferencias(s, **preferencias):
    """Reloads the page with these stored settings."""
    s.executar(
        """localStorage.clear();
        for (const [k, v] of Object.entries(arguments[0])) localStorage.setItem(k, v);
        window.__antes = 1; setTimeout(() => location.reload(), 0);""",
        preferencias,
    )

    def recarregada():
        try:
            return s.executar("return window.__antes === undefined && document.readyState === 'complete'")
        except ErroWebDriver:  # asked while the old page unloads
            return False

    s.esperar(recarregada, 10)
    pronta(s)


def escolher(s, caminho):
    s.executar("window.dispatchEvent(new CustomEvent('quorix-escolher', { detail: arguments[0] }))", caminho)


def texto(s, css):
    return s.executar("const e = document.querySelector(arguments[0]); return e ? e.textContent : null", css)


def existe(s, css):
    return s.executar("return !!document.querySelector(arguments[0])", css)


def avancar(s):
    s.esperar(lambda: s.executar("const b = document.querySelector('.rodape .botao-primario'); return b && !b.disabled"), 60)
    s.clicar(s.achar(".rodape .botao-primario"))


def diagnosticar(s, caminho):
    escolher(s, caminho)
    s.esperar(lambda: existe(s, ".cartao-arquivo"), 10)
    avancar(s)
    s.esperar(lambda: existe(s, ".painel-resultado") or existe(s, ".caixa-erro"), 60)
    assert existe(s, ".painel-resultado"), texto(s, ".caixa-erro")


def salvar(s):
    avancar(s)
    s.esperar(lambda: texto(s, ".grande-pct") in ("100%", None) and not existe(s, ".tarefa-andando"), 120)
    assert not existe(s, ".barra-perigo"), texto(s, ".licao-texto")


def cenario_mbox_escolhido_lido_e_salvo_como_eml(s):
    pasta, caixa = copia_do_corpus("mbox/mmp__mailarc-1.mbox")
    antes = resumo(caixa)
    pronta(s)
    guardar_captura(s, "1-caixa")
    diagnosticar(s, caixa)
    assert "mailarc-1.mbox" in texto(s, ".original-nome")
    assert s.executar("return document.querySelectorAll('.metrica-valor')[1].textContent") == "16"
    guardar_captura(s, "2-diagnostico")

    s.esperar(lambda: s.executar("return document.querySelectorAll('[role=option].mensagem').length"), 20)
    s.clicar(s.achar("[role=option].mensagem"))
    s.esperar(lambda: existe(s, ".leitor-corpo"), 20)
    assert texto(s, ".leitor-corpo").strip(), "the reader shows the message's text"
    assert texto(s, ".leitor-assunto").strip()
    guardar_captura(s, "3-leitor")

    avancar(s)
    s.esperar(lambda: existe(s, ".formatos"), 10)
    cartoes = s.achar_todos("[role=radio].formato")
    assert s.executar("return document.querySelector('[role=radio].formato').getAttribute('aria-disabled')") == "true"
    assert s.executar("return document.querySelectorAll('[role=radio].formato')[1].getAttribute('aria-checked')") == "true"
    s.clicar(cartoes[2])
    assert not existe(s, ".cartao-dividir")
    guardar_captura(s, "4-salvar")
    salvar(s)
    guardar_captura(s, "5-salvo")

    avancar(s)
    s.esperar(lambda: existe(s, ".faixa"), 10)
    guardar_captura(s, "6-relatorio")
    assert not existe(s, ".caixa-erro")
    assert "cor-perigo" not in s.executar("return document.querySelectorAll('.metrica-valor')[2].className")
    assert not existe(s, ".caixa-dica"), "no Outlook hint for EML"
    saidas = s.executar("return [...document.querySelectorAll('.saida-nome')].map((e) => e.title)")
    assert saidas and all(os.path.exists(c) for c in saidas), saidas
    emls = [a for a in arquivos_sob(pasta) if a.endswith(".eml")]
    assert len(emls) == 16, emls
    assert resumo(caixa) == antes


def cenario_pst_salvo_por_ano(s):
    pasta, caixa = copia_do_corpus("pst/aspose-net__Outlook_1.pst")
    pronta(s)
    diagnosticar(s, caixa)
    avancar(s)
    s.esperar(lambda: existe(s, ".cartao-dividir"), 10)
    s.clicar(s.achar_todos(".pilula")[1])
    salvar(s)
    avancar(s)
    s.esperar(lambda: existe(s, ".faixa"), 10)
    saidas = s.executar("return [...document.querySelectorAll('.saida-nome')].map((e) => [e.textContent, e.title])")
    assert saidas, "the outputs are listed"
    for nome, caminho in saidas:
        assert nome.lower().endswith(".pst") and caminho.endswith(nome) and os.path.exists(caminho), saidas
    assert existe(s, ".caixa-dica"), "the Outlook hint for PST outputs"
    guardar_captura(s, "7-relatorio-pst-por-ano")


def cenario_pasta_escolhida_mostra_o_erro_do_motor(s):
    pasta = tempfile.mkdtemp(prefix="quorix-pagina-")
    pronta(s)
    escolher(s, pasta)
    s.esperar(lambda: existe(s, ".caixa-erro"), 10)
    tipo, esperado = s.invocar("examinar", {"caminho": pasta})
    assert tipo == "erro"
    assert texto(s, ".caixa-erro").strip() == esperado
    assert not existe(s, ".cartao-arquivo")
    assert s.executar("return document.querySelector('.rodape .botao-primario').disabled")


def cenario_arabe_da_direita_para_a_esquerda_com_erro_do_motor(s):
    pasta = tempfile.mkdtemp(prefix="quorix-pagina-")
    pronta(s)
    com_preferencias(s, idioma="ar")
    assert s.executar("return [document.documentElement.lang, document.documentElement.dir]") == ["ar", "rtl"]
    assert s.executar("return getComputedStyle(document.body).fontFamily").startswith('"IBM Plex Sans Arabic"')
    assert s.executar("return getComputedStyle(document.querySelector('.espelhar')).transform").startswith("matrix(-1")
    escolher(s, pasta)
    s.esperar(lambda: existe(s, ".caixa-erro"), 10)
    erro = texto(s, ".caixa-erro").strip()
    assert any("\u0600" <= c <= "\u06ff" for c in erro), erro
    assert s.invocar("examinar", {"caminho": pasta}) == ("erro", erro)
    guardar_captura(s, "8-arabe-erro")


def cenario_tema_escuro(s):
    pronta(s)
    com_preferencias(s, tema="escuro")
    assert "dark" in s.executar("return document.documentElement.className")
    assert s.executar("return getComputedStyle(document.body).backgroundColor") == "rgb(10, 10, 15)"
    captura = s.captura()
    escala = s.executar("return window.devicePixelRatio") or 1
    r, g, b, _ = pixel(captura, int(700 * escala), int(650 * escala))
    assert max(r, g, b) < 40, (r, g, b)
    guardar_captura(s, "9-escuro", captura)
    # The button flips it back and stores the choice.
    s.clicar(s.achar(".tb-botao"))
    assert s.executar("return [document.documentElement.className, localStorage.getItem('tema')]") == ["light", "claro"]


def cenario_assunto_com_html_aparece_como_texto(s):
    pasta = tempfile.mkdtemp(prefix="quorix-pagina-")
    caixa = os.path.join(pasta, "perigosa.mbox")
    assunto = '<img src=x onerror="window.__invadido=1"><script>window.__invadido=2</script>'
    with open(caixa, "w", encoding="utf-8") as f:
        f.write(
            "From mallory@exemplo.com Mon Jan  1 10:00:00 2024\n"
            "From: Mallory <mallory@exemplo.com>\n"
            "To: ana@exemplo.com\n"
            f"Subject: {assunto}\n"
            "Date: Mon, 1 Jan 2024 10:00:00 +0000\n"
            "Content-Type: text/plain; charset=utf-8\n"
            "\n"
            "<b>negrito</b><script>window.__invadido=3</script>\n"
        )
    pronta(s)
    diagnosticar(s, caixa)
    s.esperar(lambda: s.executar("return document.querySelectorAll('[role=option].mensagem').length"), 20)
    assert assunto in texto(s, ".mensagem-assunto")
    s.clicar(s.achar("[role=option].mensagem"))
    s.esperar(lambda: existe(s, ".leitor-corpo"), 20)
    assert texto(s, ".leitor-assunto") == assunto
    assert "<script>" in texto(s, ".leitor-corpo")
    assert s.executar("return document.querySelectorAll('.painel-previa img, .painel-previa script, .painel-previa b').length") == 0
    time.sleep(0.5)
    assert s.executar("return window.__invadido === undefined")
    guardar_captura(s, "10-assunto-html")


def cenario_arquivo_solto_na_pagina_e_examinado(s):
    pasta, caixa = copia_do_corpus("mbox/mmp__mailseparators.mbox")
    pronta(s)
    fonte = subprocess.Popen([s.fonte_arrasto, caixa])
    try:
        time.sleep(1)
        # Press on the drag source (top-left) and carry the file, in steps,
        # onto the window centred on the screen.
        passos = ["mousemove", "100", "100", "sleep", "0.3", "mousedown", "1"]
        for x, y in [(110, 110), (130, 130), (300, 300), (600, 400), (800, 450), (810, 460)]:
            passos += ["mousemove", str(x), str(y), "sleep", "0.2"]
        subprocess.run(["xdotool", *passos], check=True, timeout=20)
        s.esperar(lambda: existe(s, ".zona-arrastando"), 5)
        subprocess.run(["xdotool", "mouseup", "1"], check=True, timeout=20)
        s.esperar(lambda: existe(s, ".cartao-arquivo"), 10)
    finally:
        fonte.terminate()
        fonte.wait()
    assert texto(s, ".arquivo-nome") == os.path.basename(caixa)
    assert s.executar("return document.querySelector('.arquivo-nome').title") == caixa
    assert not existe(s, ".zona-arrastando")
