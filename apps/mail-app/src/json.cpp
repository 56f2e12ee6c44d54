/*
 * Prints Json on one line, replacing invalid UTF-8 instead of throwing.
 */
#include "app/json.hpp"

namespace app {

std::string json_compacto(const Json& valor) {
    return valor.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace app
