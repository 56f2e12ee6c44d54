// Three lamps, the verdict's one lit.
import { Check, OctagonAlert, TriangleAlert } from 'lucide-preact';

export type Lampada = 'vermelha' | 'ambar' | 'verde';
const LAMPADAS: { cor: Lampada; Icone: typeof Check }[] = [
  { cor: 'vermelha', Icone: OctagonAlert },
  { cor: 'ambar', Icone: TriangleAlert },
  { cor: 'verde', Icone: Check },
];

export function Semaforo({ acesa }: { acesa: Lampada }) {
  return (
    <div class="semaforo" aria-hidden="true">
      {LAMPADAS.map(({ cor, Icone }) => (
        <span key={cor} class={`lampada lampada-${cor}${cor === acesa ? ' acesa' : ''}`}>
          {cor === acesa && <Icone size={16} strokeWidth={2.6} />}
        </span>
      ))}
    </div>
  );
}
