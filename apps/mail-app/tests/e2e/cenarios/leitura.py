"""The page's reading side in the real window: every language and the mail's
own scripts drawn with real glyphs, long bodies that never block the page,
names isolated from their neighbours, the message list at ten thousand rows
and the preview at the smallest window. Screenshots go where pagina.py puts
its own."""

import os
import random
import tempfile
import time

from cenarios.pagina import CORPUS, com_preferencias, diagnosticar, escolher, existe, guardar_captura, pronta, texto
from webdriver import ELEMENTO, pedir

IDIOMAS = ["pt-BR", "pt-PT", "en", "es", "fr", "de", "it", "ja", "ar"]

# The letters of a text that are drawn as the missing-glyph box, or as
# nothing, in the font family of an element: each letter is drawn alone on a
# canvas in that family and its picture compared with those of characters no
# font has (an unassigned code point, a noncharacter).
SEM_GLIFO = """
const [textoAlvo, seletor] = arguments;
const familia = getComputedStyle(document.querySelector(seletor)).fontFamily;
const tela = document.createElement('canvas');
tela.width = tela.height = 48;
const g = tela.getContext('2d', { willReadFrequently: true });
g.font = `32px ${familia}`;
g.textBaseline = 'top';
const desenho = (c) => {
  g.clearRect(0, 0, 48, 48);
  g.fillStyle = '#000';
  g.fillText(c, 4, 4);
  return g.getImageData(0, 0, 48, 48).data.join(',');
};
const vazio = desenho(' ');
const caixas = new Set([desenho('\\u0378'), desenho('\\ufdd0'), desenho('\\u{10fffd}')]);
return [...new Set(textoAlvo)]
  .filter((c) => /[^\\s\\p{P}\\p{Cf}\\p{Cc}]/u.test(c))
  .filter((c) => { const d = desenho(c); return d === vazio || caixas.has(d); });
"""

# Whether a text draws in colour (an emoji face does; a black glyph does not).
EM_CORES = """
const [textoAlvo, seletor] = arguments;
const tela = document.createElement('canvas');
tela.width = tela.height = 48;
const g = tela.getContext('2d', { willReadFrequently: true });
g.font = `32px ${getComputedStyle(document.querySelector(seletor)).fontFamily}`;
g.textBaseline = 'top';
g.fillStyle = '#000';
g.fillText(textoAlvo, 4, 4);
const d = g.getImageData(0, 0, 48, 48).data;
for (let i = 0; i < d.length; i += 4) if (d[i + 3] > 0 && (d[i] !== d[i + 1] || d[i + 1] !== d[i + 2])) return true;
return false;
"""

# Whether a character draws in an element's family as it does in one named
# face after Inter (Inter first, so both take its line metrics).
COMO_NA_FACE = """
const [c, seletor, face] = arguments;
const tela = document.createElement('canvas');
tela.width = tela.height = 48;
const g = tela.getContext('2d', { willReadFrequently: true });
g.textBaseline = 'top';
const desenho = (familia) => {
  g.font = `32px ${familia}`;
  g.clearRect(0, 0, 48, 48);
  g.fillText(c, 4, 4);
  return g.getImageData(0, 0, 48, 48).data.join(',');
};
return desenho(getComputedStyle(document.querySelector(seletor)).fontFamily) === desenho(`Inter, "${face}"`);
"""

# What held the page while a body opened. WebKit has no long-task entries,
# so a chain of zero-delay timers stands in for them: the gap between two
# ticks is the longest stretch of the page's thread that no tick could
# interrupt (script, style, layout or paint). The page's own work starts
# when its bridge parses the reply's text (the only long text it parses
# while a body opens); before that are the click and WebKit's delivery of the reply,
# which may share one task with the parse and are counted apart, as is the
# half second before the click (how loaded the machine is). The longest gap
# between two animation frames is kept too, to print: it also holds the
# compositor's and the machine's own delays.
MONITOR = """
const q = (window.__monitor = { clique: Infinity, resposta: Infinity, ativo: true, repouso: 0, entrega: 0, desenho: 0, quando: 0, quadro: 0 });
const parse = (window.__parseOriginal ||= JSON.parse);
JSON.parse = function (texto, ...resto) {
  if (typeof texto === 'string' && texto.length > 1e5 && q.resposta === Infinity) q.resposta = performance.now();
  return parse.call(this, texto, ...resto);
};
let tique = performance.now();
const tarefa = () => {
  const agora = performance.now();
  if (agora >= q.resposta) {
    const inicio = Math.max(tique, q.resposta);
    if (agora - inicio > q.desenho) [q.desenho, q.quando] = [agora - inicio, inicio - q.resposta];
    if (tique < q.resposta) q.entrega = Math.max(q.entrega, q.resposta - tique);
  } else if (agora >= q.clique) {
    q.entrega = Math.max(q.entrega, agora - tique);
  } else {
    q.repouso = Math.max(q.repouso, agora - tique);
  }
  tique = agora;
  if (q.ativo) setTimeout(tarefa, 0);
};
let quadro = performance.now();
const desenho = (agora) => {
  if (quadro >= q.clique) q.quadro = Math.max(q.quadro, agora - quadro);
  quadro = agora;
  if (q.ativo) requestAnimationFrame(desenho);
};
setTimeout(tarefa, 0);
requestAnimationFrame(desenho);
"""

