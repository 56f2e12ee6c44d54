// The page's flow, step by step, without drawing anything.
import { describe, expect, it } from 'vitest';
import { estadoInicial, reduzir, type Acao, type EstadoPagina } from './fluxo';
import type { Evento, Progresso } from './registros';
import { diagnostico, info, resultadoSalvar } from './testes/registros';

const passos = (acoes: Acao[], s: EstadoPagina = estadoInicial('en')) => acoes.reduce(reduzir, s);
const evento = (etapa: string): Evento => ({ hora: 'h', nivel: 'info', etapa, mensagem: etapa });
const progresso = (fase: string, feitos = 1): Progresso => ({ fase, feitos, total: 4 });

// Each moment of the flow the cases below start from.
const escolhido = passos([{ tipo: 'escolhido', item: info() }]);
const lendo = passos([{ tipo: 'diagnosticar' }], escolhido);
const diagnosticado = passos([{ tipo: 'diagnosticado', d: diagnostico() }], lendo);
const escolhendoFormato = passos([{ tipo: 'ir-salvar' }], diagnosticado);
const salvando = passos([{ tipo: 'salvar' }], escolhendoFormato);
const salvo = passos([{ tipo: 'salvo', feito: resultadoSalvar() }], salvando);

describe('the flow', () => {
  it('goes through the four screens in order', () => {
    const telas = [escolhido, lendo, diagnosticado, escolhendoFormato, salvando, salvo].map((s) => s.tela);
    expect(telas).toEqual(['caixa', 'diagnostico', 'diagnostico', 'salvar', 'salvar', 'salvar']);
    const relatorio = reduzir(salvo, { tipo: 'ver-relatorio' });
    expect(relatorio.tela).toBe('relatorio');
    expect(relatorio.salvo.estado).toBe('ok');
  });

  // A step that its screen does not offer at that moment changes nothing.
  it.each<[string, EstadoPagina, Acao]>([
    ['diagnosing without a file', estadoInicial('en'), { tipo: 'diagnosticar' }],
    ['saving before the diagnosis ends', lendo, { tipo: 'ir-salvar' }],
    ['saving after a failed diagnosis', reduzir(lendo, { tipo: 'diagnostico-falhou', erro: 'x' }), { tipo: 'ir-salvar' }],
    ['going back while saving', salvando, { tipo: 'voltar' }],
    ['the report while saving', salvando, { tipo: 'ver-relatorio' }],
    ['dragging over the diagnosis', lendo, { tipo: 'arrasto', sobre: true }],
    ['a diagnosis reply after starting again', reduzir(lendo, { tipo: 'recomecar' }), { tipo: 'diagnosticado', d: diagnostico() }],
  ])('ignores %s', (_, s, a) => {
    expect(reduzir(s, a)).toBe(s);
  });

  it('starts again with nothing but the language, the mode and the version', () => {
    const s = passos([{ tipo: 'idioma', codigo: 'ja' }, { tipo: 'modo', tecnico: true }, { tipo: 'sobre', sobre: { versao: '1' } }], salvo);
    const de_novo = reduzir(s, { tipo: 'recomecar' });
    expect(de_novo).toEqual({ ...estadoInicial('ja'), tecnico: true, sobre: { versao: '1' } });
  });

  it('keeps the diagnosis on the way back and forgets the save choices', () => {
    const voltou = reduzir(escolhendoFormato, { tipo: 'voltar' });
    expect(voltou.tela).toBe('diagnostico');
    expect(voltou.diag).toBe(diagnosticado.diag);
    const falhou = reduzir(salvando, { tipo: 'salvar-falhou', erro: 'disco cheio' });
    const de_novo = passos([{ tipo: 'ver-relatorio' }], falhou);
    expect(de_novo.tela).toBe('relatorio');
    expect(passos([{ tipo: 'recomecar' }, { tipo: 'escolhido', item: info() }, { tipo: 'diagnosticar' }, { tipo: 'diagnosticado', d: diagnostico() }, { tipo: 'ir-salvar' }], de_novo).salvo)
      .toEqual({ estado: 'escolhendo' });
  });

  it('clears the error of the last choice when a new one starts, and the file when it fails', () => {
    const falhou = passos([{ tipo: 'escolhendo' }, { tipo: 'escolha-falhou', erro: 'pasta' }], escolhido);
    expect([falhou.item, falhou.erroEscolha]).toEqual([null, 'pasta']);
    expect(reduzir(falhou, { tipo: 'escolhendo' }).erroEscolha).toBeNull();
    expect(reduzir(escolhido, { tipo: 'tirar' }).item).toBeNull();
  });

  it('stops showing the drag once the diagnosis starts', () => {
    const arrastando = reduzir(escolhido, { tipo: 'arrasto', sobre: true });
    expect(arrastando.arrastando).toBe(true);
    expect(reduzir(arrastando, { tipo: 'diagnosticar' }).arrastando).toBe(false);
  });
});

describe('events of the program', () => {
  // Which phase each job takes, and only while it runs.
  it.each<[string, EstadoPagina, string, 'diag' | 'salvo' | null]>([
    ['the diagnosis of a PST', lendo, 'diagnostico', 'diag'],
    ['the scan of an MBOX', lendo, 'varredura', 'diag'],
    ['a save phase during the diagnosis', lendo, 'salvar', null],
    ['the save', salvando, 'salvar', 'salvo'],
    ['a diagnosis phase during the save', salvando, 'diagnostico', null],
    ['a save phase after the save', salvo, 'salvar', null],
    ['a diagnosis phase after the verdict', diagnosticado, 'diagnostico', null],
  ])('progress: %s', (_, s, fase, dono) => {
    const p = progresso(fase);
    const depois = reduzir(s, { tipo: 'progresso', p });
    if (dono === null) expect(depois).toBe(s);
    if (dono === 'diag') expect(depois.diag).toEqual({ estado: 'lendo', progresso: p });
    if (dono === 'salvo') expect(depois.salvo).toEqual({ estado: 'salvando', eventos: [], progresso: p });
  });

  it('gathers the journal only while saving, and keeps it with the result', () => {
    expect(reduzir(escolhendoFormato, { tipo: 'diario', e: evento('início') })).toBe(escolhendoFormato);
    const com = passos([{ tipo: 'diario', e: evento('início') }, { tipo: 'diario', e: evento('gravação') }], salvando);
    const feito = passos([{ tipo: 'salvo', feito: resultadoSalvar() }, { tipo: 'diario', e: evento('fim') }], com);
    expect(feito.salvo.estado === 'ok' && feito.salvo.eventos.map((e) => e.etapa)).toEqual(['início', 'gravação']);
    const falhou = reduzir(com, { tipo: 'salvar-falhou', erro: 'disco cheio' });
    expect(falhou.salvo).toEqual({ estado: 'erro', erro: 'disco cheio', eventos: [evento('início'), evento('gravação')] });
  });
});
