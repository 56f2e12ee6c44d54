#include "correio/pst/ltp/tags.hpp"
#include "correio/tarefa/salvar_pst.hpp"

#include <algorithm>
#include <map>
#include <string>

#include <correio/pst/escrita/escritor.hpp>
#include <correio/pst/escrita/finalizar.hpp>
#include <correio/pst/escrita/mensagem.hpp>
#include <correio/pst/escrita/pastas.hpp>
#include <correio/pst/escrita/subnos.hpp>
#include <correio/tarefa/salvar_relatorio.hpp>
#include <nucleo/erro.hpp>
#include <nucleo/idioma.hpp>

#include "salvar_estrada.hpp"

namespace correio::tarefa {

namespace {

constexpr uint64_t TAMANHO_BASE_MENSAGEM = 2048;
constexpr uint64_t SOBRA_POR_PROPRIEDADE = 8;
constexpr uint64_t TICKS_POR_DIA = 864'000'000'000ULL;
constexpr uint8_t MSGFLAG_READ = 0x01;
constexpr uint16_t DATAS_DE_ENTREGA[] = {0x0E06, 0x0039, 0x3007};

// One output PST with the folder map made for it.
struct ParteSaida {
    pst::EscritorPst escritor;
    pst::MapaDePastas pastas;
    uint64_t mensagens = 0;
};

uint64_t estimar_propriedades(std::span<const pst::Propriedade> propriedades) {
    uint64_t total = 0;
    for (const auto& p : propriedades) total += p.valor.size() + SOBRA_POR_PROPRIEDADE;
    return total;
}

void listar(const pst::PastaLida& pasta, const ChavesDasPastas& chaves,
            std::vector<std::pair<uint32_t, uint32_t>>& lista) {
    const auto chave = chaves.find(&pasta);
    const uint32_t k = chave == chaves.end() ? pasta.nid : chave->second;
    for (uint32_t nid : pasta.mensagens) lista.emplace_back(k, nid);
    for (const auto& filha : pasta.filhas) listar(filha, chaves, lista);
}

void juntar_chaves(const pst::PastaLida& pasta, const ChavesDasPastas& chaves, std::unordered_set<uint32_t>& conjunto) {
    const auto chave = chaves.find(&pasta);
    conjunto.insert(chave == chaves.end() ? pasta.nid : chave->second);
    for (const auto& filha : pasta.filhas) juntar_chaves(filha, chaves, conjunto);
}

bool nao_lida(std::span<const pst::PropriedadeNova> propriedades) {
    for (const auto& p : propriedades) {
        if (p.id != PR_MESSAGE_FLAGS) continue;
        return p.valor.size() >= 4 && (static_cast<uint8_t>(p.valor[0]) & MSGFLAG_READ) == 0;
    }
    return false;
}

// The work of one save to PST: the parts by key and the counts.
class GravacaoPst {
public:
    GravacaoPst(const Estrada& estrada, const pst::LeitorPst& leitor) : estrada_(estrada), leitor_(leitor) {
        args_.divisao = static_cast<pst::TipoDivisao>(estrada.divisao.tipo);
        args_.base = estrada.base;
        args_.pasta_saida = estrada.rascunho.pasta();
        args_.destinos = &temporarios_;
        args_.nome_caixa = leitor.nome.value_or(estrada.base);
        const auto chave = pst::valor_binario(leitor.propriedades_caixa, PR_RECORD_KEY);
        if (chave && chave->size() == 16) {
            pst::UidPst uid{};
            std::copy(chave->begin(), chave->end(), uid.begin());
            args_.uid_origem = uid;
        }
    }

    std::error_code gravar() {
        const auto chaves = pst::chaves_das_pastas(leitor_.raiz);
        const auto salvas = pastas_a_salvar(leitor_, chaves);
        for (const auto& [chave, nid] : listar_mensagens(leitor_.raiz, chaves)) {
            if (!salvas.contains(chave)) {
                ++resumo_.sistema;
                continue;
            }
            if (auto erro = gravar_mensagem(chave, nid)) return erro;
        }
        if (partes_.empty()) {
            if (auto parte = parte_da_chave(1); !parte) return parte.erro();
        }
        return finalizar();
    }

