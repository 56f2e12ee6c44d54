// The message list of the current folder, 200 at a time.
import { LoaderCircle, Paperclip, TriangleAlert } from 'lucide-preact';
import { t } from '../idioma';
import type { Pasta, ResumoMensagem } from '../registros';

interface Props {
  pasta: Pasta | null;
  linhas: ResumoMensagem[];
  carregando: boolean;
  aberta: number | null;
  aoAbrir: (id: number) => void;
  aoMais: () => void;
}

export function ListaMensagens({ pasta, linhas, carregando, aberta, aoAbrir, aoMais }: Props) {
  const propria = pasta?.mensagens ?? 0;
  return (
    <div class="lista">
      <div role="listbox" aria-label={t('previa-mensagens')} class="lista-itens">
        {linhas.map((m) => (
          <div
            key={m.id}
            role="option"
            tabIndex={0}
            aria-selected={m.id === aberta}
            class={`mensagem${m.id === aberta ? ' mensagem-aberta' : ''}`}
            onClick={() => aoAbrir(m.id)}
            onKeyDown={(e) => {
              if (e.key === 'Enter' || e.key === ' ') {
                e.preventDefault();
                aoAbrir(m.id);
              }
            }}
          >
            <div class="mensagem-linha1">
              <span class="mensagem-de" dir="auto">{m.de || t('previa-sem-remetente')}</span>
              <span class="mensagem-data" dir="ltr">{m.data.slice(0, 10)}</span>
            </div>
            <div class="mensagem-linha2">
              {m.danificada && <TriangleAlert size={13} class="cor-aviso" aria-hidden="true" />}
              {m.anexos && <Paperclip size={13} aria-hidden="true" />}
              <span class="mensagem-assunto" dir="auto">{m.assunto || t('previa-sem-assunto')}</span>
            </div>
          </div>
        ))}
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