# The aim: no task of the page longer than 200 ms while it takes in and draws
# a body (its longest frame measured 69 to 177 ms on an idle machine). A
# machine shared by many builds stretches any one run, so a run over the
# bound is tried again, three times at most, and the best run counts.
TAREFA_MAX_MS = 200
TENTATIVAS = 3

# How much slower than an idle machine this one runs now: the page parses a
# reply of 5 MB of text, the longest part of its work on the longest body,
# at rest before the runs are measured, and the bound grows by the factor it
# took over CALIBRACAO_OCIOSA_MS, the same parse on an idle machine.
CALIBRACAO = """
const linhas = [];
for (let i = 0; i < 64000; i++) linhas.push(`Linha ${String(i).padStart(6, '0')} de um corpo muito longo.`);
const texto = JSON.stringify({ ok: true, corpo: linhas.join('\\n') });
let melhor = Infinity;
for (let i = 0; i < 3; i++) {
  const inicio = performance.now();
  JSON.parse(texto);
  melhor = Math.min(melhor, performance.now() - inicio);
}
return melhor;
"""
CALIBRACAO_OCIOSA_MS = 20

TECLA = {"tab": "\ue004", "baixo": "\ue015", "cima": "\ue013", "fim": "\ue010", "enter": "\ue007"}


def sem_glifo(s, letras, seletor="body"):
    return s.executar(SEM_GLIFO, letras, seletor)


def teclar(s, tecla):
    ativo = pedir("GET", s.url("/element/active"))[ELEMENTO]
    pedir("POST", s.url(f"/element/{ativo}/value"), {"text": TECLA[tecla]})


def caixa_mbox(nome, mensagens):
    """An MBOX of (from, subject, body) in a fresh folder."""
    pasta = tempfile.mkdtemp(prefix="quorix-leitura-")
    caminho = os.path.join(pasta, nome)
    with open(caminho, "wb") as f:
        for i, (de, assunto, corpo) in enumerate(mensagens):
            f.write(
                (
                    f"From remetente@exemplo.com Mon Jan  1 10:{i % 60:02d}:00 2024\n"
                    f"From: {de}\nTo: ana@exemplo.com\nSubject: {assunto}\n"
                    f"Date: Mon, 1 Jan 2024 10:{i % 60:02d}:00 +0000\n"
                    "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n"
                ).encode()
                + (corpo if isinstance(corpo, bytes) else corpo.encode())
                + b"\n\n"
            )
    return caminho


def abrir_primeira(s):
    s.esperar(lambda: s.executar("return document.querySelectorAll('[role=option].mensagem').length"), 20)
    s.clicar(s.achar("[role=option].mensagem"))
    s.esperar(lambda: existe(s, ".leitor-corpo"), 60)


def cenario_nove_idiomas_com_glifos_reais(s):
    pronta(s)
    for codigo in IDIOMAS:
        com_preferencias(s, idioma=codigo)
        s.esperar(lambda: s.executar("return document.fonts.status === 'loaded'"), 10)
        pagina = s.executar("return document.body.innerText")
        faltam = sem_glifo(s, pagina)
        assert faltam == [], (codigo, faltam)
        guardar_captura(s, f"leitura-idioma-{codigo}")
        # Japanese takes the Japanese forms of the Han characters (直 and 骨
        # are drawn unlike their Chinese forms); the Latin pages the Chinese
        # ones (the Arabic page's first face has other line metrics).
        face = "Noto Sans CJK JP" if codigo == "ja" else "Noto Sans CJK SC"
        for c in "直骨" if codigo != "ar" else "":
            assert s.executar(COMO_NA_FACE, c, "body", face), (codigo, c)


