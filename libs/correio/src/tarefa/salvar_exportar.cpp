/*
 * Converts a PST's user folders to EML or MBOX inside the save's working folder, then publishes
 * the result as a single output folder. The folders are chosen first and handed to the exporter as
 * one list. The exporter leaves its counts in the context, and these become both the journal's
 * summary and the returned result.
 */
#include <correio/exportacao/exportar.hpp>
#include <correio/pst/ltp/pastas_do_usuario.hpp>
#include <correio/tarefa/salvar_relatorio.hpp>
#include <nucleo/em_ordem.hpp>
#include <nucleo/erro.hpp>
#include <nucleo/idioma.hpp>
#include <nucleo/nomes.hpp>

#include "salvar_estrada.hpp"

namespace correio::tarefa {

namespace {

// The folder alone, without its children: its own messages get an entry of their own.
pst::PastaLida sem_filhas(const pst::PastaLida& pasta) {
    // The children are left out of the copy because they are exported as entries of their own;
    // keeping them would write them twice.
    pst::PastaLida copia;
    copia.propriedades = pasta.propriedades;
    copia.mensagens = pasta.mensagens;
    copia.nid = pasta.nid;
    copia.origem = pasta.origem;
    return copia;
}

// The top-level entries of the conversion, in order, and how many messages they hold.
struct Exportadas {
    std::vector<const pst::PastaLida*> inteiras;
    // Held by value because it is a trimmed copy, while the entries above are borrowed pointers.
    std::optional<pst::PastaLida> propria;  // the top folder's own messages, when it has any
    uint64_t mensagens = 0;
};

Exportadas escolher(const pst::LeitorPst& leitor) {
    Exportadas escolha;
    const pst::PastasDoUsuario usuario = pst::pastas_do_usuario(leitor.raiz, leitor.nid_ipm);
    const pst::PastaLida& topo = *usuario.topo;
    if (!topo.mensagens.empty()) escolha.propria = sem_filhas(topo);
    for (const auto& filha : topo.filhas) escolha.inteiras.push_back(&filha);
    // Counted on the full top folder, not on the trimmed copy, so one call covers both its own
    // messages and its children's.
    escolha.mensagens = pst::contar_mensagens(topo);
    for (const pst::PastaLida* recuperada : usuario.recuperadas) {
        escolha.inteiras.push_back(recuperada);
        escolha.mensagens += pst::contar_mensagens(*recuperada);
    }
    return escolha;
}

}  // namespace

ResultadoEstrada exportar_pst(const Estrada& estrada, const pst::LeitorPst& leitor) {
    const bool eml = estrada.destino == FormatoSaida::Eml;
    const std::string formato = eml ? "EML" : "MBOX";
    nucleo::registrar(estrada.diario, nucleo::Nivel::Info, ETAPA_GRAVACAO,
                      nucleo::traduzir("correio-convertendo", {{"formato", formato}}));

    const std::string nome_pasta = estrada.base + " (" + formato + ")";
    auto pasta = nucleo::criar_pasta_livre(estrada.rascunho.pasta(), nome_pasta);
    if (!pasta) return nucleo::falha(pasta.erro());

    exportacao::ExportacaoPst contexto{
        .leitor = leitor,
        .formato = eml ? exportacao::FormatoExportacao::Eml : exportacao::FormatoExportacao::Mbox,
        .total = estrada.origem.total_de_mensagens,
        .progresso = [&estrada](std::string_view, uint64_t feitos, uint64_t) { estrada.progredir(feitos); },
        .contagem = {},
        // The save's own thread writes; the cores it leaves read and encode ahead of it.
        .trabalhadores = nucleo::trabalhadores_padrao(),
    };
    exportacao::NomesUsados usados;
    const Exportadas escolha = escolher(leitor);
    std::vector<const pst::PastaLida*> pastas;
    // This pointer leads into escolha, which must therefore stay alive and unmoved until the
    // export returns. The top folder's own messages go first.
    if (escolha.propria) pastas.push_back(&*escolha.propria);
    pastas.insert(pastas.end(), escolha.inteiras.begin(), escolha.inteiras.end());
    if (auto r = exportacao::exportar_pastas(contexto, pastas, *pasta, usados); !r) return nucleo::falha(r.erro());

    // Reached only when the whole export succeeded, so a failed one never gets its final name.
    auto publicado = estrada.rascunho.publicar(*pasta, nome_pasta, "");
    if (!publicado) return nucleo::falha(publicado.erro());

    // What the tree holds beyond the chosen folders is reported separately: 120 in all with 100
    // chosen gives 20. The comparison below keeps the unsigned difference from wrapping when the
    // choice counts more than the tree.
    const uint64_t todas = pst::contar_mensagens(leitor.raiz);
    const ResumoGravacao resumo{
        .salvas = contexto.contagem.salvas,
        .ilegiveis = contexto.contagem.ilegiveis + leitor.contagem.mensagens_perdidas,
        .danificadas = contexto.contagem.danificadas,
        .sistema = todas > escolha.mensagens ? todas - escolha.mensagens : 0,
    };
    resumir_gravacao(resumo, estrada.diario);
    // Filled by position, and here the damaged count comes before the unreadable one, the reverse
    // of the summary above.
    Gravado gravado{resumo.salvas, resumo.danificadas, resumo.ilegiveis, {std::move(*publicado)}};
    return gravado;
}

}  // namespace correio::tarefa
