#include "correio/pst/escrita/copia.hpp"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "erro.hpp"
#include "finalizar.hpp"
#include "mensagem.hpp"
#include "parte.hpp"
#include "subnos.hpp"
#include "correio/pst/ltp/pastas_do_usuario.hpp"
#include "nucleo/em_ordem.hpp"

namespace correio::pst::escrita {

namespace {

// Bytes of read messages, or of the nodes built from them, waiting to be
// written: past this, the workers wait too, so a run of messages with much
// attachment data does not pile up. With 4 MiB they waited so often on a
// 1.6 GB store that the writing thread waited for them a quarter of its time.
constexpr size_t LIDAS_EM_ESPERA_MAX = 16 * 1024 * 1024;

void listar(const PastaLida& pasta, const std::unordered_map<const PastaLida*, uint32_t>& chaves,
            std::vector<MensagemListada>& lista) {
    const uint32_t chave = chaves.at(&pasta);
    for (const uint32_t nid : pasta.mensagens) lista.push_back({chave, nid});
    for (const auto& filha : pasta.filhas) listar(filha, chaves, lista);
}

void juntar_chaves(const PastaLida& pasta, const std::unordered_map<const PastaLida*, uint32_t>& chaves,
                   std::unordered_set<uint32_t>& conjunto) {
    conjunto.insert(chaves.at(&pasta));
    for (const auto& filha : pasta.filhas) juntar_chaves(filha, chaves, conjunto);
}

// After the last message of the source folder `chave`: the folder made for it
// in the part is complete, so its contents table is written now and its rows
// go. Not a folder that other source folders also fill, nor the one that takes
// messages of folders without a place.
nucleo::Resultado<void, std::error_code> fechar_pasta(ParteCopia::Estado& estado, uint32_t chave) {
    const auto alvo = estado.pastas.find(chave);
    if (alvo == estado.pastas.end() || alvo->second == estado.escritor.nid_ipm ||
        !estado.escritor.pastas.contains(alvo->second)) {
        return {};
    }
    const auto mesma_pasta = [&](const auto& par) { return par.second == alvo->second; };
    if (std::count_if(estado.pastas.begin(), estado.pastas.end(), mesma_pasta) > 1) return {};
    return fechar_conteudo(estado.escritor, alvo->second);
}

// Everything the format may refuse, checked before the first block is written,
// so that a refused message leaves nothing of itself in the file.
std::error_code conferir_no(const NoMontado& no) {
    if (auto erro = conferir_dados(no.blocos)) return erro;
    return conferir_subnos(no.subnos);
}

// The bytes of values a read message holds, its attached messages' included.
uint64_t bytes_dos_valores(const MensagemPst& mensagem) {
    const auto da_lista = [](const ListaPropriedades& lista) {
        uint64_t total = 0;
        for (const Propriedade& p : lista) total += p.valor.size();
        return total;
    };
    uint64_t total = da_lista(mensagem.propriedades);
    for (const auto& linha : mensagem.destinatarios) total += da_lista(linha);
    for (const AnexoPst& anexo : mensagem.anexos) {
        total += da_lista(anexo.propriedades);
        if (anexo.embutida) total += bytes_dos_valores(*anexo.embutida);
    }
    return total;
}

}  // namespace

std::vector<MensagemListada> listar_mensagens(const PastaLida& raiz) {
    std::vector<MensagemListada> lista;
    listar(raiz, chaves_das_pastas(raiz), lista);
    return lista;
}

std::unordered_set<uint32_t> pastas_a_salvar(const LeitorPst& leitor) {
    const auto chaves = chaves_das_pastas(leitor.raiz);
    std::unordered_set<uint32_t> conjunto;
    for (const PastaLida* arvore : pastas_do_usuario(leitor.raiz, leitor.nid_ipm).arvores()) {
        juntar_chaves(*arvore, chaves, conjunto);
    }
    return conjunto;
}

bool nao_lida(std::span<const PropriedadeNova> propriedades) {
    const auto flags = std::find_if(propriedades.begin(), propriedades.end(),
                                    [](const PropriedadeNova& p) { return p.id == PR_MESSAGE_FLAGS; });
    return flags != propriedades.end() && flags->valor.size() >= 4 && (static_cast<uint8_t>(flags->valor[0]) & 1) == 0;
}

std::optional<UidPst> uid_da_origem(const LeitorPst& leitor) {
    const auto chave = valor_binario(leitor.propriedades_caixa, PR_RECORD_KEY);
    if (!chave || chave->size() != 16) return std::nullopt;
    UidPst uid{};
    std::copy(chave->begin(), chave->end(), uid.begin());
    return uid;
}

ParteCopia::ParteCopia(std::unique_ptr<Estado> estado) : estado_(std::move(estado)) {}
ParteCopia::ParteCopia(ParteCopia&&) noexcept = default;
ParteCopia& ParteCopia::operator=(ParteCopia&&) noexcept = default;
ParteCopia::~ParteCopia() = default;

uint64_t ParteCopia::mensagens() const { return estado_->escritor.mensagens; }

uint64_t ParteCopia::ocupado() const {
    const auto& arquivo = estado_->escritor.arquivo;
    return std::max(arquivo.proximo_livre, arquivo.fim_escrito);
}

uint64_t ParteCopia::nomes_recusados() const { return estado_->escritor.nomes.recusadas; }

ParteCopia abrir_parte(const LeitorPst& origem, EscritorPst escritor) {
    auto estado = std::make_unique<ParteCopia::Estado>(ParteCopia::Estado{std::move(escritor), {}});
    estado->pastas = copiar_arvore_de_pastas(origem, estado->escritor);
    return ParteCopia(std::move(estado));
}

nucleo::Resultado<ParteCopia, std::error_code> abrir_parte(const LeitorPst& origem, SaidaPst saida,
                                                           const std::string& nome_caixa,
                                                           std::optional<UidPst> uid_origem) {
    auto escritor = criar_escritor_em(std::move(saida), nome_caixa, uid_origem);
    if (!escritor) return nucleo::falha(escritor.erro());
    return abrir_parte(origem, std::move(*escritor));
}

nucleo::Resultado<PstFinalizado, std::error_code> finalizar_parte(ParteCopia parte) {
    return finalizar_pst(std::move(parte.estado().escritor));
}

namespace {

// Where a message goes in its part, and its NID there.
struct Destino {
    uint32_t nid = 0;
    uint32_t pai = 0;
    PastaNova* pasta = nullptr;  // the folder made for it, when it is one
};

// Where a message of this folder key goes in its part: the folder made for
// it, else the new IPM subtree.
Destino lugar_da_mensagem(EscritorPst& escritor, const MapaDePastas& mapa, uint32_t chave_pasta) {
    const auto alvo = mapa.find(chave_pasta);
    Destino destino;
    destino.pai = alvo != mapa.end() ? alvo->second : escritor.nid_ipm;
    if (const auto pasta = escritor.pastas.find(destino.pai); pasta != escritor.pastas.end()) {
        destino.pasta = &pasta->second;
    }
    return destino;
}

// The columns of the message's row in its folder's contents table; none outside a folder.
std::span<const ColunaTc> colunas_da_linha(const Destino& destino) {
    if (destino.pasta == nullptr) return {};
    return destino.pasta->colunas_conteudo.descritores;
}

// The checks of the writer's state before a message's node is built; the NID is left to take.
nucleo::Resultado<Destino, std::error_code> destino_da_mensagem(EscritorPst& escritor, const MapaDePastas& mapa,
                                                                uint32_t chave_pasta) {
    // The NID index has 27 bits: past it a NID would wrap onto another node.
    if (escritor.proximos_indices[NID_TIPO_MENSAGEM] >= INDICE_NID_MAX) {
        return nucleo::falha(make_error_code(ErroEscrita::ForaDoFormato));
    }
    const Destino destino = lugar_da_mensagem(escritor, mapa, chave_pasta);
    // A folder whose contents table is written takes no more messages: one
    // filed there now would be in the file but in no folder's table.
    if (destino.pasta != nullptr && destino.pasta->conteudo_gravado) {
        return nucleo::falha(std::make_error_code(std::errc::invalid_argument));
    }
    return destino;
}

bool tem_propriedade_gravavel(const MensagemPst& mensagem) {
    return std::any_of(mensagem.propriedades.begin(), mensagem.propriedades.end(),
                       [](const Propriedade& p) { return tipo_gravavel(p.tipo); });
}

// Writes a message's node under its NID and files its contents row.
nucleo::Resultado<MensagemGravada, std::error_code> gravar_no(EscritorPst& escritor, const Destino& destino,
                                                               ResultadoLtp<NoMontado>&& no) {
    if (!no) return nucleo::falha(no.erro());
    if (auto erro = conferir_no(*no)) return nucleo::falha(erro);
    auto bid_dados = gravar_dados(escritor.arquivo, no->blocos);
    if (!bid_dados) return nucleo::falha(bid_dados.erro());
    auto bid_subnos = gravar_subnos(no->subnos, escritor.arquivo);
    if (!bid_subnos) return nucleo::falha(bid_subnos.erro());
    escritor.arquivo.nos.push_back({*bid_dados, *bid_subnos, destino.nid, destino.pai});
    if (destino.pasta != nullptr) {
        destino.pasta->linhas.acrescentar(destino.nid, no->linha);
        if (nao_lida(no->propriedades)) ++destino.pasta->nao_lidas;
        ++escritor.mensagens;
    }
    return MensagemGravada{destino.nid, no->colunas_descartadas, no->tipos_invalidos};
}

}  // namespace

nucleo::Resultado<MensagemGravada, std::error_code> gravar_mensagem(EscritorPst& escritor, const MapaDePastas& mapa,
                                                                    uint32_t chave_pasta, MensagemPst&& mensagem) {
    auto destino = destino_da_mensagem(escritor, mapa, chave_pasta);
    if (!destino) return nucleo::falha(destino.erro());
    if (!tem_propriedade_gravavel(mensagem)) return nucleo::falha(make_error_code(ErroEscrita::SemPropriedades));
    destino->nid = proximo_nid(escritor, NID_TIPO_MENSAGEM);
    return gravar_no(escritor, *destino, montar_mensagem(escritor, std::move(mensagem), colunas_da_linha(*destino)));
}

nucleo::Resultado<MensagemGravada, std::error_code> gravar_mensagem(EscritorPst& escritor, const MapaDePastas& mapa,
                                                                    uint32_t chave_pasta, const MensagemPst& mensagem) {
    return gravar_mensagem(escritor, mapa, chave_pasta, MensagemPst(mensagem));
}

bool recusa_do_formato(const std::error_code& erro) {
    return erro.category() == categoria_escrita();
}

namespace {

// A message as a worker leaves it: read, or read and built into its node.
struct Lida {
    std::optional<MensagemPst> mensagem;        // read, not built; with no node either, unreadable
    std::optional<ResultadoLtp<NoMontado>> no;  // built from the part's molde
    bool danificada = false;
    std::thread::id dono = {};  // the thread that read it
};

// The bytes a built node holds: its heap blocks and its subnodes' streams,
// by what they take, as a heap block takes a whole block's room.
uint64_t bytes_dos_subnos(const ListaSubnos& lista) {
    uint64_t total = 0;
    for (const Subno& subno : lista.subnos) {
        for (const auto& pedaco : subno.pedacos) total += pedaco.capacity();
        total += subno.fluxo.capacity() + bytes_dos_subnos(subno.filhos);
    }
    return total;
}

uint64_t bytes_da_lida(const Lida& lida) {
    if (lida.mensagem) return bytes_dos_valores(*lida.mensagem);
    if (!lida.no || !*lida.no) return 0;
    const NoMontado& no = **lida.no;
    uint64_t total = bytes_dos_subnos(no.subnos);
    for (const auto& bloco : no.blocos) total += bloco.capacity();
    // The short values stay in the node besides their copies in the heap and the row.
    for (const auto* lista : {&no.propriedades, &no.linha}) {
        for (const PropriedadeNova& p : *lista) total += p.valor.size();
    }
    return total;
}

// The molde the workers build from, taken again from the part's writer as it
// maps new names. Read by the workers, renewed by the writing thread.
class MoldeCompartilhado {
public:
    explicit MoldeCompartilhado(const EscritorPst& escritor)
        : atual_(std::make_shared<const MoldeMensagem>(molde_de(escritor))), nomes_(escritor.nomes.nomes.size()) {}

