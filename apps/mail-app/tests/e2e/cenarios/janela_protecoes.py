"""The window's guards and its answers from the desktop: frames get no answer,
odd paths load nothing, the web process is sandboxed, GTK speaks the
program's language, opening a result that cannot be opened is an error, and
an MBOX job tells its progress."""

import os
import tempfile
import time

from cenarios.pagina import avancar, escolher, existe, guardar_captura, pronta, texto


def _processos():
    """pid -> (parent pid, command line as a list) of every process."""
    tabela = {}
    for nome in os.listdir("/proc"):
        if not nome.isdigit():
            continue
        try:
            with open(f"/proc/{nome}/stat", "rb") as f:
                estado = f.read().decode(errors="replace")
            with open(f"/proc/{nome}/cmdline", "rb") as f:
                linha = [p.decode(errors="replace") for p in f.read().split(b"\0") if p]
        except OSError:
            continue
        pai = int(estado[estado.rindex(")") + 2 :].split()[1])
        tabela[int(nome)] = (pai, linha)
    return tabela


def _web_processes_do_programa(s):
    """The WebKitWebProcess processes started by this session's program, each
    with the command names of its ancestors up to the program."""
    tabela = _processos()
    programa = [pid for pid, (_, linha) in tabela.items() if s.dados in linha and "--automacao" in linha]
    assert len(programa) == 1, programa
    achados = []
    for pid, (pai, linha) in tabela.items():
        if not linha or not linha[0].endswith("WebKitWebProcess"):
            continue
        cadeia = []
        while pai in tabela and pai != programa[0]:
            cadeia.append(os.path.basename(tabela[pai][1][0]) if tabela[pai][1] else "?")
            pai = tabela[pai][0]
        if pai == programa[0]:
            achados.append((pid, cadeia))
    return achados


def cenario_quadros_nao_recebem_resposta(s):
    resultado = s.executar_async(
        """const pronto = arguments[0];
        const postar = (janela) => {
          const canal = janela.webkit && janela.webkit.messageHandlers && janela.webkit.messageHandlers.quorix;
          if (!canal) return Promise.resolve("sem canal");
          return canal.postMessage({ cmd: "sobre", args: {} }).then((t) => JSON.parse(t), (e) => String(e));
        };
        const branco = document.createElement("iframe");
        document.body.appendChild(branco);
        const pagina = document.createElement("iframe");
        pagina.src = "quorix://app/index.html";
        document.body.appendChild(pagina);
        setTimeout(() => {
          let dentro = "vazio";
          try { dentro = pagina.contentWindow.__quorix === undefined ? "sem ponte" : "com ponte"; } catch (e) { dentro = "fechado"; }
          Promise.all([postar(branco.contentWindow), postar(window)]).then(([quadro, topo]) =>
            pronto({ quadro, topo, dentro }));
        }, 500);"""
    )
    # A frame of the page's own origin, and a post straight to the handler
    # from the top frame, both come without the bridge's key.
    assert resultado["quadro"] in ("sem canal", {"erro": "not allowed"}), resultado
    assert resultado["topo"] == {"erro": "not allowed"}, resultado
    # frame-src 'none': the page's own files do not load in a frame either.
    assert resultado["dentro"] != "com ponte", resultado
    # The bridge itself still answers.
    assert s.invocar("sobre") == ("ok", {"versao": "0.1.1"})


def cenario_caminho_com_pontos_ou_ausente_nao_carrega(s):
    antes = s.url_atual()
    s.executar("window.__marca = 1")
    for destino in ("quorix://app/../../x", "quorix://app/%2e%2e/%2e%2e/x", "quorix://app/nao/existe.html"):
        s.executar("window.location.href = arguments[0];", destino)
        time.sleep(0.5)
        assert s.url_atual() == antes, (destino, s.url_atual())
        assert s.executar("return window.__marca") == 1, destino
    assert existe(s, ".barra-titulo")


def cenario_processo_web_no_sandbox(s):
    web = s.esperar(lambda: _web_processes_do_programa(s), 10)
    # Every web process of the view runs under bubblewrap.
    for pid, cadeia in web:
        assert "bwrap" in cadeia, (pid, cadeia)
    # The page and its files still load through the app scheme inside it.
    pronta(s)
    assert s.executar("return getComputedStyle(document.body).fontFamily.length > 0")
    assert s.executar("return document.styleSheets.length") > 0


def cenario_gtk_fala_o_idioma_do_programa(s):
    web = s.esperar(lambda: _web_processes_do_programa(s), 10)
    for pid, _ in web:
        with open(f"/proc/{pid}/environ", "rb") as f:
            ambiente = dict(p.split(b"=", 1) for p in f.read().split(b"\0") if b"=" in p)
        # The program set gettext's language from its own before GTK started:
        # the web process inherited it.
        assert ambiente.get(b"LANGUAGE") == b"de", ambiente.get(b"LANGUAGE")
    assert s.executar("return navigator.language") == "de"


