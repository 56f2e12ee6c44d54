// A map kept as one sorted vector of (key, entry) pairs: the node map of the
// node database, and its block map while it loads, ordered by key.
#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace correio::pst {

// Two ways in, each keeping the winner rules of a load:
// - `acrescentar` appends in bulk (a B-tree walk); `ordenar` then keeps the
//   first entry of each key, and entries already ordered win over appended ones;
// - `inserir` adds one key that is not there yet and is seen by the next
//   look-up at once (the scans, which ask before each insert).
// A load ends with `ordenar`, after which every entry lies in the vector.
// Look-ups are right at every step; only between `acrescentar` and
// `ordenar` do they walk the appended entries one by one.
template <typename Chave, typename Valor>
class TabelaOrdenada {
public:
    using value_type = std::pair<Chave, Valor>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    const_iterator begin() const { return itens_.begin(); }
    const_iterator end() const { return itens_.end(); }
    size_t size() const { return itens_.size() + avulsos_.size(); }
    bool empty() const { return size() == 0; }

    const Valor* procurar(Chave chave) const {
        const auto it = find(chave);
        if (it != end()) return &it->second;
        const auto avulso = avulsos_.find(chave);
        return avulso == avulsos_.end() ? nullptr : &avulso->second;
    }
    Valor* procurar(Chave chave) { return const_cast<Valor*>(std::as_const(*this).procurar(chave)); }
    bool contains(Chave chave) const { return procurar(chave) != nullptr; }
    const Valor& at(Chave chave) const {
        const Valor* valor = procurar(chave);
        if (valor == nullptr) throw std::out_of_range("TabelaOrdenada::at");
        return *valor;
    }
    // The entry of `chave` in the vector, or `end()`. A table still being loaded
    // may hold it outside, where only `procurar` sees it.
    const_iterator find(Chave chave) const {
        const auto fim_ordenados = itens_.begin() + static_cast<std::ptrdiff_t>(ordenados_);
        const auto it = std::lower_bound(itens_.begin(), fim_ordenados, chave, menor_que_chave);
        if (it != fim_ordenados && it->first == chave) return it;
        return std::find_if(fim_ordenados, itens_.end(), [&](const value_type& e) { return e.first == chave; });
    }

    void reservar(size_t n) { itens_.reserve(n); }
    void acrescentar(Chave chave, const Valor& valor) {
        if (!avulsos_.empty()) ordenar();
        itens_.push_back({chave, valor});
    }
    // False, and nothing changes, when the key is there already.
    bool inserir(Chave chave, const Valor& valor) {
        if (ordenados_ != itens_.size()) ordenar();
        if (contains(chave)) return false;
        avulsos_.emplace(chave, valor);
        // Folded in now and then, so the hash map stays a fraction of the table.
        if (avulsos_.size() >= AVULSOS_MIN && avulsos_.size() * 2 > itens_.size()) ordenar();
        return true;
    }

    void ordenar() {
        const auto meio = itens_.begin() + static_cast<std::ptrdiff_t>(ordenados_);
        if (!avulsos_.empty()) {
            // Their keys were absent when they came, and nothing was appended since.
            for (auto& [chave, valor] : avulsos_) itens_.push_back({chave, std::move(valor)});
            avulsos_.clear();
            std::sort(itens_.begin() + static_cast<std::ptrdiff_t>(ordenados_), itens_.end(), menor_que);
        } else {
            std::stable_sort(meio, itens_.end(), menor_que);
            const auto repetido = [](const value_type& a, const value_type& b) { return a.first == b.first; };
            const auto ja_ordenado = [&](const value_type& e) {
                const auto it = std::lower_bound(itens_.begin(), meio, e.first, menor_que_chave);
                return it != meio && it->first == e.first;
            };
            auto fim = std::unique(meio, itens_.end(), repetido);
            fim = std::remove_if(meio, fim, ja_ordenado);
            itens_.erase(fim, itens_.end());
        }
        std::inplace_merge(itens_.begin(), itens_.begin() + static_cast<std::ptrdiff_t>(ordenados_), itens_.end(),
                           menor_que);
        ordenados_ = itens_.size();
    }

    // Gives back the room a load reserved beyond what it kept.
    void encolher() {
        if (itens_.capacity() - itens_.size() > itens_.size() / 8) itens_.shrink_to_fit();
    }

private:
    static constexpr size_t AVULSOS_MIN = 4096;
    static bool menor_que(const value_type& a, const value_type& b) { return a.first < b.first; }
    static bool menor_que_chave(const value_type& a, Chave chave) { return a.first < chave; }

    std::vector<value_type> itens_;
    size_t ordenados_ = 0;  // itens_[0, ordenados_) is sorted, one entry a key
    std::unordered_map<Chave, Valor> avulsos_;
};

}  // namespace correio::pst
