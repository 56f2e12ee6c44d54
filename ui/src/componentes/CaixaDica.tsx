// A hint, with a lightbulb or an info icon.
import { Info, Lightbulb } from 'lucide-preact';

export function CaixaDica({ texto, icone = 'lampada' }: { texto: string; icone?: 'lampada' | 'info' }) {
  const Icone = icone === 'info' ? Info : Lightbulb;
  return (
    <div class="caixa-msg caixa-dica">
      <Icone size={18} aria-hidden="true" />
      <div class="caixa-msg-texto">{texto}</div>
    </div>
  );
}
