// A radio group is one tab stop: the checked option takes the focus, the
// arrow keys move the choice to the next or previous option that can be
// chosen, wrapping around, and Home and End go to the first and last.
import type { JSX } from 'preact';

const PROXIMA = new Set(['ArrowDown', 'ArrowRight']);
const ANTERIOR = new Set(['ArrowUp', 'ArrowLeft']);

// The option the key moves to, or null when the key is not the group's.
// In right-to-left pages the horizontal arrows swap, as the options do.
export function opcaoPelaTecla<T>(
  opcoes: readonly T[],
  atual: T,
  tecla: string,
  rtl: boolean,
  pode: (o: T) => boolean = () => true,
): T | null {
  const chave = rtl && tecla === 'ArrowLeft' ? 'ArrowRight' : rtl && tecla === 'ArrowRight' ? 'ArrowLeft' : tecla;
  const livres = opcoes.filter(pode);
  if (!livres.length) return null;
  if (chave === 'Home') return livres[0];
  if (chave === 'End') return livres[livres.length - 1];
  const passo = PROXIMA.has(chave) ? 1 : ANTERIOR.has(chave) ? -1 : 0;
  if (!passo) return null;
  const n = opcoes.length;
  let i = opcoes.indexOf(atual);
  for (let k = 0; k < n; k++) {
    i = (i + passo + n) % n;
    if (pode(opcoes[i])) return opcoes[i];
  }
  return null;
}

// The keyboard of a whole group: chooses the option the key leads to and
// moves the focus onto it (options are the group's [role=radio] children,
// in the order of `opcoes`).
export function teclasDoGrupo<T>(
  opcoes: readonly T[],
  atual: T,
  escolher: (o: T) => void,
  pode?: (o: T) => boolean,
): (e: JSX.TargetedKeyboardEvent<HTMLElement>) => void {
  return (e) => {
    const rtl = document.documentElement.dir === 'rtl';
    const alvo = opcaoPelaTecla(opcoes, atual, e.key, rtl, pode);
    if (alvo === null) return;
    e.preventDefault();
    escolher(alvo);
    const radios = e.currentTarget.querySelectorAll<HTMLElement>('[role="radio"]');
    radios[opcoes.indexOf(alvo)]?.focus();
  };
}
