#include "correio/pst/ltp/tags.hpp"
#include "correio/tarefa/salvar_pst.hpp"

#include <algorithm>
#include <map>
#include <sstream>
#include <string>

#include <correio/pst/datas.hpp>
#include <correio/pst/escrita/copia.hpp>
#include <correio/tarefa/salvar_relatorio.hpp>
#include <nucleo/em_ordem.hpp>
#include <nucleo/erro.hpp>
#include <nucleo/idioma.hpp>
#include <nucleo/nomes.hpp>

#include "salvar_estrada.hpp"

namespace correio::tarefa {

namespace {

constexpr uint64_t TAMANHO_BASE_MENSAGEM = 2048;
constexpr uint64_t SOBRA_POR_PROPRIEDADE = 8;

// One output PST: the copier's part, and the file it is made in under its label.
struct ParteSalva {
    pst::escrita::ParteCopia copia;
    std::string rotulo;
    std::filesystem::path caminho;
};

uint64_t estimar_propriedades(std::span<const pst::Propriedade> propriedades) {
    uint64_t total = 0;
    for (const auto& p : propriedades) total += p.valor.size() + SOBRA_POR_PROPRIEDADE;
    return total;
}

std::string nid_em_hex(uint32_t nid) {
    std::ostringstream texto;
    texto << "NID 0x" << std::hex << std::uppercase << nid;
    return texto.str();
}

// The work of one save to PST: the copier with its parts and the counts.
class GravacaoPst {
public:
    GravacaoPst(const Estrada& estrada, const pst::LeitorPst& leitor)
        : estrada_(estrada),
          leitor_(leitor),
          nome_caixa_(leitor.nome.value_or(estrada.base)),
          uid_origem_(pst::escrita::uid_da_origem(leitor)) {}

    std::error_code gravar() {
        pst::escrita::Copiador copiador;
        copiador.parte = [this](const pst::MensagemPst& mensagem) {
            return parte_da_chave(chave_da_parte(mensagem), estrada_.divisao.tipo);
        };
        copiador.progresso = [this](const pst::escrita::ContagemCopia& contagem) { estrada_.progredir(contagem.salvas); };
        copiador.recusada = [this](uint32_t nid, const std::error_code& erro) {
            nucleo::registrar(estrada_.diario, nucleo::Nivel::Aviso, ETAPA_GRAVACAO,
                              nucleo::traduzir("correio-recusada"), nid_em_hex(nid) + ": " + erro.message());
        };
        // The save's own thread writes; the cores it leaves read ahead of it.
        copiador.trabalhadores = nucleo::trabalhadores_padrao();
        // A whole save has its one part from the start, so the workers can
        // also build the messages' nodes for it.
        if (estrada_.divisao.tipo == Divisao::Tipo::Nenhuma) {
            auto unica = parte_da_chave(1, Divisao::Tipo::Nenhuma);
            if (!unica) return unica.erro();
            copiador.unica = *unica;
        }
        auto contagem = pst::escrita::copiar_mensagens(leitor_, copiador);
        if (!contagem) return contagem.erro();
        contagem_ = *contagem;
        // A save with nothing to copy still gives one PST with the folder tree.
        // With no message there is no year or part to name it by: it is named as a whole save.
        if (partes_.empty()) {
            if (auto parte = parte_da_chave(1, Divisao::Tipo::Nenhuma); !parte) return parte.erro();
        }
        return finalizar();
    }

    ResumoGravacao resumo() const {
        return {
            .salvas = contagem_.salvas,
            .ilegiveis = contagem_.ilegiveis + leitor_.contagem.mensagens_perdidas,
            .danificadas = contagem_.danificadas,
            .sistema = contagem_.sistema,
            .recusadas = contagem_.recusadas,
            .colunas_descartadas = contagem_.colunas_descartadas,
            .nomes_recusados = nomes_recusados_,
            .tipos_invalidos = contagem_.tipos_invalidos,
        };
    }
    // (label, file) of every finished part, in ascending key order.
    const std::vector<std::pair<std::string, std::filesystem::path>>& prontas() const { return prontas_; }

private:
    uint32_t chave_da_parte(const pst::MensagemPst& mensagem) {
        switch (estrada_.divisao.tipo) {
            case Divisao::Tipo::Nenhuma: return 1;
            case Divisao::Tipo::Ano: {
                const auto data = data_de_entrega(mensagem.propriedades);
                return data ? ano_da_data(*data) : 0;
            }
            case Divisao::Tipo::Tamanho: break;
        }
        const auto atual = partes_.find(parte_atual_);
        if (atual != partes_.end() && atual->second.copia.mensagens() > 0) {
            if (estimar_tamanho(mensagem) + atual->second.copia.ocupado() >= estrada_.divisao.limite) ++parte_atual_;
        }
        return parte_atual_;
    }

