// A scrolling list of rows of one height, of which only those in view are
// drawn: where the view stands, which rows it shows, and how to bring a
// row into it. A folder of ten thousand rows costs what one screen does.
import { useLayoutEffect, useRef, useState } from 'preact/hooks';

// Rows drawn past each edge of the view, so a quick scroll shows no gap.
export const FOLGA = 8;
// The height assumed before the list has been laid out.
export const ALTURA_SEM_MEDIDA = 600;

export interface Faixa {
  de: number;
  ate: number;
}

// The rows [de, ate) to draw for a view scrolled to `topo` and `altura` high.
export function faixaDaVista(topo: number, altura: number, total: number, alturaLinha: number): Faixa {
  const vista = altura > 0 ? altura : ALTURA_SEM_MEDIDA;
  return {
    de: Math.max(0, Math.floor(topo / alturaLinha) - FOLGA),
    ate: Math.min(total, Math.ceil((topo + vista) / alturaLinha) + FOLGA),
  };
}

// Where the view must scroll to show row `i` whole, moving as little as it
// can; the same place when it already does.
export function topoParaMostrar(i: number, topo: number, altura: number, alturaLinha: number): number {
  const linha = i * alturaLinha;
  if (linha < topo) return linha;
  if (linha + alturaLinha > topo + altura) return linha + alturaLinha - altura;
  return topo;
}

export interface Rolagem {
  // The scrolling element.
  ref: { current: HTMLDivElement | null };
  faixa: Faixa;
  // Scrolls so that row `i` is in view.
  mostrar(i: number): void;
  // Rows a Page Down moves by: a view's worth, less one for context.
  porPagina(): number;
  irAoTopo(): void;
}

export function usarRolagem(total: number, alturaLinha: number): Rolagem {
  const ref = useRef<HTMLDivElement>(null);
  const [vista, setVista] = useState({ topo: 0, altura: 0 });

  useLayoutEffect(() => {
    const el = ref.current!;
    // A new state only when the drawn rows change, not on every scrolled pixel.
    const medir = () =>
      setVista((v) => {
        const antes = faixaDaVista(v.topo, v.altura, Number.MAX_SAFE_INTEGER, alturaLinha);
        const agora = faixaDaVista(el.scrollTop, el.clientHeight, Number.MAX_SAFE_INTEGER, alturaLinha);
        return antes.de === agora.de && antes.ate === agora.ate && v.altura === el.clientHeight
          ? v
          : { topo: el.scrollTop, altura: el.clientHeight };
      });
    medir();
    el.addEventListener('scroll', medir, { passive: true });
    const observador = typeof ResizeObserver === 'function' ? new ResizeObserver(medir) : null;
    observador?.observe(el);
    return () => {
      el.removeEventListener('scroll', medir);
      observador?.disconnect();
    };
  }, [alturaLinha]);

  return {
    ref,
    faixa: faixaDaVista(vista.topo, vista.altura, total, alturaLinha),
    mostrar: (i) => {
      const el = ref.current;
      if (el) el.scrollTop = topoParaMostrar(i, el.scrollTop, el.clientHeight, alturaLinha);
    },
    porPagina: () => Math.max(1, Math.floor((ref.current?.clientHeight || ALTURA_SEM_MEDIDA) / alturaLinha) - 1),
    irAoTopo: () => {
      if (ref.current) ref.current.scrollTop = 0;
    },
  };
}
