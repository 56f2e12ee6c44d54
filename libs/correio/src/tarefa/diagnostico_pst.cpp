/*
 * Examines an opened PST or OST store and tells its state, both in the journal and in the returned
 * `Exame`. `diagnosticar_pst` first has every listed message read on the workers, then adds the
 * messages already known to be lost, works out the situation from those counts and writes the
 * entries. Workers return only a small verdict for each message, while the counts, the progress
 * calls and the journal are handled in order. The situation needs the final counts, and the
 * journal entries need the description and the message total, so the steps can't be swapped
 * freely.
 */
#include "correio/tarefa/diagnostico_pst.hpp"

#include <correio/pst/mensagem.hpp>
#include <correio/tarefa/numeros.hpp>
#include <correio/tarefa/pastas.hpp>
#include <nucleo/em_ordem.hpp>
#include <nucleo/idioma.hpp>

#include <algorithm>
#include <vector>

#include "etapas.hpp"

namespace correio::tarefa {

namespace {

// Extends the reader's own counts, so the whole object can be handed to `calcular_situacao` while
// the extra count stays for the journal.
struct Contagens : pst::MensagensConferidas {
    uint64_t sem_nomes = 0;  // messages that lost named properties with the name-to-id map
};

// What reading one message told the diagnosis.
enum class Leitura : uint8_t { Ilegivel, Integra, Danificada, DanificadaSemNomes };

// Runs on the workers and only reads from `leitor`. The message itself is dropped on return, so
// what waits to be counted is one small value and not the message's content.
Leitura ler_mensagem(const pst::LeitorPst& leitor, uint32_t nid) {
    const auto no = leitor.ndb.nos.find(nid);
    // A folder can list a message whose node is not in the index; it counts as unreadable rather
    // than stopping the diagnosis.
    if (no == leitor.ndb.nos.end()) return Leitura::Ilegivel;
    const auto mensagem = pst::ler_mensagem_sem_dados_pst(leitor, nid, no->second.bidData, no->second.bidSub);
    if (!mensagem) return Leitura::Ilegivel;
    if (!mensagem->danificada) return Leitura::Integra;
    return mensagem->sem_nomes ? Leitura::DanificadaSemNomes : Leitura::Danificada;
}

// Messages read on the workers; counted and told on this thread in the
// folders' order, so the counts and the progress are those of one thread.
Contagens verificar_mensagens(const pst::LeitorPst& leitor, const AoProgredir& ao_progredir, unsigned trabalhadores) {
    std::vector<uint32_t> nids;
    pst::percorrer_pastas(leitor.raiz, nids);
    const uint64_t n = nids.size();
    MarcaProgresso marca(n);
    Contagens contagens;
    nucleo::em_ordem_em_lotes(
        nids.size(), pst::MENSAGENS_POR_LOTE, [&](size_t i) { return ler_mensagem(leitor, nids[i]); },
        [&](size_t i, Leitura leitura) {
            // A message without its named properties is counted twice on purpose, since it is
            // damaged too. With two `Danificada` and one `DanificadaSemNomes`, `danificadas` ends
            // at 3 and `sem_nomes` at 1.
            switch (leitura) {
                case Leitura::Ilegivel: ++contagens.ilegiveis; break;
                case Leitura::Integra: break;
                case Leitura::DanificadaSemNomes: ++contagens.sem_nomes; [[fallthrough]];
                case Leitura::Danificada: ++contagens.danificadas; break;
            }
            // The index starts at zero, so the last message makes `feitos` equal to `n`, which
            // `devido` always lets through: the final progress call is never skipped.
            const uint64_t feitos = i + 1;
            if (marca.devido(feitos) && ao_progredir) ao_progredir(Progresso{FASE_DIAGNOSTICO, feitos, n});
            return true;
        },
        trabalhadores);
    return contagens;
}

// The OST test comes first, so an OST is described as such whatever its format; the ANSI wording
// is for PST files only.
std::string texto_do_tipo(const pst::LeitorPst& leitor) {
    if (leitor.ost) return nucleo::traduzir("correio-tipo-ost");
    if (leitor.formato != pst::FormatoPst::Ansi) return nucleo::traduzir("correio-tipo-pst");
    return nucleo::traduzir("correio-tipo-pst-ansi");
}

// Records one entry; a finding's text also joins the list of findings.
void achado(nucleo::Diario& diario, Exame& exame, nucleo::Nivel nivel, std::string texto) {
    // The text is copied into the findings before it is moved into the journal; in the opposite
    // order the finding could be left empty.
    exame.achados.push_back(texto);
    nucleo::registrar(diario, nivel, ETAPA_LEITURA, std::move(texto));
}

// Reads `descricao` and `mensagens` from `exame`, so both must be set before the call, and fills
// in `achados` and `resumo`. Entries that go through `achado` appear in both the journal and the
// findings; those given straight to `registrar` are only in the journal.
void registrar_diagnostico(const pst::LeitorPst& leitor, const Contagens& contagens, Situacao situacao,
                           nucleo::Diario& diario, Exame& exame) {
    using nucleo::Nivel;
    using nucleo::traduzir;
    const pst::Saude& saude = leitor.saude;
    const pst::ContagemPastas& arvore = leitor.contagem;
    nucleo::registrar(diario, Nivel::Info, ETAPA_LEITURA,
                      traduzir("correio-pst-resumo", {{"descricao", exame.descricao},
                                                      {"tamanho", nucleo::formatar_tamanho(leitor.tamanho)},
                                                      {"pastas", formatar_numero_atual(arvore.pastas)},
                                                      {"mensagens", formatar_numero_atual(exame.mensagens)}}));
    // The mailbox name goes in the argument after the text, which stays empty, and it is not a
    // finding.
    if (leitor.nome) {
        nucleo::registrar(diario, Nivel::Info, ETAPA_LEITURA, std::string{},
                          traduzir("correio-pst-nome-caixa", {{"nome", *leitor.nome}}));
    }
    if (!leitor.cabecalho_valido) achado(diario, exame, Nivel::Aviso, traduzir("correio-pst-cabecalho"));
    const pst::Perdas& perdas = leitor.ndb.perdas;
    if (leitor.cortado) achado(diario, exame, Nivel::Aviso, traduzir("correio-pst-cortado"));
    if (perdas.alem_do_fim > 0) {
        achado(diario, exame, Nivel::Aviso,
               traduzir("correio-pst-alem-do-fim", {{"n", formatar_numero_atual(perdas.alem_do_fim)}}));
    }
    // Bad pages and a scan of the file lead to the same finding, so the two together still give
    // one entry.
    if (saude.paginas_ruins > 0 || saude.varredura) achado(diario, exame, Nivel::Aviso, traduzir("correio-pst-indices"));
    if (leitor.nomes_achados) achado(diario, exame, Nivel::Aviso, traduzir("correio-pst-nomes-achados"));
    if (perdas.indices() > 0) {
        achado(diario, exame, Nivel::Aviso,
               traduzir("correio-pst-indices-perdidos", {{"n", formatar_numero_atual(perdas.indices())}}));
    }
    // What was found again is a warning, while what stayed lost, in the next check, is an error.
    // Both entries give the two numbers even if one of them is zero.
    if (arvore.pastas_achadas > 0 || arvore.mensagens_achadas > 0) {
        achado(diario, exame, Nivel::Aviso,
               traduzir("correio-pst-achadas", {{"pastas", formatar_numero_atual(arvore.pastas_achadas)},
                                                {"mensagens", formatar_numero_atual(arvore.mensagens_achadas)}}));
    }
    if (arvore.pastas_perdidas > 0 || arvore.mensagens_perdidas > 0) {
        achado(diario, exame, Nivel::Erro,
               traduzir("correio-pst-perdidas", {{"pastas", formatar_numero_atual(arvore.pastas_perdidas)},
                                                 {"mensagens", formatar_numero_atual(arvore.mensagens_perdidas)}}));
    }
    if (arvore.mensagens_sem_pasta > 0) {
        achado(diario, exame, Nivel::Aviso,
               traduzir("correio-pst-sem-pasta", {{"pasta", traduzir("correio-pasta-recuperados")},
                                                  {"n", formatar_numero_atual(arvore.mensagens_sem_pasta)}}));
    }
    // Covers a name map that could not be read as well as single messages that lost their names;
    // either one is enough for the entry.
    if (leitor.nomes_ilegiveis || contagens.sem_nomes > 0) {
        achado(diario, exame, Nivel::Aviso, traduzir("correio-pst-nomes"));
    }
    if (contagens.danificadas > 0) {
        achado(diario, exame, Nivel::Aviso,
               traduzir("correio-pst-danificadas", {{"n", formatar_numero_atual(contagens.danificadas)}}));
    }
    // This count already includes the lost messages reported above. With 3 lost and 2 listed ones
    // that failed to read, the earlier entry says 3 and this one says 5.
    if (contagens.ilegiveis > 0) {
        achado(diario, exame, Nivel::Erro,
               traduzir("correio-pst-ilegiveis", {{"n", formatar_numero_atual(contagens.ilegiveis)}}));
    }
    // These two describe the store and not damage, so they are at the Info level, yet they still
    // join the findings.
    if (leitor.ost) achado(diario, exame, Nivel::Info, traduzir("correio-pst-ost"));
    if (leitor.senha) achado(diario, exame, Nivel::Info, traduzir("correio-pst-senha"));
    nucleo::registrar(diario, Nivel::Info, ETAPA_LEITURA, std::string{}, pst::texto_saude(saude));
    // The closing line is kept in `exame.resumo` as well, so the journal and the result show the
    // same words. Only `Integro` earns the Ok level.
    exame.resumo = traduzir("correio-situacao", {{"estado", texto_da_situacao(situacao)}});
    nucleo::registrar(diario, situacao == Situacao::Integro ? Nivel::Ok : Nivel::Info, ETAPA_LEITURA,
                      exame.resumo);
}

}  // namespace

// Decides whether a progress call is worth making: once for each new whole percentage, and
// whenever the work is complete. It changes `ultimo_`, so asking twice for the same unfinished
// count gives false the second time.
bool MarcaProgresso::devido(uint64_t feitos) {
    // An empty total would otherwise divide by zero below.
    const uint64_t base = std::max<uint64_t>(total_, 1);
    // feitos × 100 cannot overflow for any count of messages a file can hold,
    // but the division first keeps it safe for any count at all.
    const uint64_t p = (feitos / base) * 100 + ((feitos % base) * 100) / base;
    // With a total of 250, message 5 reaches 2%, messages 6 and 7 are still at 2% and stay silent,
    // and message 8 moves to 3%.
    if (feitos != total_ && p == ultimo_) return false;
    ultimo_ = p;
    return true;
}

Exame diagnosticar_pst(pst::LeitorPst& leitor, nucleo::Diario& diario, const AoProgredir& ao_progredir,
                       unsigned trabalhadores) {
    // The reader leaves the recovered-items folder unnamed; it takes its name
    // here, in the language of whoever asked for the diagnosis.
    pst::nomear_recuperados(leitor.raiz, nucleo::traduzir("correio-pasta-recuperados"));
    // The counts must be complete before the situation is worked out from them, so both the
    // reading and the addition below come first.
    Contagens contagens = verificar_mensagens(leitor, ao_progredir, trabalhadores);
    // Messages that tables or folder counts name but whose nodes are gone can
    // no longer be read either, though no folder lists them to be tried.
    contagens.ilegiveis += leitor.contagem.mensagens_perdidas;
    const Situacao situacao = pst::calcular_situacao(leitor, contagens);

    Exame exame;
    exame.tipo = TipoCaixa::Pst;
    exame.descricao = texto_do_tipo(leitor);
    // The lost ones were messages of the store too: counted among those found,
    // unreadable can never exceed the total.
    exame.mensagens = leitor.contagem.mensagens + leitor.contagem.mensagens_perdidas;
    // Called once the description and the total are in place, because the summary entry shows
    // them.
    registrar_diagnostico(leitor, contagens, situacao, diario, exame);
    // The folder list takes its names from the tree, including the recovered-items name set at the
    // start.
    exame.pastas = pastas_do_pst(leitor.raiz, leitor.nid_ipm);
    exame.tamanho = leitor.tamanho;
    exame.estado = situacao;
    exame.danificadas = contagens.danificadas;
    exame.ilegiveis = contagens.ilegiveis;
    return exame;
}

}  // namespace correio::tarefa
