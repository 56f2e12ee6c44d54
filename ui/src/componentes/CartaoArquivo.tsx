// The chosen file: type tile, name, type and size, read-only chip.
import { Lock, Mail, X } from 'lucide-preact';
import { t } from '../idioma';
import { rotuloTipo } from '../regras';
import type { InfoArquivo } from '../registros';

export function CartaoArquivo({ item, aoTirar }: { item: InfoArquivo; aoTirar: () => void }) {
  return (
    <div class="cartao cartao-arquivo">
      <div class="arquivo-tile">
        <Mail size={22} aria-hidden="true" />
        {item.extensao && <span class="arquivo-ext">{item.extensao.slice(0, 4)}</span>}
      </div>
      <div class="arquivo-texto">
        <div class="arquivo-nome" dir="auto" title={item.caminho}>{item.nome}</div>
        <div class="arquivo-meta">{t(rotuloTipo(item.tipo, item.extensao))} · {item.tamanho_legivel}</div>
      </div>
      <span class="chip chip-neutro"><Lock size={12} aria-hidden="true" /> {t('so-leitura')}</span>
      <button type="button" class="botao-icone" aria-label={t('caixa-tirar', { nome: item.nome })} title={t('caixa-tirar', { nome: item.nome })} onClick={aoTirar}>
        <X size={16} aria-hidden="true" />
      </button>
    </div>
  );
}
