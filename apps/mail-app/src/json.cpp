#include "app/json.hpp"

#include <correio/codificacao.hpp>

namespace app {

std::string json_compacto(const Json& valor) {
    return valor.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string utf8_valido(std::string texto) {
    return correio::utf8_com_perdas(std::string_view(texto));
}

}  // namespace app
