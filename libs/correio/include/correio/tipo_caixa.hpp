// Which kind of mailbox a file is, told before any reader opens it.
#pragma once

#include <filesystem>

namespace correio {

// Whether the file at `caminho` is to be read as MBOX (true) or as PST/OST
// (false): the "!BDN" magic decides, else a pst/ost extension. Never fails.
bool e_mbox(const std::filesystem::path& caminho);

}  // namespace correio
