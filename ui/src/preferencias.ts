// The two settings the page keeps in the web view's storage. Storage that
// cannot be read or written counts as empty and is never reported.

export type Chave = 'idioma' | 'tema';

export function lerPreferencia(chave: Chave): string | null {
  try {
    return window.localStorage.getItem(chave);
  } catch {
    return null;
  }
}

export function gravarPreferencia(chave: Chave, valor: string): void {
  try {
    window.localStorage.setItem(chave, valor);
  } catch {
    // nothing to do: the choice still holds for this run
  }
}
