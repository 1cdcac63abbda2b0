#pragma once

// Letter case removed from GB18030 text character by character, by Unicode's simple case
// folding. A character and its folded form may differ in length: Ü is a four-byte sequence,
// ü two bytes; the Kelvin sign folds to the one byte 'k'.

#include <optional>
#include <string>
#include <string_view>

#include "herbdb/jet/gbk_chars.h"

namespace quorvel::herbdb {

// The character with letter case removed. Bytes that form no character stay as they are.
GbkChar FoldCase(const GbkChar& c);

// Whether folding can make another character equal to this one: it folds to another, or
// another folds to it. Text made of characters without variants stands in folded text
// exactly where it stands in the text unfolded.
bool HasCaseVariants(const GbkChar& c);

// The whole text folded, held in `buffer` (which only grows, so one buffer serves many
// texts). Nothing when the text holds bytes that form no character: its folded form could
// then divide into characters other than its own.
std::optional<std::string_view> FoldedText(std::string_view text, std::string& buffer);

}  // namespace quorvel::herbdb
