/*
 * Turns the bytes of a store into one LeitorPst: its properties, its folder tree, its counters and
 * a verdict on its condition. abrir_pst opens the node database, then ler_caixa, montar_arvore and
 * calcular_situacao run in that order, each leaning on fields the earlier ones filled. Names
 * resolve the store's properties, those properties help to locate the IPM subtree, and the
 * counters of the tree decide the verdict. Nodes that the walk from the root does not reach are
 * gathered under one made-up folder.
 */
#include "correio/pst/leitor.hpp"

#include "correio/pst/ltp/pc.hpp"
#include "correio/pst/ndb/abertura.hpp"
#include "correio/pst/ltp/tags.hpp"

namespace correio::pst {

namespace {

// A missing property, one that yields no integer and a stored zero all mean no password.
bool tem_senha(const ListaPropriedades& propriedades) {
    const Propriedade* senha = primeira_propriedade(propriedades, PR_PST_PASSWORD);
    if (senha == nullptr) return false;
    const auto valor = valor_inteiro(*senha);
    return valor && *valor != 0;
}

// The folder goes under the IPM subtree when the tree holds it, otherwise under the root: nid_ipm
// may be empty, or may name a folder that was lost.
void acrescentar_recuperados(LeitorPst& leitor, PastaLida recuperados) {
    PastaLida* destino = &leitor.raiz;
    if (leitor.nid_ipm && *leitor.nid_ipm != leitor.raiz.nid) {
        for (auto& filha : leitor.raiz.filhas) {
            if (PastaLida* achada = pasta_por_nid(*leitor.nid_ipm, filha)) {
                destino = achada;
                break;
            }
        }
    }
    destino->filhas.push_back(std::move(recuperados));
}

// The name-to-id map, then the message store's properties, name and password flag.
void ler_caixa(LeitorPst& leitor, const std::function<void()>& a_cada_bloco) {
    // The property lookup below takes leitor.nomes, so the map has to be moved in first.
    auto mapa_nomes = ler_mapa_de_nomes(leitor.ndb, a_cada_bloco);
    leitor.nomes = std::move(mapa_nomes.nomes);
    leitor.nomes_ilegiveis = mapa_nomes.ilegivel;
    leitor.nomes_ausentes = mapa_nomes.ausente;
    leitor.nomes_achados = mapa_nomes.achado;
    leitor.nomes_incertos = mapa_nomes.incerto;

    if (auto caixa = ler_propriedades_no(leitor.ndb, leitor.nomes, NID_CAIXA)) {
        leitor.propriedades_caixa = std::move(caixa->propriedades);
    }
    if (const Propriedade* nome = primeira_propriedade(leitor.propriedades_caixa, PR_DISPLAY_NAME)) {
        leitor.nome = propriedade_para_texto(*nome);
    }
    // For an OST the property is not consulted and senha keeps its initial value.
    if (!leitor.ost) leitor.senha = tem_senha(leitor.propriedades_caixa);
}

// Unnamed: the job that reports names it, in the user's language.
PastaLida pasta_de_recuperados(std::vector<PastaLida> pastas, std::vector<uint32_t> mensagens) {
    PastaLida recuperados;
    recuperados.filhas = std::move(pastas);
    recuperados.mensagens = std::move(mensagens);
    // No node backs this folder, so it is told apart by origem and not by its NID.
    recuperados.nid = 0;
    recuperados.origem = ORIGEM_RECUPERADOS;
    return recuperados;
}

// The tree from the root, the orphan folders and messages, the IPM subtree and
// the recovered-items folder, with the counters.
void montar_arvore(LeitorPst& leitor) {
    const Ndb& ndb = leitor.ndb;
    PercursoPastas percurso = iniciar_percurso(ndb);
    // Reading from the root marks what it reaches in percurso; the folder nodes left unmarked are
    // the orphans.
    leitor.raiz = ler_pasta(ndb, leitor.nomes, percurso, NID_RAIZ, ORIGEM_LISTADA, 0);

    const auto& visitadas = percurso.visitadas;
    std::vector<uint32_t> orfas;
    for (const auto& [nid, no] : ndb.nos) {
        if (tipo_nid(nid) == NID_TIPO_PASTA && nid != NID_RAIZ && !visitadas.contains(nid)) orfas.push_back(nid);
    }
    std::vector<PastaLida> pastas_orfas;
    // Each read marks more folders. If orphan A is the parent of orphan B and comes first, B is
    // read inside A and skipped here; if B comes first, it stands alone and A leaves it out.
    for (const uint32_t nid : orfas) {
        if (visitadas.contains(nid)) continue;  // read inside an earlier orphan's subtree
        pastas_orfas.push_back(ler_pasta(ndb, leitor.nomes, percurso, nid, ORIGEM_ACHADA, 0));
    }

    // Chosen before the recovered folder is attached, because that folder cannot be a candidate
    // and acrescentar_recuperados needs the answer.
    leitor.nid_ipm = escolher_ipm_subtree(leitor.propriedades_caixa, leitor.raiz);

    // Has to follow the orphan folders, whose reading marks their own messages as seen.
    std::vector<uint32_t> mensagens_orfas;
    for (const auto& [nid, no] : ndb.nos) {
        if (tipo_nid(nid) == NID_TIPO_MENSAGEM && !percurso.mensagens_vistas.contains(nid)) {
            mensagens_orfas.push_back(nid);
        }
    }
    ContagemPastas& contagem = percurso.contagem;
    contagem.mensagens_sem_pasta = mensagens_orfas.size();
    contagem.mensagens += mensagens_orfas.size();
    if (!pastas_orfas.empty() || !mensagens_orfas.empty()) {
        // The made-up folder counts too: a bare root with one stray message ends with 2 folders
        // and 1 message.
        ++contagem.pastas;
        acrescentar_recuperados(leitor, pasta_de_recuperados(std::move(pastas_orfas), std::move(mensagens_orfas)));
    }
    leitor.contagem = contagem;
}

}  // namespace

std::optional<LeitorPst> abrir_pst(Bytes arquivo, const std::function<void()>& a_cada_bloco, LerTrecho ler_trecho) {
    auto ndb = abrir_ndb(arquivo, false, a_cada_bloco);
    if (!ndb || ndb->nos.empty()) return std::nullopt;
    ndb->ao_avancar = nullptr;  // the caller's callback need not outlive the open
    ndb->ler_trecho = std::move(ler_trecho);

    LeitorPst leitor;
    leitor.ndb = std::move(*ndb);
    leitor.tamanho = arquivo.size();
    leitor.ost = leitor.ndb.cabecalho.ost;
    leitor.cabecalho_valido = leitor.ndb.cabecalho.valido;
    leitor.cortado = leitor.ndb.cortado();
    leitor.formato = leitor.ndb.formato();
    leitor.cripto = leitor.ndb.cripto();

    ler_caixa(leitor, a_cada_bloco);
    montar_arvore(leitor);
    // calcular_situacao reads this copy and not ndb.saude, so it must be set first.
    leitor.saude = leitor.ndb.saude;
    leitor.situacao = calcular_situacao(leitor);
    return leitor;
}

// Searches the whole tree, since the folder may hang from the root or from the IPM subtree.
void nomear_recuperados(PastaLida& pasta, std::string_view nome) {
    if (pasta.origem == ORIGEM_RECUPERADOS) {
        definir_propriedade(pasta.propriedades,
                            {texto_para_utf16(nome), NomePropriedade::Id{PR_DISPLAY_NAME}, PT_UNICODE});
    }
    for (auto& filha : pasta.filhas) nomear_recuperados(filha, nome);
}

// Messages without a folder are not losses: their nodes exist and were recovered.
bool ha_perda(const LeitorPst& leitor) {
    const Perdas& p = leitor.ndb.perdas;
    const ContagemPastas& c = leitor.contagem;
    return p.alguma() || c.pastas_perdidas > 0 || c.mensagens_perdidas > 0;
}

// The first test that matches wins, so a cut file that also lost a message is Parcial, not
// Reparavel.
Situacao calcular_situacao(const LeitorPst& leitor, const MensagensConferidas& conferidas) {
    const ContagemPastas& c = leitor.contagem;
    // ler_pasta counts the root as well, so a count of 1 means the root alone.
    if (c.mensagens == 0 && c.pastas < 2) return Situacao::SemConteudo;
    if (conferidas.danificadas > 0 || conferidas.ilegiveis > 0) return Situacao::Parcial;
    // "Every message comes back whole" cannot be promised while something points
    // to a lost one, nor when the named properties of every message may be gone.
    if (ha_perda(leitor) || leitor.nomes_ilegiveis) return Situacao::Parcial;
    const Saude& s = leitor.saude;
    // These signs mean that content was reached by a fallback or that the container is damaged,
    // with no loss recorded.
    if (!leitor.cabecalho_valido || leitor.cortado || s.paginas_ruins > 0 || s.blocos_pela_varredura > 0 ||
        s.nos_pela_varredura > 0 || leitor.nomes_achados || c.pastas_achadas > 0 || c.mensagens_achadas > 0 || c.mensagens_sem_pasta > 0) {
        return Situacao::Reparavel;
    }
    return Situacao::Integro;
}

}  // namespace correio::pst
