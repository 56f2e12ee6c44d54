/*
 * Wraps errno values in the system category, which supplies their text; ultimo_erro must run
 * before another call changes errno.
 */
#include "nucleo/erro.hpp"

#include <cerrno>

namespace nucleo {

std::error_code erro_do_sistema(int numero) { return {numero, std::system_category()}; }

std::error_code ultimo_erro() { return erro_do_sistema(errno); }

std::string texto_do_erro(const std::error_code& erro) {
    return erro.message() + " (os error " + std::to_string(erro.value()) + ")";
}

}  // namespace nucleo