    std::shared_ptr<const MoldeMensagem> atual() const {
        std::lock_guard guarda(trava_);
        return atual_;
    }

    // After each message the writer took: once it has mapped new names, the
    // workers get them, but only after max(8, names / 8) messages since the
    // last time, so copying the map costs at most about eight names per message.
    void acompanhar(const EscritorPst& escritor) {
        ++desde_;
        const size_t nomes = escritor.nomes.nomes.size();
        if (nomes == nomes_ || desde_ < std::max<size_t>(8, nomes / 8)) return;
        auto novo = std::make_shared<const MoldeMensagem>(molde_de(escritor));
        std::lock_guard guarda(trava_);
        atual_ = std::move(novo);
        nomes_ = nomes;
        desde_ = 0;
    }

private:
    mutable std::mutex trava_;
    std::shared_ptr<const MoldeMensagem> atual_;
    size_t nomes_ = 0;  // of the writer's map when atual_ was taken
    size_t desde_ = 0;  // messages taken since
};

// Gives each message the writing thread is done with back to the worker
// that read it, which frees it before reading its next. A message built by a
// worker holds that worker's memory: freed on any other thread, every piece
// takes the worker's allocator lock, and the threads kept waiting on one
// another; freed by its own thread, it goes back where that thread's next
// pieces come from. Past DEVOLVIDAS_MAX bytes waiting, the writing thread
// frees them itself, so what waits stays small.
class Devolucao {
public:
    // On a worker: frees what came back to it.
    void recolher() {
        if (bytes_.load(std::memory_order_relaxed) == 0) return;
        std::vector<Lida> minhas;
        {
            std::lock_guard guarda(trava_);
            for (Fila& fila : filas_) {
                if (fila.dono != std::this_thread::get_id()) continue;
                minhas.swap(fila.lidas);
                bytes_.fetch_sub(fila.bytes, std::memory_order_relaxed);
                fila.bytes = 0;
            }
        }
    }

