// Which rows a scrolled list draws, and where it scrolls to show one.
import { describe, expect, it } from 'vitest';
import { ALTURA_SEM_MEDIDA, FOLGA, faixaDaVista, topoParaMostrar } from './rolagem';

describe('the rows in view', () => {
  it.each([
    // topo, altura, total: [de, ate)
    [0, 100, 1000, [0, 10 + FOLGA]],
    [1000, 100, 1000, [100 - FOLGA, 110 + FOLGA]],
    // The last rows: never past the end.
    [9950, 100, 1000, [995 - FOLGA, 1000]],
    [0, 100, 3, [0, 3]],
    // Before the list is laid out, a view of the assumed height.
    [0, 0, 1000, [0, ALTURA_SEM_MEDIDA / 10 + FOLGA]],
    // A view that starts inside a row draws that row too.
    [1005, 100, 1000, [100 - FOLGA, 111 + FOLGA]],
  ])('at %d, %d high, of %d rows', (topo, altura, total, [de, ate]) => {
    expect(faixaDaVista(topo, altura, total, 10)).toEqual({ de, ate });
  });

  it.each([
    // row, topo: the new topo, for a view 100 high and rows 10 high.
    [5, 0, 0],
    [9, 0, 0],
    [10, 0, 10],
    [30, 0, 210],
    [3, 50, 30],
    [12, 50, 50],
  ])('shows row %d from %d by scrolling to %d', (i, topo, novo) => {
    expect(topoParaMostrar(i, topo, 100, 10)).toBe(novo);
  });
});
