// The reader: one message, always as plain text.
import { LoaderCircle, Mail, Paperclip } from 'lucide-preact';
import { t } from '../idioma';
import type { Mensagem } from '../registros';
import { CaixaAviso } from './CaixaAviso';
import { CaixaErro } from './CaixaErro';

export type Leitura = null | { estado: 'carregando' } | { estado: 'ok'; m: Mensagem } | { estado: 'falhou' };

export function Leitor({ leitura }: { leitura: Leitura }) {
  if (!leitura) {
    return (
      <div class="leitor leitor-vazio">
        <Mail size={40} aria-hidden="true" />
        <div class="mudo">{t('previa-escolha')}</div>
      </div>
    );
  }
  if (leitura.estado === 'carregando') {
    return <div class="leitor leitor-vazio"><LoaderCircle size={24} class="girando" aria-hidden="true" /></div>;
  }
  if (leitura.estado === 'falhou') {
    return <div class="leitor"><CaixaErro texto={t('previa-ilegivel')} /></div>;
  }
  const m = leitura.m;
  return (
    <article class="leitor">
      <h3 class="leitor-assunto" dir="auto">{m.assunto || t('previa-sem-assunto')}</h3>
      <dl class="leitor-campos">
        <dt>{t('previa-de')}</dt>
        <dd><bdi>{m.de}</bdi></dd>
        {m.para !== '' && <><dt>{t('previa-para')}</dt><dd><bdi>{m.para}</bdi></dd></>}
        <dt>{t('previa-data')}</dt>
        <dd><bdi>{m.data}</bdi></dd>
      </dl>
      {m.danificada && <CaixaAviso texto={t('previa-danificada')} />}
      {m.anexos.length > 0 && (
        <div class="leitor-anexos">
          {m.anexos.map((a, i) => <span key={i} class="chip chip-neutro"><Paperclip size={12} aria-hidden="true" /> <bdi>{a}</bdi></span>)}
        </div>
      )}
      <div class="leitor-corpo" dir="auto">{m.texto || t('previa-sem-texto')}</div>
    </article>
  );
}
