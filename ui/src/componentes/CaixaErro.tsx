// An error as the program or the page worded it, always as plain text.
import { OctagonAlert } from 'lucide-preact';

export function CaixaErro({ texto }: { texto: string }) {
  return (
    <div class="caixa-msg caixa-erro" role="alert">
      <OctagonAlert size={18} aria-hidden="true" />
      <div class="caixa-msg-texto">{texto}</div>
    </div>
  );
}
