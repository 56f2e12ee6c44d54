// Advice the user should heed, on the warning colours.
import { TriangleAlert } from 'lucide-preact';

export function CaixaAviso({ texto }: { texto: string }) {
  return (
    <div class="caixa-msg caixa-aviso">
      <TriangleAlert size={18} aria-hidden="true" />
      <div class="caixa-msg-texto">{texto}</div>
    </div>
  );
}
