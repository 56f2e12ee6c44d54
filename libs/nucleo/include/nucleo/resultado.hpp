// A value or the error that kept it from being made: how the core services
// report failure without exceptions.
#pragma once

#include <type_traits>
#include <utility>
#include <variant>

namespace nucleo {

// Marks an error on its way into a Resultado, so that a Resultado<T, T> is never ambiguous.
template <typename E>
struct Falha {
    E erro;
};

template <typename E>
Falha<std::decay_t<E>> falha(E&& erro) {
    return {std::forward<E>(erro)};
}

template <typename T, typename E>
class [[nodiscard]] Resultado {
public:
    Resultado(T valor) : estado_(std::in_place_index<0>, std::move(valor)) {}
    template <typename G>
    Resultado(Falha<G> f) : estado_(std::in_place_index<1>, std::move(f.erro)) {}

    bool ok() const { return estado_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& valor() & { return std::get<0>(estado_); }
    const T& valor() const& { return std::get<0>(estado_); }
    T&& valor() && { return std::get<0>(std::move(estado_)); }
    T& operator*() & { return valor(); }
    const T& operator*() const& { return valor(); }
    T* operator->() { return &valor(); }
    const T* operator->() const { return &valor(); }

    E& erro() & { return std::get<1>(estado_); }
    const E& erro() const& { return std::get<1>(estado_); }
    E&& erro() && { return std::get<1>(std::move(estado_)); }

private:
    std::variant<T, E> estado_;
};

// Success with no value, or the error.
template <typename E>
class [[nodiscard]] Resultado<void, E> {
public:
    Resultado() = default;
    template <typename G>
    Resultado(Falha<G> f) : erro_(std::in_place_index<1>, std::move(f.erro)) {}

    bool ok() const { return erro_.index() == 0; }
    explicit operator bool() const { return ok(); }

    E& erro() & { return std::get<1>(erro_); }
    const E& erro() const& { return std::get<1>(erro_); }

private:
    std::variant<std::monostate, E> erro_;
};

}  // namespace nucleo
