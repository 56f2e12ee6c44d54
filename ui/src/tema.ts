// Light and dark: a stored preference, or the system's when there is none.
import { gravarPreferencia, lerPreferencia } from './preferencias';

export type Preferencia = 'claro' | 'escuro' | null;

export function temaGuardado(): Preferencia {
  const v = lerPreferencia('tema');
  return v === 'claro' || v === 'escuro' ? v : null;
}

export function sistemaEscuro(): boolean {
  try {
    return window.matchMedia?.('(prefers-color-scheme: dark)').matches ?? false;
  } catch {
    return false;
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
