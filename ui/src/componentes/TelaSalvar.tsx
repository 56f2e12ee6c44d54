// Screen 3: choose the format and split, then follow the save.
import { ArrowLeft, ArrowRight, ShieldCheck } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { t } from '../idioma';
import { podeSalvar, valorDividir, type Divisao } from '../regras';
import type { Exame, Formato, Salvo } from '../registros';
import { Cabecalho } from './Cabecalho';
import { CartaoDividir } from './CartaoDividir';
import { CartoesFormato } from './CartoesFormato';
import { Rodape } from './Rodape';
import { VistaGravacao } from './VistaGravacao';

interface Props {
  exame: Exame;
  salvo: Salvo;
  aoVoltar: () => void;
  aoSalvar: (destino: Formato, dividir: string | null) => void;
  aoVer: () => void;
}

export function TelaSalvar({ exame, salvo, aoVoltar, aoSalvar, aoVer }: Props) {
  const [formato, setFormato] = useState<Formato>(exame.tipo === 'pst' ? 'pst' : 'mbox');
  const [divisao, setDivisao] = useState<Divisao>('nao');
  const [tamanho, setTamanho] = useState('10');

  if (salvo.estado !== 'escolhendo') return <VistaGravacao salvo={salvo} formato={formato} aoVer={aoVer} />;

  return (
    <section class="tela tela-salvar">
      <div class="conteudo">
        <Cabecalho
          sobrancelha={t('passo-nome', { n: 3, nome: t('tela-salvar') })}
          titulo={t('salvar-titulo')}
          lead={t('salvar-lead', { pasta: t('pasta-reparados') })}
        />
        <CartoesFormato tipo={exame.tipo} formato={formato} aoEscolher={setFormato} />
        {formato === 'pst' && <CartaoDividir divisao={divisao} tamanho={tamanho} aoDivisao={setDivisao} aoTamanho={setTamanho} />}
      </div>
      <Rodape
        inicio={
          <button type="button" class="botao botao-fantasma" onClick={aoVoltar}>
            <ArrowLeft size={16} class="espelhar" aria-hidden="true" /> {t('voltar')}
          </button>
        }
        nota={<><ShieldCheck size={16} class="cor-ok" aria-hidden="true" /> {t('salvar-protegido')}</>}
        acao={
          <button
            type="button"
            class="botao botao-primario botao-grande"
            disabled={!podeSalvar(formato, divisao, tamanho)}
            onClick={() => aoSalvar(formato, valorDividir(formato, divisao, tamanho))}
          >
            {t('salvar-como', { formato: formato.toUpperCase() })} <ArrowRight size={18} class="espelhar" aria-hidden="true" />
          </button>
        }
      />
    </section>
  );
}
