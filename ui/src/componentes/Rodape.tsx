// The footer bar of a screen: a note at the start, the actions at the end.
import type { ComponentChildren } from 'preact';

export function Rodape({ inicio, nota, acao }: { inicio?: ComponentChildren; nota: ComponentChildren; acao?: ComponentChildren }) {
  return (
    <footer class="rodape">
      {inicio}
      <div class="rodape-nota">{nota}</div>
      <div class="rodape-acao">{acao}</div>
    </footer>
  );
}