    const ResumoGravacao& resumo() const { return resumo_; }
    const std::vector<std::filesystem::path>& temporarios() const { return temporarios_; }

private:
    std::error_code gravar_mensagem(uint32_t chave_pasta, uint32_t nid) {
        const pst::EntradaNo* no = leitor_.ndb.no(nid);
        std::optional<pst::MensagemPst> mensagem;
        if (no != nullptr) mensagem = pst::ler_mensagem_pst(leitor_, nid, no->bidData, no->bidSub, 0);
        if (!mensagem) return ilegivel();

        auto parte = parte_da_chave(chave_da_parte(*mensagem));
        if (!parte) return parte.erro();
        pst::EscritorPst& escritor = (*parte)->escritor;
        const auto alvo = (*parte)->pastas.find(chave_pasta);
        const uint32_t nid_pasta = alvo == (*parte)->pastas.end() ? escritor.nid_ipm : alvo->second;

        auto montado = pst::montar_mensagem(escritor, *mensagem);
        // A message the format cannot hold is left out and counted, the rest goes on.
        if (!montado) return ilegivel();
        const uint32_t nid_novo = pst::proximo_nid(escritor, pst::NID_TIPO_MENSAGEM);
        auto bid_dados = pst::escrita::gravar_dados(escritor.arquivo, montado->blocos);
        if (!bid_dados) return bid_dados.erro();
        auto bid_subnos = pst::escrita::gravar_subnos(montado->subnos, escritor.arquivo);
        if (!bid_subnos) return bid_subnos.erro();
        escritor.arquivo.nos.push_back({*bid_dados, *bid_subnos, nid_novo, nid_pasta});

        pst::PastaNova& pasta = escritor.pastas[nid_pasta];
        pasta.linhas.push_back(
            {nid_novo, pst::linha_da_tabela(pasta.colunas_conteudo.descritores, montado->propriedades)});
        if (nao_lida(montado->propriedades)) ++pasta.nao_lidas;
        ++escritor.mensagens;
        ++(*parte)->mensagens;

        resumo_.colunas_descartadas += montado->colunas_descartadas;
        resumo_.tipos_invalidos += montado->tipos_invalidos;
        ++resumo_.salvas;
        estrada_.progredir(resumo_.salvas);
        if (mensagem->danificada) ++resumo_.danificadas;
        return {};
    }

    std::error_code ilegivel() {
        estrada_.progredir(resumo_.salvas);
        ++resumo_.ilegiveis;
        return {};
    }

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
        if (atual != partes_.end() && atual->second.mensagens > 0) {
            const auto& arquivo = atual->second.escritor.arquivo;
            const uint64_t ocupado = std::max(arquivo.proximo_livre, arquivo.fim_escrito);
            if (estimar_tamanho(mensagem) + ocupado >= estrada_.divisao.limite) ++parte_atual_;
        }
        return parte_atual_;
    }

    nucleo::Resultado<ParteSaida*, std::error_code> parte_da_chave(uint32_t chave) {
        if (auto achada = partes_.find(chave); achada != partes_.end()) return &achada->second;
        pst::ArgsEscritor args = args_;
        args.chave = chave;
        auto escritor = pst::criar_escritor_pst(args);
        if (!escritor) return nucleo::falha(escritor.erro());
        auto pastas = pst::copiar_arvore_de_pastas(leitor_, *escritor);
        auto [posicao, _] = partes_.emplace(chave, ParteSaida{std::move(*escritor), std::move(pastas), 0});
        return &posicao->second;
    }

    // Every part in ascending key order; the first failure stops them.
    std::error_code finalizar() {
        while (!partes_.empty()) {
            auto no = partes_.extract(partes_.begin());
            resumo_.nomes_recusados += no.mapped().escritor.nomes.recusadas;
            auto pronto = pst::finalizar_pst(std::move(no.mapped().escritor));
            if (!pronto) return pronto.erro();
            if (auto erro = pronto->saida.fechar()) return erro;
        }
        return {};
    }

    const Estrada& estrada_;
    const pst::LeitorPst& leitor_;
    pst::ArgsEscritor args_;
    std::vector<std::filesystem::path> temporarios_;
    std::map<uint32_t, ParteSaida> partes_;
    uint32_t parte_atual_ = 1;
    ResumoGravacao resumo_;
};

}  // namespace

