// The nine screen catalogues hold the same messages in the same groups,
// with the same variables, the plural variants each language needs, and
// the engine's name for the output folder.
import { readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import {
  parse, Visitor, GroupComment, Junk, Message, SelectExpression, Term, VariableReference,
  FunctionReference, Identifier, type Resource,
} from '@fluent/syntax';
import { IDIOMAS, catalogo, traduzirEm } from './idioma';

// The engine's catalogues, at the top of the repository.
const LOCALES_DO_MOTOR = resolve(dirname(fileURLToPath(import.meta.url)), '../../locales');
const CODIGOS = IDIOMAS.map((i) => i.codigo);
const recurso = (codigo: string): Resource => parse(catalogo(codigo) ?? '', { withSpans: false });

class Coletor extends Visitor {
  variaveis = new Set<string>();
  seletores: string[][] = [];
  funcoes = 0;
  visitVariableReference(n: VariableReference) {
    this.variaveis.add(n.id.name);
  }
  visitSelectExpression(n: SelectExpression) {
    this.seletores.push(n.variants.map((v) => (v.key instanceof Identifier ? v.key.name : v.key.value)));
    this.genericVisit(n);
  }
  visitFunctionReference(n: FunctionReference) {
    this.funcoes++;
    this.genericVisit(n);
  }
}

interface Mensagem { id: string; grupo: string; variaveis: string[]; seletores: string[][]; funcoes: number; atributos: number }

function mensagens(codigo: string): Mensagem[] {
  const r: Mensagem[] = [];
  let grupo = '';
  for (const e of recurso(codigo).body) {
    if (e instanceof GroupComment) grupo = `#${r.length}`;
    if (!(e instanceof Message)) continue;
    const c = new Coletor();
    c.visit(e);
    r.push({ id: e.id.name, grupo, variaveis: [...c.variaveis].sort(), seletores: c.seletores, funcoes: c.funcoes, atributos: e.attributes.length });
  }
  return r;
}

const referencia = mensagens('pt-BR');
const PLURAIS = ['diag-conferindo', 'resumo-integro', 'resumo-reparavel', 'resumo-parcial', 'salvando-gravadas'];
const semIsolar = (texto: string) => texto.replace(/[\u2068\u2069]/g, '');
const valor = (codigo: string, id: string) =>
  recurso(codigo).body.find((e): e is Message => e instanceof Message && e.id.name === id);

describe.each(CODIGOS)('catalogue %s', (codigo) => {
  const deste = mensagens(codigo);

  it('parses whole, values only, no terms or functions', () => {
    const corpo = recurso(codigo).body;
    expect(corpo.filter((e) => e instanceof Junk)).toEqual([]);
    expect(corpo.filter((e) => e instanceof Term)).toEqual([]);
    expect(deste.filter((m) => m.atributos || m.funcoes).map((m) => m.id)).toEqual([]);
  });

  it('has the reference ids, in order, in the same groups, with the same variables', () => {
    expect(deste.map((m) => m.id)).toEqual(referencia.map((m) => m.id));
    expect(deste.map((m) => m.grupo)).toEqual(referencia.map((m) => m.grupo));
    expect(deste.map((m) => [m.id, m.variaveis])).toEqual(referencia.map((m) => [m.id, m.variaveis]));
  });

  it('selects plural variants only where the language counts', () => {
    const plurais = deste.filter((m) => m.seletores.length).map((m) => m.id);
    expect(plurais).toEqual(codigo === 'ja' ? [] : PLURAIS.filter((id) => codigo !== 'ar' || id !== 'salvando-gravadas'));
  });

  it('writes every count as the number itself, whatever its plural form', () => {
    // Arabic words one and two out, as the language does; everywhere else
    // the text shows the number it was given, 0 included.
    const numeros = codigo === 'ar' ? [0, 3, 11, 100, 1000] : [0, 1, 2, 3, 11, 100, 1000];
    for (const n of numeros) {
      for (const id of PLURAIS) {
        const texto = semIsolar(traduzirEm(codigo, id, { n, feitos: n, total: n, ruins: n }));
        expect(texto, `${id} ${n}`).toContain(new Intl.NumberFormat(IDIOMAS.find((i) => i.codigo === codigo)!.numeros).format(n));
      }
    }
  });

  it('names the output folder as the engine does', () => {
    const motor = readFileSync(resolve(LOCALES_DO_MOTOR, codigo, 'comum.ftl'), 'utf8');
    const doMotor = parse(motor, { withSpans: false }).body.find((e): e is Message => e instanceof Message && e.id.name === 'pasta-reparados');
    expect(doMotor, 'engine catalogue has pasta-reparados').toBeDefined();
    expect(valor(codigo, 'pasta-reparados')?.value).toEqual(doMotor!.value);
  });

  it('reads the version line as its own rel-versao and the version', () => {
    const versao = valor(codigo, 'rel-versao')!.value!.elements.map((e) => ('value' in e ? e.value : '')).join('');
    const sobre = valor(codigo, 'sobre-versao')!.value!.elements;
    expect(sobre.length).toBe(2);
    expect('value' in sobre[0] && sobre[0].value).toBe(`${versao} `);
  });

  if (!codigo.startsWith('pt-')) {
    it('translates every sentence rather than copying the Portuguese', () => {
      const texto = (c: string) => new Map(
        recurso(c).body.filter((e): e is Message => e instanceof Message)
          .map((m) => [m.id.name, JSON.stringify(m.value)]),
      );
      const pt = texto('pt-BR');
      // Short labels may be the same word in both languages (Original,
      // Formato, MBOX); a sentence never is.
      const copiadas = [...texto(codigo)]
        .filter(([id, v]) => pt.get(id) === v && (v.match(/ /g) ?? []).length >= 3)
        .map(([id]) => id);
      expect(copiadas).toEqual([]);
    });
  }
});

describe('the reference catalogue', () => {
  it('holds every message id the page draws', () => {
    const ids = new Set(referencia.map((m) => m.id));
    expect(ids.size).toBe(referencia.length);
    expect(referencia.filter((m) => !m.id.startsWith('amostra-')).length).toBe(166);
  });
});

describe('plural words agree with the number', () => {
  // Brazilian Portuguese and French both put 0 in the plural category
  // "one"; only French reads it in the singular.
  it.each([
    ['pt-BR', 'resumo-integro', 0, '0 mensagens em perfeito estado.'],
    ['pt-BR', 'resumo-integro', 1, '1 mensagem em perfeito estado.'],
    ['pt-BR', 'resumo-integro', 2, '2 mensagens em perfeito estado.'],
    ['fr', 'resumo-integro', 0, '0 message en parfait état.'],
    ['fr', 'resumo-integro', 1, '1 message en parfait état.'],
    ['pt-PT', 'salvando-gravadas', 0, '0 mensagens gravadas até agora.'],
    ['en', 'diag-conferindo', 0, 'Checking 0 of 0 messages'],
    ['es', 'resumo-reparavel', 1, '1 mensaje encontrado, completo tras la reparación.'],
  ])('%s %s with %d', (codigo, id, n, esperado) => {
    expect(semIsolar(traduzirEm(codigo, id, { n, feitos: n, total: n }))).toBe(esperado);
  });

  it.each([
    ['pt-BR', 1, '1 mensagem encontrada; 1 volta incompleta ou não tem mais como ser lida.'],
    ['pt-BR', 0, '0 mensagens encontradas; 0 voltam incompletas ou não têm mais como ser lidas.'],
    ['en', 1, '1 message found; 1 comes back incomplete or can no longer be read.'],
    ['en', 5, '5 messages found; 5 come back incomplete or can no longer be read.'],
    ['de', 1, '1 Nachricht gefunden; 1 kommt unvollständig zurück oder lässt sich nicht mehr lesen.'],
    ['fr', 2, '2 messages trouvés ; 2 reviennent incomplets ou ne peuvent plus être lus.'],
  ])('the partial summary in %s with %d', (codigo, n, esperado) => {
    expect(semIsolar(traduzirEm(codigo, 'resumo-parcial', { n, ruins: n }))).toBe(esperado);
  });
});
