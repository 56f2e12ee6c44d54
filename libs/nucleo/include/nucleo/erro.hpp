// The operating system's errors as values, and their text for the user.
#pragma once

#include <string>
#include <system_error>

namespace nucleo {

// The system error of an errno value.
std::error_code erro_do_sistema(int numero);

// The error left in errno by the last failed system call.
std::error_code ultimo_erro();

// The system's own text of an error with its code, as shown in messages and
// in the journal's technical detail: "No such file or directory (os error 2)".
std::string texto_do_erro(const std::error_code& erro);

}  // namespace nucleo
