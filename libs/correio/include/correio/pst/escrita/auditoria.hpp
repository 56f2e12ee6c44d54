// An independent check of a PST's node database, for what the writer made:
// trailers, B-tree order, allocation maps and header.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace correio::pst::escrita {

// The problems found in a Unicode PST, one text each; empty when the file is
// sound. Checks both header CRCs and ibFileEof against the size; every BBT
// entry's trailer (size, signature, CRC, BID); NBT and BBT keys sorted and
// unique; every BID that a node, an XBLOCK or a subnode block names exists;
// the allocation-map bits equal to the blocks, pages and map pages, and the
// free counts.
std::vector<std::string> auditar_pst(std::span<const std::byte> arquivo);

}  // namespace correio::pst::escrita