    // The part of a key, made on first need: its file in the working folder
    // under its label, the writer on it, the source's folders in it.
    nucleo::Resultado<pst::escrita::ParteCopia*, std::error_code> parte_da_chave(uint32_t chave, Divisao::Tipo divisao) {
        if (auto achada = partes_.find(chave); achada != partes_.end()) return &achada->second.copia;
        std::string rotulo = rotulo_da_parte(divisao, estrada_.base, chave);
        auto criado = nucleo::criar_arquivo_livre(estrada_.rascunho.pasta(), rotulo, "pst");
        if (!criado) return nucleo::falha(criado.erro());
        auto copia = pst::escrita::abrir_parte(leitor_, pst::escrita::SaidaPst::arquivo(std::move(criado->arquivo)),
                                               nome_caixa_, uid_origem_);
        if (!copia) return nucleo::falha(copia.erro());
        ParteSalva parte{std::move(*copia), std::move(rotulo), std::move(criado->caminho)};
        auto [posicao, _] = partes_.emplace(chave, std::move(parte));
        return &posicao->second.copia;
    }

    // Every part in ascending key order; the first failure stops them.
    std::error_code finalizar() {
        while (!partes_.empty()) {
            auto no = partes_.extract(partes_.begin());
            ParteSalva& parte = no.mapped();
            nomes_recusados_ += parte.copia.nomes_recusados();
            auto pronto = pst::escrita::finalizar_parte(std::move(parte.copia));
            if (!pronto) return pronto.erro();
            if (auto erro = pronto->saida.fechar()) return erro;
            prontas_.emplace_back(std::move(parte.rotulo), std::move(parte.caminho));
        }
        return {};
    }

    const Estrada& estrada_;
    const pst::LeitorPst& leitor_;
    std::string nome_caixa_;
    std::optional<pst::escrita::UidPst> uid_origem_;
    std::map<uint32_t, ParteSalva> partes_;
    uint32_t parte_atual_ = 1;
    pst::escrita::ContagemCopia contagem_;
    uint64_t nomes_recusados_ = 0;
    std::vector<std::pair<std::string, std::filesystem::path>> prontas_;
};

}  // namespace

std::string rotulo_da_parte(Divisao::Tipo divisao, const std::string& base, uint32_t chave) {
    switch (divisao) {
        case Divisao::Tipo::Nenhuma: return nucleo::traduzir("correio-rotulo-reparado", {{"base", base}});
        case Divisao::Tipo::Ano:
            if (chave == 0) return nucleo::traduzir("correio-rotulo-sem-data", {{"base", base}});
            return base + " (" + std::to_string(chave) + ")";
        case Divisao::Tipo::Tamanho:
            return nucleo::traduzir("correio-rotulo-parte", {{"base", base}, {"parte", std::to_string(chave)}});
    }
    return base;
}

uint64_t estimar_tamanho(const pst::MensagemPst& mensagem) {
    uint64_t total = TAMANHO_BASE_MENSAGEM + estimar_propriedades(mensagem.propriedades);
    for (const auto& linha : mensagem.destinatarios) total += estimar_propriedades(linha);
    for (const auto& anexo : mensagem.anexos) {
        total += estimar_propriedades(anexo.propriedades);
        if (anexo.adiados) total += anexo.tamanho_dados;  // its data, left in the source
        if (anexo.embutida) total += estimar_tamanho(*anexo.embutida);
    }
    return total;
}

std::optional<uint64_t> data_de_entrega(std::span<const pst::Propriedade> propriedades) {
    return pst::primeira_data(propriedades, pst::DATAS_ENTREGA_PRIMEIRO);
}

uint32_t ano_da_data(uint64_t filetime) { return static_cast<uint32_t>(pst::data_civil(filetime).ano); }

ResultadoEstrada salvar_pst(const Estrada& estrada, const pst::LeitorPst& leitor) {
    nucleo::registrar(estrada.diario, nucleo::Nivel::Info, ETAPA_GRAVACAO, nucleo::traduzir("correio-gravando-pst"));
    GravacaoPst gravacao{estrada, leitor};
    if (auto erro = gravacao.gravar()) return nucleo::falha(erro);

    Gravado gravado;
    for (const auto& [rotulo, pronto] : gravacao.prontas()) {
        auto publicado = estrada.rascunho.publicar(pronto, rotulo, "pst");
        if (!publicado) return nucleo::falha(publicado.erro());
        gravado.destinos.push_back(std::move(*publicado));
    }
    std::ranges::sort(gravado.destinos);
    const ResumoGravacao resumo = gravacao.resumo();
    gravado.salvas = resumo.salvas;
    gravado.danificadas = resumo.danificadas;
    gravado.ilegiveis = resumo.ilegiveis;
    resumir_gravacao(resumo, estrada.diario);
    if (gravado.destinos.size() >= 2) {
        nucleo::registrar(estrada.diario, nucleo::Nivel::Info, ETAPA_GRAVACAO,
                          nucleo::traduzir("correio-dividido", {{"n", std::to_string(gravado.destinos.size())}}));
    }
    return gravado;
}

}  // namespace correio::tarefa
