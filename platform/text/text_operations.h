#pragma once

#include <cstdint>
#include <optional>

#include "text/gbk.h"

namespace quorvel {

// Deletes `length` bytes from the 1-based byte position `start` and, when a replacement
// is given, inserts it there. A start below 1 counts as 1, a start beyond the end as just
// after the last byte; a length beyond the rest deletes the rest; 0 or less deletes nothing.
GbkString ReplaceTextSpan(const GbkString& text, int start, int length,
                          const std::optional<GbkString>& replacement = std::nullopt);

// An integer as decimal text: a minus sign when negative, no leading zeros, no grouping.
GbkString ValueToText(std::int64_t value);

// Every single quote doubled, so the text can stand inside a quoted SQL literal.
// The quote byte never occurs inside a two-byte GBK character, so bytewise is safe.
GbkString DoubleSingleQuotes(const GbkString& text);

}  // namespace quorvel
