// Light and dark: a stored preference, or the system's when there is none.
import { gravarPreferencia, lerPreferencia } from './preferencias';
import { useEffect, useLayoutEffect, useState } from 'preact/hooks';

export type Preferencia = 'claro' | 'escuro' | null;

export function temaGuardado(): Preferencia {
  const v = lerPreferencia('tema');
  return v === 'claro' || v === 'escuro' ? v : null;
}

const CONSULTA_ESCURO = '(prefers-color-scheme: dark)';

export function sistemaEscuro(): boolean {
  try {
    return window.matchMedia?.(CONSULTA_ESCURO).matches ?? false;
  } catch {
    return false;
  }
}

// Follows the system's light/dark setting while the page is open; gives back
// the function that stops following it.
export function ouvirSistema(aoMudar: (escuro: boolean) => void): () => void {
  try {
    const consulta = window.matchMedia?.(CONSULTA_ESCURO);
    if (!consulta?.addEventListener) return () => undefined;
    const ouvinte = (e: MediaQueryListEvent) => aoMudar(e.matches);
    consulta.addEventListener('change', ouvinte);
    return () => consulta.removeEventListener('change', ouvinte);
  } catch {
    return () => undefined;
  }
}

export function estaEscuro(pref: Preferencia, sistema: boolean): boolean {
  return pref === 'escuro' || (pref === null && sistema);
}

export function aplicarTema(escuro: boolean): void {
  const c = document.documentElement.classList;
  c.toggle('dark', escuro);
  c.toggle('light', !escuro);
}

export function guardarTema(pref: 'claro' | 'escuro'): void {
  gravarPreferencia('tema', pref);
}

// The page's theme: applied to the document as it changes, following the
// system while no preference is stored. Gives whether it is dark and the
// function that flips it (and stores the choice).
export function usarTema(): [boolean, () => void] {
  const [preferencia, setPreferencia] = useState<Preferencia>(temaGuardado);
  const [sistema, setSistema] = useState(sistemaEscuro);
  const escuro = estaEscuro(preferencia, sistema);
  useLayoutEffect(() => aplicarTema(escuro), [escuro]);
  useEffect(() => ouvirSistema(setSistema), []);
  const trocar = () => {
    const nova = escuro ? 'claro' : 'escuro';
    setPreferencia(nova);
    guardarTema(nova);
  };
  return [escuro, trocar];
}