def cenario_japones_com_correio_em_chines_coreano_e_emoji(s):
    chines = "会议纪要：请查收附件中的季度报告"
    coreano = "안녕하세요, 회의록을 보내드립니다"
    hindi = "नमस्ते, बैठक का विवरण"
    emoji = "🎉📎✅"
    caixa = caixa_mbox(
        "cjk.mbox",
        [
            ("=?UTF-8?B?5byg5LyfIOq5gOuvvOykgA==?= <zhang@exemplo.com>", f"{chines} {emoji}", f"{chines}\n{coreano}\n{hindi}\n{emoji}\n"),
        ],
    )
    pronta(s)
    com_preferencias(s, idioma="ja")
    diagnosticar(s, caixa)
    guardar_captura(s, "leitura-ja-diagnostico")
    abrir_primeira(s)
    corpo = texto(s, ".leitor-corpo")
    assert chines in corpo and coreano in corpo and emoji in corpo, corpo
    for seletor in (".leitor-corpo", ".leitor-assunto", ".mensagem-assunto", ".leitor-campos dd"):
        faltam = sem_glifo(s, texto(s, seletor), seletor)
        assert faltam == [], (seletor, faltam)
    assert s.executar(EM_CORES, "🎉", ".leitor-corpo"), "emoji in colour"
    s.executar("document.querySelector('.painel-previa').scrollIntoView()")
    guardar_captura(s, "leitura-ja-leitor-cjk-emoji")


def abrir_e_medir(s):
    """Opens the list's first message (again: each click reads it anew) and
    reads it to its end and back, as a reader would; gives the monitor's
    longest times in ms."""
    s.executar(MONITOR)
    # At rest first: the collector takes back the body opened before.
    time.sleep(1.5)
    s.executar("window.__antigo = document.querySelector('.leitor-corpo'); window.__monitor.clique = performance.now()")
    s.clicar(s.achar("[role=option].mensagem"))
    s.esperar(
        lambda: s.executar(
            "const c = document.querySelector('.leitor-corpo');"
            "return c && c !== window.__antigo && c.getAttribute('aria-busy') === 'false'"
        ),
        120,
    )
    for fim in (True, False, True):
        s.executar("const l = document.querySelector('.leitor'); l.scrollTop = arguments[0] ? l.scrollHeight : 0", fim)
        time.sleep(0.3)
    return s.executar("const q = window.__monitor; q.ativo = false; JSON.parse = window.__parseOriginal; return q")


def medir_abertura(s, caixa, nome):
    """The longest task of the page while it draws the first message's body:
    the best of up to TENTATIVAS runs after one run that warms the page up
    (its compiled code, the body's fonts)."""
    pronta(s)
    diagnosticar(s, caixa)
    s.esperar(lambda: s.executar("return document.querySelectorAll('[role=option].mensagem').length"), 20)
    abrir_e_medir(s)
    time.sleep(1.5)
    calibracao = s.executar(CALIBRACAO)
    limite = TAREFA_MAX_MS * max(1.0, calibracao / CALIBRACAO_OCIOSA_MS)
    print(f"{nome}: the calibration parse took {calibracao:.0f} ms, so the bound is {limite:.0f} ms")
    melhor = None
    for vez in range(1, TENTATIVAS + 1):
        q = abrir_e_medir(s)
        assert q["resposta"] is not None, "the reply's text was never parsed"
        print(
            f"{nome} run {vez}: longest task {q['desenho']:.0f} ms from the reply's text on ({q['quando']:.0f} ms "
            f"after it), {q['entrega']:.0f} ms "
            f"from the click to it; longest frame gap {q['quadro']:.0f} ms; {q['repouso']:.0f} ms at rest"
        )
        melhor = q["desenho"] if melhor is None else min(melhor, q["desenho"])
        if melhor < limite:
            break
    guardar_captura(s, nome)
    return melhor, limite


def cenario_corpo_de_5_mb_abre_sem_travar_a_pagina(s):
    linhas = [f"Linha {i:06d} de um corpo muito longo, como o de um relatório colado na mensagem." for i in range(64000)]
    corpo = "\n".join(linhas)
    assert len(corpo) > 5_000_000
    caixa = caixa_mbox("longa.mbox", [("Ana <ana@exemplo.com>", "Corpo longo", corpo)])
    maior, limite = medir_abertura(s, caixa, "leitura-corpo-5mb")
    assert maior < limite, f"a task held the page {maior:.0f} ms"
    assert texto(s, ".leitor-corpo").rstrip().endswith(linhas[-1])


def cenario_corpo_de_bytes_ao_acaso_abre_sem_travar_a_pagina(s):
    pasta = tempfile.mkdtemp(prefix="quorix-leitura-")
    caixa = os.path.join(pasta, "ao-acaso.mbox")
    # Bytes alone are no mail; one message whose body is 1 MiB of noise is.
    with open(caixa, "wb") as f:
        f.write(b"From ruido@exemplo.com Mon Jan  1 00:00:00 2024\nFrom: ruido@exemplo.com\nSubject: ao acaso\n\n")
        f.write(random.Random(7).randbytes(1 << 20).replace(b"\nFrom ", b"\nfrom "))
    maior, limite = medir_abertura(s, caixa, "leitura-bytes-ao-acaso")
    assert maior < limite, f"a task held the page {maior:.0f} ms"


