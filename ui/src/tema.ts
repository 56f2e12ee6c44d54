// Light and dark: a stored preference, or the system's when there is none.
import { gravarPreferencia, lerPreferencia } from './preferencias';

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
