import { describe, expect, it } from 'vitest';
import { dividirEmBlocos, semSobreposicao } from './textoCorreio';

describe('names', () => {
  it('show a direction override as the replacement character, keeping the real order', () => {
    expect(semSobreposicao('Invoice \u202eFDP.exe')).toBe('Invoice \ufffdFDP.exe');
    expect(semSobreposicao('a\u202db\u202ec')).toBe('a\ufffdb\ufffdc');
    // Arabic and Hebrew names, with their marks and isolates, stay as they are.
    expect(semSobreposicao('\u0645\u0635\u0644\u062d \u2067x\u2069 \u200f')).toBe('\u0645\u0635\u0644\u062d \u2067x\u2069 \u200f');
  });
});

describe('long bodies in blocks', () => {
  const casos: [string, string, number][] = [
    ['short', 'linha\n', 16],
    ['empty', '', 16],
    ['lines', Array.from({ length: 40 }, (_, i) => `linha ${i}`).join('\n'), 16],
    ['words without breaks', 'palavra '.repeat(50), 16],
    ['no break at all', 'x'.repeat(100), 16],
    ['surrogate pair at the cut', 'x'.repeat(15) + '\u{1F600}'.repeat(20), 16],
  ];
  it.each(casos)('%s: blocks join back into the body, none too long, no pair split', (_, texto, max) => {
    const blocos = dividirEmBlocos(texto, max);
    expect(blocos.join('')).toBe(texto);
    for (const b of blocos) {
      expect(b.length).toBeLessThanOrEqual(max);
      if (texto !== '') expect(b.length).toBeGreaterThan(0);
      expect(/^[\udc00-\udfff]|[\ud800-\udbff]$/.test(b)).toBe(false);
    }
  });

  it('cuts after a line break near the end of a block, else after a space', () => {
    expect(dividirEmBlocos('aaaaaaaaaaaa\nbbbbbbbbbbbb\ncccc', 16)).toEqual(['aaaaaaaaaaaa\n', 'bbbbbbbbbbbb\n', 'cccc']);
    expect(dividirEmBlocos('aaaaaaaaaaaa bbbbbbbbbbbb', 16)).toEqual(['aaaaaaaaaaaa ', 'bbbbbbbbbbbb']);
    // A break early in the block would make small blocks: cut where it must.
    expect(dividirEmBlocos('a\nbbbbbbbbbbbbbbbbbbbb', 16)).toEqual(['a\nbbbbbbbbbbbbbb', 'bbbbbb']);
  });

  it('cuts five megabytes without breaks in a moment', () => {
    const texto = 'x'.repeat(5 << 20);
    const inicio = performance.now();
    const blocos = dividirEmBlocos(texto);
    expect(performance.now() - inicio).toBeLessThan(1000);
    expect(blocos.length).toBe(Math.ceil(texto.length / 4096));
  });
});
