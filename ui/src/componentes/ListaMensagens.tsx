// The message list of the current folder, 200 at a time. One tab stop: the
// arrow keys move through the rows, Enter or Space opens one. Only the rows
// in view are drawn, so a folder of ten thousand costs what one screen does.
import { LoaderCircle, Paperclip, TriangleAlert } from 'lucide-preact';
import { useEffect, useId, useState } from 'preact/hooks';
import { t } from '../idioma';
import type { Pasta, ResumoMensagem } from '../registros';
import { usarRolagem } from '../rolagem';
import { semSobreposicao } from '../textoCorreio';

interface Props {
  pasta: Pasta | null;
  linhas: ResumoMensagem[];
  carregando: boolean;
  aberta: number | null;
  aoAbrir: (id: number) => void;
  aoMais: () => void;
}

// Every row has this height (two lines and the padding): where a row stands
// is then its index times it, with nothing measured.
export const ALTURA_LINHA = 62;

export function ListaMensagens({ pasta, linhas, carregando, aberta, aoAbrir, aoMais }: Props) {
  const propria = pasta?.mensagens ?? 0;
  const base = useId();
  const [ativa, setAtiva] = useState(0);
  const [teclado, setTeclado] = useState(false);
  const total = linhas.length;
  const atual = Math.min(ativa, Math.max(0, total - 1));
  const rolagem = usarRolagem(total, ALTURA_LINHA);

  // Another folder starts at its top.
  useEffect(() => {
    setAtiva(0);
    rolagem.irAoTopo();
  }, [pasta]);

  const aoTeclar = (e: KeyboardEvent) => {
    if (total === 0) return;
    const pagina = rolagem.porPagina();
    const destinos: Record<string, number> = {
      ArrowDown: atual + 1,
      ArrowUp: atual - 1,
      PageDown: atual + pagina,
      PageUp: atual - pagina,
      Home: 0,
      End: total - 1,
    };
    if (e.key in destinos) {
      e.preventDefault();
      const i = Math.max(0, Math.min(total - 1, destinos[e.key]));
      setTeclado(true);
      setAtiva(i);
      rolagem.mostrar(i);
    } else if (e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      setTeclado(true);
      aoAbrir(linhas[atual].id);
    }
  };

  const { de, ate } = rolagem.faixa;
  const indices: number[] = [];
  // The row the keyboard is on is always drawn: the list points at it.
  if (total > 0 && (atual < de || atual >= ate)) indices.push(atual);
  for (let i = de; i < ate; i++) indices.push(i);

  return (
    <div class="lista" ref={rolagem.ref}>
      <div
        role="listbox"
        aria-label={t('previa-mensagens')}
        tabIndex={total > 0 ? 0 : -1}
        aria-activedescendant={total > 0 ? `${base}-${atual}` : undefined}
        class={`lista-itens${teclado ? ' lista-teclado' : ''}`}
        style={{ height: `${total * ALTURA_LINHA}px` }}
        onKeyDown={aoTeclar}
        onMouseDown={() => setTeclado(false)}
      >
        {indices.map((i) => {
          const m = linhas[i];
          return (
            <div
              key={m.id}
              id={`${base}-${i}`}
              role="option"
              aria-selected={m.id === aberta}
              aria-posinset={i + 1}
              aria-setsize={total}
              class={`mensagem${m.id === aberta ? ' mensagem-aberta' : ''}${i === atual ? ' mensagem-ativa' : ''}`}
              style={{ top: `${i * ALTURA_LINHA}px`, height: `${ALTURA_LINHA}px` }}
              onClick={() => {
                setAtiva(i);
                aoAbrir(m.id);
              }}
            >
              <div class="mensagem-linha1">
                <span class="mensagem-de" dir="auto">{m.de ? semSobreposicao(m.de) : t('previa-sem-remetente')}</span>
                <span class="mensagem-data" dir="ltr">{m.data.slice(0, 10)}</span>
              </div>
              <div class="mensagem-linha2">
                {m.danificada && <TriangleAlert size={13} class="cor-aviso" aria-hidden="true" />}
                {m.anexos && <Paperclip size={13} aria-hidden="true" />}
                <span class="mensagem-assunto" dir="auto">
                  {m.assunto ? semSobreposicao(m.assunto) : t('previa-sem-assunto')}
                </span>
              </div>
            </div>
          );
        })}
      </div>
      {carregando && <div class="lista-carregando"><LoaderCircle size={18} class="girando" aria-hidden="true" /></div>}
      {!carregando && linhas.length < propria && (
        <button type="button" class="botao botao-fantasma lista-mais" onClick={aoMais}>
          {t('previa-mais', { n: propria - linhas.length })}
        </button>
      )}
      {!carregando && pasta && propria === 0 && <div class="mudo lista-nota">{t('previa-so-subpastas')}</div>}
    </div>
  );
}
