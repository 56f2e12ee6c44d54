// The page against a fake bridge: what it sends, what it draws, and that
// replies and events meant for an earlier moment are dropped.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, fireEvent, render, screen, within } from '@testing-library/preact';
import { usarPonte } from '../ponte';
import { aplicarIdioma } from '../idioma';
import { App } from './App';
import { assentar, PonteFalsa } from '../testes/ponteFalsa';
import { diagnostico, info, pasta, resultadoSalvar, resumos } from '../testes/registros';

let ponte: PonteFalsa;

beforeEach(() => {
  ponte = new PonteFalsa();
  usarPonte(ponte);
  localStorage.setItem('idioma', 'en');
});

afterEach(() => {
  usarPonte(null);
  aplicarIdioma('pt-BR', false);
  vi.restoreAllMocks();
});

async function abrirPagina() {
  const r = render(<App />);
  await assentar();
  return r;
}

async function escolher(caminho: string, resposta = info({ caminho, nome: caminho.split('/').pop()! })) {
  window.dispatchEvent(new CustomEvent('quorix-escolher', { detail: caminho }));
  await assentar();
  await ponte.ultima('examinar').responder(resposta);
}

async function diagnosticar(d = diagnostico()) {
  fireEvent.click(screen.getByRole('button', { name: /Examine the mailbox/ }));
  await assentar();
  await ponte.ultima('diagnosticar').responder(d);
}

const botao = (nome: RegExp | string) => screen.getByRole('button', { name: nome }) as HTMLButtonElement;
const passoAtual = () => document.querySelector('[aria-current="step"] .passo-rotulo')?.textContent;

describe('load', () => {
  it('sends the language, shows the version and writes nothing to storage', async () => {
    localStorage.clear();
    vi.spyOn(navigator, 'language', 'get').mockReturnValue('de-AT');
    window.matchMedia = vi.fn().mockReturnValue({ matches: true }) as never;
    const gravar = vi.spyOn(Storage.prototype, 'setItem');
    await abrirPagina();
    expect(ponte.ultima('definir_idioma').args).toEqual({ codigo: 'de' });
    expect(document.documentElement.lang).toBe('de');
    expect(document.documentElement.classList.contains('dark')).toBe(true);
    expect(document.querySelector('.sobre-versao')?.textContent).toBe('Version \u20680.1.1\u2069');
    expect(gravar).not.toHaveBeenCalled();

    fireEvent.click(botao('Zwischen hellem und dunklem Design wechseln'));
    expect(gravar).toHaveBeenCalledWith('tema', 'claro');
    expect(document.documentElement.className).toBe('light');

    fireEvent.change(screen.getByRole('combobox'), { target: { value: 'ar' } });
    await assentar();
    expect(gravar).toHaveBeenCalledWith('idioma', 'ar');
    expect(document.documentElement.dir).toBe('rtl');
    expect(ponte.ultima('definir_idioma').args).toEqual({ codigo: 'ar' });
    delete (window as { matchMedia?: unknown }).matchMedia;
  });

  it('leaves the version line empty when sobre fails, and starts guided', async () => {
    delete ponte.automaticas.sobre;
    await abrirPagina();
    await ponte.ultima('sobre').falhar('no');
    expect(document.querySelector('.sobre-versao')?.textContent).toBe('');
    expect(document.body.classList.contains('tech')).toBe(false);
    fireEvent.click(botao(/Technical/));
    expect(document.body.classList.contains('tech')).toBe(true);
    fireEvent.click(botao(/Guided/));
    expect(document.body.classList.contains('tech')).toBe(false);
  });

  it('drives the window through the bridge', async () => {
    await abrirPagina();
    fireEvent.click(botao('Minimise'));
    fireEvent.click(botao('Maximise or restore'));
    fireEvent.click(botao('Close'));
    await assentar();
    expect(ponte.janelas).toEqual(['minimizar', 'maximizar', 'fechar']);
    const barra = document.querySelector('.barra-titulo')!;
    expect(barra.getAttribute('data-quorix-arrasto')).toBe('true');
    expect(document.querySelector('.tb-palavra')?.hasAttribute('data-quorix-arrasto')).toBe(false);
    expect(document.querySelector('.tb-janela')?.hasAttribute('data-quorix-arrasto')).toBe(false);
  });
});