cenario_gtk_fala_o_idioma_do_programa.ambiente = {"QUORIX_REPAIR_IDIOMA": "de", "LANG": "C", "LANGUAGE": "ja"}


def _mbox(caminho, mensagens, corpo_linhas):
    corpo = "".join(f"line {i} of a body that is long enough to weigh something\n" for i in range(corpo_linhas))
    with open(caminho, "w") as f:
        for i in range(mensagens):
            f.write(
                f"From sender{i}@example.org Sat Jan  1 10:00:00 2000\n"
                f"From: sender{i}@example.org\nTo: x@example.org\nSubject: message {i}\n"
                f"Message-ID: <{i}@example.org>\nDate: Sat, 1 Jan 2000 10:00:00 +0000\n\n{corpo}\n"
            )


def cenario_abrir_e_mostrar_que_falham_respondem_erro(s):
    pasta = tempfile.mkdtemp(prefix="quorix-abrir-")
    caixa = os.path.join(pasta, "caixa.mbox")
    _mbox(caixa, 3, 2)
    assert s.invocar("diagnosticar", {"caminho": caixa})[0] == "ok"
    tipo, salvo = s.invocar("salvar", {"destino": "mbox"})
    assert tipo == "ok", salvo
    # No file manager and no application for folders on this display: the
    # command says so instead of answering null.
    tipo, texto_erro = s.invocar("mostrar", {"caminho": salvo["pasta"]})
    assert tipo == "erro" and texto_erro, (tipo, texto_erro)
    tipo, texto_erro = s.invocar("mostrar", {"caminho": salvo["destinos"][0]})
    assert tipo == "erro" and texto_erro, (tipo, texto_erro)


def _invocar_longo(s, cmd, args, segundos=120):
    """invocar for a job that may outlast the driver's 10 s for one script."""
    s.executar(
        """const [cmd, args] = arguments; window.__fim = null;
        window.__quorix.invoke(cmd, args).then((v) => { window.__fim = ["ok", v]; }, (e) => { window.__fim = ["erro", e]; });""",
        cmd,
        args,
    )
    return tuple(s.esperar(lambda: s.executar("return window.__fim"), segundos))


def cenario_mbox_mostra_o_progresso(s):
    pasta = tempfile.mkdtemp(prefix="quorix-progresso-")
    grande = os.path.join(pasta, "grande.mbox")
    _mbox(grande, 60000, 20)
    tamanho = os.path.getsize(grande)
    s.executar("window.__progresso = []; window.__quorix.listen('progresso', (p) => window.__progresso.push(p));")

    # The diagnosis through the page: the scan's own label, then the verdict.
    escolher(s, grande)
    s.esperar(lambda: existe(s, ".cartao-arquivo"), 10)
    avancar(s)
    rotulo = "Reading the mailbox's messages\u2026"
    s.esperar(lambda: texto(s, ".progresso-texto") == rotulo or existe(s, ".painel-resultado"), 30)
    if not existe(s, ".painel-resultado"):
        guardar_captura(s, "mbox-varredura", s.captura())
    s.esperar(lambda: existe(s, ".painel-resultado"), 60)
    varredura = s.executar("return window.__progresso")
    assert varredura and all(p["fase"] == "varredura" and p["total"] == tamanho for p in varredura), varredura[:3]
    assert 2 <= len(varredura) <= 101, len(varredura)
    assert varredura[-1]["feitos"] == tamanho, varredura[-1]
    assert [p["feitos"] for p in varredura] == sorted(p["feitos"] for p in varredura)

    # Saves of an MBOX source count the messages they wrote, thinned.
    pequena = os.path.join(pasta, "pequena.mbox")
    _mbox(pequena, 5000, 2)
    for caixa, destino, total in ((grande, "mbox", 60000), (pequena, "eml", 5000)):
        if caixa == pequena:
            assert _invocar_longo(s, "diagnosticar", {"caminho": pequena})[0] == "ok"
        s.executar("window.__progresso = []")
        tipo, salvo = _invocar_longo(s, "salvar", {"destino": destino})
        assert tipo == "ok", salvo
        salvar = s.executar("return window.__progresso")
        assert salvar and all(p["fase"] == "salvar" and p["total"] == total for p in salvar), (destino, salvar[:3])
        assert 10 <= len(salvar) <= 102, (destino, len(salvar))
        assert salvar[-1]["feitos"] == total, (destino, salvar[-1])


cenario_mbox_mostra_o_progresso.ambiente = {"QUORIX_REPAIR_IDIOMA": "en"}
