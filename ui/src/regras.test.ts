import { describe, expect, it } from 'vitest';
import {
  estadoTarefa, etapaAlcancada, licao, pastaInicial, pastasComMensagens, percentual, percentualGravacao,
  podeSalvar, rotuloTipo, tamanhoValido, temPst, ultimoComponente, valorDividir,
} from './regras';
import type { Evento, Salvo } from './registros';
import { pasta } from './testes/registros';

const ev = (etapa: string, mensagem = ''): Evento => ({ hora: '2024-05-17 10:42:00', nivel: 'info', etapa, mensagem });
const salvando = (eventos: Evento[], progresso: { feitos: number; total: number } | null = null): Salvo =>
  ({ estado: 'salvando', eventos, progresso: progresso && { fase: 'salvar', ...progresso } });

describe('percentages', () => {
  it.each([
    [null, 0],
    [{ feitos: 0, total: 0 }, 0],
    [{ feitos: 1, total: 3 }, 100 / 3],
    [{ feitos: 5, total: 0 }, 500],
  ])('diagnosis progress %j is %d%%', (p, esperado) => {
    expect(percentual(p && { fase: 'diagnostico', ...p })).toBeCloseTo(esperado);
  });

  it.each<[string, Salvo, number]>([
    ['nothing yet', salvando([]), 0],
    ['a stage but no progress', salvando([ev('início')]), 4],
    ['a stage the tasks do not know', salvando([ev('leitura')]), 0],
    ['half way', salvando([ev('início')], { feitos: 50, total: 100 }), 50],
    ['progress beyond its total', salvando([], { feitos: 120, total: 100 }), 98],
    ['a total of 0', salvando([], { feitos: 0, total: 0 }), 0],
    ['saved', { estado: 'ok', feito: {} as never, eventos: [] }, 100],
    ['failed after a stage', { estado: 'erro', erro: 'x', eventos: [ev('gravação')] }, 4],
    ['failed at once', { estado: 'erro', erro: 'x', eventos: [] }, 0],
  ])('save %s', (_, s, esperado) => {
    expect(percentualGravacao(s)).toBe(esperado);
  });
});

describe('tasks of the saving view', () => {
  it('reach the highest known stage of any entry', () => {
    expect(etapaAlcancada([])).toBe(0);
    expect(etapaAlcancada([ev('gravação')])).toBe(2);
    expect(etapaAlcancada([ev('fim'), ev('início')])).toBe(3);
    expect(etapaAlcancada([ev('leitura')])).toBe(0);
  });

  it.each<[string, Salvo, string[]]>([
    ['writing before any start', salvando([ev('gravação')]), ['feita', 'andando', 'afazer']],
    ['nothing yet', salvando([]), ['afazer', 'afazer', 'afazer']],
    ['failed while writing', { estado: 'erro', erro: 'x', eventos: [ev('início'), ev('gravação')] }, ['feita', 'falhou', 'afazer']],
    // The original is checked again after a failure: that last stage does
    // not make the writing done.
    ['failed, then the check', { estado: 'erro', erro: 'x', eventos: [ev('início'), ev('gravação'), ev('fim')] }, ['feita', 'falhou', 'afazer']],
    ['failed before any entry', { estado: 'erro', erro: 'x', eventos: [] }, ['falhou', 'afazer', 'afazer']],
    ['saved', { estado: 'ok', feito: {} as never, eventos: [] }, ['feita', 'feita', 'feita']],
  ])('%s', (_, s, esperado) => {
    expect([1, 2, 3].map((n) => estadoTarefa(n, s))).toEqual(esperado);
  });

  it.each<[string, Salvo, ReturnType<typeof licao>]>([
    ['no message yet', salvando([ev('início')]), { titulo: 'licao-preparando', texto: 'licao-abrindo', textoEId: true }],
    ['the last entry with a message', salvando([ev('início', 'a'), ev('gravação', 'b'), ev('gravação')]), { titulo: 'licao-gravacao', texto: 'b', textoEId: false }],
    ['a stage of no task', salvando([ev('outra', 'c')]), { titulo: 'licao-trabalhando', texto: 'c', textoEId: false }],
    ['a failure', { estado: 'erro', erro: 'disco cheio', eventos: [ev('início', 'a')] }, { titulo: 'salvando-falhou', texto: 'disco cheio', textoEId: false }],
  ])('lesson for %s', (_, s, esperado) => {
    expect(licao(s)).toEqual(esperado);
  });
});

describe('split and size', () => {
  it.each([
    ['pst', 'nao', '10', null],
    ['pst', 'ano', '10', 'ano'],
    ['pst', 'tamanho', ' 2,5', ' 2,5'],
    ['pst', 'tamanho', '', ''],
    ['mbox', 'tamanho', '', null],
    ['eml', 'ano', '10', null],
  ] as const)('%s split %s with %j sends %j', (formato, divisao, tamanho, esperado) => {
    expect(valorDividir(formato, divisao, tamanho)).toBe(esperado);
  });

  it.each([
    ['10', true],
    ['2,5', true],
    ['2.5', true],
    [' 0,1 ', true],
    ['0,05', false],
    ['', false],
    ['abc', false],
    ['1,5,0', false],
    ['1e1', true],
    ['-3', false],
    ['Infinity', false],
  ])('size %j is valid: %s', (texto, esperado) => {
    expect(tamanhoValido(texto)).toBe(esperado);
  });

  it('checks the size only for a PST split by size', () => {
    expect(podeSalvar('pst', 'tamanho', '')).toBe(false);
    expect(podeSalvar('mbox', 'tamanho', '')).toBe(true);
    expect(podeSalvar('pst', 'ano', '')).toBe(true);
  });
});

describe('folders', () => {
  const arvore = [
    pasta('raiz', 0, [pasta('so-filhas', 0, [pasta('funda', 4)]), pasta('entrada', 2)]),
    pasta('outra', 1),
  ];

  it('start on the first folder with messages of its own, depth first', () => {
    expect(pastaInicial(arvore)?.id).toBe('funda');
    expect(pastaInicial([pasta('a', 0, [pasta('b', 0)]), pasta('c', 0)])?.id).toBe('a');
    expect(pastaInicial([])).toBeNull();
  });

  it('count each folder with messages once, at any depth', () => {
    expect(pastasComMensagens(arvore)).toBe(3);
    expect(pastasComMensagens([pasta('a', 0, [pasta('b', 0)])])).toBe(0);
  });
});

describe('names and types', () => {
  it.each([
    ['C:\\Users\\ana\\Reparados\\ana.pst', 'ana.pst'],
    ['/home/ana/Reparados/ana-2019.pst', 'ana-2019.pst'],
    ['C:\\Reparados/mistura\\ana', 'ana'],
    ['ana.pst', 'ana.pst'],
  ])('the last component of %s is %s', (caminho, esperado) => {
    expect(ultimoComponente(caminho)).toBe(esperado);
  });

  it('offers the Outlook hint only for PST outputs', () => {
    expect(temPst(['/x/Reparados/ana'])).toBe(false);
    expect(temPst(['/x/ana-1.pst', '/x/ana-2.PST'])).toBe(true);
  });

  it.each([
    ['pst', 'ost', 'caixa-tipo-ost'],
    ['pst', 'pst', 'caixa-tipo-pst'],
    ['pst', '', 'caixa-tipo-pst'],
    ['mbox', 'ost', 'caixa-tipo-mbox'],
  ])('type %s with extension %j is labelled %s', (tipo, ext, esperado) => {
    expect(rotuloTipo(tipo, ext)).toBe(esperado);
  });
});