describe('choosing a file', () => {
  it('shows the engine error for a folder and chooses nothing', async () => {
    await abrirPagina();
    window.dispatchEvent(new CustomEvent('quorix-escolher', { detail: '/caixas' }));
    await assentar();
    expect(ponte.ultima('examinar').args).toEqual({ caminho: '/caixas' });
    await ponte.ultima('examinar').falhar('Choose the mailbox file (.pst, .ost or .mbox), not a folder.');
    expect(screen.getByRole('alert').textContent).toContain('not a folder');
    expect(botao(/Examine the mailbox/).disabled).toBe(true);
  });

  it('opens the dialog with the mailbox filters and takes its path', async () => {
    await abrirPagina();
    const abrir = vi.spyOn(ponte, 'abrirDialogo');
    ponte.dialogo = '/caixas/ana.ost';
    fireEvent.click(botao(/Choose file/));
    await assentar();
    expect(abrir).toHaveBeenCalledWith({
      multiple: false,
      directory: false,
      title: 'Choose the e-mail mailbox',
      filters: [
        { name: 'E-mail mailboxes', extensions: ['pst', 'ost', 'mbox', 'mbx', 'mbs'] },
        { name: 'All files', extensions: ['*'] },
      ],
    });
    await ponte.ultima('examinar').responder(info({ nome: 'ana.ost', extensao: 'ost' }));
    expect(screen.getByText(/Outlook offline mailbox \(OST\)/)).toBeTruthy();
    ponte.dialogo = null;
    const antes = ponte.de('examinar').length;
    fireEvent.click(botao(/Choose file/));
    await assentar();
    expect(ponte.de('examinar').length).toBe(antes);
  });

  it('takes the first dropped file, and only on the first screen', async () => {
    await abrirPagina();
    await ponte.arrastar({ tipo: 'enter' });
    expect(document.querySelector('.zona-arrastando')).toBeTruthy();
    await ponte.arrastar({ tipo: 'drop', caminhos: ['/a.pst', '/b.pst', '/c.pst'] });
    expect(document.querySelector('.zona-arrastando')).toBeNull();
    expect(ponte.de('examinar').map((c) => c.args.caminho)).toEqual(['/a.pst']);
    await ponte.ultima('examinar').responder(info({ caminho: '/a.pst', nome: 'a.pst' }));
    await ponte.arrastar({ tipo: 'drop', caminhos: [] });
    expect(ponte.de('examinar').length).toBe(1);

    fireEvent.click(botao(/Examine the mailbox/));
    await assentar();
    await ponte.arrastar({ tipo: 'over' });
    await ponte.arrastar({ tipo: 'drop', caminhos: ['/d.pst'] });
    expect(ponte.de('examinar').length).toBe(1);
    expect(document.querySelector('.zona-arrastando')).toBeNull();
  });

  it('keeps the last choice when an earlier examination answers late', async () => {
    await abrirPagina();
    window.dispatchEvent(new CustomEvent('quorix-escolher', { detail: '/a.pst' }));
    window.dispatchEvent(new CustomEvent('quorix-escolher', { detail: '/b.pst' }));
    await assentar();
    const [a, b] = ponte.de('examinar');
    await b.responder(info({ caminho: '/b.pst', nome: 'b.pst' }));
    await a.falhar('late error');
    expect(document.querySelector('.arquivo-nome')?.textContent).toBe('b.pst');
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('diagnosis', () => {
  it('shows progress, routes events by phase and draws the verdict', async () => {
    await abrirPagina();
    await escolher('/caixas/ana.pst');
    fireEvent.click(botao(/Examine the mailbox/));
    await assentar();
    expect(ponte.ultima('diagnosticar').args).toEqual({ caminho: '/caixas/ana.pst' });
    expect(screen.getByText('0%')).toBeTruthy();
    await ponte.emitir('progresso', { fase: 'diagnostico', feitos: 1, total: 3 });
    expect(screen.getByText('33%')).toBeTruthy();
    await ponte.emitir('progresso', { fase: 'salvar', feitos: 3, total: 3 });
    expect(screen.getByText('33%')).toBeTruthy();
    await ponte.ultima('diagnosticar').responder(diagnostico({
      estado: 'parcial', mensagens: 18342, danificadas: 3, ilegiveis: 2, achados: ['Achado um', 'Achado dois'],
      pastas: [pasta('raiz', 0, [pasta('a', 18000, [pasta('b', 342)])]), pasta('vazia', 0)],
    }));
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe('\u2068\u206818,342\u2069 messages found\u2069; \u2068\u20685\u2069 come back incomplete or can no longer be read\u2069.');
    expect(screen.getAllByRole('listitem').map((l) => l.textContent)).toContain('Achado dois');
    const metricas = [...document.querySelectorAll('.metrica-valor')].map((m) => m.textContent);
    expect(metricas).toEqual(['2', '18,342', '3', '2']);
    expect(passoAtual()).toBe('Diagnosis');
    expect(document.querySelector('[aria-current="step"] .passo-status')?.textContent).toBe('Partial recovery');
    expect(botao(/Choose how to save/).disabled).toBe(false);
  });

  // A file the engine calls empty offers no save even when a count came
  // with the verdict (random bytes read as one broken MBOX message); what
  // was found can still be looked at.
  it.each([0, 1])('offers no way on for a mailbox without messages (count %d)', async (mensagens) => {
    await abrirPagina();
    await escolher('/caixas/vazia.pst');
    await diagnosticar(diagnostico({ estado: 'sem_conteudo', mensagens, danificadas: mensagens, pastas: [pasta('raiz', mensagens)] }));
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('We found no messages in this file');
    expect(!!document.querySelector('.painel-previa')).toBe(mensagens > 0);
    expect(ponte.de('previa').length).toBe(mensagens > 0 ? 1 : 0);
    expect(botao(/Choose how to save/).disabled).toBe(true);
  });

  it('shows the engine error and the rail says it could not read', async () => {
    await abrirPagina();
    await escolher('/caixas/ana.pst');
    fireEvent.click(botao(/Examine the mailbox/));
    await assentar();
    await ponte.ultima('diagnosticar').falhar('The file is not a mailbox.');
    expect(screen.getByRole('alert').textContent).toBe('The file is not a mailbox.');
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('This mailbox could not be read');
    expect(document.querySelector('[aria-current="step"] .passo-status')?.textContent).toBe('Could not be read');
    expect(botao(/Choose how to save/).disabled).toBe(true);
  });

  it('drops a diagnosis reply that arrives after starting again', async () => {
    await abrirPagina();
    await escolher('/caixas/velha.pst');
    fireEvent.click(botao(/Examine the mailbox/));
    await assentar();
    const velha = ponte.ultima('diagnosticar');
    fireEvent.click(botao(/Choose another file/));
    await assentar();
    expect(ponte.de('fechar').length).toBe(1);
    expect(passoAtual()).toBe('Mailbox');

    await escolher('/caixas/nova.pst');
    fireEvent.click(botao(/Examine the mailbox/));
    await assentar();
    const nova = ponte.ultima('diagnosticar');
    expect(nova.args).toEqual({ caminho: '/caixas/nova.pst' });
    await velha.responder(diagnostico({ estado: 'sem_conteudo', mensagens: 0 }));
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Examining the mailbox…');
    await nova.responder(diagnostico({ estado: 'integro', mensagens: 3 }));
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('The mailbox is intact');
  });
});

describe('preview', () => {
  async function abrirPrevia(pastas = [pasta('raiz', 0, [pasta('entrada', 450), pasta('enviados', 2)])]) {
    await abrirPagina();
    await escolher('/caixas/ana.pst');
    await diagnosticar(diagnostico({ mensagens: 452, pastas }));
  }
  const linhas = () => within(screen.getByRole('listbox', { name: 'Messages' })).queryAllByRole('option');
  // The list draws only the rows in view; each tells how many it belongs to.
  const carregadas = () => Number(linhas()[0]?.getAttribute('aria-setsize') ?? 0);

  // 450 rows drawn: a loaded machine needs more than the default 5 s.
  it('starts on the first folder with messages and pages through it 200 at a time', async () => {
    await abrirPrevia();
    expect(ponte.ultima('previa').args).toEqual({ pasta: 'entrada', inicio: 0, quantas: 200 });
    await ponte.ultima('previa').responder(resumos(0, 200));
    expect(carregadas()).toBe(200);
    fireEvent.click(botao('Show more (\u2068250\u2069 left)'));
    await assentar();
    expect(ponte.ultima('previa').args).toEqual({ pasta: 'entrada', inicio: 200, quantas: 200 });
    await ponte.ultima('previa').responder(resumos(200, 200));
    fireEvent.click(botao('Show more (\u206850\u2069 left)'));
    await assentar();
    expect(ponte.ultima('previa').args.inicio).toBe(400);
    await ponte.ultima('previa').responder(resumos(400, 50));
    expect(carregadas()).toBe(450);
    expect(screen.queryByRole('button', { name: /Show more/ })).toBeNull();
  }, 20000);

  it('drops pages meant for a folder that is no longer current', async () => {
    await abrirPrevia();
    await ponte.ultima('previa').responder(resumos(0, 200));
    fireEvent.click(botao(/Show more/));
    await assentar();
    const mais = ponte.ultima('previa');
    fireEvent.click(botao(/enviados/));
    await assentar();
    const primeira = ponte.ultima('previa');
    expect(primeira.args).toEqual({ pasta: 'enviados', inicio: 0, quantas: 200 });
    await primeira.responder(resumos(1000, 2));
    await mais.responder(resumos(200, 200));
    expect(linhas().length).toBe(2);

    fireEvent.click(botao(/entrada/));
    await assentar();
    const deEntrada = ponte.ultima('previa');
    fireEvent.click(botao(/enviados/));
    await assentar();
    await deEntrada.responder(resumos(0, 200));
    expect(linhas().length).toBe(0);
  });

  it('says when a folder only holds subfolders', async () => {
    await abrirPrevia([pasta('raiz', 0, [pasta('entrada', 1)])]);
    fireEvent.click(botao(/raiz/));
    await assentar();
    await ponte.ultima('previa').responder([]);
    expect(screen.getByText('This folder only holds subfolders.')).toBeTruthy();
    expect(linhas().length).toBe(0);
  });

  it('shows mail as text, never as markup', async () => {
    await abrirPrevia();
    const perigoso = '<img src=x onerror="window.__pwned=1"><script>window.__pwned=2</script><b>negrito</b>';
    await ponte.ultima('previa').responder(resumos(0, 1, { assunto: perigoso, de: '', danificada: true, anexos: true, data: '2024-05-17 10:42:00' }));
    const linha = linhas()[0];
    expect(linha.textContent).toContain(perigoso);
    expect(linha.textContent).toContain('(no sender)');
    expect(linha.textContent).toContain('2024-05-17');
    expect(linha.textContent).not.toContain('10:42');
    fireEvent.click(linha);
    await assentar();
    expect(ponte.ultima('ler').args).toEqual({ id: 0 });
    await ponte.ultima('ler').responder({
      assunto: perigoso, de: 'a@b', para: '', data: '2024-05-17 10:42:00', texto: `linha 1\n${perigoso}`, anexos: ['x.pdf'], danificada: true,
    });
    const leitor = document.querySelector('.leitor')!;
    expect(leitor.querySelector('img, script, b')).toBeNull();
    expect(leitor.querySelector('.leitor-corpo')?.textContent).toBe(`linha 1\n${perigoso}`);
    expect(within(leitor as HTMLElement).getByText('2024-05-17 10:42:00')).toBeTruthy();
    expect(within(leitor as HTMLElement).queryByText('To')).toBeNull();
    expect(leitor.textContent).toContain('This message is damaged');
    expect((window as { __pwned?: number }).__pwned).toBeUndefined();
  });

  it('shows the message opened last, whatever order the replies come in', async () => {
    await abrirPrevia();
    await ponte.ultima('previa').responder(resumos(0, 2));
    fireEvent.click(linhas()[0]);
    fireEvent.click(linhas()[1]);
    await assentar();
    const [primeira, segunda] = ponte.de('ler');
    await segunda.responder({ assunto: 'Segunda', de: 'b', para: '', data: 'd', texto: 't2', anexos: [], danificada: false });
    await primeira.responder({ assunto: 'Primeira', de: 'a', para: '', data: 'd', texto: 't1', anexos: [], danificada: false });
    expect(document.querySelector('.leitor-assunto')?.textContent).toBe('Segunda');
    expect(linhas()[1].getAttribute('aria-selected')).toBe('true');
  });

  it('shows a message that cannot be read without the engine text', async () => {
    await abrirPrevia();
    await ponte.ultima('previa').responder(resumos(0, 2));
    fireEvent.click(linhas()[1]);
    await assentar();
    await ponte.ultima('ler').falhar('detalhe interno');
    expect(screen.getByRole('alert').textContent).toBe('This message could not be read.');
  });
});

describe('saving and the report', () => {
  async function irParaSalvar(d = diagnostico()) {
    await abrirPagina();
    await escolher('/caixas/ana.pst');
    await diagnosticar(d);
    fireEvent.click(screen.getByRole('button', { name: /Save or convert|Choose how to save/ }));
    await assentar();
  }

  it('keeps PST out of reach for an MBOX source and sends no split', async () => {
    await irParaSalvar(diagnostico({ tipo: 'mbox' }));
    const [pst, mbox] = screen.getAllByRole('radio');
    expect(pst.getAttribute('aria-disabled')).toBe('true');
    expect(pst.textContent).toContain('An MBOX mailbox cannot become a PST');
    expect(mbox.getAttribute('aria-checked')).toBe('true');
    fireEvent.click(pst);
    expect(pst.getAttribute('aria-checked')).toBe('false');
    expect(screen.queryByText('Split the PST')).toBeNull();
    fireEvent.click(botao('Save as \u2068MBOX\u2069'));
    await assentar();
    expect(ponte.ultima('salvar').args).toEqual({ destino: 'mbox', dividir: null });
  });

  it('checks the size of the parts and sends it as typed', async () => {
    await irParaSalvar();
    fireEvent.click(screen.getByRole('radio', { name: 'By size' }));
    const campo = screen.getByRole('textbox', { name: 'Largest size of each part, in GB' });
    for (const [texto, valido] of [['0,05', false], ['', false], ['abc', false], ['2,5', true]] as const) {
      fireEvent.input(campo, { target: { value: texto } });
      expect(botao('Save as \u2068PST\u2069').disabled).toBe(!valido);
      // A greyed button says why, next to the field that makes it so.
      const porque = document.getElementById('dividir-minimo');
      expect(porque?.textContent ?? null).toBe(valido ? null : 'Each part must be at least 0.1 GB.');
      expect(campo.getAttribute('aria-describedby')).toBe(valido ? null : 'dividir-minimo');
    }
    fireEvent.input(campo, { target: { value: '' } });
    fireEvent.click(screen.getByRole('radio', { name: /^MBOX/ }));
    expect(botao('Save as \u2068MBOX\u2069').disabled).toBe(false);
    fireEvent.click(screen.getByRole('radio', { name: /New PST file/ }));
    fireEvent.input(screen.getByRole('textbox'), { target: { value: '2,5' } });
    fireEvent.click(botao('Save as \u2068PST\u2069'));
    await assentar();
    expect(ponte.ultima('salvar').args).toEqual({ destino: 'pst', dividir: '2,5' });
  });

  it('follows the save by its events and keeps its journal with the result', async () => {
    await irParaSalvar();
    await ponte.emitir('diario', { hora: 'h', nivel: 'info', etapa: 'início', mensagem: 'antes da gravação' });
    fireEvent.click(screen.getByRole('radio', { name: 'One per year' }));
    fireEvent.click(botao('Save as \u2068PST\u2069'));
    await assentar();
    expect(ponte.ultima('salvar').args).toEqual({ destino: 'pst', dividir: 'ano' });
    const pct = () => document.querySelector('.grande-pct')?.textContent;
    expect(pct()).toBe('0%');
    expect(botao(/See the report/).disabled).toBe(true);

    await ponte.emitir('diario', { hora: 'h', nivel: 'info', etapa: 'gravação', mensagem: 'Gravando a pasta Entrada' });
    expect(pct()).toBe('4%');
    expect([...document.querySelectorAll('.tarefa')].map((t) => t.className)).toEqual(['tarefa tarefa-feita', 'tarefa tarefa-andando', 'tarefa tarefa-afazer']);
    expect(document.querySelector('.licao-texto')?.textContent).toBe('Gravando a pasta Entrada');
    await ponte.emitir('progresso', { fase: 'diagnostico', feitos: 1, total: 2 });
    expect(pct()).toBe('4%');
    await ponte.emitir('progresso', { fase: 'salvar', feitos: 120, total: 100 });
    expect(pct()).toBe('98%');
    expect(document.querySelector('.lead')?.textContent).toBe('\u2068120\u2069 messages written so far.');
    await ponte.emitir('diario', { hora: 'h', nivel: 'ok', etapa: 'fim', mensagem: '', tecnico: 'sha256 igual' });

    await ponte.ultima('salvar').responder(resultadoSalvar({
      destinos: ['C:\\caixas\\Repaired\\ana-2019.pst', 'C:\\caixas\\Repaired\\ana-2020.pst'], original_intacto: false, salvas: 1234,
    }));
    expect(pct()).toBe('100%');
    expect(document.querySelector('.lead')?.textContent).toBe('They are in the \u2068Repaired\u2069 folder, next to the original.');
    expect(document.querySelector('.rodape-nota')?.textContent).not.toMatch(/close the window/);
    fireEvent.click(botao(/Technical/));
    expect([...document.querySelectorAll('.registro-linha')].map((l) => l.textContent)).toEqual([
      '[writing] Gravando a pasta Entrada', '[end]  · sha256 igual',
    ]);
    await ponte.emitir('diario', { hora: 'h', nivel: 'info', etapa: 'fim', mensagem: 'tarde demais' });
    expect(document.querySelectorAll('.registro-linha').length).toBe(2);

    fireEvent.click(botao(/See the report/));
    await assentar();
    expect(screen.getByText('ana-2019.pst').getAttribute('title')).toBe('C:\\caixas\\Repaired\\ana-2019.pst');
    expect(screen.getByText('ana-2020.pst')).toBeTruthy();
    expect(screen.getByText(/To open it in Outlook/)).toBeTruthy();
    expect(screen.getByText('Attention').className).toContain('cor-perigo');
    expect(screen.getByText('The original changed during the work: check the file.')).toBeTruthy();
    expect(screen.getByText('1,234')).toBeTruthy();
    expect(screen.getByText('Quorix Mail Repair 0.1.1')).toBeTruthy();
    fireEvent.click(screen.getAllByRole('button', { name: 'Show' })[1]);
    fireEvent.click(botao('Open'));
    fireEvent.click(botao('Open the \u2068Repaired\u2069 folder'));
    await assentar();
    expect(ponte.de('mostrar').map((c) => c.args.caminho)).toEqual(['C:\\caixas\\Repaired\\ana-2020.pst', 'C:\\caixas\\Repaired\\ana-2019.pst']);
    expect(ponte.ultima('abrir').args).toEqual({ caminho: '/caixas/Reparados/relatorio.txt' });

    fireEvent.click(botao(/Repair another mailbox/));
    await assentar();
    expect(ponte.de('fechar').length).toBe(1);
    expect(passoAtual()).toBe('Mailbox');
    expect(document.querySelector('.cartao-arquivo')).toBeNull();
    expect(document.querySelector('.original')).toBeNull();
  });

  it('shows a failed save as the lesson and in the report', async () => {
    await irParaSalvar(diagnostico({ tipo: 'mbox' }));
    fireEvent.click(botao('Save as \u2068MBOX\u2069'));
    await assentar();
    await ponte.emitir('diario', { hora: 'h', nivel: 'info', etapa: 'início', mensagem: 'começo' });
    await ponte.emitir('diario', { hora: 'h', nivel: 'info', etapa: 'gravação', mensagem: 'gravando' });
    // The original is checked again after the failure, in the last stage.
    await ponte.emitir('diario', { hora: 'h', nivel: 'ok', etapa: 'fim', mensagem: 'O original continua igual' });
    await ponte.ultima('salvar').falhar('The disk is full (os error 28)');
    expect([...document.querySelectorAll('.tarefa')].map((t) => t.className)).toEqual(['tarefa tarefa-feita', 'tarefa tarefa-falhou', 'tarefa tarefa-afazer']);
    expect(document.querySelector('.lead')?.textContent).not.toMatch(/Preparing/);
    expect(document.querySelector('.barra-perigo')).toBeTruthy();
    expect(document.querySelector('.grande-pct')?.textContent).toBe('4%');
    expect(document.querySelector('.licao-texto')?.textContent).toBe('The disk is full (os error 28)');
    expect(document.querySelector('[aria-current="step"] .passo-status')?.textContent).toBe('Not saved');
    fireEvent.click(botao(/See the report/));
    await assentar();
    expect(screen.getByRole('alert').textContent).toBe('The disk is full (os error 28)');
    expect(screen.queryByRole('button', { name: /Open the/ })).toBeNull();
    expect(document.querySelector('.faixa')?.className).toBe('faixa faixa-falhou');
    expect(document.querySelector('.faixa-logo')).toBeNull();
  });

  it('forgets the choices on the way back to the diagnosis', async () => {
    await irParaSalvar();
    fireEvent.click(screen.getByRole('radio', { name: /EML messages/ }));
    fireEvent.click(botao(/Back/));
    await assentar();
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('The mailbox is intact');
    expect(ponte.de('diagnosticar').length).toBe(1);
    fireEvent.click(botao(/Save or convert/));
    await assentar();
    expect(screen.getByRole('radio', { name: /New PST file/ }).getAttribute('aria-checked')).toBe('true');
  });
});

describe('opening a result', () => {
  // A PST saved with this result, and its report on the screen.
  async function irParaORelatorio(resultado = resultadoSalvar()) {
    await abrirPagina();
    await escolher('/caixas/ana.pst');
    await diagnosticar();
    fireEvent.click(botao(/Save or convert/));
    await assentar();
    fireEvent.click(botao('Save as \u2068PST\u2069'));
    await assentar();
    await ponte.ultima('salvar').responder(resultado);
    fireEvent.click(botao(/See the report/));
    await assentar();
  }

  it('offers no report that could not be written whole', async () => {
    await irParaORelatorio(resultadoSalvar({ relatorio: '' }));
    expect(screen.queryByRole('button', { name: 'Open' })).toBeNull();
    expect(screen.getByRole('button', { name: 'Show' })).toBeTruthy();
  });

  it('says which path the system could not open or show', async () => {
    delete ponte.automaticas.mostrar;
    delete ponte.automaticas.abrir;
    await irParaORelatorio();
    const aviso = () => screen.getByRole('status').textContent;
    expect(aviso()).toBe('');

    fireEvent.click(botao('Show'));
    await assentar();
    await ponte.ultima('mostrar').falhar('Failed to show the item: no file manager');
    expect(aviso()).toBe('Could not open \u2068/caixas/Reparados/ana.pst\u2069.');
    fireEvent.click(botao('Open'));
    await assentar();
    expect(aviso()).toBe('');
    await ponte.ultima('abrir').falhar('no handler');
    expect(aviso()).toBe('Could not open \u2068/caixas/Reparados/relatorio.txt\u2069.');
    fireEvent.click(botao('Open the \u2068Repaired\u2069 folder'));
    await assentar();
    await ponte.ultima('mostrar').responder(null);
    expect(aviso()).toBe('');
  });
});

describe('keyboard and screen readers', () => {
  const titulo = () => screen.getByRole('heading', { level: 1 });

  it('puts the focus on the heading of each new screen and of the verdict', async () => {
    await abrirPagina();
    expect(document.activeElement).toBe(document.body);
    await escolher('/caixas/ana.pst');
    fireEvent.click(botao(/Examine the mailbox/));
    await assentar();
    expect(document.activeElement).toBe(titulo());
    expect(titulo().textContent).toBe('Examining the mailbox…');
    expect(screen.getByRole('progressbar').getAttribute('aria-label')).toBe('Examining the mailbox…');
    await ponte.ultima('diagnosticar').responder(diagnostico());
    expect(document.activeElement).toBe(titulo());
    expect(titulo().textContent).toBe('The mailbox is intact');
    expect(titulo().tabIndex).toBe(-1);

    fireEvent.click(botao(/Save or convert/));
    await assentar();
    expect(document.activeElement).toBe(titulo());
    fireEvent.click(botao('Save as \u2068PST\u2069'));
    await assentar();
    expect(document.activeElement).toBe(titulo());
    expect(screen.getByRole('progressbar').getAttribute('aria-label')).toBe('Saving as \u2068PST\u2069');
    await ponte.ultima('salvar').responder(resultadoSalvar());
    expect(document.activeElement).toBe(titulo());
    expect(titulo().textContent).toBe('Done!');
    fireEvent.click(botao(/See the report/));
    await assentar();
    expect(document.activeElement).toBe(titulo());
  });

  it('makes each radio group one tab stop that the arrow keys move through', async () => {
    await abrirPagina();
    await escolher('/caixas/ana.mbox');
    await diagnosticar(diagnostico({ tipo: 'mbox' }));
    fireEvent.click(botao(/Save or convert/));
    await assentar();
    const formatos = () => screen.getAllByRole('radio');
    const paradas = () => formatos().map((r) => r.tabIndex);
    expect(paradas()).toEqual([-1, 0, -1]);
    // From MBOX down to EML, then on round past the PST card, which an
    // MBOX source cannot have.
    fireEvent.keyDown(formatos()[1], { key: 'ArrowDown' });
    expect(formatos()[2].getAttribute('aria-checked')).toBe('true');
    expect(document.activeElement).toBe(formatos()[2]);
    fireEvent.keyDown(formatos()[2], { key: 'ArrowDown' });
    expect(formatos()[1].getAttribute('aria-checked')).toBe('true');
    expect(paradas()).toEqual([-1, 0, -1]);
    fireEvent.keyDown(formatos()[1], { key: 'ArrowUp' });
    expect(formatos()[2].getAttribute('aria-checked')).toBe('true');
    expect(botao('Save as \u2068EML\u2069')).toBeTruthy();
  });

  it('moves through the split choices, mirrored in right-to-left pages', async () => {
    await abrirPagina();
    await escolher('/caixas/ana.pst');
    await diagnosticar();
    fireEvent.click(botao(/Save or convert/));
    await assentar();
    const grupo = screen.getByRole('radiogroup', { name: 'Split' });
    const opcoes = () => within(grupo).getAllByRole('radio');
    const marcada = () => opcoes().findIndex((o) => o.getAttribute('aria-checked') === 'true');
    expect(opcoes().map((o) => o.tabIndex)).toEqual([0, -1, -1]);
    fireEvent.keyDown(opcoes()[0], { key: 'ArrowRight' });
    expect(marcada()).toBe(1);
    fireEvent.keyDown(opcoes()[1], { key: 'End' });
    expect(marcada()).toBe(2);
    expect(screen.getByRole('textbox', { name: /Largest size/ })).toBeTruthy();
    fireEvent.keyDown(opcoes()[2], { key: 'ArrowRight' });
    expect(marcada()).toBe(0);
    document.documentElement.dir = 'rtl';
    fireEvent.keyDown(opcoes()[0], { key: 'ArrowLeft' });
    expect(marcada()).toBe(1);
    document.documentElement.dir = 'ltr';
  });
});

describe('theme', () => {
  it('follows the system while no theme is stored', async () => {
    let aoMudar: ((e: { matches: boolean }) => void) | null = null;
    window.matchMedia = vi.fn().mockReturnValue({
      matches: false,
      addEventListener: (_: string, f: (e: { matches: boolean }) => void) => { aoMudar = f; },
      removeEventListener: () => { aoMudar = null; },
    }) as never;
    await abrirPagina();
    expect(document.documentElement.className).toBe('light');
    await act(() => aoMudar!({ matches: true }));
    expect(document.documentElement.className).toBe('dark');
    // A stored preference wins over the system from then on.
    fireEvent.click(botao('Switch between light and dark theme'));
    await act(() => aoMudar!({ matches: true }));
    expect(document.documentElement.className).toBe('light');
    delete (window as { matchMedia?: unknown }).matchMedia;
  });
});

describe('diagnosis progress of an MBOX', () => {
  it('shows the scan by its share of the bytes, under a label of its own', async () => {
    await abrirPagina();
    await escolher('/caixas/grande.mbox', info({ caminho: '/caixas/grande.mbox', nome: 'grande.mbox', tipo: 'mbox', extensao: 'mbox' }));
    fireEvent.click(botao(/Examine the mailbox/));
    await assentar();
    expect(screen.getByText("Reading the file's indexes…")).toBeTruthy();
    await ponte.emitir('progresso', { fase: 'varredura', feitos: 119_000_000, total: 476_000_000 });
    expect(screen.getByText("Reading the mailbox's messages…")).toBeTruthy();
    expect(screen.getByText('25%')).toBeTruthy();
    expect(screen.queryByText(/Checking/)).toBeNull();
    await ponte.emitir('progresso', { fase: 'diagnostico', feitos: 2, total: 4 });
    expect(screen.getByText(/Checking/)).toBeTruthy();
    expect(screen.getByText('50%')).toBeTruthy();
  });
});
