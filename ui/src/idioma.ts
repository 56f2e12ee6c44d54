// Languages of the page: the table, the normaliser, the catalogue lookup
// and number formatting in the current language.
import { FluentBundle, FluentResource, type FluentVariable } from '@fluent/bundle';
import { gravarPreferencia, lerPreferencia } from './preferencias';

export interface Idioma {
  codigo: string;
  nome: string;
  numeros: string;
}

export const IDIOMAS: readonly Idioma[] = [
  { codigo: 'pt-BR', nome: 'Português (Brasil)', numeros: 'pt-BR' },
  { codigo: 'pt-PT', nome: 'Português (Portugal)', numeros: 'pt-PT' },
  { codigo: 'en', nome: 'English', numeros: 'en-US' },
  { codigo: 'es', nome: 'Español', numeros: 'es' },
  { codigo: 'fr', nome: 'Français', numeros: 'fr' },
  { codigo: 'de', nome: 'Deutsch', numeros: 'de' },
  { codigo: 'it', nome: 'Italiano', numeros: 'it' },
  { codigo: 'ja', nome: '日本語', numeros: 'ja' },
  { codigo: 'ar', nome: 'العربية', numeros: 'ar-u-nu-latn' },
];

export const PADRAO = 'pt-BR';
const PT_PORTUGAL = new Set(['pt', 'ao', 'mz', 'cv', 'gw', 'st', 'tl']);
const SIMPLES = new Set(['en', 'es', 'fr', 'de', 'it', 'ja', 'ar']);

// The page's own normaliser; it differs from the engine's on purpose (an
// unknown language is English here, an empty one Portuguese).
export function normalizarIdioma(tag: string): string {
  const t = tag.trim().replace('_', '-').toLowerCase();
  const [primeira = '', segunda = ''] = t.split('-');
  if (primeira === 'pt') return PT_PORTUGAL.has(segunda) ? 'pt-PT' : 'pt-BR';
  if (SIMPLES.has(primeira)) return primeira;
  return primeira !== '' ? 'en' : PADRAO;
}

export function idiomaInicial(): string {
  const guardado = lerPreferencia('idioma');
  if (guardado) return normalizarIdioma(guardado);
  return normalizarIdioma(typeof navigator !== 'undefined' ? navigator.language ?? '' : '');
}

const embutidos = import.meta.glob('./locales/*.ftl', { query: '?raw', import: 'default', eager: true }) as Record<string, string>;
const porCodigo = (): Record<string, string | undefined> =>
  Object.fromEntries(Object.entries(embutidos).map(([caminho, texto]) => [caminho.replace(/^.*\/(.+)\.ftl$/, '$1'), texto]));
let textos = porCodigo();

export function catalogo(codigo: string): string | undefined {
  return textos[codigo];
}

function idiomaDe(codigo: string): Idioma {
  return IDIOMAS.find((i) => i.codigo === codigo) ?? IDIOMAS[0];
}

const pacotes = new Map<string, FluentBundle>();

function pacote(codigo: string): FluentBundle | undefined {
  let p = pacotes.get(codigo);
  if (!p) {
    const texto = catalogo(codigo);
    if (texto === undefined) return undefined;
    p = new FluentBundle(idiomaDe(codigo).numeros);
    for (const erro of p.addResource(new FluentResource(texto))) {
      console.error(`locales/${codigo}:`, erro.message);
    }
    pacotes.set(codigo, p);
  }
  return p;
}

let atual = PADRAO;

// Puts other catalogue texts in place (by language code); the tests use it
// to show the lookup's fallback on texts of their own.
export function usarCatalogos(novos: Record<string, string | undefined> | null): void {
  textos = novos ?? porCodigo();
  pacotes.clear();
}

export function idiomaAtual(): string {
  return atual;
}

export function localeNumerico(): string {
  return idiomaDe(atual).numeros;
}

export type Argumentos = Record<string, FluentVariable>;

export function traduzirEm(codigo: string, id: string, args?: Argumentos): string {
  for (const c of codigo === PADRAO ? [PADRAO] : [codigo, PADRAO]) {
    const p = pacote(c);
    const m = p?.getMessage(id);
    if (p && m?.value) return p.formatPattern(m.value, args ?? null, []);
  }
  return id;
}

// Every text of the page goes through here.
export function t(id: string, args?: Argumentos): string {
  return traduzirEm(atual, id, args);
}

export function formatarNumero(n: number): string {
  return new Intl.NumberFormat(localeNumerico()).format(n);
}

// Makes `codigo` current and marks the document; stores it only when the
// user chose it.
export function aplicarIdioma(codigo: string, escolhido: boolean): void {
  atual = idiomaDe(codigo).codigo;
  const raiz = document.documentElement;
  raiz.lang = atual;
  raiz.dir = atual === 'ar' ? 'rtl' : 'ltr';
  if (escolhido) gravarPreferencia('idioma', atual);
}
