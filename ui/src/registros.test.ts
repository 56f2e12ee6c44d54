// The page's types of the program's records against a sample that the
// program's own writers produced (kept in step by the program's test
// AmostraDaPagina). The key lists below are tied to the types by the
// compiler, and to the program by the sample: a key added, renamed or
// dropped on either side fails here or in the page's build.
import { readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import type {
  Evento, Exame, InfoArquivo, Mensagem, Pasta, Progresso, ResultadoDiagnostico, ResultadoSalvar, ResumoMensagem,
} from './registros';

// Every key of T, each once: a list that misses one does not compile.
type Todas<T, K extends readonly (keyof T)[]> = [Exclude<keyof T, K[number]>] extends [never] ? K : never;
const chaves = <T>() => <const K extends readonly (keyof T)[]>(k: Todas<T, K>): readonly string[] => k as readonly string[];

const CHAVES: Record<string, readonly string[]> = {
  InfoArquivo: chaves<InfoArquivo>()(['caminho', 'nome', 'tamanho', 'tamanho_legivel', 'tipo', 'extensao']),
  Evento: chaves<Evento>()(['hora', 'nivel', 'etapa', 'mensagem', 'tecnico']),
  Progresso: chaves<Progresso>()(['fase', 'feitos', 'total']),
  ResultadoDiagnostico: chaves<ResultadoDiagnostico>()(['exame', 'eventos']),
  Exame: chaves<Exame>()(['tipo', 'descricao', 'tamanho', 'estado', 'resumo', 'achados', 'pastas', 'mensagens', 'danificadas', 'ilegiveis']),
  Pasta: chaves<Pasta>()(['id', 'nome', 'mensagens', 'total', 'filhas']),
  ResumoMensagem: chaves<ResumoMensagem>()(['id', 'assunto', 'de', 'data', 'anexos', 'danificada']),
  Mensagem: chaves<Mensagem>()(['assunto', 'de', 'para', 'data', 'texto', 'anexos', 'danificada']),
  ResultadoSalvar: chaves<ResultadoSalvar>()(['destinos', 'pasta', 'relatorio', 'salvas', 'danificadas', 'ilegiveis', 'original_intacto', 'eventos']),
};

type Amostra = Record<string, Record<string, unknown>>;
const amostra = JSON.parse(
  readFileSync(resolve(dirname(fileURLToPath(import.meta.url)), 'testes/registros-do-motor.json'), 'utf8'),
) as Amostra;
const objeto = (v: unknown) => v as Record<string, unknown>;
const primeiro = (v: unknown) => objeto((v as unknown[])[0]);

describe('the records the program writes', () => {
  it('are the records the page knows', () => {
    expect(Object.keys(amostra).sort()).toEqual(
      Object.keys(CHAVES).filter((r) => r !== 'Exame' && r !== 'Pasta').sort(),
    );
  });

  // Each record, and the records nested in it, found where the page reads them.
  const diagnostico = amostra.ResultadoDiagnostico;
  const exame = objeto(diagnostico.exame);
  it.each<[string, Record<string, unknown>]>([
    ...Object.entries(amostra),
    ['Exame', exame],
    ['Pasta', primeiro(exame.pastas)],
    ['Pasta', primeiro(primeiro(exame.pastas).filhas)],
    ['Evento', primeiro(diagnostico.eventos)],
    ['Evento', primeiro(amostra.ResultadoSalvar.eventos)],
  ])('%s carries the keys of the page\'s type, in order', (registro, valor) => {
    expect(Object.keys(valor)).toEqual(CHAVES[registro]);
  });
});