    // On the writing thread.
    void devolver(Lida&& lida) {
        if (lida.dono == std::thread::id{} || lida.dono == std::this_thread::get_id()) return;
        // One more byte each, so that bytes_ is zero only when nothing waits.
        const uint64_t bytes = bytes_da_lida(lida) + 1;
        std::unique_lock guarda(trava_);
        if (bytes_.load(std::memory_order_relaxed) + bytes > DEVOLVIDAS_MAX) {
            guarda.unlock();
            Lida fora = std::move(lida);
            return;
        }
        auto fila = std::find_if(filas_.begin(), filas_.end(), [&](const Fila& f) { return f.dono == lida.dono; });
        if (fila == filas_.end()) fila = filas_.insert(filas_.end(), Fila{lida.dono, {}, 0});
        fila->bytes += bytes;
        bytes_.fetch_add(bytes, std::memory_order_relaxed);
        fila->lidas.push_back(std::move(lida));
    }

private:
    static constexpr uint64_t DEVOLVIDAS_MAX = 1024 * 1024;

    struct Fila {
        std::thread::id dono;
        std::vector<Lida> lidas;
        uint64_t bytes = 0;
    };
    std::mutex trava_;
    std::vector<Fila> filas_;  // one per worker
    std::atomic<uint64_t> bytes_ = 0;
};

// A message built by a worker, written as gravar_mensagem writes it.
nucleo::Resultado<MensagemGravada, std::error_code> gravar_montada(EscritorPst& escritor, const MapaDePastas& mapa,
                                                                   uint32_t chave_pasta, ResultadoLtp<NoMontado>&& no) {
    auto destino = destino_da_mensagem(escritor, mapa, chave_pasta);
    if (!destino) return nucleo::falha(destino.erro());
    destino->nid = proximo_nid(escritor, NID_TIPO_MENSAGEM);
    return gravar_no(escritor, *destino, std::move(no));
}

}  // namespace

nucleo::Resultado<ContagemCopia, std::error_code> copiar_mensagens(const LeitorPst& origem, const Copiador& copiador) {
    ContagemCopia contagem;
    const auto progredir = [&] {
        if (copiador.progresso) copiador.progresso(contagem);
    };
    const auto salvas = pastas_a_salvar(origem);
    // A source folder's messages come one after another, and so they reach
    // each part: a part's message from another folder ends the one before.
    // Writing each folder's contents table then keeps only the rows of the
    // folder being filled in memory, not those of the whole store.
    std::unordered_map<ParteCopia::Estado*, uint32_t> ultima_chave;
    const std::vector<MensagemListada> lista = listar_mensagens(origem.raiz);
    std::error_code falhou;

    // With one part known ahead, the workers also build the nodes, from the
    // part's names and layouts and each folder's row columns, taken now.
    std::optional<MoldeCompartilhado> molde;
    std::unordered_map<uint32_t, std::vector<ColunaTc>> colunas_por_chave;
    if (copiador.unica != nullptr && copiador.trabalhadores > 1) {
        auto& estado = copiador.unica->estado();
        molde.emplace(estado.escritor);
        for (const uint32_t chave : salvas) {
            const auto colunas = colunas_da_linha(lugar_da_mensagem(estado.escritor, estado.pastas, chave));
            colunas_por_chave.emplace(chave, std::vector<ColunaTc>(colunas.begin(), colunas.end()));
        }
    }

    // The messages are read ahead on the workers and written here, in order.
    // Attachment data found whole stays in the source until its blocks are copied.
    Devolucao devolucao;
    const auto ler = [&](size_t i) -> Lida {
        devolucao.recolher();
        const auto [chave, nid] = lista[i];
        if (!salvas.contains(chave)) return {};
        auto mensagem = ler_mensagem_adiando_dados(origem, nid);
        if (!mensagem || !molde) return {std::move(mensagem), std::nullopt, false};
        const auto atual = molde->atual();
        if (!tem_propriedade_gravavel(*mensagem) || !montavel_pelo_molde(*atual, *mensagem)) {
            return {std::move(mensagem), std::nullopt, false};
        }
        const bool danificada = mensagem->danificada;
        return {std::nullopt, montar_mensagem(*atual, std::move(*mensagem), colunas_por_chave.at(chave)), danificada,
                std::this_thread::get_id()};
    };
    const auto gravar_lida = [&](size_t i, Lida& lida) {
        const auto [chave, nid] = lista[i];
        if (!salvas.contains(chave)) {
            ++contagem.sistema;
            return true;
        }
        if (!lida.mensagem && !lida.no) {
            ++contagem.ilegiveis;
            progredir();
            return true;
        }
        ParteCopia* parte = copiador.unica;
        if (parte == nullptr) {
            auto escolhida = copiador.parte(*lida.mensagem);
            if (!escolhida) {
                falhou = escolhida.erro();
                return false;
            }
            parte = *escolhida;
        }
        auto& estado = parte->estado();
        auto [ultima, primeira] = ultima_chave.try_emplace(&estado, chave);
        if (!primeira && ultima->second != chave) {
            if (auto fechada = fechar_pasta(estado, ultima->second); !fechada) {
                falhou = fechada.erro();
                return false;
            }
            ultima->second = chave;
        }
        const bool danificada = lida.mensagem ? lida.mensagem->danificada : lida.danificada;
        auto gravada = lida.no ? gravar_montada(estado.escritor, estado.pastas, chave, std::move(*lida.no))
                               : gravar_mensagem(estado.escritor, estado.pastas, chave, std::move(*lida.mensagem));
        if (molde) molde->acompanhar(estado.escritor);
        if (!gravada) {
            if (!recusa_do_formato(gravada.erro())) {
                falhou = gravada.erro();
                return false;
            }
            ++contagem.recusadas;
            if (copiador.recusada) copiador.recusada(nid, gravada.erro());
            progredir();
            return true;
        }
        ++contagem.salvas;
        if (danificada) ++contagem.danificadas;
        contagem.colunas_descartadas += gravada->colunas_descartadas;
        contagem.tipos_invalidos += gravada->tipos_invalidos;
        progredir();
        return true;
    };
    const auto gravar = [&](size_t i, Lida lida) {
        const bool seguir = gravar_lida(i, lida);
        devolucao.devolver(std::move(lida));
        return seguir;
    };
    const auto pesar = [](const Lida& lida) { return static_cast<size_t>(bytes_da_lida(lida)); };
    nucleo::em_ordem_em_lotes(lista.size(), MENSAGENS_POR_LOTE, ler, gravar, copiador.trabalhadores, pesar,
                              LIDAS_EM_ESPERA_MAX);
    if (falhou) return nucleo::falha(falhou);
    return contagem;
}

nucleo::Resultado<CopiaPst, std::error_code> copiar_pst(const LeitorPst& origem, SaidaPst saida,
                                                        const std::string& nome_caixa, unsigned trabalhadores) {
    auto parte = abrir_parte(origem, std::move(saida), nome_caixa, uid_da_origem(origem));
    if (!parte) return nucleo::falha(parte.erro());
    Copiador copiador;
    copiador.unica = &*parte;
    copiador.trabalhadores = trabalhadores;
    auto contagem = copiar_mensagens(origem, copiador);
    if (!contagem) return nucleo::falha(contagem.erro());
    auto finalizado = finalizar_parte(std::move(*parte));
    if (!finalizado) return nucleo::falha(finalizado.erro());
    return CopiaPst{*contagem, std::move(*finalizado)};
}

}  // namespace correio::pst::escrita
