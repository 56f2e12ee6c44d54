// "The latest request wins": a reply that comes back after a newer request
// of the same kind (or after the user moved on) is dropped, so it never lands
// on the file, folder or message that replaced its own.
import { useRef } from 'preact/hooks';

// Wraps a reply handler so it runs only while its turn is still current.
export type Guarda = <A extends unknown[]>(fn: (...args: A) => void) => (...args: A) => void;

export interface Vez {
  // Starts a new turn; replies of every earlier turn are dropped from now on.
  nova(): Guarda;
  // Joins the current turn (a later page of the same folder, say): its
  // replies are dropped only once a new turn starts.
  atual(): Guarda;
  // Ends the current turn without asking anything.
  encerrar(): void;
}

export function criarVez(): Vez {
  let contador = 0;
  const guarda = (minha: number): Guarda => (fn) => (...args) => {
    if (minha === contador) fn(...args);
  };
  return {
    nova: () => guarda(++contador),
    atual: () => guarda(contador),
    encerrar: () => {
      contador++;
    },
  };
}

export function useVez(): Vez {
  const vez = useRef<Vez | null>(null);
  if (!vez.current) vez.current = criarVez();
  return vez.current;
}
