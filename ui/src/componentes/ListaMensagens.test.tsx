// The message list: one tab stop moved by the arrow keys, and only the rows
// in view drawn, however many are loaded.
import { describe, expect, it, vi } from 'vitest';
import { fireEvent, render, screen } from '@testing-library/preact';
import { pasta, resumos } from '../testes/registros';
import { ALTURA_LINHA, ListaMensagens } from './ListaMensagens';

function desenhar(n: number, aberta: number | null = null) {
  const aoAbrir = vi.fn();
  const r = render(
    <ListaMensagens pasta={pasta('entrada', n)} linhas={resumos(0, n)} carregando={false} aberta={aberta} aoAbrir={aoAbrir} aoMais={() => {}} />,
  );
  const lista = screen.getByRole('listbox');
  return { ...r, aoAbrir, lista, rolagem: r.container.querySelector('.lista') as HTMLElement };
}

const ativa = (lista: HTMLElement) => document.getElementById(lista.getAttribute('aria-activedescendant')!);

describe('message list', () => {
  it('is one tab stop whose rows are reached with the arrow keys and opened with Enter or Space', () => {
    const { lista, aoAbrir } = desenhar(50);
    expect(lista.tabIndex).toBe(0);
    expect(document.querySelectorAll('[tabindex="0"]').length).toBe(1);
    expect(screen.getAllByRole('option').every((o) => !o.hasAttribute('tabindex'))).toBe(true);

    lista.focus();
    expect(ativa(lista)?.getAttribute('aria-posinset')).toBe('1');
    const teclas: [string, number][] = [
      ['ArrowDown', 2], ['ArrowDown', 3], ['ArrowUp', 2], ['End', 50], ['ArrowDown', 50], ['Home', 1], ['ArrowUp', 1], ['PageDown', 9],
    ];
    for (const [tecla, posicao] of teclas) {
      fireEvent.keyDown(lista, { key: tecla });
      expect([tecla, ativa(lista)?.getAttribute('aria-posinset')]).toEqual([tecla, String(posicao)]);
      expect(ativa(lista)?.classList.contains('mensagem-ativa')).toBe(true);
    }
    expect(aoAbrir).not.toHaveBeenCalled();
    fireEvent.keyDown(lista, { key: 'Enter' });
    fireEvent.keyDown(lista, { key: 'ArrowUp' });
    fireEvent.keyDown(lista, { key: ' ' });
    expect(aoAbrir.mock.calls).toEqual([[8], [7]]);
  });

  it('moves the keyboard to the row clicked', () => {
    const { lista, aoAbrir } = desenhar(5);
    fireEvent.click(screen.getAllByRole('option')[3]);
    expect(aoAbrir).toHaveBeenCalledWith(3);
    fireEvent.keyDown(lista, { key: 'ArrowDown' });
    expect(ativa(lista)?.getAttribute('aria-posinset')).toBe('5');
  });

  it('draws only the rows in view, at their places, as the list scrolls', () => {
    const { lista, rolagem } = desenhar(10000, 5000);
    const desenhadas = () => screen.getAllByRole('option');
    expect(lista.style.height).toBe(`${10000 * ALTURA_LINHA}px`);
    expect(desenhadas().length).toBeLessThan(40);
    expect(desenhadas()[0].getAttribute('aria-setsize')).toBe('10000');

    Object.defineProperty(rolagem, 'clientHeight', { configurable: true, value: 400 });
    rolagem.scrollTop = 5000 * ALTURA_LINHA;
    fireEvent.scroll(rolagem);
    const posicoes = desenhadas().map((o) => Number(o.getAttribute('aria-posinset')));
    // The keyboard's row stays drawn; the rest are the ones around the view.
    expect(posicoes[0]).toBe(1);
    expect(posicoes.slice(1)).toEqual(Array.from({ length: posicoes.length - 1 }, (_, i) => posicoes[1] + i));
    expect(posicoes).toContain(5001);
    expect(posicoes.length).toBeLessThan(30);
    const aberta = desenhadas().find((o) => o.getAttribute('aria-posinset') === '5001')!;
    expect(aberta.getAttribute('aria-selected')).toBe('true');
    expect(aberta.style.top).toBe(`${5000 * ALTURA_LINHA}px`);

    // The keyboard brings the list to its row.
    lista.focus();
    fireEvent.keyDown(lista, { key: 'End' });
    expect(rolagem.scrollTop).toBe(10000 * ALTURA_LINHA - 400);
  });

  it('isolates names and shows direction overrides for what they are', () => {
    render(
      <ListaMensagens
        pasta={pasta('entrada', 1)}
        linhas={resumos(0, 1, { de: 'Invoice \u202eFDP.exe', assunto: '\u0645\u0631\u062d\u0628\u0627 report.pdf' })}
        carregando={false} aberta={null} aoAbrir={() => {}} aoMais={() => {}}
      />,
    );
    const de = document.querySelector('.mensagem-de')!;
    expect(de.textContent).toBe('Invoice \ufffdFDP.exe');
    expect(de.getAttribute('dir')).toBe('auto');
    expect(document.querySelector('.mensagem-assunto')!.getAttribute('dir')).toBe('auto');
  });
});
