// The page's requests against a fake bridge, without drawing: what each
// step sends, and that replies meant for an earlier moment are dropped.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { estadoInicial, reduzir, type EstadoPagina } from './fluxo';
import { aplicarIdioma } from './idioma';
import { usarPonte } from './ponte';
import { assentar, PonteFalsa } from './testes/ponteFalsa';
import { diagnostico, info, resultadoSalvar } from './testes/registros';
import { criarPedidos, type Pedidos } from './usarFluxo';

let ponte: PonteFalsa;
let estado: EstadoPagina;
let pedidos: Pedidos;
let parar: () => void;

beforeEach(async () => {
  ponte = new PonteFalsa();
  usarPonte(ponte);
  estado = estadoInicial('fr');
  pedidos = criarPedidos((a) => (estado = reduzir(estado, a)), () => estado);
  parar = pedidos.ouvir();
  await assentar();
});

afterEach(() => {
  parar();
  usarPonte(null);
  aplicarIdioma('pt-BR', false);
});

async function escolher(caminho = '/caixas/ana.pst') {
  pedidos.escolher(caminho);
  await assentar();
  await ponte.ultima('examinar').responder(info({ caminho }));
}

describe('requests', () => {
  it('tells the language and asks the version once, at load', async () => {
    expect(ponte.de('definir_idioma').map((c) => c.args)).toEqual([{ codigo: 'fr' }]);
    expect(estado.sobre).toEqual({ versao: '0.1.1' });
    pedidos.trocarIdioma('de');
    await assentar();
    expect(ponte.ultima('definir_idioma').args).toEqual({ codigo: 'de' });
    expect([estado.idioma, localStorage.getItem('idioma'), document.documentElement.lang]).toEqual(['de', 'de', 'de']);
  });

  it('keeps the latest choice whatever order the examinations answer in', async () => {
    pedidos.escolher('/a.pst');
    pedidos.escolher('/b.pst');
    pedidos.escolher('');
    await assentar();
    const [a, b] = ponte.de('examinar');
    expect(ponte.de('examinar').length).toBe(2);
    await b.responder(info({ caminho: '/b.pst' }));
    await a.falhar('late');
    expect([estado.item?.caminho, estado.erroEscolha]).toEqual(['/b.pst', null]);
  });

  it('diagnoses the chosen file and drops a verdict that comes after starting again', async () => {
    pedidos.diagnosticar();
    expect(ponte.de('diagnosticar').length).toBe(0);
    await escolher('/velha.pst');
    pedidos.diagnosticar();
    await assentar();
    const velha = ponte.ultima('diagnosticar');
    expect(velha.args).toEqual({ caminho: '/velha.pst' });
    pedidos.recomecar();
    await assentar();
    expect(ponte.de('fechar').length).toBe(1);
    await escolher('/nova.pst');
    pedidos.diagnosticar();
    await assentar();
    await velha.responder(diagnostico({ estado: 'sem_conteudo' }));
    expect(estado.diag).toEqual({ estado: 'lendo', progresso: null });
    await ponte.ultima('diagnosticar').falhar('not a mailbox');
    expect(estado.diag).toEqual({ estado: 'erro', erro: 'not a mailbox' });
  });

  it('saves with the choices given and drops the result after starting again', async () => {
    await escolher();
    pedidos.diagnosticar();
    await assentar();
    await ponte.ultima('diagnosticar').responder(diagnostico());
    pedidos.irParaSalvar();
    pedidos.salvar('pst', 'ano');
    await assentar();
    expect(ponte.ultima('salvar').args).toEqual({ destino: 'pst', dividir: 'ano' });
    await ponte.emitir('diario', { hora: 'h', nivel: 'info', etapa: 'início', mensagem: 'a' });
    await ponte.emitir('progresso', { fase: 'salvar', feitos: 2, total: 3 });
    expect(estado.salvo).toMatchObject({ estado: 'salvando', progresso: { feitos: 2 } });
    pedidos.recomecar();
    await ponte.ultima('salvar').responder(resultadoSalvar());
    expect([estado.tela, estado.salvo.estado]).toEqual(['caixa', 'escolhendo']);
  });

  it('takes the first dropped file on the first screen only', async () => {
    await ponte.arrastar({ tipo: 'over' });
    expect(estado.arrastando).toBe(true);
    await ponte.arrastar({ tipo: 'drop', caminhos: ['/a.pst', '/b.pst'] });
    expect(estado.arrastando).toBe(false);
    expect(ponte.de('examinar').map((c) => c.args.caminho)).toEqual(['/a.pst']);
    await ponte.ultima('examinar').responder(info({ caminho: '/a.pst' }));
    pedidos.diagnosticar();
    await ponte.arrastar({ tipo: 'drop', caminhos: ['/c.pst'] });
    expect(ponte.de('examinar').length).toBe(1);
  });

  it('stops hearing the program when told to', async () => {
    await escolher();
    pedidos.diagnosticar();
    parar();
    window.dispatchEvent(new CustomEvent('quorix-escolher', { detail: '/outra.pst' }));
    await ponte.emitir('progresso', { fase: 'diagnostico', feitos: 1, total: 2 });
    expect(ponte.de('examinar').length).toBe(1);
    expect(estado.diag).toEqual({ estado: 'lendo', progresso: null });
  });
});
