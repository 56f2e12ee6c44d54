// The reader: one message, always as plain text.
import { LoaderCircle, Mail, Paperclip } from 'lucide-preact';
import { useEffect, useMemo, useState } from 'preact/hooks';
import { t } from '../idioma';
import type { Mensagem } from '../registros';
import { dividirEmBlocos, semSobreposicao } from '../textoCorreio';
import { CaixaAviso } from './CaixaAviso';
import { CaixaErro } from './CaixaErro';

export type Leitura = null | { estado: 'carregando' } | { estado: 'ok'; m: Mensagem } | { estado: 'falhou' };

// Blocks drawn at once, and added in each later frame: a screenful first,
// the rest of a long body a little at a time, one step a frame so the view
// paints between them.
const BLOCOS_INICIAIS = 4;
const BLOCOS_POR_PASSO = 16;

const noProximoQuadro: (f: () => void) => () => void =
  typeof requestAnimationFrame === 'function'
    ? (f) => {
        const id = requestAnimationFrame(f);
        return () => cancelAnimationFrame(id);
      }
    : (f) => {
        const id = setTimeout(f, 16);
        return () => clearTimeout(id);
      };

// A long body as blocks that the view lays out only near the screen
// (content-visibility in the style sheet), added frame by frame: one text
// node of megabytes froze the window for a minute.
function Corpo({ texto }: { texto: string }) {
  const blocos = useMemo(() => dividirEmBlocos(texto), [texto]);
  // How many blocks of which body are drawn: a new body starts over at once,
  // never drawn whole for a frame with the count of the one before.
  const [feitos, setFeitos] = useState({ de: blocos, n: BLOCOS_INICIAIS });
  const mostrados = feitos.de === blocos ? feitos.n : BLOCOS_INICIAIS;
  useEffect(() => {
    let n = BLOCOS_INICIAIS;
    let cancelar = () => {};
    const passo = () => {
      n = Math.min(blocos.length, n + BLOCOS_POR_PASSO);
      setFeitos({ de: blocos, n });
      if (n < blocos.length) cancelar = noProximoQuadro(passo);
    };
    if (blocos.length > n) cancelar = noProximoQuadro(passo);
    return () => cancelar();
  }, [blocos]);
  return (
    <div class="leitor-corpo" aria-busy={mostrados < blocos.length}>
      {blocos.slice(0, mostrados).map((b, i) => (
        <div key={i} class="leitor-bloco">{b}</div>
      ))}
    </div>
  );
}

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
  // Every field is isolated (bdi, dir="auto"): a name in one script never
  // reorders the label or the name beside it.
  return (
    <article class="leitor">
      <h3 class="leitor-assunto" dir="auto">{m.assunto ? semSobreposicao(m.assunto) : t('previa-sem-assunto')}</h3>
      <dl class="leitor-campos">
        <dt>{t('previa-de')}</dt>
        <dd dir="auto">{semSobreposicao(m.de)}</dd>
        {m.para !== '' && <><dt>{t('previa-para')}</dt><dd dir="auto">{semSobreposicao(m.para)}</dd></>}
        <dt>{t('previa-data')}</dt>
        <dd dir="auto">{m.data}</dd>
      </dl>
      {m.danificada && <CaixaAviso texto={t('previa-danificada')} />}
      {m.anexos.length > 0 && (
        <ul class="leitor-anexos">
          {m.anexos.map((a, i) => {
            const nome = semSobreposicao(a);
            return (
              <li key={i} class="chip chip-neutro" title={nome}>
                <Paperclip size={12} aria-hidden="true" />
                <span class="chip-nome" dir="auto">{nome}</span>
              </li>
            );
          })}
        </ul>
      )}
      {m.texto ? <Corpo texto={m.texto} /> : <div class="leitor-corpo">{t('previa-sem-texto')}</div>}
    </article>
  );
}
