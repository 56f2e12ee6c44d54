import { afterEach, describe, expect, it, vi } from 'vitest';
import { aplicarIdioma, formatarNumero, idiomaInicial, normalizarIdioma, traduzirEm, usarCatalogos } from './idioma';

const FSI = '\u2068';
const PDI = '\u2069';
const iso = (s: string) => `${FSI}${s}${PDI}`;

afterEach(() => {
  usarCatalogos(null);
  aplicarIdioma('pt-BR', false);
  vi.restoreAllMocks();
});

describe('normalizarIdioma', () => {
  it.each([
    ['PT_br', 'pt-BR'],
    ['pt-AO', 'pt-PT'],
    ['pt_PT', 'pt-PT'],
    ['pt-mz', 'pt-PT'],
    ['pt', 'pt-BR'],
    ['pt-XX', 'pt-BR'],
    ['  en-GB ', 'en'],
    ['zh-CN', 'en'],
    ['', 'pt-BR'],
    ['   ', 'pt-BR'],
    ['es_MX_x', 'es'],
    ['ja-JP', 'ja'],
    ['AR-eg', 'ar'],
    ['de_AT', 'de'],
    ['_pt', 'pt-BR'],
  ])('%j gives %s', (tag, esperado) => {
    expect(normalizarIdioma(tag)).toBe(esperado);
  });
});

describe('idiomaInicial', () => {
  it('prefers the stored language, else the browser language', () => {
    vi.spyOn(navigator, 'language', 'get').mockReturnValue('fr-CA');
    expect(idiomaInicial()).toBe('fr');
    localStorage.setItem('idioma', 'PT_br');
    expect(idiomaInicial()).toBe('pt-BR');
    localStorage.setItem('idioma', '');
    expect(idiomaInicial()).toBe('fr');
  });

  it('treats storage that throws as empty', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    vi.spyOn(navigator, 'language', 'get').mockReturnValue('');
    expect(idiomaInicial()).toBe('pt-BR');
  });
});

describe('aplicarIdioma', () => {
  it('marks the document and stores only a language the user chose', () => {
    const gravar = vi.spyOn(Storage.prototype, 'setItem');
    aplicarIdioma('ar', false);
    expect(document.documentElement.lang).toBe('ar');
    expect(document.documentElement.dir).toBe('rtl');
    expect(gravar).not.toHaveBeenCalled();
    aplicarIdioma('de', true);
    expect(document.documentElement.dir).toBe('ltr');
    expect(gravar).toHaveBeenCalledWith('idioma', 'de');
  });
});

describe('lookup and plurals', () => {
  it.each([
    ['pt-BR', 1, `${iso('1')} mensagem em perfeito estado.`],
    ['pt-BR', 0, `${iso('0')} mensagens em perfeito estado.`],
    ['en', 1, `${iso('1')} message in perfect condition.`],
    ['pt-BR', 18342, `${iso('18.342')} mensagens em perfeito estado.`],
    ['en', 18342, `${iso('18,342')} messages in perfect condition.`],
    ['ar', 18342, `${iso('18,342')} رسالة بحالة ممتازة.`],
    ['ar', 2, 'رسالتان بحالة ممتازة.'],
    ['ar', 7, `${iso('7')} رسائل بحالة ممتازة.`],
  ])('resumo-integro in %s with n %d', (codigo, n, esperado) => {
    expect(traduzirEm(codigo, 'resumo-integro', { n })).toBe(esperado);
  });

  it('uses the Arabic two and few variants of diag-conferindo', () => {
    expect(traduzirEm('ar', 'diag-conferindo', { feitos: 1, total: 2 })).toContain('رسالتين');
    expect(traduzirEm('ar', 'diag-conferindo', { feitos: 1, total: 5 })).toContain(`${iso('5')} رسائل`);
    expect(traduzirEm('ar', 'diag-conferindo', { feitos: 1, total: 11 })).toContain(`${iso('11')} رسالة`);
  });

  it('reads the same in Japanese for any number', () => {
    for (const id of ['resumo-integro', 'resumo-reparavel', 'salvando-gravadas', 'previa-mais']) {
      const um = traduzirEm('ja', id, { n: 1 }).replace(iso('1'), '#');
      expect(traduzirEm('ja', id, { n: 5 }).replace(iso('5'), '#')).toBe(um);
    }
    const um = traduzirEm('ja', 'diag-conferindo', { feitos: 1, total: 1 });
    expect(traduzirEm('ja', 'diag-conferindo', { feitos: 1, total: 2 }).replace(iso('2'), iso('1'))).toBe(um);
  });

  it('falls back to pt-BR, then to the id', () => {
    usarCatalogos({
      'pt-BR': 'so-aqui = Só em português\ncomum = Comum\n',
      en: 'comum = Common\n',
    });
    expect(traduzirEm('en', 'comum')).toBe('Common');
    expect(traduzirEm('en', 'so-aqui')).toBe('Só em português');
    expect(traduzirEm('ja', 'comum')).toBe('Comum');
    expect(traduzirEm('en', 'em-nenhum')).toBe('em-nenhum');
  });

  it('skips broken entries, refuses a repeated id and shows a missing variable by name', () => {
    const erro = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    usarCatalogos({ 'pt-BR': 'a = A\nquebrada = { $\nb = Olá { $nome }!\na = outra\n' });
    expect(traduzirEm('pt-BR', 'a')).toBe('A');
    expect(traduzirEm('pt-BR', 'quebrada')).toBe('quebrada');
    expect(traduzirEm('pt-BR', 'b')).toBe(`Olá ${iso('{$nome}')}!`);
    expect(erro).toHaveBeenCalledWith('locales/pt-BR:', expect.stringContaining('a'));
  });
});

describe('formatarNumero', () => {
  it.each([
    ['pt-BR', 1234567, '1.234.567'],
    ['en', 1234567, '1,234,567'],
    ['de', 1234, '1.234'],
    ['fr', 1234, '1\u202f234'],
    ['ar', 1234567, '1,234,567'],
    ['ja', 1234567, '1,234,567'],
    ['pt-BR', 0, '0'],
  ])('%s formats %d as %j', (codigo, n, esperado) => {
    aplicarIdioma(codigo, false);
    expect(formatarNumero(n)).toBe(esperado);
  });
});