std::vector<std::pair<uint32_t, uint32_t>> listar_mensagens(const pst::PastaLida& raiz, const ChavesDasPastas& chaves) {
    std::vector<std::pair<uint32_t, uint32_t>> lista;
    listar(raiz, chaves, lista);
    return lista;
}

const pst::PastaLida* achar_pasta_por_nid(const pst::PastaLida& pasta, uint32_t nid) {
    return pst::pasta_por_nid(nid, pasta);
}

std::unordered_set<uint32_t> pastas_a_salvar(const pst::LeitorPst& leitor, const ChavesDasPastas& chaves) {
    std::unordered_set<uint32_t> conjunto;
    const pst::PastaLida* ipm = leitor.nid_ipm ? achar_pasta_por_nid(leitor.raiz, *leitor.nid_ipm) : nullptr;
    if (ipm == nullptr) {
        juntar_chaves(leitor.raiz, chaves, conjunto);
        return conjunto;
    }
    juntar_chaves(*ipm, chaves, conjunto);
    for (const auto& filha : leitor.raiz.filhas) {
        if (filha.origem == pst::ORIGEM_RECUPERADOS) juntar_chaves(filha, chaves, conjunto);
    }
    return conjunto;
}

uint64_t estimar_tamanho(const pst::MensagemPst& mensagem) {
    uint64_t total = TAMANHO_BASE_MENSAGEM + estimar_propriedades(mensagem.propriedades);
    for (const auto& linha : mensagem.destinatarios) total += estimar_propriedades(linha);
    for (const auto& anexo : mensagem.anexos) {
        total += estimar_propriedades(anexo.propriedades);
        if (anexo.embutida) total += estimar_tamanho(*anexo.embutida);
    }
    return total;
}

std::optional<uint64_t> data_de_entrega(std::span<const pst::Propriedade> propriedades) {
    for (uint16_t id : DATAS_DE_ENTREGA) {
        const auto p = std::ranges::find_if(propriedades, [id](const pst::Propriedade& q) { return q.nome.e_id(id); });
        if (p == propriedades.end() || p->tipo != pst::PT_SYSTIME || p->valor.size() < 8) continue;
        uint64_t t = 0;
        for (int i = 7; i >= 0; --i) t = (t << 8) | static_cast<uint8_t>(p->valor[static_cast<size_t>(i)]);
        return t;
    }
    return std::nullopt;
}

uint32_t ano_da_data(uint64_t filetime) {
    // Days since 0000-03-01, then the civil-from-days year (March-based years).
    const int64_t z = static_cast<int64_t>(filetime / TICKS_POR_DIA) + 584'694;
    const int64_t era = z / 146'097;
    const int64_t doe = z - era * 146'097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t mes = mp < 10 ? mp + 3 : mp - 9;
    return static_cast<uint32_t>(yoe + era * 400 + (mes <= 2 ? 1 : 0));
}

ResultadoEstrada salvar_pst(const Estrada& estrada, const pst::LeitorPst& leitor) {
    nucleo::registrar(estrada.diario, nucleo::Nivel::Info, ETAPA_GRAVACAO, nucleo::traduzir("correio-gravando-pst"));
    GravacaoPst gravacao{estrada, leitor};
    if (auto erro = gravacao.gravar()) return nucleo::falha(nucleo::texto_do_erro(erro));

    Gravado gravado;
    for (const auto& pronto : gravacao.temporarios()) {
        // The writer names every part "<label>.pst"; the label numbers on in the output folder.
        std::string nome = pronto.filename().string();
        const bool pst = nome.ends_with(".pst");
        if (pst) nome.resize(nome.size() - std::string_view{".pst"}.size());
        auto publicado = estrada.rascunho.publicar(pronto, nome, pst ? "pst" : "");
        if (!publicado) return nucleo::falha(nucleo::texto_do_erro(publicado.erro()));
        gravado.destinos.push_back(std::move(*publicado));
    }
    std::ranges::sort(gravado.destinos);
    const ResumoGravacao& resumo = gravacao.resumo();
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