def cenario_nomes_isolados_em_arabe(s):
    pasta = tempfile.mkdtemp(prefix="quorix-leitura-")
    nome = "enron (مُصلَح).pst"
    caixa = os.path.join(pasta, nome)
    with open(os.path.join(CORPUS, "pst", "aspose-net__Outlook_1.pst"), "rb") as f:
        dados = f.read()
    with open(caixa, "wb") as f:
        f.write(dados)
    pronta(s)
    com_preferencias(s, idioma="ar")
    escolher(s, caixa)
    s.esperar(lambda: existe(s, ".cartao-arquivo"), 10)
    assert texto(s, ".arquivo-nome") == nome
    # The Latin name keeps its own direction inside the right-to-left page:
    # ".pst" stays at its end, and an ellipsis would cut its end, not its start.
    assert s.executar("return getComputedStyle(document.querySelector('.arquivo-nome')).direction") == "ltr"
    assert s.executar("return getComputedStyle(document.querySelector('.original-nome bdi')).unicodeBidi") == "isolate"
    guardar_captura(s, "leitura-arabe-nome-isolado")


def cenario_lista_grande_na_janela_minima(s):
    n = 10000
    caixa = caixa_mbox(
        "grande.mbox",
        [("Invoice \u202eFDP.exe <golpe@exemplo.com>" if i == 0 else f"Pessoa {i} <p{i}@exemplo.com>", f"Mensagem {i}", f"Corpo {i}") for i in range(n)],
    )
    pedir("POST", s.url("/window/rect"), {"width": 1024, "height": 560})
    s.esperar(lambda: s.executar("return [innerWidth, innerHeight]") == [1024, 560], 5)
    pronta(s)
    diagnosticar(s, caixa)
    s.esperar(lambda: s.executar("return document.querySelectorAll('[role=option].mensagem').length"), 20)

    # The panel fits the scrolling column whole, and the reader keeps room.
    s.executar("document.querySelector('.painel-previa').scrollIntoView({ block: 'end' })")
    painel, coluna = s.executar(
        "return [document.querySelector('.painel-previa').getBoundingClientRect().height,"
        " document.querySelector('.conteudo').clientHeight]"
    )
    assert painel <= coluna, (painel, coluna)
    abrir_primeira(s)
    largura = s.executar("return document.querySelector('.leitor').getBoundingClientRect().width")
    assert largura >= 400, largura
    assert "\ufffdFDP.exe" in texto(s, ".leitor-campos dd")
    guardar_captura(s, "leitura-janela-minima")

    # One tab stop for the whole list; arrows move through it, with a ring.
    s.clicar(s.achar(".pasta-atual"))
    s.esperar(lambda: s.executar("return document.querySelectorAll('[role=option].mensagem').length"), 20)
    for _ in range(3):
        teclar(s, "tab")
        if s.executar("return document.activeElement.getAttribute('role')") == "listbox":
            break
    assert s.executar("return document.activeElement.getAttribute('role')") == "listbox"
    teclar(s, "baixo")
    teclar(s, "baixo")
    ativa = "document.getElementById(document.activeElement.getAttribute('aria-activedescendant'))"
    assert s.executar(f"return {ativa}.getAttribute('aria-posinset')") == "3"
    assert s.executar(f"return getComputedStyle({ativa}).outlineStyle") == "solid"
    guardar_captura(s, "leitura-lista-foco")
    passos = 0
    while s.executar("return !document.activeElement.classList.contains('botao-primario')") and passos < 20:
        teclar(s, "tab")
        passos += 1
    assert passos <= 4, f"{passos} tabs from the list to the footer"

    # Each page of rows costs the same, and the page holds no more elements,
    # however many rows are loaded.
    tempos, elementos = [], []
    carregadas = "const o = document.querySelector('[role=option].mensagem'); return o ? +o.getAttribute('aria-setsize') : 0"
    for pagina in range(1, 30):
        inicio = time.monotonic()
        s.clicar(s.achar(".lista-mais"))
        s.esperar(lambda: s.executar(carregadas) == 200 * (pagina + 1), 20)
        tempos.append(time.monotonic() - inicio)
        elementos.append(s.executar("return document.getElementsByTagName('*').length"))
    assert max(elementos) - min(elementos) < 50, elementos
    assert sum(tempos[-5:]) < 2 * sum(tempos[:5]) + 0.5, tempos
    s.executar("const l = document.querySelector('.lista'); l.scrollTop = l.scrollHeight")
    time.sleep(0.2)
    assert "Mensagem 5999" in s.executar("return document.querySelector('.lista').innerText")
    guardar_captura(s, "leitura-lista-6000")
