// The block map of the node database: loaded as a `TabelaOrdenada`, then held
// in twelve bytes an entry, as a large store has millions of blocks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "correio/pst/ndb/tabela.hpp"

namespace correio::pst {

// A load fills it through the `TabelaOrdenada` ways in and ends with
// `compactar`, which keeps the sorted keys as their low 32 bits beside the
// entries, and the high 32 bits once for each run of keys that share them:
// BIDs are counters, so nearly always there is one run. Any 64-bit key still
// works, as a damaged index may name any BID. A change after `compactar` first
// gives the table its loading form back; only tests do that.
template <typename Valor>
class TabelaCompacta {
public:
    using value_type = std::pair<uint64_t, Valor>;

    // Yields the pairs by value: the compact form holds no pair to point at.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = TabelaCompacta::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = value_type;

        const_iterator() = default;
        value_type operator*() const { return tabela_->em(i_, s_); }
        const_iterator& operator++() {
            ++i_;
            const auto& segmentos = tabela_->segmentos_;
            if (s_ + 1 < segmentos.size() && segmentos[s_ + 1].inicio == i_) ++s_;
            return *this;
        }
        const_iterator operator++(int) {
            auto antes = *this;
            ++*this;
            return antes;
        }
        bool operator==(const const_iterator& outro) const { return i_ == outro.i_; }

    private:
        friend class TabelaCompacta;
        const_iterator(const TabelaCompacta* tabela, size_t i) : tabela_(tabela), i_(i) {}
        const TabelaCompacta* tabela_ = nullptr;
        size_t i_ = 0;
        size_t s_ = 0;  // the run of entry i_, in the compact form
    };

    // During a load, like `TabelaOrdenada`, only the ordered entries.
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const {
        return {this, carregando() ? static_cast<size_t>(carga_.end() - carga_.begin()) : baixas_.size()};
    }
    size_t size() const { return carga_.size() + baixas_.size(); }
    bool empty() const { return size() == 0; }

    const Valor* procurar(uint64_t chave) const {
        if (carregando()) return carga_.procurar(chave);
        const auto alta = static_cast<uint32_t>(chave >> 32);
        const auto segmento = std::lower_bound(segmentos_.begin(), segmentos_.end(), alta,
                                               [](const Segmento& s, uint32_t a) { return s.alta < a; });
        if (segmento == segmentos_.end() || segmento->alta != alta) return nullptr;
        const auto inicio = baixas_.begin() + static_cast<std::ptrdiff_t>(segmento->inicio);
        const auto fim = segmento + 1 == segmentos_.end()
                             ? baixas_.end()
                             : baixas_.begin() + static_cast<std::ptrdiff_t>((segmento + 1)->inicio);
        const auto baixa = static_cast<uint32_t>(chave);
        const auto it = std::lower_bound(inicio, fim, baixa);
        if (it == fim || *it != baixa) return nullptr;
        return &valores_[static_cast<size_t>(it - baixas_.begin())];
    }
    Valor* procurar(uint64_t chave) { return const_cast<Valor*>(std::as_const(*this).procurar(chave)); }
    bool contains(uint64_t chave) const { return procurar(chave) != nullptr; }
    const Valor& at(uint64_t chave) const {
        const Valor* valor = procurar(chave);
        if (valor == nullptr) throw std::out_of_range("TabelaCompacta::at");
        return *valor;
    }

    void reservar(size_t n) {
        descompactar();
        carga_.reservar(n);
    }
    void acrescentar(uint64_t chave, const Valor& valor) {
        descompactar();
        carga_.acrescentar(chave, valor);
    }
    bool inserir(uint64_t chave, const Valor& valor) {
        descompactar();
        return carga_.inserir(chave, valor);
    }
    void ordenar() { carga_.ordenar(); }

    // Ends a load: the entries move to the compact form and the loading form's
    // room goes back at once, so the two are held together only here.
    void compactar() {
        if (!carregando()) return;
        carga_.ordenar();
        baixas_.reserve(carga_.size());
        valores_.reserve(carga_.size());
        for (const auto& [chave, valor] : carga_) {
            const auto alta = static_cast<uint32_t>(chave >> 32);
            if (segmentos_.empty() || segmentos_.back().alta != alta) segmentos_.push_back({baixas_.size(), alta});
            baixas_.push_back(static_cast<uint32_t>(chave));
            valores_.push_back(valor);
        }
        segmentos_.shrink_to_fit();
        carga_ = {};
    }

private:
    struct Segmento {
        size_t inicio;  // the first entry whose key has this high half
        uint32_t alta;
    };

    bool carregando() const { return !carga_.empty(); }
    value_type em(size_t i, size_t s) const {
        if (carregando()) return *(carga_.begin() + static_cast<std::ptrdiff_t>(i));
        return {uint64_t{segmentos_[s].alta} << 32 | baixas_[i], valores_[i]};
    }
    void descompactar() {
        if (baixas_.empty()) return;
        TabelaOrdenada<uint64_t, Valor> carga;
        carga.reservar(baixas_.size());
        for (const auto& [chave, valor] : *this) carga.acrescentar(chave, valor);
        carga.ordenar();
        carga_ = std::move(carga);
        baixas_ = {};
        valores_ = {};
        segmentos_ = {};
    }

    TabelaOrdenada<uint64_t, Valor> carga_;
    std::vector<uint32_t> baixas_;  // ascending within each run
    std::vector<Valor> valores_;
    std::vector<Segmento> segmentos_;  // ascending `alta`
};

}  // namespace correio::pst
