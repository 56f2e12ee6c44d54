"""The page's flow: the whole job by keyboard alone, and a file without mail
that says so and offers no save."""

import os
import tempfile

from cenarios.pagina import arquivos_sob, copia_do_corpus, escolher, existe, guardar_captura, pronta, texto
from webdriver import pedir

TECLAS = {
    "Tab": "\ue004",
    "Enter": "\ue007",
    "ArrowLeft": "\ue012",
    "ArrowUp": "\ue013",
    "ArrowRight": "\ue014",
    "ArrowDown": "\ue015",
}


def tecla(s, nome):
    codigo = TECLAS[nome]
    pedir(
        "POST",
        s.url("/actions"),
        {"actions": [{"type": "key", "id": "teclado", "actions": [
            {"type": "keyDown", "value": codigo}, {"type": "keyUp", "value": codigo}]}]},
    )


def em_foco(s, css):
    return s.executar("const a = document.activeElement; return !!a && a.matches(arguments[0])", css)


def foco(s):
    return s.executar(
        "const a = document.activeElement;"
        "return a ? [a.tagName, a.getAttribute('role'), (a.textContent || '').trim()] : null"
    )


def tab_ate(s, css, maximo=150):
    """Presses Tab until the focus is on what `css` picks."""
    for _ in range(maximo):
        if em_foco(s, css):
            return
        tecla(s, "Tab")
    raise AssertionError(f"Tab never reached {css}; focus on {foco(s)}")


def titulo_em_foco(s):
    return em_foco(s, ".palco h1")


def cenario_trabalho_inteiro_pelo_teclado(s):
    """The file comes in the way the other scenarios choose it; then Tab,
    Enter and the arrow keys diagnose, choose the format and split, save and
    reach the report. Each new screen, verdict and result puts the focus on
    its heading, where a screen reader starts."""
    pasta, caixa = copia_do_corpus("pst/aspose-net__Outlook_1.pst")
    pronta(s)
    escolher(s, caixa)
    s.esperar(lambda: existe(s, ".cartao-arquivo"), 10)

    # Diagnose: the way on is a button in the footer.
    tab_ate(s, ".rodape .botao-primario:not([disabled])")
    tecla(s, "Enter")
    s.esperar(lambda: existe(s, ".painel-resultado"), 60)
    s.esperar(lambda: titulo_em_foco(s), 5)
    assert s.executar("return document.querySelector('.painel-resultado .chip').textContent.trim() !== ''")
    guardar_captura(s, "teclado-1-veredito")

    tab_ate(s, ".rodape .botao-primario:not([disabled])")
    tecla(s, "Enter")
    s.esperar(lambda: existe(s, ".formatos"), 10)
    s.esperar(lambda: titulo_em_foco(s), 5)

    # One Tab from the heading lands on the chosen format; the arrows move
    # the choice through the group and back.
    tecla(s, "Tab")
    assert em_foco(s, ".formatos [role=radio][aria-checked=true]"), foco(s)
    marcado = "return document.querySelector('.formatos [aria-checked=true] .formato-tile').textContent"
    assert s.executar(marcado) == "PST"
    tecla(s, "ArrowDown")
    assert s.executar(marcado) == "MBOX" and em_foco(s, ".formatos [aria-checked=true]"), foco(s)
    assert not existe(s, ".cartao-dividir")
    tecla(s, "ArrowUp")
    assert s.executar(marcado) == "PST"

    # The next Tab leaves the format group for the split group, one stop.
    tecla(s, "Tab")
    assert em_foco(s, ".pilulas [role=radio][aria-checked=true]"), foco(s)
    tecla(s, "ArrowRight")
    assert em_foco(s, ".pilulas [role=radio][aria-checked=true]")
    assert s.executar("return [...document.querySelectorAll('.pilulas [role=radio]')].map((b) => b.tabIndex)") == [-1, 0, -1]
    guardar_captura(s, "teclado-2-escolhas")

    tab_ate(s, ".rodape .botao-primario:not([disabled])")
    tecla(s, "Enter")
    s.esperar(lambda: existe(s, ".tela-gravando"), 10)
    assert s.executar("return document.querySelector('[role=progressbar]').getAttribute('aria-label')"), "the bar has a name"
    s.esperar(lambda: texto(s, ".grande-pct") == "100%", 120)
    s.esperar(lambda: titulo_em_foco(s), 5)
    assert not existe(s, ".barra-perigo"), texto(s, ".licao-texto")
    assert not existe(s, ".tarefa-falhou")

    tab_ate(s, ".rodape .botao-primario:not([disabled])")
    tecla(s, "Enter")
    s.esperar(lambda: existe(s, ".faixa"), 10)
    s.esperar(lambda: titulo_em_foco(s), 5)
    guardar_captura(s, "teclado-3-relatorio")
    saidas = s.executar("return [...document.querySelectorAll('.saida-nome')].map((e) => e.title)")
    assert saidas and all(c.lower().endswith(".pst") and os.path.exists(c) for c in saidas), saidas
    assert len([a for a in arquivos_sob(pasta) if a.lower().endswith(".pst")]) >= len(saidas) + 1


def cenario_arquivo_sem_correio_nao_oferece_salvar(s):
    """Random bytes: the verdict says there is no mail, and no save is
    offered, whatever count the engine reports."""
    pasta = tempfile.mkdtemp(prefix="quorix-pagina-")
    caixa = os.path.join(pasta, "ruido.mbox")
    with open(caixa, "wb") as f:
        f.write(bytes((i * 7919 + 13) % 251 for i in range(64 * 1024)))
    pronta(s)
    escolher(s, caixa)
    s.esperar(lambda: existe(s, ".cartao-arquivo"), 10)
    s.clicar(s.achar(".rodape .botao-primario"))
    s.esperar(lambda: existe(s, ".painel-resultado"), 60)
    assert existe(s, ".lampada-vermelha.acesa"), "the verdict is no mail"
    assert s.executar("return document.querySelector('.rodape .botao-primario').disabled")
    guardar_captura(s, "fluxo-sem-correio")
